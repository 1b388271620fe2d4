#pragma once

namespace quorrel {

// Numbers the mailboxes, checks that code and data fit into them, checks every data value
// (rewriting a negative one in ten's complement) and looks for duplicate names.
// 0 when nothing was reported, else 1.
int error_check();

// Gives every record its mailbox number as two digits, 00 to 99.
void store_mailbox_numbers();

}  // namespace quorrel
