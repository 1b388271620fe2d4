#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "machine.h"

namespace check {

// Whether a grading platform shows a case to the learner; unset leaves it to the platform.
enum class case_visibility { unset, visible, hidden };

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
    case_visibility visibility = case_visibility::unset;
};

// The words that name a halt in a case file and in the reports.
const char* haltWord(halt kind);
std::optional<halt> haltFromWord(std::string_view word);
// The words a case file accepts after "!", for messages: "done, invalid, ...".
std::string haltWordList();

// The words "hidden" and "visible" of a case line, and as Gradescope spells them.
const char* visibilityWord(case_visibility visibility);
std::optional<case_visibility> visibilityFromWord(std::string_view word);

}  // namespace check
