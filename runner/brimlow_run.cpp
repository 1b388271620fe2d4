// Runs a machine file without a window, as the Run button does from a fresh start.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "file_loading.h"
#include "machine.h"
#include "row_format.h"

namespace {

constexpr int kDone = 0;
constexpr int kFaultyHalt = 1;
constexpr int kUsageOrInput = 2;
constexpr int kLimitReached = 3;

constexpr const char* kUsage =
    "usage: brimlow-run [--max-steps N] [--trace] MACHINE_FILE [INBOX_FILE]\n"
    "\n"
    "Runs MACHINE_FILE as the Run button does, reading INBOX_FILE (none: an empty inbox).\n"
    "  stdout     one line per printed value (042, -001)\n"
    "  stderr     the halt message, then: counter N calculator NNN zero Z positive P\n"
    "  --trace    before each instruction, \"NN III\" on stderr (mailbox, instruction)\n"
    "  --max-steps N  halt after N instructions (default 10000000)\n"
    "Exit status: 0 program done, 1 faulty halt, 2 usage or input error, 3 instruction limit.\n";

// The outbox goes to standard output as it grows; every message but Run's closing one
// goes to standard error.
class console_display final : public machine_display {
  public:
    void show(const form_variables&) override {}
    void refreshMailboxes() override {}
    void refreshInbox() override {}
    void clearOutbox() override {}
    void appendOutbox(std::int32_t value) override {
        std::fputs(outboxRow(value).c_str(), stdout);
        std::fputc('\n', stdout);
    }
    void message(std::string_view text) override {
        if (text != "Reload Machine File To Do Again") {
            std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
        }
    }
};

class trace_printer final : public fetch_observer {
  public:
    void fetched(std::int32_t mailbox, std::int32_t instruction) override {
        std::fprintf(stderr, "%.2d %.3d\n", mailbox, instruction);
    }
};

struct options {
    std::uint64_t maxSteps = machine::kDefaultMaxSteps;
    bool trace = false;
    std::string machineFile;
    std::optional<std::string> inboxFile;
};

std::optional<std::uint64_t> parseCount(std::string_view text) {
    if (text.empty() || text.size() > 19) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return value;
}

int usageError(const char* problem) {
    std::fprintf(stderr, "brimlow-run: %s\n%s", problem, kUsage);
    return kUsageOrInput;
}

void incorrectPath(const std::string& path) {
    std::fprintf(stderr, "You Entered An Incorrect File Name or Path: %s\n", path.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    options opts;
    int positional = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return kDone;
        }
        if (arg == "--trace") {
            opts.trace = true;
        } else if (arg == "--max-steps") {
            if (i + 1 >= argc) {
                return usageError("--max-steps needs a number");
            }
            const auto count = parseCount(argv[++i]);
            if (!count) {
                return usageError("--max-steps needs a whole number of instructions");
            }
            opts.maxSteps = *count;
        } else if (arg.size() > 1 && arg[0] == '-' && positional == 0) {
            return usageError("unknown option");
        } else if (positional == 0) {
            opts.machineFile = arg;
            ++positional;
        } else if (positional == 1) {
            opts.inboxFile = std::string(arg);
            ++positional;
        } else {
            return usageError("too many files");
        }
    }
    if (positional == 0) {
        return usageError("no machine file");
    }

    mailbox_array mailboxes;
    inbox_queue inbox;
    std::int32_t lastValue = 0;
    std::int64_t lineCount = 0;
    {
        std::ifstream file;
        if (!openForReading(opts.machineFile, file)) {
            incorrectPath(opts.machineFile);
            return kUsageOrInput;
        }
        line_reader lines(file);
        loadMachineLines(linesOf(lines), mailboxes, lastValue, lineCount, [] {});
    }
    if (opts.inboxFile) {
        std::ifstream file;
        if (!openForReading(*opts.inboxFile, file)) {
            incorrectPath(*opts.inboxFile);
            return kUsageOrInput;
        }
        line_reader lines(file);
        std::optional<std::int64_t> illegalLine;
        lineCount = 0;
        loadInboxLines(
            linesOf(lines), inbox, lastValue, lineCount,
            [&illegalLine](std::int64_t index) { illegalLine = index; }, [] {});
        if (illegalLine) {
            std::fprintf(stderr, "You Entered An Illegal Number in your input file (line %lld)\n",
                         static_cast<long long>(*illegalLine + 1));
            return kUsageOrInput;
        }
    }

    static char outputBuffer[1 << 16];
    std::setvbuf(stdout, outputBuffer, _IOFBF, sizeof outputBuffer);

    console_display display;
    trace_printer tracer;
    machine m(mailboxes, inbox, display);
    m.setMaxSteps(opts.maxSteps);
    if (opts.trace) {
        m.setFetchObserver(&tracer);
    }
    m.makeReady();
    m.OnRun();
    std::fflush(stdout);

    const form_variables& shown = m.formVariables();
    std::fprintf(stderr, "counter %d calculator %.3d zero %d positive %d\n",
                 shown.m_instructionCounter, shown.m_calculatorDisplay, shown.m_zeroLight ? 1 : 0,
                 shown.m_positiveLight ? 1 : 0);

    switch (m.lastHalt()) {
        case halt::programDone:
            return kDone;
        case halt::instructionLimit:
            return kLimitReached;
        default:
            return kFaultyHalt;
    }
}
