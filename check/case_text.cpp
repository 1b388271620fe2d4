/*
 * Turns the outcome of a case into the plain text that a person reads. failureText builds the
 * whole report line by line from inboxText, whyText and haltText, which also stand alone, and from
 * outboxText, which gets the same mark for both outboxes so that their windows start at the same
 * position. Nothing here judges a case: the reason and the difference come ready in the outcome.
 */
#include "case_text.h"

#include <algorithm>

#include "row_format.h"

namespace check {

namespace {

// Around the first difference, so that a long outbox still fits on a line.
constexpr std::size_t kShownAround = 8;
constexpr std::size_t kInboxShown = 20;

// Values as the outbox list shows them (042, -001); the one at `mark` in brackets, and
// "[end]" there when the list ends before it.
template <class Values>
std::string outboxText(const Values& values, std::optional<std::size_t> mark) {
    // A mark of 10 in 30 values shows positions 2 to 18, with dots on both sides. Without a mark
    // the window is the first nine values.
    const std::size_t at = mark.value_or(0);
    const std::size_t first = at > kShownAround ? at - kShownAround : 0;
    const std::size_t last = std::min(values.size(), at + kShownAround + 1);
    std::string text;
    if (first > 0) {
        text += "... ";
    }
    for (std::size_t i = first; i < last; ++i) {
        if (i != first) {
            text += ' ';
        }
        if (mark == i) {
            text.append("[").append(outboxRow(values[i])).append("]");
        } else {
            text += outboxRow(values[i]);
        }
    }
    // The mark can equal the size, when this list is the shorter one. The window then reaches the
    // list's end, so no closing dots are due.
    if (mark && *mark >= values.size()) {
        text += values.empty() ? "[end]" : " [end]";
    } else if (last < values.size()) {
        text += " ...";
    }
    if (text.empty()) {
        text = "(none)";
    }
    return text;
}

}  // namespace

std::string inboxText(value_list values) {
    std::string text;
    for (std::size_t i = 0; i < std::min(values.size(), kInboxShown); ++i) {
        if (i != 0) {
            text += ' ';
        }
        text += inboxRow(values[i]);
    }
    if (values.size() > kInboxShown) {
        text += " ... (" + std::to_string(values.size()) + " values)";
    }
    return text.empty() ? "(empty)" : text;
}

std::string whyText(const case_outcome& outcome) {
    std::string text = outcome.reason;
    if (outcome.firstDifference) {
        // Positions count from 0 and people from 1: difference 0 reads "value 1". A wrong halt has
        // no position.
        text += " (value " + std::to_string(*outcome.firstDifference + 1) + ")";
    }
    return text;
}

std::string haltText(const case_outcome& outcome) {
    const std::string count = std::to_string(outcome.instructions) +
                              (outcome.instructions == 1 ? " instruction" : " instructions");
    // The count includes the PRINT that went too far.
    if (outcome.printedMore) {
        return "none, stopped after " + count + " past the expected outbox";
    }
    return outcome.haltMessage + " after " + count;
}

std::string failureText(const test_case& c, const case_outcome& outcome) {
    std::string text;
    text += "inbox:    " + inboxText(c.inbox) + "\n";
    text += "expected: " + outboxText(c.outbox, outcome.firstDifference) + "\n";
    text += "actual:   " + outboxText(printed_outbox(c, outcome), outcome.firstDifference) + "\n";
    text += "why:      " + whyText(outcome) + "\n";
    text += "halt:     " + haltText(outcome) + "\n";
    return text;
}

std::string programErrorText(const program_result& result) {
    std::string text = result.path + " " + result.error + "\n";
    text += result.details;
    // With empty details the newline of the first line already ends the text.
    if (!text.empty() && text.back() != '\n') {
        text += '\n';
    }
    return text;
}

}  // namespace check
