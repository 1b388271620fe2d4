// Runs a machine file without a window, as the Run button does from a fresh start.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <span>
#include <string>
#include <utility>

#include "file_loading.h"
#include "fresh_run.h"
#include "machine.h"
#include "messages.h"
#include "options.h"
#include "row_format.h"

namespace {

constexpr const char* kProgram = "brimlow-run";

constexpr int kDone = 0;
constexpr int kFaultyHalt = 1;
constexpr int kUsageInputOrOutput = 2;
constexpr int kLimitReached = 3;

// Standard output in large blocks. After the first failed write nothing more is written,
// and the failure is kept for the end.
class outbox_writer {
  public:
    void row(std::int32_t value) {
        if (m_used + kMaxPaddedLength + 1 > sizeof m_buffer) {
            drain();
        }
        char* end = writePadded(m_buffer + m_used, value, kValueDigits);
        *end++ = '\n';
        m_used = static_cast<std::size_t>(end - m_buffer);
    }

    void drain() {
        if (m_used > 0 && m_error == 0) {
            check(std::fwrite(m_buffer, 1, m_used, stdout) == m_used);
        }
        m_used = 0;
    }

    void flush() {
        drain();
        check(std::fflush(stdout) == 0);
    }

    // Writes what is left and closes standard output; returns 0, or why it failed.
    int finish() {
        flush();
        check(std::ferror(stdout) == 0);
        check(std::fclose(stdout) == 0);
        return m_error;
    }

  private:
    void check(bool written) {
        if (!written && m_error == 0) {
            m_error = errno != 0 ? errno : EIO;
        }
    }

    char m_buffer[1 << 16];
    std::size_t m_used = 0;
    int m_error = 0;
};

// The outbox goes to standard output; every message but Run's closing one goes to
// standard error, after the outbox printed so far.
class console_display final : public machine_display {
  public:
    explicit console_display(outbox_writer& outbox) : m_outbox(outbox) {}

    void show(const form_variables&) override {}
    void refreshMailboxes() override {}
    void refreshInbox() override {}
    void clearOutbox() override {}
    void appendOutbox(std::int32_t value) override { m_outbox.row(value); }
    void appendOutboxValues(std::span<const std::int32_t> values) override {
        for (const std::int32_t value : values) {
            m_outbox.row(value);
        }
    }
    void message(machine_message kind, std::string_view text) override {
        if (kind == machine_message::reloadToDoAgain) {
            return;
        }
        m_outbox.flush();
        std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
    }

  private:
    outbox_writer& m_outbox;
};

// "NN III" on standard error before each instruction.
class trace_printer final : public fetch_observer {
  public:
    void fetched(std::int32_t mailbox, std::int32_t instruction) override {
        char line[2 * kMaxPaddedLength + 2];
        char* end = writePadded(line, mailbox, kMailboxDigits);
        *end++ = ' ';
        end = writePadded(end, instruction, kValueDigits);
        *end++ = '\n';
        std::fwrite(line, 1, static_cast<std::size_t>(end - line), stderr);
    }
};

// A file that cannot be used ends the program before anything runs.
int inputError(const loaded_file& loaded, const std::string& path) {
    if (loaded.failure == load_failure::incorrectPath) {
        std::fprintf(stderr, messages::kRunnerIncorrectPathFormat, messages::kIncorrectPath,
                     path.c_str());
    } else {
        std::fprintf(stderr, messages::kRunnerIllegalNumberFormat, messages::kIllegalNumber,
                     static_cast<long long>(loaded.illegalLine + 1));
    }
    return kUsageInputOrOutput;
}

int statusOf(halt kind) {
    switch (kind) {
        case halt::programDone:
            return kDone;
        case halt::instructionLimit:
            return kLimitReached;
        default:
            return kFaultyHalt;
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::uint64_t maxSteps = machine::kDefaultMaxSteps;
    bool trace = false;
    std::string machineFile;
    std::string inboxFile;
    CLI::App app(messages::kRunnerDescription, kProgram);
    cli::addVersion(app);
    cli::addMaxSteps(app, maxSteps);
    app.add_flag("--trace", trace, messages::kRunnerTraceHelp);
    app.add_option("MACHINE_FILE", machineFile, messages::kRunnerMachineFileHelp)->required();
    const CLI::Option* inboxOption =
        app.add_option("INBOX_FILE", inboxFile, messages::kRunnerInboxFileHelp);
    app.footer(messages::kRunnerFooter);
    if (const auto status = cli::parse(app, argc, argv, kUsageInputOrOutput)) {
        return *status;
    }

    loaded_file program = loadFile(machineFile, file_kind::machine);
    if (!program.loaded()) {
        return inputError(program, machineFile);
    }
    mailbox_array mailboxes(program.values.begin(), program.values.end());
    inbox_queue inbox;
    if (inboxOption->count() > 0) {
        loaded_file input = loadFile(inboxFile, file_kind::inbox, program.lastValue);
        if (!input.loaded()) {
            return inputError(input, inboxFile);
        }
        inbox = std::move(input.values);
    }

    outbox_writer outbox;
    console_display display(outbox);
    trace_printer tracer;
    const fresh_run run =
        runFromFreshLoad(mailboxes, inbox, maxSteps, display, trace ? &tracer : nullptr);

    const int writeError = outbox.finish();
    const form_variables& shown = run.shown;
    std::fprintf(stderr, messages::kRunnerStateFormat, shown.m_instructionCounter,
                 shown.m_calculatorDisplay, shown.m_zeroLight ? 1 : 0,
                 shown.m_positiveLight ? 1 : 0);
    if (writeError != 0) {
        std::fprintf(stderr, messages::kRunnerCannotWriteFormat, kProgram,
                     std::strerror(writeError));
        return kUsageInputOrOutput;
    }
    return statusOf(run.halted);
}
