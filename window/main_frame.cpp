#include "main_frame.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>

#include "about_dlg.h"
#include "brimlow_view.h"
#include "framework/menus.h"
#include "resource.h"
#include "tests_menu.h"

namespace {

constexpr accelerator kAccelerators[] = {
    {Qt::CTRL | Qt::Key_N, ID_FILE_NEW},         {Qt::CTRL | Qt::Key_O, ID_FILE_OPEN},
    {Qt::CTRL | Qt::Key_S, ID_FILE_SAVE},        {Qt::CTRL | Qt::Key_Z, ID_EDIT_UNDO},
    {Qt::ALT | Qt::Key_Backspace, ID_EDIT_UNDO}, {Qt::CTRL | Qt::Key_X, ID_EDIT_CUT},
    {Qt::SHIFT | Qt::Key_Delete, ID_EDIT_CUT},   {Qt::CTRL | Qt::Key_C, ID_EDIT_COPY},
    {Qt::CTRL | Qt::Key_Insert, ID_EDIT_COPY},   {Qt::CTRL | Qt::Key_V, ID_EDIT_PASTE},
    {Qt::SHIFT | Qt::Key_Insert, ID_EDIT_PASTE}, {QKeyCombination(Qt::Key_F6), ID_NEXT_PANE},
    {Qt::SHIFT | Qt::Key_F6, ID_PREV_PANE},
};

constexpr command_entry<CBrimlowDoc> kDocumentMap[] = {
    {ID_OPEN_MACHINE_FILE, &CBrimlowDoc::OnOpenMachineFile},
    {ID_OPEN_INBOX_FILE, &CBrimlowDoc::OnOpenInboxFile},
};

QAction* commandAction(QObject* parent, const char* text, unsigned command, const char* name) {
    auto* action = new QAction(QString::fromUtf8(text), parent);
    action->setObjectName(QString::fromUtf8(name));
    action->setData(command);
    return action;
}

}  // namespace

CMainFrame::CMainFrame(ui_services& ui, command_target& application)
    : m_ui(ui), m_application(application) {
    setObjectName(QStringLiteral("mainFrame"));
    setWindowIcon(applicationIcon());
    buildMenu();
}

CMainFrame::~CMainFrame() = default;

void CMainFrame::buildMenu() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("menu128"));

    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("fileMenu"));
    // The File menu begins with its separator line.
    keepSeparatorLines(*file);
    file->addSeparator();
    file->addAction(
        commandAction(file, "Open&Machinefile...", ID_OPEN_MACHINE_FILE, "openMachineFileAction"));
    file->addAction(
        commandAction(file, "Open&Inboxfile...", ID_OPEN_INBOX_FILE, "openInboxFileAction"));
    file->addAction(commandAction(file, "E&xit", ID_APP_EXIT, "exitAction"));

    bar->addAction(commandAction(bar, "Assemble", ID_ASSEMBLE, "assembleAction"));

    QMenu* help = bar->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("helpMenu"));
    help->addAction(commandAction(help, "&About Brimlow...", ID_APP_ABOUT, "aboutAction"));

    for (QAction* action : findChildren<QAction*>()) {
        if (action->data().isValid()) {
            connect(action, &QAction::triggered, this,
                    [this, action] { OnCmdMsg(action->data().toUInt()); });
        }
    }
}

CBrimlowView& CMainFrame::CreateView(CBrimlowDoc& document, std::uint64_t maxSteps) {
    m_document = &document;
    // The form scrolls when the window is smaller than the form.
    auto* client = new QScrollArea(this);
    client->setObjectName(QStringLiteral("formScrollArea"));
    client->setFrameShape(QFrame::NoFrame);
    m_view = new CBrimlowView(document, m_ui);
    m_view->GetMachine().setMaxSteps(maxSteps);
    client->setWidget(m_view);
    setCentralWidget(client);
    m_tests = new tests_menu(*menuBar(), findChild<QMenu*>(QStringLiteral("helpMenu"))->menuAction(),
                             document, *m_view, m_ui, *this);
    resize(m_view->size() + QSize(0, menuBar()->sizeHint().height()));

    // The frame sees every key of the form and its controls first.
    for (QWidget* child : findChildren<QWidget*>()) {
        child->installEventFilter(this);
    }
    return *m_view;
}

bool CMainFrame::OnCmdMsg(unsigned id) {
    // The form's map holds button notifications only, so routing starts at the document.
    if (documentCommand(id)) {
        return true;
    }
    // The frame's own map is empty.
    return m_application.OnCmdMsg(id);
}

bool CMainFrame::documentCommand(unsigned id) {
    if (m_document == nullptr) {
        return false;
    }
    if (id == ID_FILE_SAVE) {
        // The document has no stored form: its save writes nothing and opens no file.
        auto archive = text_archive::storing();
        m_document->Serialize(archive);
        return true;
    }
    return dispatchCommand<CBrimlowDoc>(*m_document, kDocumentMap, id);
}

void CMainFrame::OnUpdateFrameTitle(const QString& documentTitle) {
    setWindowTitle(documentTitle + QStringLiteral(" - ") + QString::fromUtf8(kAppTitle));
}

std::optional<std::string> CMainFrame::chooseFileToOpen(const std::string& filter,
                                                        const std::string& initialName) {
    m_view->flushDisplay();
    const auto chosen =
        m_ui.openFile(this, openFileRequest(filter, QString::fromStdString(initialName), false));
    if (!chosen) {
        return std::nullopt;
    }
    if (filter == kMachineFileFilter) {
        m_tests->noteMachineFile(chosen->toStdString());
    }
    return chosen->toStdString();
}

void CMainFrame::message(std::string_view text) {
    m_view->message(text);
}

void CMainFrame::updateAllViews() {
    m_view->OnUpdate();
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (const auto command = findAccelerator(kAccelerators, *key)) {
            if (event->type() == QEvent::ShortcutOverride) {
                // Claim the key, so that neither an edit field's own copy or paste nor any
                // shortcut acts on it; its key press then comes back here.
                event->accept();
            } else {
                OnCmdMsg(*command);
            }
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void CMainFrame::keyPressEvent(QKeyEvent* event) {
    if (const auto command = findAccelerator(kAccelerators, *event)) {
        OnCmdMsg(*command);
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    event->accept();
    if (m_onClose) {
        m_onClose();
    }
}
