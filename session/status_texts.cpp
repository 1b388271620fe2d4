/*
 * Builds the status line's sentences by filling numbered markers in fixed formats. The helpers in
 * the unnamed namespace turn a file's state, a source place or a halt into a piece of text, and
 * the public functions join such pieces. An empty string means that there is nothing to say, and
 * filesStatus relies on that to leave out a file together with its separator. Where a source place
 * is given its text is appended, except that haltStatus names the place instead of the mailbox.
 */
#include "status_texts.h"

#include "messages.h"
#include "row_format.h"
#include "session_texts.h"

namespace {

std::string fileText(const file_status& file, const char* const (&noun)[2]) {
    switch (file.kind) {
        case file_status::state::none:
            return {};
        case file_status::state::empty:
            return fillIn(session_texts::kEmptyFile, {file.name});
        case file_status::state::illegal:
            return fillIn(session_texts::kIllegalInboxFile, {file.name});
        case file_status::state::loaded:
            break;
    }
    // Only a loaded file gets this far. The noun pair holds the form for exactly one first, so a
    // count of 0 takes the second form.
    return fillIn(session_texts::kFileSize,
                  {file.name, countText(static_cast<std::uint64_t>(file.count)),
                   noun[file.count == 1 ? 0 : 1]});
}

std::string atLine(const source_place& place) {
    return fillIn(session_texts::kAtLine, {std::to_string(place.line), place.text});
}

const char* haltName(halt kind) {
    switch (kind) {
        case halt::programDone:
            return session_texts::kHaltProgramDone;
        case halt::invalidInstruction:
            return session_texts::kHaltInvalidInstruction;
        case halt::calculatorOverflow:
            return session_texts::kHaltCalculatorOverflow;
        case halt::inboxEmpty:
            return session_texts::kHaltInboxEmpty;
        case halt::instructionLimit:
            return session_texts::kHaltInstructionLimit;
        // The nullptr tells haltStatus that this kind has no text, and it then returns an empty
        // string.
        default:
            return nullptr;
    }
}

}  // namespace

std::string fillIn(std::string_view format, std::initializer_list<std::string_view> values) {
    std::string text;
    text.reserve(format.size());
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size() && format[i + 1] >= '1' &&
            format[i + 1] <= '9') {
            const auto index = static_cast<std::size_t>(format[i + 1] - '1');
            // A marker is one digit long, so "%12" is the first value followed by "2". A marker
            // without a value falls through and is copied as it stands. After a replacement, this
            // branch's step passes the percent sign and the loop's own step passes the digit.
            if (index < values.size()) {
                text += values.begin()[index];
                ++i;
                continue;
            }
        }
        text += format[i];
    }
    return text;
}

std::string filesStatus(const file_status& machineFile, const file_status& inboxFile) {
    std::string text;
    for (const std::string& part : {fileText(machineFile, session_texts::kMailboxNoun),
                                    fileText(inboxFile, session_texts::kValueNoun)}) {
        if (part.empty()) {
            continue;
        }
        if (!text.empty()) {
            text += session_texts::kFilesSeparator;
        }
        text += part;
    }
    return text;
}

std::string countText(std::uint64_t count) {
    const std::string digits = std::to_string(count);
    std::string text;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes where a multiple of three digits remains: 1234567 has seven digits, so
        // commas precede positions 1 and 4, with 6 and 3 left. The test for i > 0 keeps 123456
        // from starting with a comma.
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            text += ',';
        }
        text += digits[i];
    }
    return text;
}

std::string haltStatus(halt kind, int mailbox, const std::optional<source_place>& place) {
    const char* name = haltName(kind);
    if (name == nullptr) {
        return {};
    }
    if (place) {
        return name + atLine(*place);
    }
    return fillIn(session_texts::kHaltAtMailbox, {name, mailboxNumber(mailbox)});
}

std::string stoppedStatus(int mailbox, const std::optional<source_place>& place) {
    const std::string stopped = messages::stoppedBefore(mailbox);
    return place ? stopped + atLine(*place) : stopped;
}

std::string stoppedAfterStatus(int mailbox, std::uint64_t executed,
                               const std::optional<source_place>& place) {
    const std::string stopped =
        messages::stoppedBefore(mailbox) +
        fillIn(session_texts::kAfterCount,
               {countText(executed), session_texts::kInstructionNoun[executed == 1 ? 0 : 1]});
    return place ? stopped + atLine(*place) : stopped;
}

std::string backStatus(int mailbox, const std::optional<source_place>& place) {
    const std::string back = fillIn(session_texts::kBackBefore, {mailboxNumber(mailbox)});
    return place ? back + atLine(*place) : back;
}

std::string zoomStatus(int percent) {
    if (percent == kActualSizePercent) {
        return {};
    }
    return fillIn(session_texts::kZoomFormat, {std::to_string(percent)});
}
