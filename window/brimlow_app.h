#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

#include "brimlow_doc.h"
#include "framework/commands.h"
#include "framework/dialogs.h"
#include "framework/settings.h"
#include "machine.h"

class CBrimlowView;
class CMainFrame;

struct command_line_info {
    // A machine file to open at start-up, as the framework's Open would.
    std::optional<QString> fileName;
    std::uint64_t maxSteps = machine::kDefaultMaxSteps;
};

// The application: one document, one frame, one form, created by the first File New
// (or the command-line open) and kept until the main window closes.
class CBrimlowApp final : public command_target {
  public:
    // Without a settings factory the user's own settings are used.
    explicit CBrimlowApp(ui_services& ui, settings_factory settings = {});
    ~CBrimlowApp() override;

    bool InitInstance(const command_line_info& commandLine = {});
    // Writes the recent-file list back; the framework's last step before the end.
    void exitInstance();

    bool routeCommand(unsigned id) override;

    void OnAppAbout();
    void OnFileNew();
    void OnFileOpen();
    void OnAppExit();
    // False when the file was not opened: it could not be read, or its read was cancelled.
    bool OpenDocumentFile(const QString& path);

    CMainFrame* GetMainWnd() const { return m_frame.get(); }
    CBrimlowDoc* GetDocument() const { return m_document.get(); }
    CBrimlowView* view() const { return m_view; }
    const recent_file_list& GetRecentFiles() const { return m_recentFiles; }

  private:
    void SetRegistryKey(const QString& key);
    void LoadStdProfileSettings(int maxRecentFiles);
    void createDocumentAndFrame(std::uint64_t maxSteps);

    ui_services& m_ui;
    settings_factory m_settings;
    recent_file_list m_recentFiles;
    // The document outlives the frame, whose form reads it until the end.
    std::unique_ptr<CBrimlowDoc> m_document;
    std::unique_ptr<CMainFrame> m_frame;
    CBrimlowView* m_view = nullptr;
    // The last OpenDocumentFile's read was cancelled.
    bool m_lastOpenCancelled = false;
};
