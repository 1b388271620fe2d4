/*
 * Starts the program's window, carries out its application commands and opens machine files.
 * InitInstance readies the settings and the recent-file list, builds frame, document and view,
 * then opens the named file or starts a new document before it shows the frame. Menu commands come
 * in through routeCommand and its table. File opening, from the menu or the command line, goes
 * through OpenDocumentFile, which changes the document only after a successful read.
 */
#include "brimlow_app.h"

#include <QFileInfo>
#include <QSettings>

#include "about_dlg.h"
#include "brimlow_view.h"
#include "file_loading.h"
#include "file_reading.h"
#include "main_frame.h"
#include "resource.h"
#include "unexpected_failure.h"

namespace {

constexpr command_entry<CBrimlowApp> kMessageMap[] = {
    {ID_APP_ABOUT, &CBrimlowApp::OnAppAbout},
    {ID_FILE_NEW, &CBrimlowApp::OnFileNew},
    {ID_FILE_OPEN, &CBrimlowApp::OnFileOpen},
    {ID_APP_EXIT, &CBrimlowApp::OnAppExit},
};

}  // namespace

CBrimlowApp::CBrimlowApp(ui_services& ui, settings_factory settings)
    : m_ui(ui), m_settings(std::move(settings)) {}

CBrimlowApp::~CBrimlowApp() = default;

bool CBrimlowApp::InitInstance(const command_line_info& commandLine) {
    // Comes first: the recent list and the window choices below both call m_settings, which may be
    // empty until this has filled it.
    SetRegistryKey(QString::fromUtf8(kRegistryKey));
    LoadStdProfileSettings(4);
    createDocumentAndFrame(commandLine.maxSteps);
    m_frame->applyChoices(readChoices(*m_settings()));
    m_frame->setChoicesWriter(
        [this](const window_choices& choices) { return writeChoices(*m_settings(), choices); });
    if (commandLine.fileName) {
        // A read of the named file that the user cancelled starts the window as without one.
        if (!OpenDocumentFile(*commandLine.fileName)) {
            // OpenDocumentFile returns false for a cancelled read and for a failed one. Only the
            // failed one ends the start here, after its message box.
            if (!m_lastOpenCancelled) {
                return false;
            }
            OnFileNew();
        }
    } else {
        OnFileNew();
    }
    // With what the command line opened beside the form: its source, for one.
    m_frame->fitToScreen();
    m_frame->show();
    return true;
}

void CBrimlowApp::SetRegistryKey(const QString& key) {
    // A factory handed to the constructor stays in place of the user's own settings.
    if (!m_settings) {
        m_settings = userSettings(key, QString::fromUtf8(kAppTitle));
    }
}

void CBrimlowApp::LoadStdProfileSettings(int maxRecentFiles) {
    m_recentFiles = recent_file_list(maxRecentFiles);
    m_recentFiles.ReadList(*m_settings());
}

void CBrimlowApp::exitInstance() {
    m_recentFiles.WriteList(*m_settings());
}

void CBrimlowApp::createDocumentAndFrame(std::uint64_t maxSteps) {
    // The document's constructor takes the frame and CreateView takes the document, so the order
    // is fixed.
    m_frame = std::make_unique<CMainFrame>(m_ui, *this);
    m_document = std::make_unique<CBrimlowDoc>(*m_frame);
    m_view = &m_frame->CreateView(*m_document, maxSteps);
    m_frame->setOnClose([this] { exitInstance(); });
}

bool CBrimlowApp::routeCommand(unsigned id) {
    return dispatchCommand<CBrimlowApp>(*this, kMessageMap, id);
}

void CBrimlowApp::OnAppAbout() {
    // The form stays in sight behind the modal dialog, so pending changes are drawn first.
    m_view->flushDisplay();
    CAboutDlg about(m_frame.get());
    m_ui.runModal(about);
}

void CBrimlowApp::OnFileNew() {
    // The document keeps its mailboxes, inbox and flags: it clears nothing of its own.
    m_document->OnNewDocument();
    m_frame->updateFrameTitle(QString::fromUtf8(kUntitled));
    m_view->OnInitialUpdate();
}

void CBrimlowApp::OnFileOpen() {
    m_view->flushDisplay();
    // No path means that no file was chosen, and the current document stays.
    if (const auto path =
            m_ui.openFile(m_frame.get(), openFileRequest(kAllFilesFilter, QString(), true))) {
        OpenDocumentFile(*path);
    }
}

void CBrimlowApp::OnAppExit() {
    m_frame->close();
}

bool CBrimlowApp::OpenDocumentFile(const QString& path) {
    m_view->flushDisplay();
    const QFileInfo info(path);
    const loaded_file loaded = cli::whileDoing("opening " + path.toStdString(), [&] {
        return readFileShowingProgress(m_ui, m_frame.get(), info.absoluteFilePath().toStdString(),
                                       file_kind::machine, 0);
    });
    // Set at each read, so InitInstance can ask about the call it has just made.
    m_lastOpenCancelled = loaded.failure == load_failure::cancelled;
    if (m_lastOpenCancelled) {
        return false;
    }
    if (loaded.failure == load_failure::tooLarge) {
        m_ui.messageBox(m_frame.get(), QString::fromStdString(failureMessage(loaded.failure)));
        return false;
    }
    if (!loaded.loaded()) {
        m_ui.messageBox(m_frame.get(), QStringLiteral("Cannot open the file \"%1\".").arg(path));
        return false;
    }
    // Each failure has returned above, so the document, title and recent list are still as they
    // were until here.
    m_document->openLoadedMachineFile(loaded);
    m_frame->updateFrameTitle(info.fileName());
    // The absolute path keeps the entry good when a later run starts in another directory; the
    // title shows the bare file name.
    m_recentFiles.Add(info.absoluteFilePath());
    m_view->OnInitialUpdate();
    m_frame->session().machineFileOpened(info.absoluteFilePath().toStdString());
    return true;
}
