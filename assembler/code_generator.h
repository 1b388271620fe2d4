#pragma once

#include <string_view>

#include "tables.h"

namespace quorrel {

// 1 to 3 decimal digits spelling 0 to 99: the operand names that mailbox itself.
bool is_direct_operand(std::string_view operand);

// What an operand refers to, by what it names.
operand_target target_of(bool names_data_item, bool names_label, std::string_view operand);

// Computes every mailbox's value from its mnemonic and operand, places the data values and
// has the listing written. 0 when nothing was reported, else 1.
int assemble_data();

// Drops the leading '.' of every label.
void remove_dots();

}  // namespace quorrel
