#pragma once

#include <cstdio>
#include <cstdlib>

// What a fuzz target met. The replay in an ordinary build is told which outcomes each
// target exists for, and fails unless its inputs reached and judged every one of them; a
// target whose checks no input reaches is no test. Under libFuzzer this does nothing.
void noteOutcome(const char* name);

// A broken promise is a finding: stop where libFuzzer keeps the input.
inline void check(bool holds) {
    if (!holds) {
        std::abort();
    }
}

// The same, naming the promise on standard error first.
inline void check(bool holds, const char* promise) {
    if (!holds) {
        std::fprintf(stderr, "broken: %s\n", promise);
        std::abort();
    }
}
