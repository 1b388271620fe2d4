// Any bytes as a machine file and as an inbox file: loading them and running the result
// must never crash or read outside the arrays, and Run must end where Step ends.
#include <cstdint>
#include <sstream>
#include <string>

#include "file_loading.h"
#include "fuzz_outcome.h"
#include "halt_outcome.h"
#include "loaded_machine.h"
#include "machine.h"

namespace {

constexpr std::uint64_t kSteps = 1000;

loaded_file read(const std::string& text, file_kind kind, std::int32_t lastValue) {
    std::istringstream input(text);
    stream_source bytes(input);
    return readValues(bytes, kind, lastValue);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const loaded_file program = read(text, file_kind::machine, 0);
    const loaded_file input = read(text, file_kind::inbox, program.lastValue);
    const mailbox_array mailboxes(program.values.begin(), program.values.end());

    loaded_machine<null_display> running(mailboxes, input.values, kSteps);
    running.m.OnRun();
    noteOutcome(haltOutcome(running.m.lastHalt()));

    // Step, one instruction a press, as far as Run went.
    loaded_machine<null_display> stepping(mailboxes, input.values, kSteps);
    std::uint64_t presses = 0;
    do {
        stepping.m.OnStep();
        ++presses;
    } while (stepping.m.machineReady() && presses < kSteps);
    const bool bothHalted = running.m.lastHalt() == stepping.m.lastHalt();
    const bool limitAgainstSteps =
        running.m.lastHalt() == halt::instructionLimit && stepping.m.machineReady();
    check((bothHalted || limitAgainstSteps) && running.sameStateAs(stepping));
    return 0;
}
