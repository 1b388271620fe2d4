// The Tests menu without a front end: the machine file chosen last checked against a case
// file or a folder of pairs, the results as the dialog lists them, and a case loaded for
// stepping.

#include "case_runs.h"
#include "session_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// READ, STO 06, READ, ADD 06, PRINT, STOP: the sum of two numbers.
const std::vector<int> kSum{901, 306, 901, 106, 902, 0};

class TestsTest : public SessionTest {
  protected:
    std::string sumMachine(const std::string& name = "sum.zem") {
        std::vector<int> mailboxes = kSum;
        mailboxes.resize(100, 0);
        return writeFile(name, test_support::machineFileText(mailboxes));
    }

    // Run Tests with the case dialog answered with `cases`.
    void runTests(const std::string& cases) {
        view.answers.push_back(cases);
        session.runTests();
    }
};

TEST_F(TestsTest, WithoutAMachineFileSaysSoAndAsksNothing) {
    session.runTests();
    EXPECT_THAT(view.messages, ElementsAre("Open a machine file before running tests"));
    EXPECT_THAT(view.dialogs, IsEmpty());
}

TEST_F(TestsTest, ListsEveryCaseWithBothOutboxesAndTheFirstFailedOnesReport) {
    openMachine(sumMachine());
    runTests(writeFile("sum.cases", "fine: 3 4 -> 7\nwrong: 1 1 -> 3\nneg: -1 -1 -> -2\n"));
    ASSERT_EQ(view.results.size(), 1u);
    // The case dialog must name an existing file, and offers the last one next time.
    ASSERT_EQ(view.dialogs.size(), 2u);
    EXPECT_EQ(view.dialogs[1].first,
              "Case Files (*.cases;*.inbox.txt;*.outbox.txt)|*.cases;*.inbox.txt;*.outbox.txt|"
              "All Files (*.*)|*.*||");
    EXPECT_EQ(view.mustExistAnswers[1], true);
    EXPECT_THAT(view.busyShown, ElementsAre(true, false));

    const case_run& run = view.results[0];
    EXPECT_EQ(casesSummary(run), "2 of 3 cases passed");
    EXPECT_THAT(caseRows(run), ElementsAre(case_row{"fine", "PASS", "3 4", "007", "007", true},
                                           case_row{"wrong", "FAIL", "1 1", "003", "002", false},
                                           case_row{"neg", "PASS", "-1 -1", "-002", "-002", true}));
    EXPECT_EQ(firstFailedCase(run), 1u);
    EXPECT_EQ(firstShownCase(run), 1u);
    EXPECT_EQ(resultsTitle(run), "Test Results - sum.cases");
    const std::string report = caseReport(run, 1);
    EXPECT_TRUE(report.starts_with("wrong (")) << report;
    EXPECT_NE(report.find("expected: [003]"), std::string::npos) << report;
    EXPECT_NE(report.find("actual:   [002]"), std::string::npos) << report;
    EXPECT_TRUE(caseReport(run, 0).ends_with(")\nPASS\n")) << caseReport(run, 0);

    view.answers.push_back(std::nullopt);
    session.runTests();
    EXPECT_EQ(view.dialogs.back().second, (dir / "sum.cases").string());
    EXPECT_EQ(view.results.size(), 1u);
}

TEST_F(TestsTest, AFileOfAPairStandsForItsFolder) {
    openMachine(sumMachine());
    writeFile("b.inbox.txt", "1\n2\n");
    writeFile("b.outbox.txt", "003\n");
    const std::string a = writeFile("a.outbox.txt", "-002\n");
    writeFile("a.inbox.txt", "-1\n-1\n");
    runTests(a);
    ASSERT_EQ(view.results.size(), 1u);
    EXPECT_EQ(casesSummary(view.results[0]), "2 of 2 cases passed");
    EXPECT_EQ(firstFailedCase(view.results[0]), std::nullopt);
    // All passed: the first case opens, and the title names the folder, not the file.
    EXPECT_EQ(firstShownCase(view.results[0]), 0u);
    EXPECT_EQ(resultsTitle(view.results[0]),
              "Test Results - " + dir.path().filename().string() + "/");
}

TEST_F(TestsTest, BadCasesAndProgramsAreMessagesNotResults) {
    openMachine(sumMachine());
    runTests(writeFile("bad.cases", "x: 600 -> 1\ny: 1 -> 1 weight=-1\n"));
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_NE(view.messages[0].find("bad.cases:1: inbox values must be -500 to 499\n"),
              std::string::npos)
        << view.messages[0];
    EXPECT_NE(view.messages[0].find("bad.cases:2: "), std::string::npos) << view.messages[0];

    // The tests run on the machine file chosen last, even one that could not be read.
    view.messages.clear();
    openMachine((dir / "gone.zem").string());
    view.messages.clear();
    runTests(writeFile("sum.cases", "a: 1 -> 1\n"));
    EXPECT_THAT(view.messages, ElementsAre("You Entered An Incorrect File Name or Path"));
    EXPECT_THAT(view.results, IsEmpty());
}

TEST_F(TestsTest, ChoosingACaseReloadsTheMachineFileWithTheCasesInbox) {
    openMachine(sumMachine());
    openInbox(writeFile("in.txt", "5\n6\n"));
    session.pressRun();
    ASSERT_EQ(document.m_mailboxes.at(6), 5);
    ASSERT_THAT(view.changes.mailboxes, ElementsAre(6));
    view.messages.clear();
    view.chooseCase = [](const case_run&) { return std::size_t{1}; };
    runTests(writeFile("sum.cases", "a: 2 2 -> 4\nb: 1 1 -> 3\n"));
    EXPECT_EQ(document.m_mailboxes.at(6), 0);
    EXPECT_THAT(document.m_inbox, ElementsAre(1, 1));
    EXPECT_TRUE(session.cpu().machineReady());
    EXPECT_EQ(view.files, "sum.zem: 100 mailboxes \u00b7 case b: 2 values");
    // What the run changed is no news after the reload.
    EXPECT_EQ(view.changes, change_record{});
    EXPECT_EQ(view.status, "");
    EXPECT_THAT(view.messages, IsEmpty());
    session.pressRun();
    EXPECT_THAT(view.outbox, ElementsAre(2));
}

TEST_F(TestsTest, ACaseOfAMachineFileThatWentAwaySaysSoAndLoadsNothing) {
    const std::string machine = sumMachine();
    openMachine(machine);
    openInbox(writeFile("in.txt", "9\n"));
    std::filesystem::remove(machine);
    session.loadTestCase(caseOf("a", {2, 2}).front());
    EXPECT_THAT(view.messages, ElementsAre("You Entered An Incorrect File Name or Path"));
    EXPECT_THAT(document.m_inbox, ElementsAre(9));
    EXPECT_EQ(view.files, "sum.zem: 100 mailboxes \u00b7 in.txt: 1 value");
}

TEST_F(TestsTest, RunsOnAMachineFileOpenedTheFrameworksWay) {
    const std::string path = sumMachine("opened.zem");
    document.openLoadedMachineFile(loadFile(path, file_kind::machine));
    session.initialUpdate();
    session.machineFileOpened(path);
    runTests(writeFile("sum.cases", "a: 1 2 -> 3\n"));
    ASSERT_EQ(view.results.size(), 1u);
    EXPECT_EQ(casesSummary(view.results[0]), "1 of 1 cases passed");
}

}  // namespace
