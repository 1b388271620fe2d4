// The page's debugger: a debugging session over the document, as the window drives it,
// behind C entry points. The page draws the state that brimlow_session_state gives and
// answers the session's wakes with its own timers, so a long Run goes on in slices.
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "brimlow_doc.h"
#include "debug_session.h"
#include "row_format.h"

namespace {

class steady_session_clock final : public session_clock {
  public:
    std::int64_t milliseconds() const override {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
};

// Records what the session shows, for the page to draw; the file dialogs are answered
// with the files the page put into the module's file system.
class page_view final : public session_view, public document_host {
  public:
    explicit page_view(std::deque<std::string> answers) : m_answers(std::move(answers)) {}

    // machine_display
    void show(const form_variables& variables) override { m_form = variables; }
    void refreshMailboxes() override {}
    void refreshInbox() override {}
    void clearOutbox() override { m_outbox.clear(); }
    void appendOutbox(std::int32_t value) override { m_outbox.push_back(value); }
    void message(machine_message, std::string_view text) override { say(text); }

    // session_view
    void showMessage(std::string_view text) override { say(text); }
    std::optional<std::string> chooseFile(const std::string&, const std::string&, bool) override {
        if (m_answers.empty()) {
            return std::nullopt;
        }
        std::string answer = std::move(m_answers.front());
        m_answers.pop_front();
        return answer;
    }
    std::optional<std::size_t> showTestResults(const case_run&) override { return std::nullopt; }
    void showStatus(std::string_view text) override { m_status = text; }
    void showFiles(std::string_view text) override { m_files = text; }
    void showChanges(const change_record& changes) override { m_changes = changes; }
    void showBreakpoints(const std::vector<int>&, const std::vector<int>&) override {}
    void showCurrentLine(int line) override { m_currentLine = line; }
    void showCommandStates(const command_states& states) override { m_states = states; }
    void showSource(const source_listing&) override {}
    void clearSource() override {}
    void showSourceNewer(bool) override {}
    void showAssemblyMessages(std::string_view, const std::vector<assembly_message>&) override {}
    void clearAssemblyMessages() override {}
    view_selection selection() const override { return {}; }
    void wakeAfter(int milliseconds) override { m_wake = milliseconds; }

    // document_host
    std::optional<std::string> chooseFileToOpen(const std::string& filter,
                                                const std::string& initialName) override {
        return m_session->chooseFileToOpen(filter, initialName);
    }
    void message(std::string_view text) override { say(text); }
    void updateAllViews() override { m_session->documentUpdated(); }

    void say(std::string_view text) {
        // While a box is up the status line says what the session put there before it.
        m_messages.push_back({{"text", std::string(text)}, {"status", m_status}});
    }

    debug_session* m_session = nullptr;
    std::deque<std::string> m_answers;
    form_variables m_form;
    std::vector<std::int32_t> m_outbox;
    nlohmann::json m_messages = nlohmann::json::array();
    std::string m_status;
    std::string m_files;
    change_record m_changes;
    int m_currentLine = 0;
    command_states m_states;
    std::optional<int> m_wake;
};

struct page_session {
    explicit page_session(std::deque<std::string> answers)
        : view(std::move(answers)), document(view), session(document, view, clock) {
        view.m_session = &session;
    }

    steady_session_clock clock;
    page_view view;
    CBrimlowDoc document;
    debug_session session;
    std::string state;
};

nlohmann::json rows(const auto& values, auto row) {
    nlohmann::json list = nlohmann::json::array();
    for (const std::int32_t value : values) {
        list.push_back(row(value));
    }
    return list;
}

}  // namespace

extern "C" {

// A session with the machine file at machinePath loaded, and the inbox file at inboxPath
// unless it is empty, as the window's two file commands load them. maxSteps below 1
// keeps the machine's own limit.
page_session* brimlow_session_open(const char* machinePath, const char* inboxPath,
                                   double maxSteps) {
    const std::string inbox = inboxPath;
    auto* opened = new page_session({machinePath});
    debug_session& session = opened->session;
    if (maxSteps >= 1) {
        session.cpu().setMaxSteps(static_cast<std::uint64_t>(maxSteps));
    }
    session.initialUpdate();
    session.openFile(file_kind::machine);
    if (!inbox.empty()) {
        opened->view.m_answers.push_back(inbox);
        session.openFile(file_kind::inbox);
    }
    return opened;
}

void brimlow_session_close(page_session* opened) {
    delete opened;
}

// The form's Step (0) and Run (1), and Stop (2), each when it can be chosen.
void brimlow_session_press(page_session* opened, int button) {
    debug_session& session = opened->session;
    const command_states states = session.commandStates();
    switch (button) {
        case 0:
            if (states.step) {
                session.pressStep();
            }
            break;
        case 1:
            if (states.run) {
                session.pressRun();
            }
            break;
        case 2:
            session.execute(session_command::stop);
            break;
        default:
            break;
    }
}

// The page's timer for the wake that the session asked for.
void brimlow_session_wake(page_session* opened) {
    opened->view.m_wake.reset();
    opened->session.wake();
}

// The form as JSON; the messages said since the last call are handed over once.
const char* brimlow_session_state(page_session* opened) {
    page_view& view = opened->view;
    const CBrimlowDoc& document = opened->document;
    const command_states& states = view.m_states;
    nlohmann::json mailboxes = nlohmann::json::array();
    for (std::size_t i = 0; i < document.m_mailboxes.size(); ++i) {
        mailboxes.push_back(mailboxRow(static_cast<std::int32_t>(i), document.m_mailboxes[i]));
    }
    const change_record& changes = view.m_changes;
    nlohmann::json state = {
        {"mailboxes", mailboxes},
        {"inbox", rows(document.m_inbox, inboxRow)},
        {"outbox", rows(view.m_outbox, outboxRow)},
        {"calculator", std::to_string(view.m_form.m_calculatorDisplay)},
        {"zeroLight", view.m_form.m_zeroLight},
        {"positiveLight", view.m_form.m_positiveLight},
        {"counter", std::to_string(view.m_form.m_instructionCounter)},
        {"counterMailbox", view.m_form.m_instructionCounter},
        {"currentLine", view.m_currentLine},
        {"status", view.m_status},
        {"files", view.m_files},
        {"changes",
         {{"mailboxes", changes.mailboxes},
          {"calculator", changes.calculator},
          {"zeroLight", changes.zeroLight},
          {"positiveLight", changes.positiveLight}}},
        {"step", states.step},
        {"run", states.run},
        {"stop", states.isEnabled(session_command::stop)},
        // A wake asked for before a Stop finds nothing to do: the page need not give it.
        {"wake", view.m_wake && opened->session.mode() != session_mode::idle
                     ? nlohmann::json(*view.m_wake)
                     : nlohmann::json()},
        {"messages", std::move(view.m_messages)},
    };
    view.m_messages = nlohmann::json::array();
    opened->state = state.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return opened->state.c_str();
}

}  // extern "C"
