#pragma once

#include <string>

#include "case_run.h"
#include "program_check.h"
#include "test_case.h"

namespace check {

// How a failed case is told to a person, the same on the terminal and in every report:
// its inbox, the expected and the actual outbox with the first difference in brackets,
// why it failed, and the halt with the number of instructions executed.
std::string failureText(const test_case& c, const case_outcome& outcome);

// The parts of that report that other reports show on their own: the inbox (the first
// values and their count), why it failed ("printed a different value (value 1)"), and
// how it ended ("Program Done after 13 instructions").
std::string inboxText(value_list values);
std::string whyText(const case_outcome& outcome);
std::string haltText(const case_outcome& outcome);

// Why a program could not be run, with the assembler's messages under it.
std::string programErrorText(const program_result& result);

}  // namespace check
