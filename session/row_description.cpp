/*
 * Joins the descriptions that apply to a row, passing over empty ones.
 */
#include "row_description.h"

#include "session_texts.h"

std::string rowDescription(std::initializer_list<std::string_view> parts) {
    std::string text;
    for (const std::string_view part : parts) {
        if (part.empty()) {
            continue;
        }
        // Written before a part, not after it, so skipped parts leave no stray separator.
        if (!text.empty()) {
            text += session_texts::kDescriptionSeparator;
        }
        text += part;
    }
    return text;
}

std::string mailboxRowDescription(bool counter, bool breakpoint, bool changed) {
    // A flag that is false becomes an empty part: false, true, true gives "Breakpoint, Changed".
    return rowDescription({counter ? session_texts::kInstructionCounterLabel : "",
                           breakpoint ? session_texts::kBreakpointDescription : "",
                           changed ? session_texts::kChangedDescription : ""});
}
