#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

// The last resort of every program: an exception that nothing expected (the memory ran
// out, a thread could not be made) ends the program with its name, what it was doing and
// a failure status, in words a user reads, never a type's name or a library's abort.
// Free of CLI11, so that the checker's case runs may use it.
namespace cli {

// An exception that nothing expected, with what was being done when it came.
class failure_while_doing final : public std::exception {
  public:
    failure_while_doing(std::string activity, std::exception_ptr cause)
        : m_activity(std::move(activity)), m_cause(std::move(cause)) {}

    const std::string& activity() const { return m_activity; }
    std::exception_ptr cause() const { return m_cause; }
    const char* what() const noexcept override { return m_activity.c_str(); }

  private:
    std::string m_activity;
    std::exception_ptr m_cause;
};

// Runs work; an exception that leaves it leaves as a failure_while_doing that names
// activity ("reading the inbox file in.txt"), unless it names one already: the innermost
// activity tells most. activity may be a function that gives the text, called only when
// work fails.
template <class Activity, class Work>
decltype(auto) whileDoing(Activity&& activity, Work&& work) {
    try {
        return std::forward<Work>(work)();
    } catch (const failure_while_doing&) {
        throw;
    } catch (...) {
        if constexpr (std::is_invocable_v<Activity>) {
            throw failure_while_doing(std::string(activity()), std::current_exception());
        } else {
            throw failure_while_doing(std::string(activity), std::current_exception());
        }
    }
}

// What a user is told of failure: "out of memory while ACTIVITY", where ACTIVITY is the
// one the failure names, else the one given here (none: the reason alone).
std::string failureText(std::exception_ptr failure, std::string_view activity = {});

// "PROGRAM: " and failureText on standard error. Allocates nothing when the memory has
// run out.
void reportFailure(std::string_view program, std::exception_ptr failure,
                   std::string_view activity = {}) noexcept;

// The whole of a main function: body's status, or once an exception has left it, its
// report and failureStatus.
template <class Body>
int guardedMain(std::string_view program, std::string_view activity, int failureStatus,
                Body&& body) noexcept {
    try {
        return std::forward<Body>(body)();
    } catch (...) {
        reportFailure(program, std::current_exception(), activity);
        return failureStatus;
    }
}

}  // namespace cli
