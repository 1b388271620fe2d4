#pragma once

namespace quorrel {

// Computes every mailbox's value from its mnemonic and operand, places the data values and
// has the listing written. 0 when nothing was reported, else 1.
int assemble_data();

// Drops the leading '.' of every label.
void remove_dots();

}  // namespace quorrel
