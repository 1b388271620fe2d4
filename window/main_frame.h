#pragma once

#include <QMainWindow>

#include <functional>
#include <optional>

#include "brimlow_doc.h"
#include "framework/commands.h"
#include "framework/dialogs.h"

class CBrimlowView;
class QKeyEvent;
class tests_menu;

// The main window: menu 128, accelerator table 128 and the form as its client area.
// Commands go to the document, then the application: the form's map holds only its
// buttons, and the frame's own is empty.
class CMainFrame final : public QMainWindow, public document_host, public command_target {
    Q_OBJECT

  public:
    CMainFrame(ui_services& ui, command_target& application);
    ~CMainFrame() override;

    // Creates the form on the document; the frame is the document's host.
    CBrimlowView& CreateView(CBrimlowDoc& document, std::uint64_t maxSteps);

    bool OnCmdMsg(unsigned id) override;
    void OnUpdateFrameTitle(const QString& documentTitle);
    tests_menu& testsMenu() const { return *m_tests; }

    // Runs once the window has closed: the application's exit step.
    void setOnClose(std::function<void()> onClose) { m_onClose = std::move(onClose); }

    // document_host
    std::optional<std::string> chooseFileToOpen(const std::string& filter,
                                                const std::string& initialName) override;
    void message(std::string_view text) override;
    void updateAllViews() override;

  protected:
    // The frame translates accelerator keys before the form or any control sees them.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void buildMenu();
    bool documentCommand(unsigned id);

    ui_services& m_ui;
    command_target& m_application;
    CBrimlowDoc* m_document = nullptr;
    CBrimlowView* m_view = nullptr;
    tests_menu* m_tests = nullptr;
    std::function<void()> m_onClose;
};
