// Runs a machine file without a window, as the Run button does from a fresh start.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "brimlow_run.h"
#include "console.h"
#include "file_loading.h"
#include "fresh_run.h"
#include "machine.h"
#include "messages.h"
#include "row_format.h"
#include "run_options.h"
#include "runner_messages.h"
#include "unexpected_failure.h"

namespace {

using namespace run_status;

// What the signal handlers share with the program: the first signal that came, whether
// the run has begun, and the machine while it runs. Before the run nothing has been
// written, and a read may wait for ever (a FIFO nobody writes), so the handler ends the
// program itself; during it, the handler asks the machine to stop, and the program ends
// after whole lines.
volatile std::sig_atomic_t g_signal = 0;
std::atomic<bool> g_running{false};
std::atomic<machine*> g_machine{nullptr};

void writeToStandardError(std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(STDERR_FILENO, text.data(), text.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
}

// Safe in a signal handler: an atomic load and a lock-free store.
void stopTheMachine() {
    if (machine* running = g_machine.load()) {
        running->requestStop();
    }
}

extern "C" void onStopSignal(int signal) {
    if (g_signal == 0) {
        g_signal = signal;
    }
    if (!g_running.load()) {
        // Async-signal-safe: write and _exit only.
        writeToStandardError(messages::kRunnerInterrupted);
        writeToStandardError("\n");
        ::_exit(kSignalled + signal);
    }
    stopTheMachine();
}

// SIGINT and SIGTERM end the run; a signal the caller ignores stays ignored. Without
// SA_RESTART, so that a write blocked on a full pipe returns to be given up.
void catchStopSignals() {
    for (const int signal : {SIGINT, SIGTERM}) {
        struct sigaction current {};
        if (::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) {
            continue;
        }
        struct sigaction action {};
        action.sa_handler = &onStopSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0;
        ::sigaction(signal, &action, nullptr);
    }
}

// A closed standard stream would lend its number to the next file opened, and what is
// meant for the stream would go there. Each closed one is held by /dev/null opened for
// reading only, so that a write to it fails as a write to a closed one does.
void holdClosedStandardStreams() {
    for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (::fcntl(stream, F_GETFD) == -1 && errno == EBADF) {
            // The lowest free number is the stream's own.
            ::open("/dev/null", O_RDONLY);
        }
    }
}

// Lines for one file descriptor in large blocks, each handed to write(2) as whole lines,
// so that however the program ends the output ends on a line end. After a failed write
// nothing more is written, and the failure is kept for the end; after a stop signal a
// line that a write left torn is finished, and nothing more is written. The outbox and the
// trace share one writer when they go to the same file, so that their lines keep their
// order there; only a lost outbox line is the program's failure, as a lost trace line
// never was.
class line_writer {
  public:
    explicit line_writer(int fd) : m_fd(fd) {}

    void outboxRow(std::int32_t value) {
        if (!writing()) {
            m_outboxLost = true;
            return;
        }
        char* end = writePadded(room(), value, kValueDigits);
        *end++ = '\n';
        m_used = static_cast<std::size_t>(end - m_buffer);
        m_outboxPending = true;
    }

    // "NN III": the mailbox and the instruction about to be executed.
    void traceLine(std::int32_t mailbox, std::int32_t instruction) {
        if (!writing()) {
            return;
        }
        char* end = writePadded(room(), mailbox, kMailboxDigits);
        *end++ = ' ';
        end = writePadded(end, instruction, kValueDigits);
        *end++ = '\n';
        m_used = static_cast<std::size_t>(end - m_buffer);
    }

    // Writes what is buffered; false once nothing more can be written.
    bool drain() {
        if (m_used > 0 && writing()) {
            writeLines(m_buffer, m_used);
        }
        m_outboxLost = m_outboxLost || (m_outboxPending && m_error != 0);
        m_outboxPending = false;
        m_used = 0;
        return writing();
    }

    // Why an outbox line could not be written, or 0.
    int outboxError() const { return m_outboxLost ? m_error : 0; }

    bool writing() const { return m_error == 0 && !m_stopped; }

  private:
    // Room for the longest line.
    char* room() {
        if (m_used + 2 * kMaxPaddedLength + 2 > sizeof m_buffer) {
            drain();
        }
        return m_buffer + m_used;
    }

    void writeLines(const char* data, std::size_t size) {
        const char* const begin = data;
        const char* const end = data + size;
        while (data != end) {
            const ssize_t written = ::write(m_fd, data, static_cast<std::size_t>(end - data));
            if (written > 0) {
                data += written;
            } else if (written < 0 && errno != EINTR) {
                m_error = errno;
                return;
            } else if (written == 0) {
                m_error = EIO;
                return;
            }
            if (data != end && g_signal != 0) {
                m_stopped = true;
                if (data != begin && data[-1] != '\n') {
                    finishLine(data, end);
                }
                return;
            }
        }
    }

    // One more try, for the rest of a torn line only.
    void finishLine(const char* data, const char* end) {
        const auto* lineEnd =
            static_cast<const char*>(std::memchr(data, '\n', static_cast<std::size_t>(end - data)));
        const char* const stop = lineEnd + 1;
        while (data != stop) {
            const ssize_t written = ::write(m_fd, data, static_cast<std::size_t>(stop - data));
            if (written <= 0) {
                return;
            }
            data += written;
        }
    }

    int m_fd;
    char m_buffer[1 << 16];
    std::size_t m_used = 0;
    int m_error = 0;
    bool m_stopped = false;
    // An outbox line is among the bytes buffered.
    bool m_outboxPending = false;
    bool m_outboxLost = false;
};

// Whether what goes to the two descriptors ends up in one file (a terminal, a pipe, a file
// given as >out 2>&1), where their lines must keep the order they were made in.
bool oneDestination(int first, int second) {
    const int flags = ::fcntl(first, F_GETFL);
    struct stat one {};
    struct stat other {};
    // A closed stream held by /dev/null for reading is no destination.
    if (flags == -1 || (flags & O_ACCMODE) == O_RDONLY || ::fstat(first, &one) != 0 ||
        ::fstat(second, &other) != 0) {
        return false;
    }
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

// The outbox goes to standard output as the machine hands it over. Once nothing more can
// be written the run is stopped: what it would print is lost anyway.
class console_display final : public null_display {
  public:
    explicit console_display(line_writer& outbox) : m_outbox(outbox) {}

    void appendOutbox(std::int32_t value) override {
        m_outbox.outboxRow(value);
        stopWhenLost();
    }
    void appendOutboxValues(std::span<const std::int32_t> values) override {
        for (const std::int32_t value : values) {
            m_outbox.outboxRow(value);
        }
        stopWhenLost();
    }

  private:
    void stopWhenLost() {
        if (!m_outbox.writing()) {
            stopTheMachine();
        }
    }

    line_writer& m_outbox;
};

// "NN III" on standard error before each instruction.
class trace_printer final : public fetch_observer {
  public:
    explicit trace_printer(line_writer& trace) : m_trace(trace) {}

    fetch_verdict fetched(std::int32_t mailbox, std::int32_t instruction) override {
        m_trace.traceLine(mailbox, instruction);
        return fetch_verdict::goOn;
    }

  private:
    line_writer& m_trace;
};

// A file that cannot be used ends the program before anything runs.
int inputError(const loaded_file& loaded, const std::string& path) {
    if (loaded.failure != load_failure::illegalNumber) {
        std::fprintf(stderr, messages::kRunnerFileFailureFormat,
                     failureMessage(loaded.failure).c_str(), path.c_str());
    } else {
        std::fprintf(stderr, messages::kRunnerIllegalNumberFormat, messages::kIllegalNumber,
                     static_cast<long long>(loaded.illegalLine + 1));
    }
    return kUsageOrInput;
}

// Still run as the document would, but a source given by mistake should not pass silently.
void warnIfNoMachineFile(const loaded_file& program, const std::string& path) {
    if (program.lineCount == 0 || program.valueLines > 0) {
        return;
    }
    const std::filesystem::path named(path);
    if (named.extension() == ".zem") {
        std::fprintf(stderr, messages::kRunnerNoMachineLinesFormat, kRunnerName, path.c_str());
        return;
    }
    const std::string guess = std::filesystem::path(named).replace_extension(".zem").string();
    std::fprintf(stderr, messages::kRunnerNoMachineLinesGuessFormat, kRunnerName, path.c_str(),
                 guess.c_str());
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

// The help or the version has been written; closing standard output may still fail.
int closeAfterAnswer(int status) {
    if (std::fclose(stdout) != 0 && status == kDone) {
        cli::reportOutputFailure(kRunnerName, errno);
        return kCannotWrite;
    }
    return status;
}

// The machine is lent to the signal handlers only while it lives, however the run ends.
class machine_lent {
  public:
    machine_lent() = default;
    machine_lent(const machine_lent&) = delete;
    machine_lent& operator=(const machine_lent&) = delete;
    ~machine_lent() { g_machine.store(nullptr); }
};

int runMachineFile(const run_options& options) {
    loaded_file program;
    mailbox_array mailboxes;
    cli::whileDoing("reading the machine file " + options.machineFile, [&] {
        program = loadFile(options.machineFile, file_kind::machine);
        mailboxes.assign(program.values.begin(), program.values.end());
        // The values are kept once, in the machine's array.
        std::deque<std::int32_t>().swap(program.values);
    });
    if (!program.loaded()) {
        return inputError(program, options.machineFile);
    }
    warnIfNoMachineFile(program, options.machineFile);
    inbox_queue inbox;
    if (options.inboxFile) {
        loaded_file input = cli::whileDoing("reading the inbox file " + *options.inboxFile, [&] {
            return loadFile(*options.inboxFile, file_kind::inbox, program.lastValue);
        });
        if (!input.loaded()) {
            return inputError(input, *options.inboxFile);
        }
        inbox = std::move(input.values);
    }

    line_writer outbox(STDOUT_FILENO);
    console_display display(outbox);
    std::optional<line_writer> ownTrace;
    if (options.trace && !oneDestination(STDOUT_FILENO, STDERR_FILENO)) {
        ownTrace.emplace(STDERR_FILENO);
    }
    trace_printer tracer(ownTrace ? *ownTrace : outbox);
    run_control control;
    // Printed values go straight out: memory stays the same however many there are.
    control.keepOutbox = false;
    // Trace and outbox lines in one stream keep the order they were made in.
    control.outboxBeforeNextFetch = options.trace && !ownTrace;
    control.running = &g_machine;
    control.stopAlreadyRequested = [] { return g_signal != 0; };
    g_running.store(true);
    const machine_lent lent;
    const fresh_run run = cli::whileDoing("running " + options.machineFile, [&] {
        return runFromFreshLoad(mailboxes, inbox, options.maxSteps, display,
                                options.trace ? &tracer : nullptr, control);
    });

    if (ownTrace) {
        ownTrace->drain();
    }
    outbox.drain();
    int writeError = outbox.outboxError();
    if (std::fclose(stdout) != 0 && writeError == 0) {
        writeError = errno != 0 ? errno : EIO;
    }
    const int signal = g_signal;
    // A run stopped for a lost outbox has no halt of its own to tell; the halt's message
    // follows the whole outbox.
    if (signal != 0 || !run.stopped) {
        const std::string_view halt =
            signal != 0 ? messages::kRunnerInterrupted : std::string_view(run.haltMessage);
        std::fprintf(stderr, "%.*s\n", static_cast<int>(halt.size()), halt.data());
    }
    const form_variables& shown = run.shown;
    std::fprintf(stderr, messages::kRunnerStateFormat, shown.m_instructionCounter,
                 shown.m_calculatorDisplay, shown.m_zeroLight ? 1 : 0,
                 shown.m_positiveLight ? 1 : 0);
    if (writeError != 0) {
        std::fprintf(stderr, messages::kRunnerCannotWriteFormat, kRunnerName,
                     std::strerror(writeError));
        return kCannotWrite;
    }
    if (signal != 0) {
        return kSignalled + signal;
    }
    return statusOf(run.halted);
}

}  // namespace

int brimlowRun(const std::function<std::optional<int>(run_options&)>& readOptions) {
    holdClosedStandardStreams();
    catchStopSignals();
    return cli::guardedMain(kRunnerName, "starting", run_status::kUsageOrInput, [&] {
        run_options options;
        if (const auto status = readOptions(options)) {
            return closeAfterAnswer(*status);
        }
        return runMachineFile(options);
    });
}
