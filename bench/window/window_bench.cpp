// The window's cost over the same work without one: loading large files, a long Run,
// and the start-up to the first shown window. Each pair reports the plain document or
// machine next to the real form driven offscreen.

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <string>

#include "assembly.h"
#include "brimlow_app.h"
#include "brimlow_doc.h"
#include "brimlow_view.h"
#include "main_frame.h"
#include "resource.h"

namespace {

// Used for both generated files, so the inbox and the machine loads read the same number of lines.
constexpr int kLines = 100'000;
// The store loop has no halt, so this limit is what ends its Run. The machine alone and the window
// use the same value, which keeps their times comparable.
constexpr std::uint64_t kRunSteps = 10'000'000;

// The directory is made on the first call and shared by the benchmarks in this process;
// QTemporaryDir removes it at exit, so paths into it must not be kept beyond that.
QTemporaryDir& scratch() {
    static QTemporaryDir dir;
    return dir;
}

QString writeFile(const QString& name, const std::string& content) {
    const QString path = scratch().filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(content.data(), static_cast<qint64>(content.size()));
    return path;
}

// The static's initialiser writes the file on the first call, and later calls return the same
// path. Callers ask for it outside the timed loop, so writing it is not measured.
const QString& inboxFile() {
    static const QString path = [] {
        std::string content;
        for (int i = 0; i < kLines; ++i) {
            // Values cycle from -500 to 499: line index 0 gives -500, 999 gives 499 and 1000 gives
            // -500 again.
            content += std::to_string(i % 1000 - 500) + "\n";
        }
        return writeFile(QStringLiteral("large.txt"), content);
    }();
    return path;
}

const QString& machineFile() {
    static const QString path = [] {
        std::string content;
        for (int i = 0; i < kLines; ++i) {
            // An address and its contents, the contents kept to three digits: index 1234 writes
            // "1234 234".
            content += std::to_string(i) + " " + std::to_string(i % 1000) + "\n";
        }
        return writeFile(QStringLiteral("large.zem"), content);
    }();
    return path;
}

// STO 10, B 00: stores into a mailbox on every second instruction, forever.
const QString& loopFile() {
    static const QString path = [] {
        std::string content = "00 310\n01 600\n";
        // Fills addresses 2 to 99 with zero, so the file gives 100 mailboxes, as many as
        // BM_Run10M_Machine sets up by hand.
        for (int i = 2; i < 100; ++i) {
            content += std::to_string(i) + " 0\n";
        }
        return writeFile(QStringLiteral("loop.zem"), content);
    }();
    return path;
}

// Answers every file dialog with one path and every message with OK.
class answering_ui final : public ui_services {
  public:
    // Returns at once, since a real box would wait for a click that nobody makes. The count is
    // reported as a counter, so a message during a benchmark shows in its results.
    void messageBox(QWidget*, const QString&) override { ++messages; }
    std::optional<QString> openFile(QWidget*, const file_dialog_request&) override {
        return answer;
    }
    void runModal(QDialog&) override {}

    // Must be set before an action that asks for a file is triggered, and set again when the next
    // action needs another file.
    QString answer;
    int messages = 0;
};

// Stands in for the window when a document is used alone: it supplies the path and does nothing
// for messages or view updates, so neither adds to the time.
class null_host final : public document_host {
  public:
    std::optional<std::string> chooseFileToOpen(const std::string&, const std::string&) override {
        return answer;
    }
    void message(std::string_view) override {}
    void updateAllViews() override {}

    std::string answer;
};

struct window_under_test {
    explicit window_under_test(std::uint64_t maxSteps = kRunSteps)
        : app(ui, [this] {
              // The settings go to an INI file in this object's own temporary directory, so a
              // user's settings are neither read nor changed and each window starts without those
              // of the one before.
              return std::make_unique<QSettings>(settings.filePath(QStringLiteral("b.ini")),
                                                 QSettings::IniFormat);
          }) {
        command_line_info commandLine;
        commandLine.maxSteps = maxSteps;
        app.InitInstance(commandLine);
        // Waits until the window is exposed, so construction covers start-up up to that point. A
        // timeout is reported on stderr and the benchmark goes on.
        if (!QTest::qWaitForWindowExposed(app.GetMainWnd())) {
            std::fprintf(stderr, "the window was never shown\n");
        }
    }

    void trigger(const char* action) {
        // Looks the action up by its object name, which must exist in the main window because the
        // result is used directly.
        app.GetMainWnd()->findChild<QAction*>(QString::fromUtf8(action))->trigger();
        // What a person would see: the flush and the repaint that follow.
        QCoreApplication::processEvents();
    }

    // The order of these members matters: app is constructed from ui and from a callback that uses
    // settings, so both come before it and are destroyed after it.
    QTemporaryDir settings;
    answering_ui ui;
    CBrimlowApp app;
};

void documentLoad(benchmark::State& state, const QString& path, bool machine) {
    null_host host;
    host.answer = path.toStdString();
    CBrimlowDoc document(host);
    for (auto _ : state) {
        if (machine) {
            document.OnOpenMachineFile();
        } else {
            document.OnOpenInboxFile();
        }
        benchmark::DoNotOptimize(document.m_lineCount);
    }
    state.counters["lines"] = static_cast<double>(document.m_lineCount);
}

void windowLoad(benchmark::State& state, const QString& path, const char* action) {
    window_under_test window;
    window.ui.answer = path;
    for (auto _ : state) {
        window.trigger(action);
    }
    // The std::string makes this a comparison of text; two plain char pointers would be compared
    // by address.
    state.counters["rows"] = action == std::string("openMachineFileAction")
                                 ? window.app.view()->m_mailboxList.GetCount()
                                 : window.app.view()->m_inboxList.GetCount();
}

void BM_InboxLoad_Document(benchmark::State& state) {
    documentLoad(state, inboxFile(), false);
}
void BM_InboxLoad_Window(benchmark::State& state) {
    windowLoad(state, inboxFile(), "openInboxFileAction");
}
void BM_MachineLoad_Document(benchmark::State& state) {
    documentLoad(state, machineFile(), true);
}
void BM_MachineLoad_Window(benchmark::State& state) {
    windowLoad(state, machineFile(), "openMachineFileAction");
}

void BM_Run10M_Machine(benchmark::State& state) {
    mailbox_array mailboxes(100, 0);
    mailboxes[0] = 310;
    mailboxes[1] = 600;
    inbox_queue inbox;
    null_display display;
    machine cpu(mailboxes, inbox, display);
    cpu.setMaxSteps(kRunSteps);
    for (auto _ : state) {
        cpu.makeReady();
        cpu.OnRun();
    }
    state.counters["instructions"] = static_cast<double>(kRunSteps);
}

void BM_Run10M_Window(benchmark::State& state) {
    window_under_test window;
    window.ui.answer = loopFile();
    window.trigger("openMachineFileAction");
    // Found once before the loop, so the search through the window's children is not timed.
    auto* run = window.app.GetMainWnd()->findChild<QPushButton*>(QStringLiteral("runButton"));
    for (auto _ : state) {
        state.PauseTiming();
        // New makes the loaded machine ready again without reading the file.
        window.app.GetMainWnd()->routeCommand(ID_FILE_NEW);
        // Handles what New left in the queue while the clock is stopped, so that work is not
        // charged to the Run.
        QCoreApplication::processEvents();
        state.ResumeTiming();
        QTest::mouseClick(run, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    state.counters["instructions"] = static_cast<double>(kRunSteps);
    state.counters["messages"] = window.ui.messages;
}

// Three loops inside each other: about 100 million instructions, then PRINT and STOP.
const QString& longRunFile() {
    // Each inner pass takes 5 instructions, so 499 of them and the final LOAD and BZ make 2,497. A
    // middle pass adds 6, giving 2,503; 499 passes and their exit make 1,248,999. An outer pass
    // adds 6 more, and 80 of those with the last four instructions come to 99,920,404.
    static const QString path = [] {
        const QString base = scratch().filePath(QStringLiteral("long"));
        QFile source(base + QStringLiteral(".asm"));
        source.open(QIODevice::WriteOnly | QIODevice::Truncate);
        source.write(
            ".zem\n.outer LOAD a\n BZ done\n SUB one\n STO a\n LOAD big\n STO b\n"
            ".middle LOAD b\n BZ outer\n SUB one\n STO b\n LOAD big\n STO c\n"
            ".inner LOAD c\n BZ middle\n SUB one\n STO c\n B inner\n"
            ".done PRINT\n STOP\n.DC a 80\n.DC b 0\n.DC c 0\n.DC big 499\n"
            ".DC one 1\n.END\n");
        // Closing flushes the source to disk before the assembler opens it by path.
        source.close();
        quorrel::assemble_files(base.toStdString());
        return base + QStringLiteral(".zem");
    }();
    return path;
}

// About ten times what the program needs, so it ends at its own STOP and not at the limit.
constexpr std::uint64_t kLongRunLimit = 1'000'000'000;

// The long program's Run on the machine alone, uninterrupted.
void BM_LongRun_Machine(benchmark::State& state) {
    null_host host;
    host.answer = longRunFile().toStdString();
    CBrimlowDoc document(host);
    document.OnOpenMachineFile();
    for (auto _ : state) {
        state.PauseTiming();
        // A fresh copy for each Run, because the program counts its own mailboxes down. On used
        // ones a would already be 0, and the first BZ would go straight to done.
        mailbox_array mailboxes = document.m_mailboxes;
        inbox_queue inbox;
        null_display display;
        machine cpu(mailboxes, inbox, display);
        cpu.setMaxSteps(kLongRunLimit);
        cpu.makeReady();
        state.ResumeTiming();
        cpu.OnRun();
    }
}

// The same Run pressed in the window, which goes on in slices: the time to its end, and
// the longest the window went without handling its events meanwhile.
void BM_LongRun_Window(benchmark::State& state) {
    // The default limit of ten million would cut this program off at about a tenth of its length.
    window_under_test window(kLongRunLimit);
    auto* run = window.app.GetMainWnd()->findChild<QPushButton*>(QStringLiteral("runButton"));
    QElapsedTimer clock;
    qint64 longestGap = 0;
    qint64 pressReturned = 0;
    for (auto _ : state) {
        state.PauseTiming();
        window.ui.answer = longRunFile();
        // Loaded again each time, untimed, because the previous Run left the counters in the
        // mailboxes at zero.
        window.trigger("openMachineFileAction");
        state.ResumeTiming();
        clock.start();
        QTest::mouseClick(run, Qt::LeftButton);
        // Keeps the longest time a press took to return, over the iterations.
        pressReturned = std::max(pressReturned, clock.elapsed());
        // Gaps are counted from the return of the press, so the press itself appears in press_ms
        // and not in longest_gap_ms.
        qint64 last = clock.elapsed();
        // A 1 ms timer ticks whenever the event loop gets a turn.
        QTimer tick;
        tick.setInterval(1);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            // Ticks at 12 ms and 47 ms, for example, give a gap of 35 ms. The slot holds
            // references to last and clock, which are declared before the timer and so outlive it.
            longestGap = std::max(longestGap, clock.elapsed() - last);
            last = clock.elapsed();
        });
        tick.start();
        // The click can return while the Run is still going on, so the events are handled here
        // until the session is idle. The timer also keeps the wait from sleeping on with nothing
        // to wake it.
        while (window.app.GetMainWnd()->session().mode() != session_mode::idle) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        }
    }
    state.counters["press_ms"] = static_cast<double>(pressReturned);
    state.counters["longest_gap_ms"] = static_cast<double>(longestGap);
    state.counters["messages"] = window.ui.messages;
}

// Reassemble and Reload of a sample with its inbox: the assembly writes three files, then
// both are read again as the File commands read them.
void BM_ReassembleAndReload_Window(benchmark::State& state) {
    const QString base = scratch().filePath(QStringLiteral("countdown"));
    // QFile::copy does not overwrite, and the library may call this function several times, so the
    // earlier copy has to go first.
    QFile::remove(base + QStringLiteral(".asm"));
    QFile::copy(QStringLiteral(BRIMLOW_EXAMPLES "/countdown.asm"), base + QStringLiteral(".asm"));
    // Assembled once before timing, so that there is a .zem file for the window to open.
    quorrel::assemble_files(base.toStdString());
    window_under_test window;
    window.ui.answer = base + QStringLiteral(".zem");
    window.trigger("openMachineFileAction");
    window.ui.answer = QStringLiteral(BRIMLOW_EXAMPLES "/countdown.inbox.txt");
    window.trigger("openInboxFileAction");
    for (auto _ : state) {
        window.trigger("reassembleAction");
    }
    state.counters["messages"] = window.ui.messages;
}

// One step of zoom in and one out: the form placed anew at each font.
void BM_ZoomInAndOut_Window(benchmark::State& state) {
    window_under_test window;
    for (auto _ : state) {
        // In and then out, so that the zoom does not drift further with each iteration.
        window.trigger("zoomInAction");
        window.trigger("zoomOutAction");
    }
}

void BM_StartUp_Window(benchmark::State& state) {
    for (auto _ : state) {
        // Held by pointer so that the window can be destroyed at a chosen moment, with the clock
        // stopped; closing it is then not counted as start-up.
        auto window = std::make_unique<window_under_test>();
        QCoreApplication::processEvents();
        state.PauseTiming();
        window.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

}  // namespace

BENCHMARK(BM_InboxLoad_Document)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InboxLoad_Window)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MachineLoad_Document)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MachineLoad_Window)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Run10M_Machine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Run10M_Window)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LongRun_Machine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LongRun_Window)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReassembleAndReload_Window)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZoomInAndOut_Window)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartUp_Window)->Unit(benchmark::kMillisecond);

int main(int argc, char* argv[]) {
    // Has to come before QApplication, which picks its platform plugin when constructed. A
    // platform already set in the environment is kept, so the benchmarks can also be run on a real
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // QApplication takes its own options out of argv first, then the benchmark library takes its
    // own; whatever is left is unknown to both and ends the program with 1.
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
