// The Tests menu: the loaded machine file checked against a case file or folder, the
// results dialog, and a chosen case loaded for stepping.
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

#include "framework/list_control.h"
#include "tests_dialog.h"
#include "window_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// READ, STO 06, READ, ADD 06, PRINT, STOP: the sum of two numbers.
const std::initializer_list<int> kSum{901, 306, 901, 106, 902, 0};

class TestsMenuTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        ASSERT_TRUE(start());
    }

    // Runs the tests against the answer to the case dialog; inside, `inDialog` sees the
    // results dialog before it ends.
    void runTests(const QString& cases, const std::function<void(tests_dialog&)>& inDialog) {
        ui.answers.push_back(cases);
        ui.onModal = [&](QDialog& dialog) {
            auto* results = qobject_cast<tests_dialog*>(&dialog);
            ASSERT_NE(results, nullptr);
            inDialog(*results);
        };
        triggerAction("runTestsAction");
    }

    static std::vector<std::vector<std::string>> rows(const QTableWidget& table) {
        std::vector<std::vector<std::string>> result;
        for (int r = 0; r < table.rowCount(); ++r) {
            std::vector<std::string> cells;
            for (int c = 0; c < table.columnCount(); ++c) {
                cells.push_back(table.item(r, c)->text().toStdString());
            }
            result.push_back(cells);
        }
        return result;
    }
};

TEST_F(TestsMenuTest, IsAMenuOfItsOwnBeforeHelp) {
    QMenuBar* bar = frame().menuBar();
    QMenu* tests = bar->actions().at(2)->menu();
    ASSERT_NE(tests, nullptr);
    EXPECT_EQ(tests->title(), "&Tests");
    ASSERT_EQ(tests->actions().size(), 1);
    EXPECT_EQ(tests->actions().at(0)->text(), "&Run Tests...");
}

TEST_F(TestsMenuTest, WithoutAMachineFileSaysSoAndAsksNothing) {
    triggerAction("runTestsAction");
    EXPECT_THAT(messageTexts(), ElementsAre("Open a machine file before running tests"));
    EXPECT_TRUE(ui.dialogs.empty());
}

TEST_F(TestsMenuTest, ListsEveryCaseWithBothOutboxesAndLoadsAFailedOneForStepping) {
    openMachine(machineFile(kSum));
    const QString cases = writeFile("sum.cases", "fine: 3 4 -> 7\nwrong: 1 1 -> 3\n");
    bool shown = false;
    runTests(cases, [&](tests_dialog& dialog) {
        shown = true;
        EXPECT_EQ(dialog.windowTitle(), "Test Results - sum.cases");
        EXPECT_EQ(dialog.findChild<QLabel*>("testsSummary")->text(), "1 of 2 cases passed");
        auto* table = dialog.findChild<QTableWidget*>("testsTable");
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(rows(*table),
                  (std::vector<std::vector<std::string>>{{"fine", "PASS", "3 4", "007", "007"},
                                                         {"wrong", "FAIL", "1 1", "003", "002"}}));
        // The first failed case is selected, with its full report.
        EXPECT_EQ(table->currentRow(), 1);
        const QString details = dialog.findChild<QPlainTextEdit*>("testsDetails")->toPlainText();
        EXPECT_TRUE(details.contains("expected: [003]")) << details.toStdString();
        EXPECT_TRUE(details.contains("actual:   [002]")) << details.toStdString();
        dialog.findChild<QPushButton*>("loadCaseButton")->click();
    });
    ASSERT_TRUE(shown);
    ASSERT_EQ(ui.dialogs.size(), 2u);
    EXPECT_TRUE(
        ui.dialogs.back().nameFilters.contains("Case Files (*.cases *.inbox.txt *.outbox.txt)"));

    // The case's inbox is in the list and the machine is ready from mailbox 00.
    settle();
    EXPECT_THAT(form().inbox, ElementsAre("1", "1"));
    EXPECT_TRUE(cpu().machineReady());
    run();
    EXPECT_THAT(form().outbox, ElementsAre("002"));
    EXPECT_TRUE(filesStatus().ends_with("\u00b7 case wrong: 2 values")) << filesStatus();
}

TEST_F(TestsMenuTest, ACasesInboxStaysThroughReassemblyUntilAnInboxFileIsOpened) {
    const QString machine = assembledSource(
        QStringLiteral("prog"), ".zem\n READ\n STO x\n READ\n ADD x\n PRINT\n STOP\n.DC x\n.END\n");
    openMachine(machine);
    openInbox(writeFile("prog.txt", "5\n6\n7\n"));
    runTests(writeFile("sum.cases", "small: 2 2 -> 4\n"), [](tests_dialog& dialog) {
        dialog.findChild<QTableWidget*>("testsTable")->selectRow(0);
        dialog.findChild<QPushButton*>("loadCaseButton")->click();
    });
    settle();
    EXPECT_EQ(filesStatus(), "prog.zem: 100 mailboxes \u00b7 case small: 2 values");

    key(&frame(), Qt::Key_R, Qt::ControlModifier);
    settle();
    EXPECT_THAT(form().inbox, ElementsAre("2", "2"));
    EXPECT_EQ(filesStatus(), "prog.zem: 100 mailboxes \u00b7 case small: 2 values");

    openInbox(writeFile("prog.txt", "5\n6\n7\n"));
    key(&frame(), Qt::Key_R, Qt::ControlModifier);
    settle();
    EXPECT_THAT(form().inbox, ElementsAre("5", "6", "7"));
    EXPECT_EQ(filesStatus(), "prog.zem: 100 mailboxes \u00b7 prog.txt: 3 values");
}

TEST_F(TestsMenuTest, ChoosingACaseReloadsTheMachineFileAfterARunChangedIt) {
    openMachine(machineFile(kSum));
    openInbox(writeFile("in.txt", "5\n6\n"));
    run();  // STO 06 changed mailbox 06
    ASSERT_EQ(document().m_mailboxes[6], 5);
    settle();
    ASSERT_THAT(control<list_box_control>("mailboxList")->changedRows(), ElementsAre(6));
    runTests(writeFile("sum.cases", "a: 2 2 -> 4\n"), [](tests_dialog& dialog) {
        auto* table = dialog.findChild<QTableWidget*>("testsTable");
        table->selectRow(0);
        dialog.findChild<QPushButton*>("loadCaseButton")->click();
    });
    settle();
    EXPECT_EQ(document().m_mailboxes[6], 0);
    EXPECT_THAT(form().inbox, ElementsAre("2", "2"));
    EXPECT_EQ(form().mailboxes.at(6), "06 : 000");
    // What the run changed is no news after the reload.
    EXPECT_THAT(control<list_box_control>("mailboxList")->changedRows(), IsEmpty());
    EXPECT_EQ(statusMessage(), "");
}

TEST_F(TestsMenuTest, ClosingTheDialogChangesNothing) {
    openMachine(machineFile(kSum));
    openInbox(writeFile("in.txt", "9\n"));
    runTests(writeFile("sum.cases", "a: 2 2 -> 4\n"),
             [](tests_dialog& dialog) { dialog.reject(); });
    settle();
    EXPECT_THAT(form().inbox, ElementsAre("9"));
}

TEST_F(TestsMenuTest, WhenAllPassTheFirstCaseIsSelectedAndLoadsAtOnce) {
    openMachine(machineFile(kSum));
    runTests(writeFile("sum.cases", "one: 1 2 -> 3\ntwo: 2 2 -> 4\n"), [](tests_dialog& dialog) {
        auto* table = dialog.findChild<QTableWidget*>("testsTable");
        EXPECT_EQ(table->currentRow(), 0);
        EXPECT_FALSE(table->selectedItems().isEmpty());
        EXPECT_TRUE(
            dialog.findChild<QPlainTextEdit*>("testsDetails")->toPlainText().startsWith("one ("));
        auto* load = dialog.findChild<QPushButton*>("loadCaseButton");
        EXPECT_TRUE(load->isEnabled());
        load->click();
    });
    settle();
    EXPECT_THAT(form().inbox, ElementsAre("1", "2"));
    EXPECT_TRUE(filesStatus().ends_with("case one: 2 values")) << filesStatus();
}

TEST_F(TestsMenuTest, AFileOfAPairStandsForItsFolder) {
    openMachine(machineFile(kSum));
    writeFile("b.inbox.txt", "1\n2\n");
    writeFile("b.outbox.txt", "003\n");
    const QString a = writeFile("a.inbox.txt", "-1\n-1\n");
    writeFile("a.outbox.txt", "-002\n");
    runTests(a, [&](tests_dialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Test Results - " + QFileInfo(dir.path()).fileName() + "/");
        auto* table = dialog.findChild<QTableWidget*>("testsTable");
        EXPECT_EQ(rows(*table),
                  (std::vector<std::vector<std::string>>{{"a", "PASS", "-1 -1", "-002", "-002"},
                                                         {"b", "PASS", "1 2", "003", "003"}}));
    });
}

TEST_F(TestsMenuTest, BadCasesAndProgramsAreMessagesNotDialogs) {
    openMachine(machineFile(kSum));
    runTests(writeFile("bad.cases", "x: 600 -> 1\n"), [](tests_dialog&) { FAIL(); });
    ASSERT_EQ(messageTexts().size(), 1u);
    EXPECT_TRUE(messageTexts()[0].ends_with("bad.cases:1: inbox values must be -500 to 499"))
        << messageTexts()[0];

    clearMessages();
    const QString gone = dir.filePath("gone.zem");
    openMachine(gone);
    clearMessages();
    runTests(writeFile("sum.cases", "a: 1 -> 1\n"), [](tests_dialog&) { FAIL(); });
    EXPECT_THAT(messageTexts(), ElementsAre("You Entered An Incorrect File Name or Path"));
    EXPECT_TRUE(ui.modalTitles.empty());
}

TEST_F(TestsMenuTest, RunsOnAMachineFileOpenedTheFrameworksWay) {
    const QString path = machineFile(kSum, "opened.zem");
    ASSERT_TRUE(app->OpenDocumentFile(path));
    bool shown = false;
    runTests(writeFile("sum.cases", "a: 1 2 -> 3\n"), [&](tests_dialog& dialog) {
        shown = true;
        EXPECT_EQ(dialog.findChild<QLabel*>("testsSummary")->text(), "1 of 1 cases passed");
    });
    EXPECT_TRUE(shown);
}

}  // namespace
