/*
 * Drives a CBrimlowDoc through its two open commands, its Serialize and openLoadedMachineFile,
 * with a scripted host standing in for dialogs, message boxes and views. A test queues paths in
 * host.answers, runs a command, then compares the document's arrays, flags and paths with what the
 * host recorded. The files are written to a scratch folder and read by the normal loading code
 * unless readFailure is set. The document keeps using the fixture's host, so the script must be
 * filled before a command runs and counters reset before they are compared again. Both commands
 * also share m_lastValue, so their order can change a result.
 */
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "brimlow_doc.h"
#include "test_files.h"

namespace {

using test_support::machineFileText;

// Answers each dialog from a script and records what the document asks and shows.
class scripted_host : public document_host {
  public:
    // The request is recorded before the script is looked at, so a cancelled dialog appears in
    // dialogs too. An empty script counts as the user cancelling, which lets a test cancel by
    // queueing nothing.
    std::optional<std::string> chooseFileToOpen(const std::string& filter,
                                                const std::string& initialName) override {
        dialogs.push_back(filter + " initial " + initialName);
        if (answers.empty()) {
            return std::nullopt;
        }
        // Taken by copy: after the erase, a reference to the front would name the next answer or
        // nothing at all.
        auto answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    }
    void message(std::string_view text) override { messages.emplace_back(text); }
    // With readFailure set the path is not touched, so a test may answer with a file that does not
    // exist. The given lastValue is handed back unchanged, so a failed read does not alter the
    // value carried on to later lines.
    loaded_file readFile(const std::string& path, file_kind kind, std::int32_t lastValue) override {
        if (!readFailure) {
            return document_host::readFile(path, kind, lastValue);
        }
        loaded_file failed;
        failed.failure = *readFailure;
        failed.lastValue = lastValue;
        return failed;
    }
    void updateAllViews() override {
        ++updates;
        // Most tests set no hook, and calling an empty std::function throws.
        if (onUpdate) {
            onUpdate();
        }
    }

    // Used up from the front, one for each dialog. A nullopt entry cancels its own dialog while
    // the entries behind it stay queued.
    std::vector<std::optional<std::string>> answers;
    std::vector<std::string> dialogs;
    std::vector<std::string> messages;
    int updates = 0;
    std::function<void()> onUpdate;
    // Set: every read ends so, as a window's read may.
    std::optional<load_failure> readFailure;
};

class Document : public testing::Test {
  protected:
    // Writing the same name again replaces the content and gives the same path, so files needed at
    // the same time must have different names.
    std::string file(const std::string& name, const std::string& content) {
        test_support::writeFile(dir / name, content);
        return (dir / name).string();
    }

    // Mailbox 00 holds firstValue, every other mailbox its own number.
    static std::vector<int> numberedValues(int count, int firstValue) {
        // For example, numberedValues(3, 503) gives 503, 1, 2.
        std::vector<int> values;
        for (int i = 0; i < count; ++i) {
            values.push_back(i == 0 ? firstValue : i);
        }
        return values;
    }

    test_support::scratch_dir dir;
    // Must stay declared before doc, which is built with it: members are destroyed in reverse
    // order, so the host outlives the document that calls it.
    scripted_host host;
    CBrimlowDoc doc{host};
};

TEST_F(Document, StartsEmptyWithBothFlagsClear) {
    EXPECT_FALSE(doc.m_machineLoaded);
    EXPECT_FALSE(doc.m_inboxBad);
    EXPECT_EQ(doc.m_lastValue, 0);
    EXPECT_TRUE(doc.m_mailboxes.empty());
    EXPECT_TRUE(doc.m_inbox.empty());
    EXPECT_TRUE(doc.OnNewDocument());
}

TEST_F(Document, MachineFileFillsOneMailboxPerLineWithAnUpdateAfterEach) {
    // The counts fall, rise and end at zero on one document, so each load has to replace the
    // earlier mailboxes, neither adding to them nor keeping their number.
    for (const int count : {100, 3, 120, 0}) {
        host.answers = {file("m.zem", machineFileText(numberedValues(count, 503)))};
        host.updates = 0;
        doc.OnOpenMachineFile();
        EXPECT_EQ(doc.m_mailboxes.size(), static_cast<std::size_t>(count));
        EXPECT_EQ(host.updates, count);
        EXPECT_EQ(doc.m_lineCount, count);
        if (count > 0) {
            EXPECT_EQ(doc.m_mailboxes[0], 503);
            // With 120 lines the last mailbox holds 119. This works for counts above one; a single
            // line would leave 503 at the back.
            EXPECT_EQ(doc.m_mailboxes.back(), count - 1);
        }
    }
    EXPECT_TRUE(host.messages.empty());
}

// The form refreshes after every stored line, so each update must find one line more.
TEST_F(Document, EachUpdateFindsOneMoreLineStored) {
    std::vector<std::string> seen;
    host.onUpdate = [&] {
        seen.push_back(std::to_string(doc.m_mailboxes.size()) + "/" +
                       std::to_string(doc.m_inbox.size()) + (doc.m_inboxBad ? " bad" : ""));
    };
    host.answers = {file("m.zem", machineFileText({1, 2, 3}))};
    doc.OnOpenMachineFile();
    host.answers = {file("in.txt", "4\n5\n600\n6\n")};
    doc.OnOpenInboxFile();
    std::istringstream input("0 7\n1 8\n");
    stream_source lines(input);
    text_archive ar = text_archive::loading(lines);
    doc.Serialize(ar);
    // The framework's Open leaves the inbox side as it is.
    EXPECT_EQ(seen, (std::vector<std::string>{"1/0", "2/0", "3/0", "3/1", "3/2", "3/2 bad",
                                              "1/2 bad", "2/2 bad"}));
}

TEST_F(Document, MachineFileIgnoresTheFirstIntegerAndRepeatsTheLastValue) {
    // The first two lines give 11 and 12. The garbage line and the lone 7 have no second integer,
    // so both repeat 12. The line after them gives -4, and the empty last line repeats it, making
    // six mailboxes.
    host.answers = {file("m.zem", "7 11\n7 12 *** ADD\ngarbage\n7\r\n7 -4\n\n")};
    doc.OnOpenMachineFile();
    EXPECT_EQ(doc.m_mailboxes, (mailbox_array{11, 12, 12, 12, -4, -4}));
    EXPECT_EQ(doc.m_lastValue, -4);
}

TEST_F(Document, MachineFileLineWithoutValueTakesTheValueLastTakenByEitherCommand) {
    // The inbox command leaves 37 in m_lastValue, and the machine command starts from it, so the
    // order of the two calls matters here.
    host.answers = {file("in.txt", "37\n")};
    doc.OnOpenInboxFile();
    host.answers = {file("m.zem", "nothing here\n")};
    doc.OnOpenMachineFile();
    EXPECT_EQ(doc.m_mailboxes, (mailbox_array{37}));
}

TEST_F(Document, DialogsOfferTheirFiltersAndTheLastChosenPath) {
    // One answer for three dialogs: the first gets a path that fails to open, the other two are
    // cancelled. The failed path is still offered the next time, while the inbox dialog has a path
    // of its own and starts empty.
    const std::string missing = (dir / "absent.zem").string();
    host.answers = {missing};
    doc.OnOpenMachineFile();
    EXPECT_EQ(host.messages,
              (std::vector<std::string>{"You Entered An Incorrect File Name or Path"}));
    EXPECT_EQ(doc.m_machinePath, missing);
    doc.OnOpenMachineFile();  // cancelled
    doc.OnOpenInboxFile();    // cancelled
    EXPECT_EQ(host.dialogs, (std::vector<std::string>{
                                "ZEM Files (*.zem)|*.zem|All Files (*.*)|*.*|| initial ",
                                "ZEM Files (*.zem)|*.zem|All Files (*.*)|*.*|| initial " + missing,
                                "Text Files (*.txt)|*.txt|All Files (*.*)|*.*|| initial "}));
}

TEST_F(Document, AFileThatCannotBeOpenedKeepsTheLoadedArrays) {
    host.answers = {file("m.zem", machineFileText(numberedValues(3, 1))), (dir / "none").string()};
    doc.OnOpenMachineFile();
    doc.OnOpenMachineFile();
    EXPECT_EQ(doc.m_mailboxes.size(), 3u);
    host.answers = {file("in.txt", "1\n2\n"), (dir / "none.txt").string()};
    doc.OnOpenInboxFile();
    doc.OnOpenInboxFile();
    EXPECT_EQ(doc.m_inbox, (inbox_queue{1, 2}));
    EXPECT_EQ(doc.m_inboxPath, (dir / "none.txt").string());
}

TEST_F(Document, AReadTooLargeOrCancelledKeepsTheLoadedArrays) {
    struct failed_read_case {
        load_failure failure;
        std::vector<std::string> messages;
    };
    const failed_read_case cases[] = {
        {load_failure::tooLarge, {messages::tooManyValues(kMaxFileValues)}},
        {load_failure::cancelled, {}},
    };
    for (const auto& [failure, shown] : cases) {
        SCOPED_TRACE(static_cast<int>(failure));
        // Assigning keeps the same host object, so doc goes on using it. It also clears the
        // readFailure of the round before, without which the two loads below would fail as well.
        host = scripted_host{};
        host.answers = {file("m.zem", machineFileText({901, 902})), file("in.txt", "1\n2\n")};
        doc.OnOpenMachineFile();
        doc.OnOpenInboxFile();
        host.readFailure = failure;
        host.updates = 0;
        host.answers = {(dir / "stream.zem").string(), (dir / "stream.txt").string()};
        doc.OnOpenMachineFile();
        EXPECT_EQ(doc.lastOpen(), open_result::failed);
        doc.OnOpenInboxFile();
        EXPECT_EQ(doc.lastOpen(), open_result::failed);
        EXPECT_EQ(doc.m_mailboxes, (mailbox_array{901, 902}));
        EXPECT_EQ(doc.m_inbox, (inbox_queue{1, 2}));
        EXPECT_EQ(host.updates, 0);
        // Both commands fail alike, so the expected texts appear twice: two messages for tooLarge
        // and none for cancelled, which the user asked for.
        std::vector<std::string> twice = shown;
        twice.insert(twice.end(), shown.begin(), shown.end());
        EXPECT_EQ(host.messages, twice);
        // Offered again, as after a failed open.
        EXPECT_EQ(doc.m_inboxPath, (dir / "stream.txt").string());
    }
}

TEST_F(Document, AFolderIsAnIncorrectPath) {
    host.answers = {dir.path().string(), dir.path().string()};
    doc.OnOpenMachineFile();
    doc.OnOpenInboxFile();
    EXPECT_EQ(host.messages,
              (std::vector<std::string>{"You Entered An Incorrect File Name or Path",
                                        "You Entered An Incorrect File Name or Path"}));
}

TEST_F(Document, FlagsAreSetBeforeTheDialogEvenWhenCancelled) {
    // Nothing is queued, so both dialogs are cancelled. The machine command leaves m_inboxBad
    // alone, while the inbox command clears both flags.
    doc.m_inboxBad = true;
    doc.OnOpenMachineFile();
    EXPECT_TRUE(doc.m_machineLoaded);
    EXPECT_TRUE(doc.m_inboxBad);
    doc.OnOpenInboxFile();
    EXPECT_FALSE(doc.m_machineLoaded);
    EXPECT_FALSE(doc.m_inboxBad);
}

TEST_F(Document, InboxKeepsLegalValuesInFileOrder) {
    // Legal values run from -500 to 499. Digits before letters count, so 12abc gives 12, while an
    // empty line or plain letters give 0 and, unlike in a machine file, do not repeat the value
    // before. The last line needs no line end.
    host.answers = {file("in.txt", "5\n-7\r\n499\n12abc\n\nletters\n-500")};
    doc.OnOpenInboxFile();
    EXPECT_EQ(doc.m_inbox, (inbox_queue{5, -7, 499, 12, 0, 0, -500}));
    EXPECT_EQ(host.updates, 7);
    EXPECT_FALSE(doc.m_inboxBad);
    EXPECT_TRUE(host.messages.empty());
}

// The form empties the inbox on every update while the inbox is bad; here the host
// plays that part.
TEST_F(Document, IllegalInboxValueIsReportedOnceAndUpdatesStopThere) {
    host.onUpdate = [this] {
        if (doc.m_inboxBad) {
            doc.m_inbox.clear();
        }
    };
    // The values just outside each bound, and one too large for 32 bits.
    for (const char* illegal : {"500", "-501", "99999999999"}) {
        host.messages.clear();
        host.updates = 0;
        host.answers = {file("in.txt", std::string("1\n") + illegal + "\n3\n600\n4\n")};
        doc.OnOpenInboxFile();
        EXPECT_TRUE(doc.m_inboxBad) << illegal;
        EXPECT_TRUE(doc.m_inbox.empty()) << illegal;
        EXPECT_EQ(host.messages,
                  (std::vector<std::string>{"You Entered An Illegal Number in your input file"}));
        EXPECT_EQ(host.updates, 2) << illegal;
        EXPECT_EQ(doc.m_lineCount, 5) << illegal;
    }
}

TEST_F(Document, FrameworkOpenReadsAMachineFileAndLeavesTheInboxSide) {
    doc.m_inboxBad = true;
    doc.m_inbox = {4};
    // A value the framework's open must neither use nor change: the line x, which has no value,
    // stores 0 and not 77.
    doc.m_lastValue = 77;
    std::istringstream input("x\n0 5\n1 six\n");
    stream_source lines(input);
    text_archive ar = text_archive::loading(lines);
    doc.Serialize(ar);
    EXPECT_TRUE(doc.m_machineLoaded);
    EXPECT_EQ(doc.m_mailboxes, (mailbox_array{0, 5, 5}));
    EXPECT_EQ(host.updates, 3);
    EXPECT_TRUE(doc.m_inboxBad);
    EXPECT_EQ(doc.m_inbox, (inbox_queue{4}));
    EXPECT_EQ(doc.m_lastValue, 77);
}

TEST_F(Document, FrameworkOpenOfAFileReadAlreadyStoresItTheSameWay) {
    doc.m_lastValue = 77;
    // No last value is passed, so the line x stores 0 here too, although m_lastValue is 77.
    doc.openLoadedMachineFile(loadFile(file("m.zem", "x\n0 5\n1 six\n"), file_kind::machine));
    EXPECT_TRUE(doc.m_machineLoaded);
    EXPECT_EQ(doc.m_mailboxes, (mailbox_array{0, 5, 5}));
    EXPECT_EQ(host.updates, 3);
    EXPECT_EQ(doc.m_lastValue, 77);
}

TEST_F(Document, SaveChangesNothing) {
    host.answers = {file("m.zem", machineFileText(numberedValues(3, 9))), file("in.txt", "1\n")};
    doc.OnOpenMachineFile();
    doc.OnOpenInboxFile();
    text_archive ar = text_archive::storing();
    doc.Serialize(ar);
    EXPECT_EQ(doc.m_mailboxes.size(), 3u);
    EXPECT_EQ(doc.m_inbox, (inbox_queue{1}));
    // False because the inbox was opened last; saving must not set it as a loading Serialize does.
    EXPECT_FALSE(doc.m_machineLoaded);
}

}  // namespace
