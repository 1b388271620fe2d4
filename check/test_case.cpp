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

}  // namespace check
