// Brimlow on hostile files through every way a file comes in: File > Open Machinefile,
// File > Open Inboxfile, Ctrl+O and the command line; what the lists and messages show,
// and that no file is created, changed or emptied. A file that never ends is opened in a
// child process under a memory cap. Also the side each light's text stands on, and a
// machine file loaded after a bad inbox.

#include <QCheckBox>
#include <QFile>
#include <QProgressDialog>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "child_process.h"
#include "resource.h"
#include "test_files.h"
#include "window_fixture.h"

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

using namespace std::string_literals;

constexpr const char* kIncorrectPathText = "You Entered An Incorrect File Name or Path";

enum class open_path { machineCommand, inboxCommand, frameworkOpen, commandLine };

enum class file_form { text, folder, unreadable };

// A list as the form shows it: how many rows, the first ones and the last.
struct rows_seen {
    std::size_t count = 0;
    std::vector<std::string> first;
    std::string last;

    bool operator==(const rows_seen&) const = default;
};

void PrintTo(const rows_seen& rows, std::ostream* os) {
    *os << rows.count << " rows, first " << ::testing::PrintToString(rows.first) << ", last \""
        << rows.last << '"';
}

struct hostile_file {
    const char* name;
    file_form form;
    std::string content;
    // What loads: as a machine file, as an inbox file. Unset: the file cannot be opened.
    std::optional<rows_seen> mailboxes;
    std::optional<rows_seen> inbox;
};

struct hostile_load_case {
    hostile_file file;
    open_path path;
};

const char* nameOf(open_path path) {
    switch (path) {
        case open_path::machineCommand:
            return "machine_command";
        case open_path::inboxCommand:
            return "inbox_command";
        case open_path::frameworkOpen:
            return "ctrl_o";
        case open_path::commandLine:
            return "command_line";
    }
    return "";
}

std::string repeated(const std::string& line, std::size_t times) {
    std::string text;
    text.reserve(line.size() * times);
    for (std::size_t i = 0; i < times; ++i) {
        text += line;
    }
    return text;
}

rows_seen rows(std::size_t count, std::vector<std::string> first, std::string last) {
    return {count, std::move(first), std::move(last)};
}

const hostile_file kFiles[] = {
    {"empty", file_form::text, "", rows(0, {}, ""), rows(0, {}, "")},
    {"folder", file_form::folder, "", std::nullopt, std::nullopt},
    {"unreadable", file_form::unreadable, "00 901\n", std::nullopt, std::nullopt},
    // No digit, sign or blank: every line stores the value taken last, 0.
    {"binary", file_form::text, repeated("\x7f"s + "ELF\x80\xff\x01\n", 300),
     rows(300, {"00 : 000", "01 : 000"}, "299 : 000"), rows(300, {"0", "0"}, "0")},
    // A NUL ends what a line says.
    {"nul_bytes", file_form::text, "00 901\0 7\n01\0 5\n01 902\n02 000"s,
     rows(4, {"00 : 901", "01 : 901", "02 : 902"}, "03 : 000"), rows(4, {"0", "1", "1"}, "2")},
    {"fifty_megabytes", file_form::text, repeated("7 7\n", 12'500'000),
     rows(12'500'000, {"00 : 007"}, "12499999 : 007"), rows(12'500'000, {"7"}, "7")},
    {"line_of_a_megabyte", file_form::text,
     "00 901 " + std::string(1 << 20, 'x') + "\n01 902\n" + std::string(1 << 20, ' ') + "-5\n",
     rows(3, {"00 : 901", "01 : 902"}, "02 : 902"), rows(3, {"0", "1"}, "-5")},
    {"crlf", file_form::text, "00 901\r\n01 902\r\n02 000\r\n",
     rows(3, {"00 : 901", "01 : 902"}, "02 : 000"), rows(3, {"0", "1"}, "2")},
    {"no_last_line_end", file_form::text, "00 901\n01 902\n02 5",
     rows(3, {"00 : 901", "01 : 902"}, "02 : 005"), rows(3, {"0", "1"}, "2")},
};

void PrintTo(const hostile_load_case& c, std::ostream* os) {
    *os << c.file.name << " through " << nameOf(c.path);
}

std::vector<hostile_load_case> allCases() {
    std::vector<hostile_load_case> cases;
    for (const hostile_file& file : kFiles) {
        for (const open_path path : {open_path::machineCommand, open_path::inboxCommand,
                                     open_path::frameworkOpen, open_path::commandLine}) {
            cases.push_back({file, path});
        }
    }
    return cases;
}

// Root reads every file: while it lives, file access is a plain user's.
class plain_user {
  public:
    explicit plain_user(bool wanted) : m_active(wanted && ::geteuid() == 0) {
        if (m_active && ::seteuid(65534) != 0) {
            m_active = false;
        }
    }
    ~plain_user() {
        if (m_active) {
            EXPECT_EQ(::seteuid(0), 0);
        }
    }
    plain_user(const plain_user&) = delete;
    plain_user& operator=(const plain_user&) = delete;

  private:
    bool m_active;
};

class HostileLoad : public WindowTest, public ::testing::WithParamInterface<hostile_load_case> {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        // A plain user must reach the files, so that only their own rights count.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                              QFile::ReadOther | QFile::ExeOther);
        inputs = std::filesystem::path(dir.filePath(QStringLiteral("inputs")).toStdString());
        std::filesystem::create_directory(inputs);
        ASSERT_TRUE(start());
    }

    rows_seen seen(const char* listName, std::size_t firstRows) {
        settle();
        const auto* list = frame().findChild<list_box_control*>(QString::fromUtf8(listName));
        rows_seen result;
        if (list == nullptr) {
            ADD_FAILURE() << "no list " << listName;
            return result;
        }
        result.count = static_cast<std::size_t>(list->count());
        for (int row = 0; row < list->count() && result.first.size() < firstRows; ++row) {
            result.first.push_back(list->text(row).toStdString());
        }
        if (list->count() > 0) {
            result.last = list->text(list->count() - 1).toStdString();
        }
        return result;
    }

    std::filesystem::path inputs;
};

TEST_P(HostileLoad, ShowsWhatTheFileHoldsOrSaysItCannotBeOpened) {
    const hostile_file& file = GetParam().file;
    const open_path path = GetParam().path;
    const std::filesystem::path where = inputs / (std::string(file.name) + ".zem");
    if (file.form == file_form::folder) {
        std::filesystem::create_directory(where);
    } else {
        test_support::writeFile(where, file.content);
    }
    if (file.form == file_form::unreadable) {
        std::filesystem::permissions(where, std::filesystem::perms::none);
    }
    const QString name = QString::fromStdString(where.string());
    const auto before = test_support::folderState(inputs);

    const std::optional<rows_seen>& expected =
        path == open_path::inboxCommand ? file.inbox : file.mailboxes;
    const std::string cannotOpen = "Cannot open the file \"" + where.string() + "\".";
    switch (path) {
        case open_path::machineCommand: {
            const plain_user user(file.form == file_form::unreadable);
            openMachine(name);
        } break;
        case open_path::inboxCommand: {
            openMachine(machineFile({901, 902, 0}));
            clearMessages();
            const plain_user user(file.form == file_form::unreadable);
            openInbox(name);
        } break;
        case open_path::frameworkOpen: {
            const plain_user user(file.form == file_form::unreadable);
            ui.answers.push_back(name);
            key(&frame(), Qt::Key_O, Qt::ControlModifier);
        } break;
        case open_path::commandLine: {
            app.reset();
            command_line_info commandLine;
            commandLine.fileName = name;
            bool started = false;
            {
                const plain_user user(file.form == file_form::unreadable);
                started = start(commandLine);
            }
            // A start that fails ends the program with status 1.
            EXPECT_EQ(started, expected.has_value());
        } break;
    }

    const bool framework = path == open_path::frameworkOpen || path == open_path::commandLine;
    if (!expected) {
        EXPECT_THAT(messageTexts(), ElementsAre(framework ? cannotOpen : kIncorrectPathText));
        // Nothing was shown before, and nothing is now.
        if (path != open_path::commandLine) {
            EXPECT_EQ(seen(path == open_path::inboxCommand ? "inboxList" : "mailboxList", 1).count,
                      0u);
        }
    } else {
        EXPECT_THAT(messageTexts(), IsEmpty());
        EXPECT_EQ(seen(path == open_path::inboxCommand ? "inboxList" : "mailboxList",
                       expected->first.size()),
                  *expected);
        if (framework) {
            EXPECT_EQ(frame().windowTitle().toStdString(),
                      std::string(file.name) + ".zem - Brimlow");
            // The framework's initial update follows the open, whatever the file held.
            EXPECT_TRUE(cpu().machineReady());
        } else if (path == open_path::machineCommand) {
            // Only a stored line makes the machine ready.
            EXPECT_EQ(cpu().machineReady(), expected->count > 0);
        }
    }
    EXPECT_EQ(test_support::folderState(inputs), before);
}

INSTANTIATE_TEST_SUITE_P(Files, HostileLoad, ::testing::ValuesIn(allCases()), [](const auto& info) {
    return std::string(info.param.file.name) + "_" + nameOf(info.param.path);
});

// ---------------------------------------------------------------------------------
// A file that never ends: every way in reads it at constant memory, until the program
// is ended.

struct endless_case {
    const char* name;
    std::vector<std::string> arguments;
};

TEST(EndlessFile, EveryWayInReadsAtConstantMemoryUntilEnded) {
    const endless_case cases[] = {
        {"command_line", {HOSTILE_OPEN_CHILD, "start", "/dev/zero"}},
        {"machine_command", {HOSTILE_OPEN_CHILD, "machine", "/dev/zero"}},
        {"inbox_command", {HOSTILE_OPEN_CHILD, "inbox", "/dev/zero"}},
        {"ctrl_o", {HOSTILE_OPEN_CHILD, "open", "/dev/zero"}},
    };
    for (const auto& [name, arguments] : cases) {
        SCOPED_TRACE(name);
        test_support::child_options options;
        options.arguments = arguments;
        options.environment = {"QT_QPA_PLATFORM=offscreen"};
        options.memoryCapMiB = 1024;
        options.signal = SIGTERM;
        options.signalAfterSeconds = 2;
        options.timeLimitSeconds = 30;
        const test_support::child_result ran = test_support::runChild(options);
        // Still reading when the signal came: neither done, nor out of memory.
        EXPECT_TRUE(ran.signalSent);
        EXPECT_EQ(ran.endedBySignal, SIGTERM) << "status " << ran.status << ": " << ran.err;
        EXPECT_FALSE(ran.killedAtTimeLimit);
        EXPECT_EQ(ran.out, "");
    }
}

// Too little memory for a file, on the command line or through a menu's command: the
// program ends with what it was doing, not with Qt's or the library's abort.
TEST(OutOfMemory, EndsTheProgramWithWhatItWasDoing) {
    if (test_support::underAddressSanitizer()) {
        GTEST_SKIP() << "the sanitizer's allocator ends the program itself when memory runs out";
    }
    struct memory_case {
        const char* name;
        const char* stream;
        std::vector<std::string> arguments;
        std::string says;
    };
    const memory_case cases[] = {
        {"command_line",
         "y",
         {BRIMLOW_EXECUTABLE, "/dev/stdin"},
         "Brimlow: out of memory while opening /dev/stdin\n"},
        {"menu_command",
         "5",
         {HOSTILE_OPEN_CHILD, "inbox", "/dev/stdin", "later"},
         "Brimlow: out of memory while carrying out OpenInboxfile\n"},
    };
    for (const auto& [name, stream, arguments, says] : cases) {
        SCOPED_TRACE(name);
        test_support::child_options options;
        options.arguments = {"/bin/sh", "-c", "yes \"$0\" | exec \"$@\"", stream};
        options.arguments.insert(options.arguments.end(), arguments.begin(), arguments.end());
        options.environment = {"QT_QPA_PLATFORM=offscreen"};
        // Little above what the window needs to start, so that the read fails at once,
        // before its progress would show: Qt cannot paint without threads of its own.
        options.memoryCapMiB = 112;
        options.timeLimitSeconds = 60;
        const test_support::child_result ran = test_support::runChild(options);
        EXPECT_EQ(ran.status, 1) << ran.err;
        // After whatever Qt says of the offscreen platform.
        EXPECT_TRUE(ran.err.ends_with(says)) << ran.err;
        EXPECT_EQ(ran.err.find("terminate called"), std::string::npos);
    }
}

// ---------------------------------------------------------------------------------
// A read that lasts (a FIFO whose writer has not come, a stream, /dev/zero): after a moment
// it shows how many values it has read, and Cancel leaves everything as it was before.

class LongRead : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        ASSERT_TRUE(start());
    }

    QString fifo(const char* name) {
        const QString path = dir.filePath(QString::fromUtf8(name));
        QFile::remove(path);
        EXPECT_EQ(::mkfifo(path.toLocal8Bit().constData(), 0600), 0);
        return path;
    }

    // Opens path the way given: a menu command or Ctrl+O.
    void open(open_path way, const QString& path) {
        switch (way) {
            case open_path::machineCommand:
                openMachine(path);
                break;
            case open_path::inboxCommand:
                openInbox(path);
                break;
            case open_path::frameworkOpen:
            case open_path::commandLine:
                ui.answers.push_back(path);
                key(&frame(), Qt::Key_O, Qt::ControlModifier);
                break;
        }
    }
};

TEST_F(LongRead, CancelLeavesEverythingAsItWas) {
    struct source_case {
        const char* name;
        bool isFifo;
        const char* shows;
    };
    const source_case sources[] = {
        {"never.zem", true, "Reading never.zem: 0 values read so far"},
        {"/dev/zero", false, "Reading zero: 0 values read so far"},
    };
    for (const auto& [name, isFifo, shows] : sources) {
        const QString path = isFifo ? fifo(name) : QString::fromUtf8(name);
        for (const open_path way :
             {open_path::machineCommand, open_path::inboxCommand, open_path::frameworkOpen}) {
            SCOPED_TRACE(std::string(name) + " through " + nameOf(way));
            openMachine(machineFile({901, 902, 0}));
            openInbox(writeFile("in.txt", "4\n"));
            // An ordinary file is read before the moment is over.
            EXPECT_THAT(ui.progressTexts, IsEmpty());
            const form_snapshot before = form();
            const QString title = frame().windowTitle();
            const mailbox_array mailboxes = document().m_mailboxes;
            const inbox_queue inbox = document().m_inbox;
            clearMessages();
            ui.cancelWhen = [](const QString&) { return true; };
            open(way, path);
            ui.cancelWhen = nullptr;
            EXPECT_THAT(ui.progressTexts, ElementsAre(QString::fromUtf8(shows)));
            EXPECT_THAT(messageTexts(), IsEmpty());
            EXPECT_EQ(form().mailboxes, before.mailboxes);
            EXPECT_EQ(form().inbox, before.inbox);
            EXPECT_EQ(document().m_mailboxes, mailboxes);
            EXPECT_EQ(document().m_inbox, inbox);
            EXPECT_EQ(frame().windowTitle(), title);
            ui.progressTexts.clear();
        }
    }
}

// Writes the lines into a FIFO once a reader has it open, then holds it open until let go.
class fifo_writer {
  public:
    fifo_writer(const QString& path, std::string lines)
        : m_thread([this, name = path.toStdString(), lines = std::move(lines)] {
              int fd = -1;
              for (int tries = 0; fd < 0 && tries < 30'000 && !m_done; ++tries) {
                  fd = ::open(name.c_str(), O_WRONLY | O_NONBLOCK);
                  std::this_thread::sleep_for(std::chrono::milliseconds(1));
              }
              if (fd < 0) {
                  return;
              }
              ::fcntl(fd, F_SETFL, 0);
              for (std::string_view left = lines; !left.empty();) {
                  const ssize_t written = ::write(fd, left.data(), left.size());
                  if (written <= 0) {
                      break;
                  }
                  left.remove_prefix(static_cast<std::size_t>(written));
              }
              while (!m_done) {
                  std::this_thread::sleep_for(std::chrono::milliseconds(1));
              }
              ::close(fd);
          }) {}
    ~fifo_writer() {
        m_done = true;
        m_thread.join();
    }
    fifo_writer(const fifo_writer&) = delete;
    fifo_writer& operator=(const fifo_writer&) = delete;

    void letGo() { m_done = true; }

  private:
    std::atomic<bool> m_done{false};
    std::thread m_thread;
};

TEST_F(LongRead, ShowsTheValuesReadSoFarAndLoadsWhenTheWriterEnds) {
    const QString counted = QStringLiteral("Reading feed.zem: 1,000 values read so far");
    for (const open_path way : {open_path::machineCommand, open_path::inboxCommand,
                                open_path::frameworkOpen, open_path::commandLine}) {
        SCOPED_TRACE(nameOf(way));
        const QString path = fifo("feed.zem");
        fifo_writer writer(path, repeated("7 7\n", 1000));
        ui.progressTexts.clear();
        ui.cancelWhen = [&](const QString& text) {
            if (text == counted) {
                writer.letGo();
            }
            return false;
        };
        if (way == open_path::commandLine) {
            app.reset();
            command_line_info commandLine;
            commandLine.fileName = path;
            ASSERT_TRUE(start(commandLine));
        } else {
            open(way, path);
        }
        ui.cancelWhen = nullptr;
        EXPECT_THAT(ui.progressTexts, Contains(counted));
        EXPECT_THAT(messageTexts(), IsEmpty());
        const form_snapshot shown = form();
        const std::vector<std::string>& rows =
            way == open_path::inboxCommand ? shown.inbox : shown.mailboxes;
        EXPECT_EQ(rows.size(), 1000u);
        EXPECT_EQ(rows.back(), way == open_path::inboxCommand ? "7" : "999 : 007");
    }
}

// The box the user sees: it shows the progress, and ends with the read or with Cancel.
TEST_F(LongRead, TheRealBoxEndsWithTheReadOrWithItsCancelButton) {
    for (const bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "cancel" : "read ends");
        bool finished = false;
        QString shown;
        QTimer::singleShot(300, [&] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (auto* box = qobject_cast<QProgressDialog*>(widget); box && box->isVisible()) {
                    shown = box->labelText();
                    if (cancel) {
                        box->findChild<QPushButton*>()->click();
                    }
                }
            }
            finished = !cancel;
        });
        ui_services& real = ui;
        const bool completed = real.ui_services::waitWithProgress(
            &frame(), [] { return QStringLiteral("Reading x: 5 values read so far"); },
            [&] { return finished; });
        EXPECT_EQ(completed, !cancel);
        EXPECT_EQ(shown, "Reading x: 5 values read so far");
    }
}

// The file named on the command line, cancelled: the window opens as without one.
TEST_F(LongRead, CancelledAtTheStartOpensTheWindowAsWithoutAFile) {
    app.reset();
    command_line_info commandLine;
    commandLine.fileName = fifo("never.zem");
    ui.cancelWhen = [](const QString&) { return true; };
    ASSERT_TRUE(start(commandLine));
    EXPECT_THAT(ui.progressTexts, ElementsAre("Reading never.zem: 0 values read so far"));
    EXPECT_THAT(messageTexts(), IsEmpty());
    EXPECT_THAT(form().mailboxes, IsEmpty());
    EXPECT_EQ(frame().windowTitle(), "Untitled - Brimlow");
}

// --help and --version are the program's whole output: a write that fails is its failure.
TEST(BrimlowOutput, HelpOrVersionThatCannotBeWrittenFails) {
    if (!std::filesystem::exists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full";
    }
    struct output_case {
        const char* option;
        test_support::child_stream output;
        const char* err;
    };
    const output_case cases[] = {
        {"--help",
         {test_support::stream_use::file, "/dev/full"},
         "Brimlow: cannot write to standard output: No space left on device\n"},
        {"--version",
         {test_support::stream_use::closed, {}},
         "Brimlow: cannot write to standard output: Bad file descriptor\n"},
    };
    for (const auto& [option, output, err] : cases) {
        SCOPED_TRACE(option);
        test_support::child_options options;
        options.arguments = {BRIMLOW_EXECUTABLE, option};
        options.output = output;
        const test_support::child_result ran = test_support::runChild(options);
        EXPECT_EQ(ran.status, 1);
        EXPECT_EQ(ran.err, err);
    }
}

// Without a display Qt cannot start: a wrong command line is answered before it, as it is
// answered with one.
TEST(BrimlowOutput, AWrongCommandLineNeedsNoDisplay) {
    const std::vector<std::string> environments[] = {
        {"QT_QPA_PLATFORM=offscreen"},
        {"QT_QPA_PLATFORM=xcb", "DISPLAY=", "WAYLAND_DISPLAY="},
    };
    for (const std::vector<const char*>& arguments :
         {std::vector<const char*>{"--bogus"},
          std::vector<const char*>{"-style", "fusion", "a", "b"},
          std::vector<const char*>{"--max-steps", "0"}}) {
        SCOPED_TRACE(::testing::PrintToString(arguments));
        std::vector<test_support::child_result> runs;
        for (const std::vector<std::string>& environment : environments) {
            test_support::child_options options;
            options.arguments = {BRIMLOW_EXECUTABLE};
            options.arguments.insert(options.arguments.end(), arguments.begin(), arguments.end());
            options.environment = environment;
            options.timeLimitSeconds = 30;
            runs.push_back(test_support::runChild(options));
            EXPECT_EQ(runs.back().status, 2) << environment.front() << ": " << runs.back().err;
            EXPECT_EQ(runs.back().out, "");
            EXPECT_TRUE(runs.back().err.starts_with("Brimlow: ")) << runs.back().err;
        }
        EXPECT_EQ(runs[0].err, runs[1].err);
    }
}

// ---------------------------------------------------------------------------------
// The form.

class FormDetails : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        ASSERT_TRUE(start());
    }
};

// Where the style draws a check box's square and its text, as the screen would show them.
TEST_F(FormDetails, EachLightsTextStandsOnItsSideOfTheBox) {
    struct light_case {
        const char* name;
        bool textOnTheLeft;
    };
    for (const auto& [name, textOnTheLeft] :
         {light_case{"zeroLight", true}, light_case{"positiveLight", false}}) {
        SCOPED_TRACE(name);
        auto* box = control<QCheckBox>(name);
        ASSERT_NE(box, nullptr);
        QStyleOptionButton option;
        option.initFrom(box);
        option.text = box->text();
        const QRect square =
            box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
        const QRect text = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
        ASSERT_FALSE(square.isEmpty());
        ASSERT_FALSE(text.isEmpty());
        if (textOnTheLeft) {
            EXPECT_LE(text.right(), square.left());
        } else {
            EXPECT_LE(square.right(), text.left());
        }
        EXPECT_TRUE(box->rect().contains(square));
    }
}

// The inbox's bad state stays with the document until the next inbox file, but a machine
// file read after it refreshes the mailboxes, readies the machine and says nothing.
TEST_F(FormDetails, AMachineFileAfterABadInboxReadiesTheMachineQuietly) {
    openMachine(machineFile({901, 0}));
    run();  // READ on an empty inbox halts: the machine is not ready
    ASSERT_FALSE(cpu().machineReady());
    openInbox(writeFile("bad.txt", "1\n500\n2\n"));
    ASSERT_TRUE(document().m_inboxBad);
    clearMessages();
    for (const bool framework : {false, true}) {
        SCOPED_TRACE(framework ? "Ctrl+O" : "Open Machinefile");
        run();
        ASSERT_FALSE(cpu().machineReady());
        clearMessages();
        const QString program = machineFile({902, 0}, framework ? "b.zem" : "a.zem");
        if (framework) {
            ui.answers.push_back(program);
            key(&frame(), Qt::Key_O, Qt::ControlModifier);
        } else {
            openMachine(program);
        }
        EXPECT_THAT(messageTexts(), IsEmpty());
        EXPECT_TRUE(cpu().machineReady());
        EXPECT_EQ(form().mailboxes.front(), "00 : 902");
        EXPECT_THAT(form().inbox, IsEmpty());
    }
}

}  // namespace
