#pragma once

#include <string>

namespace quorrel {

// What the checker finds in one data value, in the order it reports it.
struct value_check {
    bool too_long = false;     // more than three digits, or than a sign and three
    bool negative = false;     // written with a leading '-'
    long non_numeric = 0;      // the characters that are no digit, after the '-'
    bool below_range = false;  // below -500, too long or not
    bool bad_length = false;   // the value as it stands has more than three characters
    std::string value;         // as it stands: converted when negative and numeric

    // Below -500, and not too long already.
    bool too_negative() const { return below_range && !too_long; }
    bool failed() const { return too_long || non_numeric > 0 || below_range || bad_length; }
};

// Checks a data value as written, and turns a negative one into its ten's complement.
value_check check_data_value(std::string value);

// Numbers the mailboxes, checks that code and data fit into them, checks every data value
// (rewriting a negative one in ten's complement) and looks for duplicate names.
// 0 when nothing was reported, else 1.
int error_check();

// Gives every record its mailbox number as two digits, 00 to 99.
void store_mailbox_numbers();

}  // namespace quorrel
