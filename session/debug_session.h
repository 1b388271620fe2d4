#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "brimlow_doc.h"
#include "loaded_files.h"
#include "machine.h"
#include "reassembly.h"
#include "session_view.h"
#include "source_lines.h"
#include "status_texts.h"

// The machine on the document's arrays, driven the way a learner debugs a program: the
// form's Step and Run, Continue, Step Back, breakpoints and Animate, with the status line
// saying what happened. A Run, Continue or Animate that takes longer than a moment goes
// on in slices, each asked for from the view with wakeAfter, so that the front end stays
// alive meanwhile.
//
// Around the machine, what is loaded: the machine file with the source beside it, the
// inbox file or a test case's inbox, the files line, and Reassemble and Reload, which
// assembles the source and reads the machine file and the inbox again.
class debug_session {
  public:
    // How long a press may run before it goes on in slices, and how long one slice runs.
    static constexpr int kPressBudgetMs = 100;
    static constexpr int kSliceBudgetMs = 25;
    // While others ask for the front end's time: a shorter slice, and a pause after it.
    static constexpr int kSharedSliceMs = 5;
    static constexpr int kSharedPauseMs = 5;

    debug_session(CBrimlowDoc& document, session_view& view, const session_clock& clock);
    ~debug_session();
    debug_session(const debug_session&) = delete;
    debug_session& operator=(const debug_session&) = delete;

    machine& cpu() { return m_cpu; }
    const machine& cpu() const { return m_cpu; }

    // The form's buttons. Step executes one instruction; Run goes on in slices when the
    // machine is ready and nothing runs, else it is the machine's own Run.
    void pressStep();
    void pressRun();
    // The form's update after every change of the document, and its initial update.
    void documentUpdated();
    void initialUpdate();

    // The document's file commands, with what follows a file read.
    void openFile(file_kind kind);
    // Where the document's dialogs ask for a file: Reassemble and Reload answers them with
    // the files it reloads.
    std::optional<std::string> chooseFileToOpen(const std::string& filter,
                                                const std::string& initialName);
    // The framework's Open read this machine file.
    void machineFileOpened(const std::string& path);
    // The source beside the machine file changed on disk.
    void sourceFileChanged();
    // The Tests menu's Run Tests: the case file asked for, every case run on the machine
    // file chosen last, the results shown, and the case chosen there loaded.
    void runTests();
    // Load Case: the machine file read again and the case's inbox in the place of the
    // inbox file, which the reload rules keep until an inbox file is read.
    void loadTestCase(const check::test_case& chosen);

    // The files of the loaded machine file's name, its source among them.
    const source_files& sourceFiles() const { return m_sourceFiles; }
    // The machine file chosen or opened last, whether or not it could be read.
    const std::string& chosenMachine() const { return m_chosenMachine; }

    // A disabled command does nothing.
    void execute(session_command command);
    bool isEnabled(session_command command) const;
    command_states commandStates() const;
    session_mode mode() const { return m_mode; }

    // Ends a run in slices or an animation, the machine still ready: before a file is
    // loaded, and when the front end closes.
    void stopRunning();
    // The view's answer to wakeAfter; a wake that nothing waits for does nothing.
    void wake();

    // Animate's instructions a second, kept within its range.
    void setSpeed(int instructionsPerSecond);
    int speed() const { return m_speed; }

    // A click on a mailbox row or on a line of the source; a line that fills no mailbox
    // does nothing.
    void toggleBreakpointAt(int mailbox);
    void toggleBreakpointAtLine(int line);
    // The mailbox that Toggle Breakpoint acts on, or -1.
    int breakpointTarget() const;

  private:
    class display_relay;

    void begin(session_mode kind, bool fromStart);
    // Runs slices until the run ends or the budget is spent; true when it ended.
    bool runFor(int budgetMs);
    void animationTick();
    int animationInterval() const;
    // One instruction from the counter as a Continue executes it, shown in full; then
    // paused. A tick of Animate.
    slice_end continueOne();
    void ended(slice_end end);
    void afterPress(bool halted);
    void stepBack();
    void clearBreakpoints();

    // A machine file was read: the files line, the source and the breakpoints follow it,
    // and unless kept, the marks and status of what the last program did go.
    void machineLoaded(const std::string& path, bool keepChanges);
    void findSource();
    void showSource(const source_text& source, bool ofTheProgram);
    void clearShownSource();
    void setSourceLines(source_lines lines);
    void showSourceNotice();
    void showFiles();
    void reassembleAndReload();
    void reloadCaseInbox();
    void testCaseLoaded(const std::string& caseName, std::vector<std::int32_t> inbox);

    void counterShown(std::int32_t counter);
    // The machine is about to say this in a box: a halt's status comes before it.
    void aboutToSay(machine_message kind);
    // A press on a ready machine that has no program under way starts one.
    void countFromStart();
    void showChanges();
    void showBreakpoints();
    void showStates();
    void reportHalt();
    void reportPause();
    std::optional<source_place> placeOf(int mailbox) const;

    CBrimlowDoc& m_document;
    session_view& m_view;
    const session_clock& m_clock;
    std::unique_ptr<display_relay> m_display;
    machine m_cpu;
    source_lines m_sourceLines;
    loaded_files m_loaded;
    source_files m_sourceFiles;
    bool m_sourceShown = false;
    std::string m_chosenMachine;
    // The case file or folder chosen last, offered again.
    std::string m_casesPath;
    // While set, the document's dialogs are answered with these paths.
    std::deque<std::string> m_scriptedAnswers;
    // While Reassemble loads what it assembled: the source as it was read for it.
    std::optional<source_text> m_assembledSource;
    std::int32_t m_shownCounter = 0;

    session_mode m_mode = session_mode::idle;
    int m_speed;
    std::uint64_t m_chunk = 1 << 16;
    // Instructions executed since the program started, and when the press under way began.
    std::uint64_t m_executed = 0;
    // While Stop ends a press: how many instructions it ran, for the status line.
    std::optional<std::uint64_t> m_stoppedAfter;
    std::uint64_t m_pressBase = 0;
    // Instructions animated, and how many of them before the pace last started, when.
    std::uint64_t m_animated = 0;
    std::uint64_t m_paceBase = 0;
    std::int64_t m_paceStart = 0;
};
