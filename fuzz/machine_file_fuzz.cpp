// Any bytes as a machine file and as an inbox file: loading them and running the result
// must never crash or read outside the arrays.
#include <cstdint>
#include <sstream>
#include <string>

#include "file_loading.h"
#include "machine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    mailbox_array mailboxes;
    inbox_queue inbox;
    std::int32_t lastValue = 0;
    std::int64_t lineCount = 0;
    {
        std::istringstream input(text);
        line_reader lines(input);
        loadMachineLines(linesOf(lines), mailboxes, lastValue, lineCount, [] {});
    }
    {
        std::istringstream input(text);
        line_reader lines(input);
        lineCount = 0;
        loadInboxLines(
            linesOf(lines), inbox, lastValue, lineCount, [](std::int64_t) {}, [] {});
    }
    null_display display;
    machine m(mailboxes, inbox, display);
    m.setMaxSteps(1000);
    m.makeReady();
    m.OnRun();
    m.makeReady();
    for (int i = 0; i < 100 && m.machineReady(); ++i) {
        m.OnStep();
    }
    return 0;
}
