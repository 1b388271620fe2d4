/*
 * Builds the main window around the form and acts as the view through which the session shows its
 * results. A command from a menu action or a key goes through routeCommand, which offers it to the
 * session, the frame, the document and last the application until one takes it. In the other
 * direction the session calls the methods at the end, which pass on to the form, the source panel
 * and the status labels. The constructor makes only menu 128; CreateView makes the session, the
 * form and the additions, and has to run before the session's calls and the choices can be shown.
 * m_choices holds what the user chose.
 */
#include "main_frame.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSlider>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

#include "about_dlg.h"
#include "animate_pace.h"
#include "brimlow_view.h"
#include "file_reading.h"
#include "framework/change_marks.h"
#include "framework/dialog_template.h"
#include "framework/list_control.h"
#include "framework/menus.h"
#include "menu_bar_accessible.h"
#include "resource.h"
#include "source_panel.h"
#include "status_texts.h"
#include "tests_dialog.h"
#include "tests_menu.h"
#include "unexpected_failure.h"

namespace {

// Looked up first, and also while a menu is open. Several keys may lead to one command: Ctrl+Z and
// Alt+Backspace both give ID_EDIT_UNDO.
constexpr accelerator kAccelerators[] = {
    {Qt::CTRL | Qt::Key_N, ID_FILE_NEW},         {Qt::CTRL | Qt::Key_O, ID_FILE_OPEN},
    {Qt::CTRL | Qt::Key_S, ID_FILE_SAVE},        {Qt::CTRL | Qt::Key_Z, ID_EDIT_UNDO},
    {Qt::ALT | Qt::Key_Backspace, ID_EDIT_UNDO}, {Qt::CTRL | Qt::Key_X, ID_EDIT_CUT},
    {Qt::SHIFT | Qt::Key_Delete, ID_EDIT_CUT},   {Qt::CTRL | Qt::Key_C, ID_EDIT_COPY},
    {Qt::CTRL | Qt::Key_Insert, ID_EDIT_COPY},   {Qt::CTRL | Qt::Key_V, ID_EDIT_PASTE},
    {Qt::SHIFT | Qt::Key_Insert, ID_EDIT_PASTE}, {QKeyCombination(Qt::Key_F6), ID_NEXT_PANE},
    {Qt::SHIFT | Qt::Key_F6, ID_PREV_PANE},
};

// The additions' keys, looked up after table 128.
constexpr accelerator kDebugAccelerators[] = {
    {QKeyCombination(Qt::Key_F5), ID_DEBUG_CONTINUE},
    {QKeyCombination(Qt::Key_F10), ID_DEBUG_STEP},
    {Qt::SHIFT | Qt::Key_F10, ID_DEBUG_STEP_BACK},
    {QKeyCombination(Qt::Key_F9), ID_DEBUG_TOGGLE_BREAKPOINT},
    {Qt::CTRL | Qt::SHIFT | Qt::Key_F9, ID_DEBUG_CLEAR_BREAKPOINTS},
    {QKeyCombination(Qt::Key_F8), ID_DEBUG_ANIMATE},
    {QKeyCombination(Qt::Key_Pause), ID_DEBUG_PAUSE},
    {QKeyCombination(Qt::Key_Escape), ID_DEBUG_STOP},
    {Qt::CTRL | Qt::Key_R, ID_DEBUG_REASSEMBLE},
    {Qt::CTRL | Qt::Key_Plus, ID_VIEW_ZOOM_IN},
    {Qt::CTRL | Qt::SHIFT | Qt::Key_Plus, ID_VIEW_ZOOM_IN},
    {Qt::CTRL | Qt::Key_Equal, ID_VIEW_ZOOM_IN},
    {Qt::CTRL | Qt::Key_Minus, ID_VIEW_ZOOM_OUT},
    {Qt::CTRL | Qt::Key_0, ID_VIEW_ZOOM_RESET},
    {Qt::ALT | Qt::Key_D, ID_DEBUG_MENU},
};

// The document's file commands, which the session carries out around the document.
struct file_command {
    unsigned id;
    file_kind kind;
};

constexpr file_command kDocumentMap[] = {
    {ID_OPEN_MACHINE_FILE, file_kind::machine},
    {ID_OPEN_INBOX_FILE, file_kind::inbox},
};

// The Debug menu in order; 0 is a separator. The key is shown, not bound: the frame
// translates every key itself.
struct debug_item {
    unsigned id;
    const char* text;
    // Shown text only, or nullptr for a command without a key. Nothing ties it to
    // kDebugAccelerators, so a key changed there has to be changed here by hand.
    const char* keys;
    const char* name;
    QStyle::StandardPixmap icon;
    // The tool bar's shorter name, where it has one.
    const char* toolText = nullptr;
    // The check mark is set by updateCommandStates from the user's choices, whatever the action's
    // own toggling made of it.
    bool checkable = false;
    // Only the icon on the tool bar, where room is short; its tip names it.
    bool iconOnly = false;
};

// Qt leaves the values from SP_CustomBase on to custom styles, so neither this nor the
// breakpoint's value can be taken for a standard icon.
constexpr QStyle::StandardPixmap kNoIcon = QStyle::SP_CustomBase;
// Drawn here: the breakpoint's own dot.
constexpr QStyle::StandardPixmap kBreakpointIcon =
    QStyle::StandardPixmap(QStyle::SP_CustomBase + 1);
constexpr debug_item kSeparator = {0, nullptr, nullptr, nullptr, kNoIcon};

// An id may stand here once only, since m_actions is keyed by it. The two flags that may end a row
// are checkable and iconOnly: "nullptr, false, true" means no shorter name, not checkable, only
// the icon on the tool bar.
constexpr debug_item kDebugItems[] = {
    {ID_DEBUG_CONTINUE, "&Continue", "F5", "continueAction", QStyle::SP_MediaPlay},
    {ID_DEBUG_STEP, "&Step", "F10", "debugStepAction", QStyle::SP_ArrowRight},
    {ID_DEBUG_STEP_BACK, "Step &Back", "Shift+F10", "stepBackAction", QStyle::SP_ArrowBack, "Back",
     false, true},
    kSeparator,
    {ID_DEBUG_TOGGLE_BREAKPOINT, "Toggle &Breakpoint", "F9", "toggleBreakpointAction",
     kBreakpointIcon, "Breakpoint", false, true},
    {ID_DEBUG_CLEAR_BREAKPOINTS, "C&lear Breakpoints", "Ctrl+Shift+F9", "clearBreakpointsAction",
     kNoIcon},
    kSeparator,
    {ID_DEBUG_ANIMATE, "&Animate", "F8", "animateAction", QStyle::SP_MediaSeekForward},
    {ID_DEBUG_PAUSE, "&Pause", "Pause", "pauseAction", QStyle::SP_MediaPause, nullptr, false, true},
    {ID_DEBUG_STOP, "S&top", "Esc", "stopAction", QStyle::SP_MediaStop, nullptr, false, true},
    kSeparator,
    {ID_DEBUG_REASSEMBLE, "&Reassemble and Reload", "Ctrl+R", "reassembleAction",
     QStyle::SP_BrowserReload, "Reassemble"},
    kSeparator,
    {ID_VIEW_ZOOM_IN, "Zoom &In", "Ctrl++", "zoomInAction", kNoIcon},
    {ID_VIEW_ZOOM_OUT, "Zoom &Out", "Ctrl+-", "zoomOutAction", kNoIcon},
    {ID_VIEW_ZOOM_RESET, "&Normal Size", "Ctrl+0", "zoomResetAction", kNoIcon},
    kSeparator,
    {ID_VIEW_SIDE_PANEL, "Side &Panel", nullptr, "sidePanelAction", kNoIcon, nullptr, true},
    {ID_VIEW_TOOL_BAR, "Tool Ba&r", nullptr, "toolBarAction", kNoIcon, nullptr, true},
};

// The Theme submenu, after the Debug menu's other choices of how the window looks.
struct theme_item {
    unsigned id;
    const char* text;
    const char* name;
    window_theme theme;
};

// An id added here also needs its case in updateCommandStates, or its check mark will not follow
// the choice.
constexpr theme_item kThemeItems[] = {
    {ID_VIEW_THEME_SYSTEM, "&System", "themeSystemAction", window_theme::system},
    {ID_VIEW_THEME_LIGHT, "&Light", "themeLightAction", window_theme::light},
    {ID_VIEW_THEME_DARK, "&Dark", "themeDarkAction", window_theme::dark},
};

// Returns a pointer into the static table, or nullptr for an id that is no theme's; frameCommand
// uses that as its test.
const theme_item* themeItemOf(unsigned id) {
    const auto* found = std::ranges::find(kThemeItems, id, &theme_item::id);
    return found != std::ranges::end(kThemeItems) ? found : nullptr;
}

// The dot fills the middle 60 percent: at 16 pixels it starts at 3.2 and is 9.6 across. The colour
// is fixed in the pixmaps when they are drawn, so the icon has to be made again after a change of
// theme.
QIcon breakpointIcon() {
    QIcon icon;
    for (const int size : {16, 24, 32, 48}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(breakpointColor());
        painter.drawEllipse(QRectF(size * 0.2, size * 0.2, size * 0.6, size * 0.6));
        icon.addPixmap(pixmap);
    }
    return icon;
}

// In the style and colours of the theme.
void showIcon(const debug_item& item, QAction& action, const QStyle& style) {
    if (item.icon == kBreakpointIcon) {
        action.setIcon(breakpointIcon());
    } else if (item.icon != kNoIcon) {
        action.setIcon(style.standardIcon(item.icon));
    }
}

// The Debug menu's commands that the session takes.
struct session_item {
    unsigned id;
    session_command command;
};

// Read for two purposes: routeCommandOnce finds the command to execute, and updateCommandStates
// finds the state that enables the action. A session command without a row here would get neither.
constexpr session_item kSessionCommandMap[] = {
    {ID_DEBUG_CONTINUE, session_command::continueRun},
    {ID_DEBUG_STEP, session_command::step},
    {ID_DEBUG_STEP_BACK, session_command::stepBack},
    {ID_DEBUG_TOGGLE_BREAKPOINT, session_command::toggleBreakpoint},
    {ID_DEBUG_CLEAR_BREAKPOINTS, session_command::clearBreakpoints},
    {ID_DEBUG_ANIMATE, session_command::animate},
    {ID_DEBUG_PAUSE, session_command::pause},
    {ID_DEBUG_STOP, session_command::stop},
    {ID_DEBUG_REASSEMBLE, session_command::reassemble},
};

std::optional<session_command> sessionCommandOf(unsigned id) {
    const auto* found = std::ranges::find(kSessionCommandMap, id, &session_item::id);
    if (found == std::ranges::end(kSessionCommandMap)) {
        return std::nullopt;
    }
    return found->command;
}

// The tool bar in order; 0 is a separator, and the speed slider follows Stop.
constexpr unsigned kToolBarItems[] = {
    ID_DEBUG_CONTINUE, ID_DEBUG_STEP,  ID_DEBUG_STEP_BACK, 0, ID_DEBUG_TOGGLE_BREAKPOINT, 0,
    ID_DEBUG_ANIMATE,  ID_DEBUG_PAUSE, ID_DEBUG_STOP,
};

// The id kept as the action's data is what connectCommand routes and commandActivity searches for.
// The parent owns the action.
QAction* menuCommand(QObject* parent, const char* text, unsigned command, const char* name) {
    auto* action = new QAction(QString::fromUtf8(text), parent);
    action->setObjectName(QString::fromUtf8(name));
    action->setData(command);
    return action;
}

// Room for the frame that the window system adds around a window not yet shown.
constexpr QSize kFrameAllowance(16, 48);

}  // namespace

CMainFrame::CMainFrame(ui_services& ui, command_target& application)
    : m_ui(ui), m_application(application) {
    setObjectName(QStringLiteral("mainFrame"));
    setWindowIcon(applicationIcon());
    installMenuBarAccessibility();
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
        menuCommand(file, "Open&Machinefile...", ID_OPEN_MACHINE_FILE, "openMachineFileAction"));
    file->addAction(
        menuCommand(file, "Open&Inboxfile...", ID_OPEN_INBOX_FILE, "openInboxFileAction"));
    file->addAction(menuCommand(file, "E&xit", ID_APP_EXIT, "exitAction"));

    bar->addAction(menuCommand(bar, "Assemble", ID_ASSEMBLE, "assembleAction"));

    QMenu* help = bar->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("helpMenu"));
    help->addAction(menuCommand(help, "&About Brimlow...", ID_APP_ABOUT, "aboutAction"));

    // At this point only the actions of menu 128 exist. The additions connect their own as they
    // are made; running this after them would connect those twice, and each click would carry out
    // its command twice.
    for (QAction* action : findChildren<QAction*>()) {
        connectCommand(*action);
    }
}

void CMainFrame::connectCommand(QAction& action) {
    // Separators and the titles of menus carry no data and are left unconnected. The id is copied
    // into the handler, so data set later would not change what is routed.
    if (action.data().isValid()) {
        connect(&action, &QAction::triggered, this,
                [this, id = action.data().toUInt()] { routeCommand(id); });
    }
}

// The menu comes first, because the tool bar takes its actions from m_actions, which the menu's
// loop fills. Both then share one action, with one enabled state and one handler.
void CMainFrame::buildAdditions() {
    // The Debug menu stands at the menu bar's right end, apart from menu 128.
    m_debugMenu = new QMenu(QString::fromUtf8(kDebugMenuText), this);
    m_debugMenu->setObjectName(QStringLiteral("debugMenu"));
    for (const debug_item& item : kDebugItems) {
        if (item.id == 0) {
            m_debugMenu->addSeparator();
            continue;
        }
        QString text = QString::fromUtf8(item.text);
        if (item.keys != nullptr) {
            // A menu shows what follows the tab in its column of keys, without making it a
            // shortcut.
            text += u'\t' + QString::fromUtf8(item.keys);
        }
        QAction* action = menuCommand(m_debugMenu, item.text, item.id, item.name);
        action->setText(text);
        // Step Back, for example, reads "Step Back" with its key in the menu, is named "Back" for
        // the tool bar, and has the tip "Step Back (Shift+F10)".
        const QString plain = QString::fromUtf8(item.text).remove(u'&');
        action->setIconText(item.toolText != nullptr ? QString::fromUtf8(item.toolText) : plain);
        if (item.keys != nullptr) {
            action->setToolTip(plain + QStringLiteral(" (") + QString::fromUtf8(item.keys) + u')');
        }
        showIcon(item, *action, *style());
        action->setCheckable(item.checkable);
        if (item.iconOnly) {
            // With text beside the icons, a tool bar leaves out the text of an action of low
            // priority.
            action->setPriority(QAction::LowPriority);
        }
        m_debugMenu->addAction(action);
        m_actions[item.id] = action;
        connectCommand(*action);
    }
    addThemeMenu();
    m_debugMenuButton = new QToolButton(menuBar());
    m_debugMenuButton->setObjectName(QStringLiteral("debugMenuButton"));
    m_debugMenuButton->setText(QString::fromUtf8(kDebugMenuText).remove(u'&'));
    m_debugMenuButton->setMenu(m_debugMenu);
    m_debugMenuButton->setPopupMode(QToolButton::InstantPopup);
    m_debugMenuButton->setAutoRaise(true);
    m_debugMenuButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    menuBar()->setCornerWidget(m_debugMenuButton, Qt::TopRightCorner);

    // Below the form, so that the form stays where it is.
    m_toolBar = new QToolBar(QString::fromUtf8(kToolBarTitle), this);
    m_toolBar->setObjectName(QStringLiteral("debugToolBar"));
    m_toolBar->setMovable(false);
    m_toolBar->setFloatable(false);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The Tool Bar command shows and hides it; no menu of its own does.
    m_toolBar->toggleViewAction()->setVisible(false);
    // QMainWindow would otherwise offer its own list of docks and tool bars on a right click, past
    // the choices kept here.
    setContextMenuPolicy(Qt::NoContextMenu);
    // at throws for an unknown id, so each id of the tool bar has to stand in kDebugItems too.
    for (const unsigned id : kToolBarItems) {
        if (id == 0) {
            m_toolBar->addSeparator();
        } else {
            m_toolBar->addAction(m_actions.at(id));
        }
    }
    auto* speedLabel = new QLabel(QString::fromUtf8(kSpeedLabel) + u' ', m_toolBar);
    m_speedSlider = new QSlider(Qt::Horizontal, m_toolBar);
    m_speedSlider->setObjectName(QStringLiteral("speedSlider"));
    // The slider counts in positions, not in instructions a second: speedSliderPosition and
    // speedAtSliderPosition convert between the two, and the range is that of the slowest and
    // fastest speed.
    m_speedSlider->setRange(speedSliderPosition(window_choices::kSlowestSpeed),
                            speedSliderPosition(window_choices::kFastestSpeed));
    m_speedSlider->setMaximumWidth(fontMetrics().horizontalAdvance(u'0') * 12);
    // A click on the slider does not take the focus from the form or the source; the Tab key still
    // reaches it.
    m_speedSlider->setFocusPolicy(Qt::TabFocus);
    m_speedSlider->setAccessibleName(QString::fromUtf8(kSpeedLabel));
    speedLabel->setBuddy(m_speedSlider);
    m_speedValue = new QLabel(m_toolBar);
    m_speedValue->setObjectName(QStringLiteral("speedValue"));
    // Room for a speed of four digits, so that the buttons after the label do not move as the
    // value changes.
    m_speedValue->setMinimumWidth(
        fontMetrics().horizontalAdvance(QString::fromStdString(speedText(8888))));
    m_toolBar->addWidget(speedLabel);
    m_toolBar->addWidget(m_speedSlider);
    m_toolBar->addWidget(m_speedValue);
    m_toolBar->addSeparator();
    m_toolBar->addAction(m_actions.at(ID_DEBUG_REASSEMBLE));
    addToolBar(Qt::BottomToolBarArea, m_toolBar);
    // A button may show a shorter name, or none; a screen reader reads the command's own.
    for (QAction* action : m_toolBar->actions()) {
        // The label, the slider and the value are on the tool bar as actions without data and are
        // passed over. For a command the name is its text up to the tab: "Step &Back" and its key
        // give "Step Back".
        if (QWidget* button = m_toolBar->widgetForAction(action);
            button != nullptr && !action->isSeparator() && action->data().isValid()) {
            button->setAccessibleName(action->text().section(u'\t', 0, 0).remove(u'&'));
        }
    }

    // At the right of the form, hidden until there is something to show.
    m_sideDock = new QDockWidget(QString::fromUtf8(kSidePanelTitle), this);
    m_sideDock->setObjectName(QStringLiteral("sidePanelDock"));
    // The user can neither close, move nor float the dock, so its visibility is decided in
    // keepFormWhole alone.
    m_sideDock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    m_sideDock->setAllowedAreas(Qt::RightDockWidgetArea);
    m_sourcePanel = new source_panel(m_sideDock);
    m_sideDock->setWidget(m_sourcePanel);
    addDockWidget(Qt::RightDockWidgetArea, m_sideDock);
    m_sideDock->hide();

    m_statusMessage = new QLabel(statusBar());
    m_statusMessage->setObjectName(QStringLiteral("statusMessage"));
    // A label otherwise asks for the width of its whole text, and a long message would force the
    // window wider.
    m_statusMessage->setMinimumWidth(1);
    m_filesStatus = new QLabel(statusBar());
    m_filesStatus->setObjectName(QStringLiteral("filesStatus"));
    m_filesStatus->setMinimumWidth(1);
    statusBar()->setObjectName(QStringLiteral("statusBar"));
    // A screen reader reads a label's name: that is its text, which the label announces
    // whenever it changes; what the part is for is its description.
    m_statusMessage->setAccessibleDescription(QString::fromUtf8(kStatusName));
    m_filesStatus->setAccessibleDescription(QString::fromUtf8(kFilesName));
    // The stretch gives the message the room left over; the files and the zoom are permanent
    // widgets and stay at the right.
    statusBar()->addWidget(m_statusMessage, 1);
    statusBar()->addPermanentWidget(m_filesStatus);
    m_zoomStatus = new QLabel(statusBar());
    m_zoomStatus->setObjectName(QStringLiteral("zoomStatus"));
    m_zoomStatus->setAccessibleName(QString::fromUtf8(kZoomName));
    m_zoomStatus->hide();
    statusBar()->addPermanentWidget(m_zoomStatus);
}

// The group is exclusive, so checking one theme clears the others. Which one is checked comes from
// updateCommandStates.
void CMainFrame::addThemeMenu() {
    QMenu* themes = m_debugMenu->addMenu(QString::fromUtf8(kThemeMenuText));
    themes->setObjectName(QStringLiteral("themeMenu"));
    auto* group = new QActionGroup(themes);
    for (const theme_item& item : kThemeItems) {
        QAction* action = menuCommand(themes, item.text, item.id, item.name);
        action->setCheckable(true);
        group->addAction(action);
        themes->addAction(action);
        m_actions[item.id] = action;
        connectCommand(*action);
    }
}

// Needs the view, the additions and the Tests menu to exist already, the last because it is looked
// up by its object name; CreateView keeps that order.
void CMainFrame::connectAdditions() {
    connect(m_debugMenu, &QMenu::aboutToShow, this, &CMainFrame::updateCommandStates);
    // The Tests menu loads files of its own: a run must not go on under it.
    if (auto* tests = menuBar()->findChild<QMenu*>(QStringLiteral("testsMenu"))) {
        connect(tests, &QMenu::aboutToShow, this, [this] { m_session->stopRunning(); });
    }
    connect(m_speedSlider, &QSlider::valueChanged, this, [this](int position) {
        const int speed = speedAtSliderPosition(position);
        // The session takes the new speed during a drag as well; only the saving waits.
        setSpeedShown(speed);
        if (m_choices.animateSpeed != speed) {
            m_choices.animateSpeed = speed;
            // A drag is saved once, when the slider is let go.
            m_speedUnsaved = m_speedSlider->isSliderDown();
            if (!m_speedUnsaved) {
                saveChoices();
            }
        }
    });
    connect(m_speedSlider, &QSlider::sliderReleased, this, [this] {
        if (m_speedUnsaved) {
            m_speedUnsaved = false;
            saveChoices();
        }
    });
    // One start gives one wake; the session asks for the next through wakeAfter. The precise type
    // matters at short waits, where Qt's default timer may be several percent off.
    m_wakeTimer.setSingleShot(true);
    m_wakeTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_wakeTimer, &QTimer::timeout, this, [this] { m_session->wake(); });
    connect(m_view, &CBrimlowView::mailboxDoubleClicked, this,
            [this](int mailbox) { m_session->toggleBreakpointAt(mailbox); });
    connect(m_sourcePanel, &source_panel::marginClicked, this,
            [this](int line) { m_session->toggleBreakpointAtLine(line); });
    // The path that comes with the signal is not needed: the watcher holds one file at most, the
    // source shown.
    connect(&m_sourceWatcher, &QFileSystemWatcher::fileChanged, this,
            [this] { m_session->sourceFileChanged(); });
}

// The order is fixed: the session needs the document and this window, the form and the Tests menu
// need the session, and the additions come after them. The scroll area owns the form, so the
// reference returned is valid only as long as the window keeps it.
CBrimlowView& CMainFrame::CreateView(CBrimlowDoc& document, std::uint64_t maxSteps) {
    m_document = &document;
    // The form scrolls when the window is smaller than the form, and its lists grow when
    // the window is taller.
    auto* client = new QScrollArea(this);
    client->setObjectName(QStringLiteral("formScrollArea"));
    client->setFrameShape(QFrame::NoFrame);
    client->setWidgetResizable(true);
    client->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    session_view& shown = *this;
    m_session = std::make_unique<debug_session>(document, shown, m_clock);
    m_session->cpu().setMaxSteps(maxSteps);
    m_view = new CBrimlowView(document, *m_session, m_ui);
    client->setWidget(m_view);
    setCentralWidget(client);
    new tests_menu(*menuBar(), findChild<QMenu*>(QStringLiteral("helpMenu"))->menuAction(),
                   *m_session);
    buildAdditions();
    connectAdditions();
    // Last, so that the widgets of the additions are covered too. A widget made later has no
    // filter, and the accelerators work in it only for keys that it passes up to keyPressEvent.
    for (QWidget* child : findChildren<QWidget*>()) {
        child->installEventFilter(this);
    }
    return *m_view;
}

// Knows the additions only; for a command of menu 128 it returns nullptr.
QAction* CMainFrame::commandAction(unsigned id) const {
    const auto found = m_actions.find(id);
    return found != m_actions.end() ? found->second : nullptr;
}

// Returns whether some target took the command. Its name is passed as a function, so that the
// search in commandActivity need be made only when the name is asked for.
bool CMainFrame::routeCommand(unsigned id) {
    return cli::whileDoing([this, id] { return commandActivity(id); },
                           [this, id] { return routeCommandOnce(id); });
}

// A command that only a key gives has no action to take a name from, and is named by its number.
std::string CMainFrame::commandActivity(unsigned id) const {
    for (const QAction* action : findChildren<QAction*>()) {
        if (action->data().isValid() && action->data().toUInt() == id) {
            // "Open&Inboxfile..." as the menu shows it: OpenInboxfile.
            QString text = action->text().remove(QLatin1Char('&'));
            while (text.endsWith(QLatin1Char('.'))) {
                text.chop(1);
            }
            return "carrying out " + text.toStdString();
        }
    }
    return "carrying out command " + std::to_string(id);
}

bool CMainFrame::routeCommandOnce(unsigned id) {
    // The additions come first; no command of menu 128 is theirs.
    if (const auto command = sessionCommandOf(id); command && m_session) {
        m_session->execute(*command);
        // Scheduled and not done at once, so that several commands in a row lead to one update
        // after them.
        scheduleCommandStates();
        return true;
    }
    if (frameCommand(id)) {
        return true;
    }
    // The form's map holds button notifications only, so routing starts at the document.
    if (documentCommand(id)) {
        scheduleCommandStates();
        return true;
    }
    // The frame's own map is empty.
    return m_application.routeCommand(id);
}

// Returning false sends the command on to the document and the application. The themes are taken
// from their table in the default branch, so they need no cases here.
bool CMainFrame::frameCommand(unsigned id) {
    switch (id) {
        case ID_VIEW_ZOOM_IN:
            zoomBy(1);
            return true;
        case ID_VIEW_ZOOM_OUT:
            zoomBy(-1);
            return true;
        case ID_VIEW_ZOOM_RESET:
            // A step of 0 stands for the default size and not for a move between levels.
            zoomBy(0);
            return true;
        case ID_VIEW_SIDE_PANEL:
            toggleSidePanel();
            return true;
        case ID_VIEW_TOOL_BAR:
            toggleToolBar();
            return true;
        case ID_DEBUG_MENU:
            openDebugMenu();
            return true;
        default:
            if (const theme_item* item = themeItemOf(id)) {
                chooseTheme(item->theme);
                return true;
            }
            return false;
    }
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
    const auto* entry = std::ranges::find(kDocumentMap, id, &file_command::id);
    if (entry == std::ranges::end(kDocumentMap)) {
        return false;
    }
    m_session->openFile(entry->kind);
    return true;
}

void CMainFrame::updateFrameTitle(const QString& documentTitle) {
    setWindowTitle(documentTitle + QStringLiteral(" - ") + QString::fromUtf8(kAppTitle));
}

std::optional<std::string> CMainFrame::chooseFileToOpen(const std::string& filter,
                                                        const std::string& initialName) {
    return m_session->chooseFileToOpen(filter, initialName);
}

void CMainFrame::message(std::string_view text) {
    m_view->message(text);
}

void CMainFrame::updateAllViews() {
    m_view->OnUpdate();
}

loaded_file CMainFrame::readFile(const std::string& path, file_kind kind, std::int32_t lastValue) {
    return readFileShowingProgress(m_ui, this, path, kind, lastValue);
}

// nullopt means that the key is no command and goes on to the widget that has it.
std::optional<unsigned> CMainFrame::acceleratorOf(const QKeyEvent& key, bool inMenu) const {
    if (const auto command = findAccelerator(kAccelerators, key)) {
        return command;
    }
    // An open menu keeps its own keys: Escape closes it.
    return inMenu ? std::nullopt : findAccelerator(kDebugAccelerators, key);
}

// The filter sits on the child widgets, so the window sees a key before the widget with the focus
// does. A key arrives twice, as ShortcutOverride and as KeyPress; the command runs on the second
// only, and returning true keeps both from the widget.
bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (const auto command = acceleratorOf(*key, qobject_cast<QMenu*>(watched) != nullptr)) {
            if (event->type() == QEvent::ShortcutOverride) {
                // Claim the key, so that neither an edit field's own copy or paste nor any
                // shortcut acts on it; its key press then comes back here.
                event->accept();
            } else {
                routeCommand(*command);
            }
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// For keys that reach the window itself, on which the filter is not installed. No menu is open
// then, so both tables count.
void CMainFrame::keyPressEvent(QKeyEvent* event) {
    if (const auto command = acceleratorOf(*event, false)) {
        routeCommand(*command);
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void CMainFrame::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    keepFormWhole();
}

void CMainFrame::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    keepFormWhole();
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // Comes first, so that the session is told to stop before m_onClose, which may be empty, runs.
    m_session->stopRunning();
    event->accept();
    if (m_onClose) {
        m_onClose();
    }
}

// ---------------------------------------------------------------------------------
// Choices, states and the status bar.

void CMainFrame::applyChoices(const window_choices& choices) {
    m_choices = choices;
    // Before CreateView there is nothing to show the choices on. They are kept, and applyChoices
    // has to be called again afterwards to show them.
    if (m_view == nullptr) {
        return;
    }
    showTheme();
    m_view->setZoom(m_choices.zoomPercent);
    m_sourcePanel->setZoom(m_choices.zoomPercent);
    showZoom();
    m_toolBar->setVisible(m_choices.toolBar);
    {
        // Without the block, valueChanged would turn the position back into a speed. Where that
        // differs from the speed chosen, it would replace the choice and save it, though the user
        // moved nothing.
        const QSignalBlocker quiet(m_speedSlider);
        m_speedSlider->setValue(speedSliderPosition(m_choices.animateSpeed));
    }
    // The blocked signal told neither the session nor the label, so it is done here.
    setSpeedShown(m_choices.animateSpeed);
    updateSidePanel();
    updateCommandStates();
}

void CMainFrame::setSpeedShown(int speed) {
    m_session->setSpeed(speed);
    m_speedValue->setText(QString::fromStdString(speedText(speed)));
}

// With no writer set, nothing is saved and nothing is said. When saving fails the choice still
// holds for this run, and the status bar tells of it.
void CMainFrame::saveChoices() {
    if (m_writeChoices && !m_writeChoices(m_choices)) {
        showStatus(kSettingsNotSaved);
    }
}

// Adds up the parts and cuts the sum to the screen. A form of 600 by 400 with 87 of menu, status
// and tool bar gives 600 by 487; a panel of 300 by 500 with a separator of 6 makes it 906 by 587,
// since the panel is 100 higher than the form.
void CMainFrame::fitToScreen() {
    QSize wanted = m_view->templateSize();
    wanted.rheight() += menuBar()->sizeHint().height() + statusBar()->sizeHint().height();
    // isVisibleTo also answers rightly before the window is shown, when isVisible is false for
    // everything in it.
    if (m_toolBar->isVisibleTo(this)) {
        wanted.rheight() += m_toolBar->sizeHint().height();
    }
    if (m_panelWanted) {
        const QSize panel = panelSizeHint();
        wanted.rwidth() += separatorWidth() + panel.width();
        wanted.rheight() += std::max(0, panel.height() - m_view->templateSize().height());
    }
    resize(wanted.boundedTo(screenRoom()));
}

QSize CMainFrame::screenRoom() const {
    QScreen* screen = this->screen();
    if (screen == nullptr) {
        // With no screen to ask there is no limit: boundedTo with this size cuts nothing off.
        return {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
    }
    // The window system adds its frame around the window.
    const QSize frame = isVisible() ? frameGeometry().size() - geometry().size() : kFrameAllowance;
    // A negative difference counts as no frame, or the room would come out larger than the screen.
    // For a window not yet shown, 1920 by 1040 available leaves 1904 by 992.
    return screen->availableGeometry().size() - frame.expandedTo({0, 0});
}

int CMainFrame::separatorWidth() const {
    return style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, this);
}

// The timer of 0 fires once control is back in the event loop. The flag lets one wait at a time;
// updateCommandStates clears it, also when called directly, and the update still waiting then
// merely repeats the work.
void CMainFrame::scheduleCommandStates() {
    if (!m_statesScheduled) {
        m_statesScheduled = true;
        QTimer::singleShot(0, this, &CMainFrame::updateCommandStates);
    }
}

// Sets everything from the session and m_choices each time rather than tracking what changed, so
// it may be called at any moment. m_actions holds the additions only; the Step and Run buttons of
// the form follow separately.
void CMainFrame::updateCommandStates() {
    m_statesScheduled = false;
    if (!m_session) {
        return;
    }
    const command_states states = m_session->commandStates();
    for (const auto& [id, action] : m_actions) {
        switch (id) {
            case ID_VIEW_ZOOM_IN:
                action->setEnabled(m_choices.zoomPercent < window_choices::kZoomLevels.back());
                break;
            case ID_VIEW_ZOOM_OUT:
                action->setEnabled(m_choices.zoomPercent > window_choices::kZoomLevels.front());
                break;
            case ID_VIEW_ZOOM_RESET:
                action->setEnabled(m_choices.zoomPercent != window_choices::kDefaultZoom);
                break;
            case ID_VIEW_SIDE_PANEL:
                // A click has already toggled the action, so the mark is set again from the
                // choice. It shows what the user wants, even while the panel is hidden for lack of
                // content or room.
                action->setChecked(m_choices.sidePanel);
                break;
            case ID_VIEW_TOOL_BAR:
                action->setChecked(m_choices.toolBar);
                break;
            case ID_VIEW_THEME_SYSTEM:
            case ID_VIEW_THEME_LIGHT:
            case ID_VIEW_THEME_DARK:
                // The three ids of these cases stand in kThemeItems, so the pointer is not null.
                action->setChecked(themeItemOf(id)->theme == m_choices.theme);
                break;
            default:
                if (const auto command = sessionCommandOf(id)) {
                    action->setEnabled(states.isEnabled(*command));
                }
                break;
        }
    }
    if (QWidget* step = controlById(*m_view, IDC_STEP)) {
        step->setEnabled(states.step);
    }
    if (QWidget* run = controlById(*m_view, IDC_RUN)) {
        run->setEnabled(states.run);
    }
}

// Moves one level up or down: from 125, a step of 1 gives 150, -1 gives 100, and 0 gives the
// default.
void CMainFrame::zoomBy(int step) {
    const auto& levels = window_choices::kZoomLevels;
    auto current = std::ranges::find(levels, m_choices.zoomPercent);
    int zoom = window_choices::kDefaultZoom;
    if (step > 0 && current + 1 < levels.end()) {
        zoom = *(current + 1);
    } else if (step > 0) {
        zoom = levels.back();
    } else if (step < 0 && current > levels.begin()) {
        zoom = *(current - 1);
    } else if (step < 0) {
        zoom = levels.front();
    }
    // At the last level a further step ends here: 400 stays 400, with nothing resized or saved.
    if (zoom == m_choices.zoomPercent) {
        return;
    }
    const bool larger = zoom > m_choices.zoomPercent;
    m_choices.zoomPercent = zoom;
    m_view->setZoom(zoom);
    m_sourcePanel->setZoom(zoom);
    showZoom();
    // Follows setZoom, since it measures the form at its new size. A smaller zoom leaves the
    // window as it is; keepFormWhole may then find room for the panel again.
    if (larger) {
        growForForm();
    }
    keepFormWhole();
    saveChoices();
    updateCommandStates();
}

void CMainFrame::toggleSidePanel() {
    m_choices.sidePanel = !m_choices.sidePanel;
    updateSidePanel();
    saveChoices();
    updateCommandStates();
}

void CMainFrame::chooseTheme(window_theme theme) {
    if (theme == m_choices.theme) {
        return;
    }
    m_choices.theme = theme;
    showTheme();
    saveChoices();
    updateCommandStates();
}

// applyTheme has to come first: style() and breakpointColor, from which the icons are made, answer
// for the theme in force.
void CMainFrame::showTheme() {
    applyTheme(m_choices.theme);
    // What was drawn in the old colours and style: the marks and the icons.
    followTheme(*this);
    for (const debug_item& item : kDebugItems) {
        if (item.id != 0) {
            showIcon(item, *m_actions.at(item.id), *style());
        }
    }
}

void CMainFrame::toggleToolBar() {
    m_choices.toolBar = !m_choices.toolBar;
    m_toolBar->setVisible(m_choices.toolBar);
    saveChoices();
    updateCommandStates();
}

void CMainFrame::openDebugMenu() {
    // Opened as the menu bar opens its own, under its title, without a loop of its own.
    updateCommandStates();
    m_debugMenu->popup(m_debugMenuButton->mapToGlobal(QPoint(0, m_debugMenuButton->height())));
}

// ---------------------------------------------------------------------------------
// The source and its side panel.

void CMainFrame::updateSidePanel() {
    if (m_sideDock == nullptr) {
        return;
    }
    const bool wanted = m_choices.sidePanel && m_sourcePanel->hasContent();
    // Only when the panel becomes wanted, so that later changes of its content do not resize the
    // window again. A maximized or full-screen window keeps its size.
    if (wanted && !m_panelWanted && isVisible() && !isMaximized() && !isFullScreen()) {
        // The panel comes beside the form rather than out of it, as far as the screen allows.
        // And as high as its lines ask.
        const QSize panel = panelSizeHint();
        // This size hides the bool of the same name until the block ends. For a form needing 600,
        // a separator of 6 and a panel of 300 the width is 906; the height is that of the bars
        // around the form plus the panel's.
        const QSize wanted = QSize(formWidthNeeded() + separatorWidth() + panel.width(),
                                   height() - centralWidget()->height() + panel.height())
                                 .boundedTo(screenRoom());
        resize(size().expandedTo(wanted));
    }
    // Set only after the resize: the resize event calls keepFormWhole too, which then still leaves
    // the panel hidden. The call below shows it with the new room at hand.
    m_panelWanted = wanted;
    keepFormWhole();
}

void CMainFrame::growForForm() {
    if (!isVisible() || isMaximized() || isFullScreen()) {
        return;
    }
    // Room for the whole form, its lists at their full height, and for the side panel
    // beside it, as far as the screen allows; where it does not, the panel gives way.
    const bool panelShown = m_sideDock->isVisibleTo(this);
    const int panel = panelShown ? m_sideDock->width() + separatorWidth() : 0;
    // What the window has around the form besides the panel: the menu, status and tool bars. A
    // window of 906 by 587 with a central part of 600 by 500 and a panel of 306 with its separator
    // leaves 0 by 87.
    const QSize around = size() - centralWidget()->size() - QSize(panel, 0);
    // A panel on show counts with its present width, a wanted but hidden one with its least width,
    // and an unwanted one with nothing.
    const int panelWanted =
        m_panelWanted ? separatorWidth() + (panelShown ? m_sideDock->width()
                                                       : m_sideDock->minimumSizeHint().width())
                      : 0;
    const QSize room = screenRoom();
    QSize wanted =
        (around + QSize(m_view->minimumWidth() + panelWanted, m_view->templateSize().height()))
            .boundedTo(room);
    if (wanted.height() - around.height() < m_view->minimumHeight()) {
        // Not even the least height fits: a scroll bar takes its width.
        wanted.setWidth(std::min(
            room.width(),
            wanted.width() + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this)));
    }
    // expandedTo takes the larger of each measure, so the window never shrinks here.
    resize(size().expandedTo(wanted));
}

QSize CMainFrame::panelSizeHint() const {
    // The dock keeps the panel's last answer until its next layout: ask afresh.
    m_sourcePanel->updateGeometry();
    return m_sideDock->sizeHint();
}

// When the form's least height does not fit, a vertical scroll bar stands beside it. Without its
// width in the sum a second, horizontal one would appear: 600 with a bar of 14 needs 614.
int CMainFrame::formWidthNeeded() const {
    const auto* client = qobject_cast<const QScrollArea*>(centralWidget());
    int needed = m_view->minimumWidth();
    if (client != nullptr && client->height() < m_view->minimumHeight()) {
        needed += style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, client);
    }
    return needed;
}

// Decides whether the dock shows and how wide it is, and is called after whatever changes the
// room: showing, resizing, zooming and a change of the panel.
void CMainFrame::keepFormWhole() {
    // The window may get resize events before CreateView has made these.
    if (m_sideDock == nullptr || m_view == nullptr) {
        return;
    }
    // The form comes first: the panel takes what room it leaves, and where that is too
    // little for the panel, it hides until the window has the room again.
    const int room = width() - formWidthNeeded() - separatorWidth();
    // A window of 900 with a form of 600 and a separator of 6 leaves 294, enough for a panel of at
    // least 200. At 780 only 174 is left and the panel hides, but m_panelWanted stays true, so the
    // next widening brings it back.
    const bool shown = m_panelWanted && room >= m_sideDock->minimumSizeHint().width();
    const bool wasShown = m_sideDock->isVisibleTo(this);
    bool changed = shown != wasShown;
    if (changed) {
        m_sideDock->setVisible(shown);
    }
    if (shown) {
        // A panel that was on show keeps the width the user gave it, unless the room is now
        // smaller; one that appears takes the width it asks for, cut to the room.
        const int panelWidth = wasShown ? m_sideDock->width() : panelSizeHint().width();
        if (!wasShown || panelWidth > room) {
            resizeDocks({m_sideDock}, {std::min(panelWidth, room)}, Qt::Horizontal);
            changed = true;
        }
    }
    // At once: the form's scroll bars follow the room it has now, not a moment before.
    if (changed) {
        layout()->activate();
    }
}

// An empty text hides the label, so that it takes no room in the status bar.
void CMainFrame::showZoom() {
    const QString text = QString::fromStdString(zoomStatus(m_choices.zoomPercent));
    m_zoomStatus->setText(text);
    m_zoomStatus->setVisible(!text.isEmpty());
}

// ---------------------------------------------------------------------------------
// What the session shows.

void CMainFrame::show(const form_variables& variables) {
    m_view->show(variables);
}

void CMainFrame::refreshMailboxes() {
    m_view->refreshMailboxes();
}

void CMainFrame::refreshInbox() {
    m_view->refreshInbox();
}

void CMainFrame::clearOutbox() {
    m_view->clearOutbox();
}

void CMainFrame::appendOutbox(std::int32_t value) {
    m_view->appendOutbox(value);
}

void CMainFrame::appendOutboxValues(std::span<const std::int32_t> values) {
    m_view->appendOutboxValues(values);
}

void CMainFrame::message(machine_message kind, std::string_view text) {
    m_view->message(kind, text);
}

void CMainFrame::paused(pause_reason reason, std::int32_t counter) {
    m_view->paused(reason, counter);
}

void CMainFrame::removeLastOutbox(std::span<const std::int32_t> remaining) {
    m_view->removeLastOutbox(remaining);
}

void CMainFrame::showStatus(std::string_view text) {
    // The length is passed because a string_view need not end in a zero.
    m_statusMessage->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

void CMainFrame::showChanges(const change_record& changes) {
    m_view->showChanged(changes);
}

// The same breakpoints in two forms: as mailboxes for the form's list and as lines for the source.
void CMainFrame::showBreakpoints(const std::vector<int>& mailboxes, const std::vector<int>& lines) {
    m_view->showBreakpoints(mailboxes);
    m_sourcePanel->view().setBreakpointLines(lines);
}

void CMainFrame::showCurrentLine(int line) {
    m_sourcePanel->view().setCurrentLine(line);
}

// The states passed are not used: updateCommandStates asks the session itself and adds those that
// follow from the choices.
void CMainFrame::showCommandStates(const command_states&) {
    // At once: a run that goes on in slices disables Step and Run before the press returns.
    updateCommandStates();
}

// Reads the widgets at the moment of the call. The focus goes along with both positions, so that
// the session can tell whether the source line or the mailbox row is meant. Without the list,
// mailboxRow keeps its default.
view_selection CMainFrame::selection() const {
    view_selection chosen;
    const source_view& source = m_sourcePanel->view();
    chosen.sourceFocused = source.hasFocus();
    chosen.sourceLine = source.cursorLine();
    if (const auto* list =
            qobject_cast<list_box_control*>(controlById(*m_view, IDC_MAILBOX_LIST))) {
        chosen.mailboxRow = list->currentRow();
    }
    return chosen;
}

void CMainFrame::flush() {
    m_view->flushDisplay();
}

void CMainFrame::wakeAfter(int milliseconds) {
    // Starting a running timer begins the wait anew, so a second call replaces the first.
    m_wakeTimer.start(milliseconds);
}

bool CMainFrame::othersAsking() const {
    // Long enough to span the pauses between a screen reader's questions.
    constexpr int kAskingLately = 250;
    return m_activity.seenWithin(kAskingLately);
}

void CMainFrame::showMessage(std::string_view text) {
    m_view->message(text);
}

std::optional<std::string> CMainFrame::chooseFile(const std::string& filter,
                                                  const std::string& initialName, bool mustExist) {
    const std::optional<QString> chosen = m_ui.openFile(
        this, openFileRequest(filter, QString::fromStdString(initialName), mustExist));
    if (!chosen) {
        // The user closed the dialog without a choice, which is not the same as an empty name.
        return std::nullopt;
    }
    return chosen->toStdString();
}

std::optional<std::size_t> CMainFrame::showTestResults(const case_run& run) {
    tests_dialog dialog(run, this);
    // Returns once the dialog is closed; only then is the chosen case final. The dialog is local
    // and gone before this window, its parent.
    m_ui.runModal(dialog);
    return dialog.chosenCase();
}

// Qt keeps override cursors on a stack, so each call with true needs one with false, or the wait
// cursor stays.
void CMainFrame::showBusy(bool busy) {
    if (busy) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        QApplication::restoreOverrideCursor();
    }
}

void CMainFrame::showFiles(std::string_view text) {
    m_filesStatus->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

void CMainFrame::showSource(const source_listing& source) {
    // The old file goes first, so that one source at most is watched. Qt warns when asked to
    // remove an empty list, hence the test.
    if (!m_sourceWatcher.files().isEmpty()) {
        m_sourceWatcher.removePaths(m_sourceWatcher.files());
    }
    m_sourcePanel->showSource(QString::fromStdString(source.name),
                              QString::fromStdString(source.text));
    // After the text, because the mailboxes belong to the lines just shown.
    m_sourcePanel->view().setLineMailboxes(source.lineMailboxes);
    m_sourceWatcher.addPath(QString::fromStdString(source.path));
}

void CMainFrame::clearSource() {
    if (!m_sourceWatcher.files().isEmpty()) {
        m_sourceWatcher.removePaths(m_sourceWatcher.files());
    }
    m_sourcePanel->clearSource();
}

void CMainFrame::showSourceNewer(bool newer) {
    m_sourcePanel->setSourceNewer(newer);
    // An editor that saves by replacing the file ends the watch on the old one.
    if (const source_files& files = m_session->sourceFiles();
        files.hasSource() && m_sourceWatcher.files().isEmpty()) {
        // Added only while nothing is watched. If the file is missing at this moment the watch is
        // not set, and the next call tries again.
        m_sourceWatcher.addPath(QString::fromStdString(files.source()));
    }
    // The notice comes last after every change of the panel: whether it shows follows.
    updateSidePanel();
}

// Fills the list without settling whether the panel shows; as with clearAssemblyMessages and
// clearSource, that is left to the call of showSourceNewer after it.
void CMainFrame::showAssemblyMessages(std::string_view heading,
                                      const std::vector<assembly_message>& messages) {
    std::vector<source_panel::error_entry> errors;
    for (const assembly_message& message : messages) {
        errors.push_back({QString::fromStdString(listedText(message)), message.shownLine(),
                          message.shownColumn(), QString::fromStdString(message.detail)});
    }
    m_sourcePanel->showErrors(
        QString::fromUtf8(heading.data(), static_cast<qsizetype>(heading.size())), errors);
}

void CMainFrame::clearAssemblyMessages() {
    m_sourcePanel->clearErrors();
}
