/*
 * Turns an exception of any type into a short reason, with the activity it interrupted. Both
 * partsOf callers use the same parts: failureText joins them into a string, while reportFailure
 * writes them piece by piece to standard error.
 */
#include "unexpected_failure.h"

#include <cstdio>
#include <new>
#include <stdexcept>
#include <system_error>

namespace cli {

namespace {

constexpr const char* kOutOfMemory = "out of memory";
constexpr const char* kSystemFailure = "a system call failed";
constexpr const char* kUnexpected = "an unexpected failure";

struct failure_parts {
    const char* reason = kUnexpected;
    // A system call's own words ("Resource temporarily unavailable"), when there are any.
    const std::error_code* code = nullptr;
    std::string_view activity;
};

// What failure says of itself. Everything it refers to lives in failure's exception
// objects, which failure keeps.
failure_parts partsOf(const std::exception_ptr& failure, std::string_view activity) {
    failure_parts parts;
    parts.activity = activity;
    // Rethrowing a null exception_ptr is undefined, so it is answered here with the general
    // reason; the wrapped cause gets the same test below.
    if (!failure) {
        return parts;
    }
    std::exception_ptr cause = failure;
    try {
        // Rethrowing is how the type behind an exception_ptr is found. A failure_while_doing is
        // unwrapped, its activity replacing the caller's; anything else stays its own cause.
        std::rethrow_exception(failure);
    } catch (const failure_while_doing& doing) {
        parts.activity = doing.activity();
        cause = doing.cause();
    } catch (...) {
    }
    if (!cause) {
        return parts;
    }
    try {
        std::rethrow_exception(cause);
    } catch (const std::bad_alloc&) {
        parts.reason = kOutOfMemory;
    } catch (const std::length_error&) {
        // A size beyond any that could be had.
        parts.reason = kOutOfMemory;
    } catch (const std::system_error& error) {
        parts.reason = kSystemFailure;
        parts.code = &error.code();
    } catch (...) {
    }
    return parts;
}

}  // namespace

// A bad_alloc wrapped with the activity "reading in.txt" gives "out of memory while reading
// in.txt".
std::string failureText(std::exception_ptr failure, std::string_view activity) {
    const failure_parts parts = partsOf(failure, activity);
    std::string text = parts.reason;
    if (parts.code != nullptr) {
        text += " (" + parts.code->message() + ")";
    }
    if (!parts.activity.empty()) {
        text += " while ";
        text += parts.activity;
    }
    return text;
}

void reportFailure(std::string_view program, std::exception_ptr failure,
                   std::string_view activity) noexcept {
    const failure_parts parts = partsOf(failure, activity);
    // Writes by length, as a string_view need not end in a null character.
    const auto put = [](std::string_view text) {
        std::fwrite(text.data(), 1, text.size(), stderr);
    };
    put(program);
    put(": ");
    put(parts.reason);
    if (parts.code != nullptr) {
        // message() returns a string and may throw, which would end the program in a noexcept
        // function. It runs before the bracket is written, so a failure leaves no half-open text.
        try {
            const std::string words = parts.code->message();
            put(" (");
            put(words);
            put(")");
        } catch (...) {
            // The reason alone, then.
        }
    }
    if (!parts.activity.empty()) {
        put(" while ");
        put(parts.activity);
    }
    put("\n");
    std::fflush(stderr);
}

}  // namespace cli
