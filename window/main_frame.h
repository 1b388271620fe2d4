#pragma once

#include <QElapsedTimer>
#include <QFileSystemWatcher>
#include <QMainWindow>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "activity_watch.h"
#include "brimlow_doc.h"
#include "debug_session.h"
#include "framework/commands.h"
#include "framework/dialogs.h"
#include "framework/settings.h"

class CBrimlowView;
class QAction;
class QDockWidget;
class QKeyEvent;
class QLabel;
class QMenu;
class QSlider;
class QToolBar;
class QToolButton;
class source_panel;

// The main window: menu 128, accelerator table 128 and the form as its client area.
// Commands go to the document, then the application: the form's map holds only its
// buttons, and the frame's own is empty.
//
// Around them, the debugger's additions: the Debug menu at the menu bar's right end, the
// tool bar, the side panel with the source, and the status bar. Their commands come first
// in the routing, and their keys after those of table 128. The debugging session decides
// what they do and what they show; the frame draws it.
class CMainFrame final : public QMainWindow,
                         public document_host,
                         public command_target,
                         private session_view {
    Q_OBJECT

  public:
    using QMainWindow::show;

    CMainFrame(ui_services& ui, command_target& application);
    ~CMainFrame() override;

    // Creates the form on the document; the frame is the document's host. The choices
    // applied next set it up, and fitToScreen sizes the window before it is shown.
    CBrimlowView& CreateView(CBrimlowDoc& document, std::uint64_t maxSteps);

    bool routeCommand(unsigned id) override;
    void updateFrameTitle(const QString& documentTitle);

    // Runs once the window has closed: the application's exit step.
    void setOnClose(std::function<void()> onClose) { m_onClose = std::move(onClose); }

    // The user's choices, and where they are kept whenever one changes.
    void applyChoices(const window_choices& choices);
    void setChoicesWriter(std::function<bool(const window_choices&)> writer) {
        m_writeChoices = std::move(writer);
    }
    const window_choices& choices() const { return m_choices; }
    // A size that holds the form and what is shown around it, within the screen.
    void fitToScreen();

    debug_session& session() const { return *m_session; }
    source_panel& sourcePanel() const { return *m_sourcePanel; }
    QAction* commandAction(unsigned id) const;

    // document_host
    std::optional<std::string> chooseFileToOpen(const std::string& filter,
                                                const std::string& initialName) override;
    void message(std::string_view text) override;
    void updateAllViews() override;
    loaded_file readFile(const std::string& path, file_kind kind, std::int32_t lastValue) override;

  protected:
    // The frame translates accelerator keys before the form or any control sees them.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    // session_view
    void show(const form_variables& variables) override;
    void refreshMailboxes() override;
    void refreshInbox() override;
    void clearOutbox() override;
    void appendOutbox(std::int32_t value) override;
    void appendOutboxValues(std::span<const std::int32_t> values) override;
    void message(machine_message kind, std::string_view text) override;
    void paused(pause_reason reason, std::int32_t counter) override;
    void removeLastOutbox(std::span<const std::int32_t> remaining) override;
    void showStatus(std::string_view text) override;
    void showChanges(const change_record& changes) override;
    void showBreakpoints(const std::vector<int>& mailboxes, const std::vector<int>& lines) override;
    void showCurrentLine(int line) override;
    void showCommandStates(const command_states& states) override;
    view_selection selection() const override;
    void flush() override;
    void wakeAfter(int milliseconds) override;
    bool othersAsking() const override;
    void showMessage(std::string_view text) override;
    std::optional<std::string> chooseFile(const std::string& filter, const std::string& initialName,
                                          bool mustExist) override;
    std::optional<std::size_t> showTestResults(const case_run& run) override;
    void showBusy(bool busy) override;
    void showFiles(std::string_view text) override;
    void showSource(const source_listing& source) override;
    void clearSource() override;
    void showSourceNewer(bool newer) override;
    void showAssemblyMessages(std::string_view heading,
                              const std::vector<assembly_message>& messages) override;
    void clearAssemblyMessages() override;

    bool routeCommandOnce(unsigned id);
    // What carrying out a command is called when it fails: "carrying out OpenInboxfile".
    std::string commandActivity(unsigned id) const;
    void buildMenu();
    void buildAdditions();
    void connectAdditions();
    bool documentCommand(unsigned id);
    bool frameCommand(unsigned id);
    std::optional<unsigned> acceleratorOf(const QKeyEvent& key, bool inMenu) const;
    void connectCommand(QAction& action);

    // The commands of the additions that the frame handles itself.
    void zoomBy(int step);
    void toggleSidePanel();
    void toggleToolBar();
    void openDebugMenu();
    void addThemeMenu();
    void chooseTheme(window_theme theme);
    // The chosen theme on the application, and what the frame drew in the old one.
    void showTheme();

    void saveChoices();
    void scheduleCommandStates();
    void updateCommandStates();
    void updateSidePanel();
    void keepFormWhole();
    int formWidthNeeded() const;
    QSize panelSizeHint() const;
    int separatorWidth() const;
    // The largest size the window may take on its screen.
    QSize screenRoom() const;
    void growForForm();
    void showZoom();
    void setSpeedShown(int speed);

    ui_services& m_ui;
    command_target& m_application;
    CBrimlowDoc* m_document = nullptr;
    CBrimlowView* m_view = nullptr;
    std::function<void()> m_onClose;

    // Monotonic time for the session.
    class elapsed_clock final : public session_clock {
      public:
        elapsed_clock() { m_timer.start(); }
        std::int64_t milliseconds() const override { return m_timer.elapsed(); }

      private:
        QElapsedTimer m_timer;
    };
    elapsed_clock m_clock;
    std::unique_ptr<debug_session> m_session;
    QTimer m_wakeTimer;
    activity_watch m_activity;
    std::map<unsigned, QAction*> m_actions;
    QMenu* m_debugMenu = nullptr;
    QToolButton* m_debugMenuButton = nullptr;
    QToolBar* m_toolBar = nullptr;
    QSlider* m_speedSlider = nullptr;
    QLabel* m_speedValue = nullptr;
    QDockWidget* m_sideDock = nullptr;
    source_panel* m_sourcePanel = nullptr;
    QLabel* m_statusMessage = nullptr;
    QLabel* m_filesStatus = nullptr;
    QLabel* m_zoomStatus = nullptr;
    // There is a source or a list of errors, and the user wants the panel: it shows where the
    // form leaves it room.
    bool m_panelWanted = false;
    bool m_statesScheduled = false;
    // The speed was dragged to a value not saved yet.
    bool m_speedUnsaved = false;

    window_choices m_choices;
    std::function<bool(const window_choices&)> m_writeChoices;

    QFileSystemWatcher m_sourceWatcher;
};
