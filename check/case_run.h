#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "machine.h"
#include "test_case.h"

namespace check {

// What one case did on one program.
struct case_outcome {
    bool passed = false;
    // The machine's halt; halt::none when the run was cut short because the program
    // printed more than the case expects.
    halt halted = halt::none;
    bool printedMore = false;
    // The halt's message as brimlow-run prints it, or why the run was cut short.
    std::string haltMessage;
    // Why the case failed; empty when it passed.
    std::string reason;
    std::uint64_t instructions = 0;
    form_variables state;
    // What the program printed, kept only for a failed case (a passed one printed the
    // expected outbox); when it printed more, one value past the expected end.
    std::vector<std::int32_t> outbox;
    // The first position where the outbox differs from the expected one.
    std::optional<std::size_t> firstDifference;
    // Wall-clock time of the run, for the JUnit report.
    double seconds = 0;
};

// Runs the case from a fresh load of the program, as brimlow-run would. A run that
// prints more values than the case expects stops right after the first extra one, so a
// program that prints without end costs no more memory than the expected outbox.
case_outcome runCase(const mailbox_array& program, const test_case& c,
                     std::uint64_t defaultMaxSteps);

}  // namespace check
