// The page's debugger: a debugging session over the document, as the window drives it,
// behind C entry points. The page draws the state that brimlow_session_state gives and
// answers the session's wakes with its own timers, so a long Run goes on in slices.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "animate_pace.h"
#include "brimlow_doc.h"
#include "debug_session.h"
#include "row_description.h"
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
    void showBreakpoints(const std::vector<int>& mailboxes,
                         const std::vector<int>& lines) override {
        m_breakpoints = mailboxes;
        m_breakpointLines = lines;
    }
    void showCurrentLine(int line) override { m_currentLine = line; }
    void showCommandStates(const command_states& states) override { m_states = states; }
    void showSource(const source_listing&) override {}
    void clearSource() override {}
    void showSourceNewer(bool) override {}
    void showAssemblyMessages(std::string_view, const std::vector<assembly_message>&) override {}
    void clearAssemblyMessages() override {}
    view_selection selection() const override { return m_selection; }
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
    std::vector<int> m_breakpoints;
    std::vector<int> m_breakpointLines;
    // What the page last said the learner has chosen, for Toggle Breakpoint.
    view_selection m_selection;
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

// The most rows of a list that the state gives: a file or a long Run may give millions of
// values, which no list can draw; a program addresses 100 mailboxes, reads its inbox from
// the front and prints at the outbox's end.
constexpr std::size_t kMostRows = 1000;

// The rows past kMostRows stand as one row that says how many there are.
void noteRowsLeft(nlohmann::json& list, std::size_t total) {
    if (total > kMostRows) {
        list.push_back("(" + std::to_string(total - kMostRows) + " more)");
    }
}

nlohmann::json firstRows(const auto& values, auto row) {
    nlohmann::json list = nlohmann::json::array();
    for (std::size_t i = 0; i < values.size() && i < kMostRows; ++i) {
        list.push_back(row(values[i]));
    }
    noteRowsLeft(list, values.size());
    return list;
}

// The outbox grows at its end, where the learner looks: its last rows, after the note.
nlohmann::json lastRows(const auto& values, auto row) {
    nlohmann::json list = nlohmann::json::array();
    noteRowsLeft(list, values.size());
    for (std::size_t i = values.size() - std::min(values.size(), kMostRows); i < values.size();
         ++i) {
        list.push_back(row(values[i]));
    }
    return list;
}

bool holds(const std::vector<int>& values, int value) {
    return std::find(values.begin(), values.end(), value) != values.end();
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

// The debugging commands the page offers besides the form's buttons, by name; a command
// that cannot be chosen now does nothing. False for a name that is none of them.
bool brimlow_session_execute(page_session* opened, const char* name) {
    static constexpr std::pair<std::string_view, session_command> kCommands[] = {
        {"continue", session_command::continueRun},
        {"stepBack", session_command::stepBack},
        {"toggleBreakpoint", session_command::toggleBreakpoint},
        {"clearBreakpoints", session_command::clearBreakpoints},
        {"animate", session_command::animate},
        {"pause", session_command::pause},
    };
    for (const auto& [commandName, command] : kCommands) {
        if (commandName == name) {
            opened->session.execute(command);
            return true;
        }
    }
    return false;
}

// Where the learner is: the source's focus and cursor line (from 1), and the chosen
// mailbox row (-1 for none). Toggle Breakpoint acts on what the session finds there.
void brimlow_session_select(page_session* opened, bool sourceFocused, int sourceLine,
                            int mailboxRow) {
    opened->view.m_selection = {sourceFocused, sourceLine, mailboxRow};
}

// A click on a mailbox row, and one in the source's gutter.
void brimlow_session_toggle_breakpoint(page_session* opened, int mailbox) {
    const std::size_t shown = std::min(opened->document.m_mailboxes.size(), kMostRows);
    if (mailbox >= 0 && static_cast<std::size_t>(mailbox) < shown) {
        opened->session.toggleBreakpointAt(mailbox);
    }
}

void brimlow_session_toggle_breakpoint_at_line(page_session* opened, int line) {
    opened->session.toggleBreakpointAtLine(line);
}

// Animate's speed, in instructions a second; the session keeps it within its range.
void brimlow_session_set_speed(page_session* opened, int instructionsPerSecond) {
    opened->session.setSpeed(instructionsPerSecond);
}

// The speed at a position of the speed slider.
int brimlow_speed_at_slider_position(int position) {
    return speedAtSliderPosition(position);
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
    const change_record& changes = view.m_changes;
    nlohmann::json mailboxes = nlohmann::json::array();
    nlohmann::json descriptions = nlohmann::json::array();
    for (std::size_t i = 0; i < document.m_mailboxes.size() && i < kMostRows; ++i) {
        const auto mailbox = static_cast<int>(i);
        mailboxes.push_back(mailboxRow(mailbox, document.m_mailboxes[i]));
        descriptions.push_back(mailboxRowDescription(mailbox == view.m_form.m_instructionCounter,
                                                     holds(view.m_breakpoints, mailbox),
                                                     holds(changes.mailboxes, mailbox)));
    }
    noteRowsLeft(mailboxes, document.m_mailboxes.size());
    if (mailboxes.size() > descriptions.size()) {
        descriptions.push_back("");
    }
    nlohmann::json state = {
        {"mailboxes", mailboxes},
        // What each row is besides its text, for screen readers.
        {"mailboxDescriptions", descriptions},
        {"inbox", firstRows(document.m_inbox, inboxRow)},
        {"outbox", lastRows(view.m_outbox, outboxRow)},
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
        {"breakpoints", view.m_breakpoints},
        {"breakpointLines", view.m_breakpointLines},
        {"step", states.step},
        {"run", states.run},
        {"stop", states.isEnabled(session_command::stop)},
        {"continue", states.isEnabled(session_command::continueRun)},
        {"stepBack", states.isEnabled(session_command::stepBack)},
        // Its target follows the selection, which changes without the session's knowing.
        {"toggleBreakpoint", opened->session.isEnabled(session_command::toggleBreakpoint)},
        {"clearBreakpoints", states.isEnabled(session_command::clearBreakpoints)},
        {"animate", states.isEnabled(session_command::animate)},
        {"pause", states.isEnabled(session_command::pause)},
        {"speed", opened->session.speed()},
        {"slowestSpeed", kSlowestAnimateSpeed},
        {"fastestSpeed", kFastestAnimateSpeed},
        {"speedText", speedText(opened->session.speed())},
        {"speedPosition", speedSliderPosition(opened->session.speed())},
        {"slowestPosition", speedSliderPosition(kSlowestAnimateSpeed)},
        {"fastestPosition", speedSliderPosition(kFastestAnimateSpeed)},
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
