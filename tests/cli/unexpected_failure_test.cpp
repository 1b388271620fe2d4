// The last resort of every program: what an exception that nothing expected is called,
// and how a program ends after one.
#include <gtest/gtest.h>

#include <cerrno>
#include <new>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "unexpected_failure.h"

namespace {

// Taking the exception by value makes the deduced type the stored type, so a std::system_error
// keeps its code and a plain 42 is held as an int. A table can then list failures without a try
// block for each.
template <class Exception>
std::exception_ptr thrown(Exception exception) {
    return std::make_exception_ptr(std::move(exception));
}

TEST(FailureText, NamesTheReasonInWordsAndNeverATypesName) {
    struct text_case {
        const char* name;
        std::exception_ptr failure;
        std::string activity;
        std::string text;
    };
    // An empty activity must leave off the "while" part altogether. The last row gives two
    // activities, and the inner one, loading, must win over the starting passed beside it.
    const std::vector<text_case> cases = {
        {"out_of_memory", thrown(std::bad_alloc()), "", "out of memory"},
        {"with_activity", thrown(std::bad_alloc()), "reading in.txt",
         "out of memory while reading in.txt"},
        {"array_too_long", thrown(std::bad_array_new_length()), "", "out of memory"},
        {"size_beyond_any", thrown(std::length_error("vector::_M_realloc_insert")), "x",
         "out of memory while x"},
        {"system_call", thrown(std::system_error(EAGAIN, std::generic_category(), "thread")),
         "checking", "a system call failed (Resource temporarily unavailable) while checking"},
        // What an exception says of itself may be a library's inner names.
        {"any_other", thrown(std::runtime_error("std::__detail::_Scanner")), "x",
         "an unexpected failure while x"},
        {"not_an_exception", thrown(42), "", "an unexpected failure"},
        {"named_inside", thrown(cli::failure_while_doing("loading", thrown(std::bad_alloc()))),
         "starting", "out of memory while loading"},
    };
    for (const text_case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cli::failureText(c.failure, c.activity), c.text);
    }
}

TEST(WhileDoing, GivesWhatTheWorkGivesAndTheInnermostActivityOfAFailure) {
    EXPECT_EQ(cli::whileDoing("adding", [] { return 2 + 3; }), 5);
    int done = 0;
    // A body that returns nothing must work as well as one that returns a value; the count of 1
    // shows that it ran exactly once.
    cli::whileDoing("counting", [&] { ++done; });
    EXPECT_EQ(done, 1);

    try {
        // The inner call turns the bad_alloc into a failure_while_doing that names sum.asm; the
        // outer call must let that pass instead of wrapping it again with its own wider activity.
        cli::whileDoing("checking the programs", [] {
            cli::whileDoing("checking sum.asm", [] { throw std::bad_alloc(); });
        });
        FAIL() << "nothing thrown";
    } catch (const cli::failure_while_doing& failure) {
        EXPECT_EQ(failure.activity(), "checking sum.asm");
        EXPECT_EQ(cli::failureText(std::current_exception()),
                  "out of memory while checking sum.asm");
    }
}

TEST(GuardedMain, EndsWithTheProgramsNameWhatItWasDoingAndTheFailureStatus) {
    struct main_case {
        const char* name;
        // A plain function pointer takes only lambdas without captures. Those whose body just
        // throws need the written int return type, since it would otherwise be deduced as void and
        // the lambda would not convert.
        int (*body)();
        int status;
        std::string err;
    };
    const main_case cases[] = {
        {"returns", [] { return 3; }, 3, ""},
        {"runs_out_of_memory", []() -> int { throw std::bad_alloc(); }, 2,
         "prog: out of memory while starting\n"},
        {"names_its_activity",
         [] {
             return cli::whileDoing("reading the inbox file /dev/stdin",
                                    []() -> int { throw std::bad_alloc(); });
         },
         2, "prog: out of memory while reading the inbox file /dev/stdin\n"},
        {"throws_anything", []() -> int { throw "text"; }, 2,
         "prog: an unexpected failure while starting\n"},
    };
    for (const main_case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::internal::CaptureStderr();
        // The body that returns 3 must have its own status passed on, which is why 3 differs from
        // the failure status 2 given here.
        const int status = cli::guardedMain("prog", "starting", 2, c.body);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.err);
        EXPECT_EQ(status, c.status);
    }
}

}  // namespace
