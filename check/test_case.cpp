#include "test_case.h"

#include <array>
#include <utility>

namespace check {

namespace {

// The halts a program can end with; a case file names them after "!".
constexpr std::array<std::pair<halt, const char*>, 5> kHaltWords{{
    {halt::programDone, "done"},
    {halt::invalidInstruction, "invalid"},
    {halt::calculatorOverflow, "overflow"},
    {halt::inboxEmpty, "inbox-empty"},
    {halt::instructionLimit, "limit"},
}};

constexpr std::array<std::pair<case_visibility, const char*>, 2> kVisibilityWords{{
    {case_visibility::visible, "visible"},
    {case_visibility::hidden, "hidden"},
}};

}  // namespace

const char* haltWord(halt kind) {
    for (const auto& [known, word] : kHaltWords) {
        if (known == kind) {
            return word;
        }
    }
    // No instruction ran: the machine file stored no mailbox.
    return "not-ready";
}

std::optional<halt> haltFromWord(std::string_view word) {
    for (const auto& [kind, known] : kHaltWords) {
        if (word == known) {
            return kind;
        }
    }
    return std::nullopt;
}

std::string haltWordList() {
    std::string list;
    for (const auto& [kind, word] : kHaltWords) {
        list += list.empty() ? "" : ", ";
        list += word;
    }
    return list;
}

const char* visibilityWord(case_visibility visibility) {
    for (const auto& [known, word] : kVisibilityWords) {
        if (known == visibility) {
            return word;
        }
    }
    return "";
}

std::optional<case_visibility> visibilityFromWord(std::string_view word) {
    for (const auto& [visibility, known] : kVisibilityWords) {
        if (word == known) {
            return visibility;
        }
    }
    return std::nullopt;
}

}  // namespace check
