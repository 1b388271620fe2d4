#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "machine.h"

namespace check {

// One inbox and what a right program does with it.
struct test_case {
    std::string name;
    // Where it was written, for messages: "sum.cases:3" or a folder's NAME.inbox.txt.
    std::string origin;
    std::vector<std::int32_t> inbox;
    std::vector<std::int32_t> outbox;
    halt expectedHalt = halt::programDone;
    // Nothing: the command's --max-steps.
    std::optional<std::uint64_t> maxSteps;
    // Points on a grading platform when the case passes.
    double weight = 1.0;
};

// The words that name a halt in a case file and in the reports.
const char* haltWord(halt kind);
std::optional<halt> haltFromWord(std::string_view word);
// The words a case file accepts after "!", for messages: "done, invalid, ...".
std::string haltWordList();

}  // namespace check
