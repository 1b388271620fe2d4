#pragma once

// A debugging session with no front end: a view that records what it is asked to show,
// and a clock that moves only when a test moves it.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "assembly.h"
#include "brimlow_doc.h"
#include "debug_session.h"
#include "test_files.h"

// Moves by `perRead` every time it is read, so that every look at the clock takes time.
class fake_clock final : public session_clock {
  public:
    std::int64_t milliseconds() const override {
        const std::int64_t now = m_now;
        m_now += perRead;
        return now;
    }
    void advance(std::int64_t milliseconds) { m_now += milliseconds; }

    std::int64_t perRead = 0;

  private:
    mutable std::int64_t m_now = 0;
};

class recording_view final : public session_view {
  public:
    // machine_display
    void show(const form_variables& v) override { form = v; }
    void refreshMailboxes() override { ++mailboxRefreshes; }
    void refreshInbox() override { ++inboxRefreshes; }
    void clearOutbox() override { outbox.clear(); }
    void appendOutbox(std::int32_t value) override { outbox.push_back(value); }
    void message(machine_message, std::string_view text) override {
        messages.emplace_back(text);
        statusWhenSaid.push_back(status);
    }

    // session_view
    void showMessage(std::string_view text) override { messages.emplace_back(text); }
    std::optional<std::string> chooseFile(const std::string& filter, const std::string& initialName,
                                          bool mustExist) override {
        dialogs.push_back({filter, initialName});
        mustExistAnswers.push_back(mustExist);
        if (answers.empty()) {
            ADD_FAILURE() << "a file dialog that the test did not expect";
            return std::nullopt;
        }
        std::optional<std::string> answer = std::move(answers.front());
        answers.pop_front();
        return answer;
    }
    std::optional<std::size_t> showTestResults(const case_run& run) override {
        results.push_back(run);
        return chooseCase ? chooseCase(run) : std::nullopt;
    }
    void showBusy(bool busy) override { busyShown.push_back(busy); }
    void showStatus(std::string_view text) override { status = text; }
    void showFiles(std::string_view text) override { files = text; }
    void showChanges(const change_record& shown) override { changes = shown; }
    void showBreakpoints(const std::vector<int>& mailboxes,
                         const std::vector<int>& lines) override {
        breakpoints = mailboxes;
        breakpointLines = lines;
    }
    void showCurrentLine(int line) override { currentLine = line; }
    void showCommandStates(const command_states& shown) override { states = shown; }
    void showSource(const source_listing& shown) override { source = shown; }
    void clearSource() override { source.reset(); }
    void showSourceNewer(bool newer) override { sourceNewer = newer; }
    void showAssemblyMessages(std::string_view heading,
                              const std::vector<assembly_message>& shown) override {
        assemblyHeading = heading;
        assemblyMessages = shown;
    }
    void clearAssemblyMessages() override {
        assemblyHeading.reset();
        assemblyMessages.clear();
    }
    view_selection selection() const override { return chosen; }
    void flush() override { ++flushes; }
    void wakeAfter(int milliseconds) override { wake = milliseconds; }
    bool othersAsking() const override { return asking; }

    form_variables form;
    int mailboxRefreshes = 0;
    int inboxRefreshes = 0;
    std::vector<std::int32_t> outbox;
    std::vector<std::string> messages;
    // The status line while each of the machine's messages was up.
    std::vector<std::string> statusWhenSaid;
    // The filter and initial name of every file dialog, and the answers to give.
    std::vector<std::pair<std::string, std::string>> dialogs;
    std::deque<std::optional<std::string>> answers;
    std::vector<bool> mustExistAnswers;
    // The runs shown, and which case the user picks in them.
    std::vector<case_run> results;
    std::function<std::optional<std::size_t>(const case_run&)> chooseCase;
    std::vector<bool> busyShown;
    std::string status;
    std::string files;
    std::optional<source_listing> source;
    bool sourceNewer = false;
    std::optional<std::string> assemblyHeading;
    std::vector<assembly_message> assemblyMessages;
    change_record changes;
    std::vector<int> breakpoints;
    std::vector<int> breakpointLines;
    int currentLine = 0;
    command_states states;
    view_selection chosen;
    int flushes = 0;
    // The wake asked for and not yet given.
    std::optional<int> wake;
    // Whether others ask the front end for its time.
    bool asking = false;
};

// The document's host, as a front end is: its dialogs and updates go to the session.
class session_host final : public document_host {
  public:
    std::optional<std::string> chooseFileToOpen(const std::string& filter,
                                                const std::string& initialName) override {
        return session->chooseFileToOpen(filter, initialName);
    }
    void message(std::string_view text) override { view->messages.emplace_back(text); }
    void updateAllViews() override { session->documentUpdated(); }

    debug_session* session = nullptr;
    recording_view* view = nullptr;
};

// A case with this inbox, expecting the sum 4: the list's only case.
inline check::case_list caseOf(const std::string& name, std::vector<std::int32_t> inbox) {
    check::case_list cases("sum.cases");
    check::case_fields c;
    c.name = name;
    c.line = 1;
    c.inbox = std::move(inbox);
    c.outbox = {4};
    cases.add(c);
    return cases;
}

class SessionTest : public ::testing::Test {
  protected:
    SessionTest() {
        host.session = &session;
        host.view = &view;
    }

    // The program in mailboxes 00 on, the rest 000 up to 100 mailboxes, and the inbox.
    void load(std::initializer_list<std::int32_t> program,
              std::initializer_list<std::int32_t> inbox = {}) {
        document.m_mailboxes.assign(program);
        document.m_mailboxes.resize(std::max<std::size_t>(100, program.size()), 0);
        document.m_inbox.assign(inbox);
        session.cpu().makeReady();
    }

    // Gives the wake asked for, as the front end would once its time has come.
    bool giveWake() {
        if (!view.wake) {
            return false;
        }
        clock.advance(*view.wake);
        view.wake.reset();
        session.wake();
        return true;
    }

    // Until nothing runs any more.
    void wakeUntilIdle(int mostWakes = 100'000) {
        for (int i = 0; i < mostWakes && session.mode() != session_mode::idle; ++i) {
            ASSERT_TRUE(giveWake());
        }
        ASSERT_EQ(session.mode(), session_mode::idle);
    }

    bool enabled(session_command command) const { return session.isEnabled(command); }

    std::string writeFile(const std::string& name, std::string_view bytes) {
        const std::filesystem::path path = dir / name;
        test_support::writeFile(path, bytes);
        return path.string();
    }
    // NAME.asm with this text, assembled beside it as Quorrel would: the path of NAME.zem.
    std::string assembledSource(const std::string& name, std::string_view source) {
        writeFile(name + ".asm", source);
        EXPECT_FALSE(quorrel::assemble_files((dir / name).string()).failed)
            << "the test's source does not assemble";
        return (dir / (name + ".zem")).string();
    }
    // The file commands, their dialogs answered with these.
    void openMachine(const std::optional<std::string>& answer) {
        view.answers.push_back(answer);
        session.openFile(file_kind::machine);
    }
    void openInbox(const std::optional<std::string>& answer) {
        view.answers.push_back(answer);
        session.openFile(file_kind::inbox);
    }

    test_support::scratch_dir dir;
    session_host host;
    CBrimlowDoc document{host};
    recording_view view;
    fake_clock clock;
    debug_session session{document, view, clock};
};
