/*
 * Builds the messages that carry a value, each as a new string put together from its arguments.
 * Words taken from the user's input mostly pass through quoted, which makes control bytes visible;
 * numbers and ready-made texts go in as they are. The callers decide when a message applies and
 * what stands before it.
 */
#include "check_messages.h"

#include "test_case.h"

namespace check::messages {

namespace {
// A control byte is shown by its number: a NUL would end the printed message there, and
// the others move or hide what follows.
std::string quoted(std::string_view text) {
    static constexpr char kHexDigits[] = "0123456789abcdef";
    std::string result(1, '"');
    for (const char c : text) {
        // Where char is signed, a byte from 0x80 up would be negative, pass the test below and
        // index outside the digits. Unsigned, it is copied as it is, so UTF-8 names stay readable,
        // while a tab becomes \x09.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            result += "\\x";
            result += kHexDigits[byte >> 4];
            result += kHexDigits[byte & 0xf];
        } else {
            result += c;
        }
    }
    result.push_back('"');
    return result;
}
}  // namespace

std::string notANumber(std::string_view word) {
    return quoted(word) + " is not a whole number";
}

std::string unknownHalt(std::string_view word) {
    return quoted(word) + " is no halt (" + haltWordList() + ")";
}

std::string unknownSetting(std::string_view word) {
    return quoted(word) + " is no setting (max-steps=N, weight=W)";
}

std::string repeatedSetting(std::string_view word) {
    return quoted(word) + " is set twice";
}

std::string duplicateName(std::string_view name, std::size_t firstLine) {
    return "the name " + quoted(name) + " is taken by line " + std::to_string(firstLine);
}

// Starts with a verb because the file's name and a colon come before it.
std::string missingPartner(std::string_view partner) {
    return "has no " + std::string(partner);
}

std::string moreErrors(std::size_t count) {
    return std::to_string(count) + " more errors not shown";
}

std::string wrongHalt(std::string_view expected, std::string_view actual) {
    return "expected the halt " + std::string(expected) + ", got " + std::string(actual);
}

std::string reportIsInput(std::string_view report) {
    return "the report " + quoted(report) + " would overwrite an input file";
}

std::string sameReportTwice(std::string_view report) {
    return "two reports would be written to " + quoted(report);
}

std::string cannotWrite(std::string_view path, std::string_view why) {
    return "cannot write " + std::string(path) + ": " + std::string(why);
}

std::string summary(std::size_t passed, std::size_t failed) {
    return std::to_string(passed) + " passed, " + std::to_string(failed) + " failed";
}

// Both numbers arrive as text, so rounding is the caller's. In the body the parameter hides the
// function's name.
std::string points(std::string_view points, std::string_view maxPoints) {
    return std::string(points) + "/" + std::string(maxPoints) + " points";
}

std::string moreNotShown(std::size_t count) {
    return "and " + std::to_string(count) + " more";
}

// The percent texts bring their own sign; none is added here.
std::string medianAndMean(std::string_view median, std::string_view medianPercent,
                          std::string_view mean, std::string_view meanPercent,
                          std::string_view maxPoints) {
    return "median " + points(median, maxPoints) + " (" + std::string(medianPercent) + "), mean " +
           points(mean, maxPoints) + " (" + std::string(meanPercent) + ")";
}

std::string pairChanges(std::size_t changes) {
    if (changes == 0) {
        return "same code";
    }
    return std::to_string(changes) + (changes == 1 ? " change" : " changes");
}

// The score is a fraction, and the cast drops the decimals, so 0.996 gives 99%. The small addition
// makes up for binary fractions: 0.29 * 100 comes out just under 29 and would otherwise read 28%.
std::string pairPercent(double score) {
    return std::to_string(static_cast<int>(score * 100 + 1e-9)) + "%";
}

}  // namespace check::messages
