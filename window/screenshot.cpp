// Shows the main window on the display with a machine file and an inbox file loaded and
// a few steps taken, and saves what the screen shows, for the README and for looking at
// the window as a user sees it:
//   brimlow_screenshot MACHINE_FILE INBOX_FILE STEPS OUTPUT.png
//       [--select ROW] [--focus CONTROL] [--about ABOUT.png] [--file-menu MENU.png]
//       [--debug-menu MENU.png] [--dark | --light] [--zoom PERCENT] [--zoom-in N] [--no-panel]
//       [--size WxH] [--breakpoint MAILBOX]... [--continue] [--reassemble [--edit-source FILE]]

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <cstdio>
#include <deque>
#include <string>

#include <CLI/CLI.hpp>

#include "about_dlg.h"
#include "brimlow_app.h"
#include "brimlow_view.h"
#include "main_frame.h"
#include "options.h"
#include "resource.h"

namespace {

// Answers the two file dialogs in turn and reports any message instead of showing it.
class scripted_ui final : public ui_services {
  public:
    // The answers are handed out in the order given, so they must match the order in which the
    // commands open their dialogs.
    explicit scripted_ui(std::deque<QString> answers) : m_answers(std::move(answers)) {}
    void messageBox(QWidget*, const QString& text) override {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
    }
    std::optional<QString> openFile(QWidget*, const file_dialog_request&) override {
        // Once the answers are used up, a further dialog gets no file.
        if (m_answers.empty()) {
            return std::nullopt;
        }
        QString path = m_answers.front();
        m_answers.pop_front();
        return path;
    }
    // Returns at once, so that no modal dialog can halt the script waiting for a user.
    void runModal(QDialog&) override {}

  private:
    std::deque<QString> m_answers;
};

void pause(int milliseconds) {
    // A nested event loop keeps painting and timers running during the wait; a plain sleep would
    // freeze the window that is to be shown.
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// Waits until the window is on the screen and painted.
bool onScreen(QWidget& widget) {
    QElapsedTimer timer;
    timer.start();
    // The native window handle may not exist yet, so it is tested before its exposure. The loop
    // looks every 20 ms and gives up after about five seconds.
    while (widget.windowHandle() == nullptr || !widget.windowHandle()->isExposed()) {
        if (timer.elapsed() > 5000) {
            return false;
        }
        pause(20);
    }
    // Exposed does not yet mean painted, so a further 300 ms are left for drawing to settle.
    pause(300);
    return true;
}

// The screen's pixels over the area, as a user would see them.
bool saveScreen(const QRect& area, const std::string& path) {
    QScreen* screen = QGuiApplication::primaryScreen();
    // Window 0 means the whole screen, so the picture holds whatever lies over the area, and the
    // area must be on the primary screen.
    const QPixmap shot = screen->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    if (shot.isNull() || !shot.save(QString::fromStdString(path))) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace

// Runs in a fixed order: settings, start, files, breakpoints, steps, Continue, reassembly, then
// size, selection and focus, and the pictures last. The result is 1 when the program does not
// start or when the main window, the File menu or the About box cannot be shown or saved, and 2
// when --size, --focus or --edit-source cannot be carried out.
int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    CLI::App cli("Shows Brimlow's window with a program loaded and saves the screen.",
                 "brimlow_screenshot");
    std::string machineFile, inboxFile, output, about, fileMenu, focus;
    int steps = 0;
    int select = -1;
    cli.add_option("MACHINE_FILE", machineFile)->required();
    cli.add_option("INBOX_FILE", inboxFile)->required();
    cli.add_option("STEPS", steps, "presses of Step")->required()->check(CLI::NonNegativeNumber);
    cli.add_option("OUTPUT", output, "the window, as PNG")->required();
    cli.add_option("--select", select, "select this mailbox row");
    cli.add_option("--focus", focus, "give the control of this object name the focus");
    cli.add_option("--about", about, "also the About box, as PNG");
    cli.add_option("--file-menu", fileMenu, "also the window with its File menu open, as PNG");
    std::string debugMenu, size;
    bool dark = false, light = false, noPanel = false, continueRun = false, reassemble = false;
    int zoom = window_choices::kDefaultZoom;
    std::vector<int> breakpoints;
    cli.add_option("--debug-menu", debugMenu, "also the window with its Debug menu open, as PNG");
    cli.add_flag("--dark", dark, "the window's Dark theme, chosen as a user would");
    cli.add_flag("--light", light, "the window's Light theme, the same way")->excludes("--dark");
    cli.add_option("--zoom", zoom, "the form's zoom in percent");
    int zoomIn = 0;
    cli.add_option("--zoom-in", zoomIn, "Zoom In this many times, with the window shown")
        ->check(CLI::NonNegativeNumber);
    cli.add_flag("--no-panel", noPanel, "the side panel chosen hidden");
    cli.add_option("--size", size, "the window's size, WxH, after the steps");
    cli.add_option("--breakpoint", breakpoints, "a breakpoint on this mailbox, before the steps");
    cli.add_flag("--continue", continueRun, "Continue after the steps");
    cli.add_flag("--reassemble", reassemble, "Reassemble and Reload after the steps");
    std::string editedSource;
    cli.add_option("--edit-source", editedSource,
                   "before --reassemble, this file's text becomes the machine file's source");
    if (const auto status = cli::parse(cli, argc, argv, 2)) {
        return *status;
    }

    // The program's settings live in a temporary directory, so a run neither reads nor changes the
    // user's own. It is declared before the app, so it is removed only after the app is gone.
    QTemporaryDir settingsDir;
    {
        // The enclosing block destroys this object, which writes its values out, before the app
        // opens the same file.
        QSettings settings(settingsDir.filePath(QStringLiteral("brimlow.ini")),
                           QSettings::IniFormat);
        window_choices choices;
        choices.zoomPercent = zoom;
        choices.sidePanel = !noPanel;
        // With neither flag the theme stays at the default of window_choices.
        if (dark || light) {
            choices.theme = dark ? window_theme::dark : window_theme::light;
        }
        writeChoices(settings, choices);
    }
    // Machine file first, inbox file second: the two commands routed below take them in this
    // order.
    scripted_ui ui({QString::fromStdString(machineFile), QString::fromStdString(inboxFile)});
    CBrimlowApp app(ui, [&settingsDir] {
        return std::make_unique<QSettings>(settingsDir.filePath(QStringLiteral("brimlow.ini")),
                                           QSettings::IniFormat);
    });
    if (!app.InitInstance()) {
        return 1;
    }
    CMainFrame& frame = *app.GetMainWnd();
    frame.routeCommand(ID_OPEN_MACHINE_FILE);
    frame.routeCommand(ID_OPEN_INBOX_FILE);
    auto* mailboxes = frame.findChild<list_box_control*>(QStringLiteral("mailboxList"));
    for (const int mailbox : breakpoints) {
        // As a user would: the row selected, then Toggle Breakpoint.
        app.view()->flushDisplay();
        // The mailbox number serves directly as the row number.
        mailboxes->setCurrentRow(mailbox);
        frame.routeCommand(ID_DEBUG_TOGGLE_BREAKPOINT);
    }
    app.view()->flushDisplay();
    // Clears the selection that the last breakpoint left behind.
    mailboxes->setCurrentRow(-1);
    for (int i = 0; i < steps; ++i) {
        frame.routeCommand(ID_DEBUG_STEP);
    }
    if (continueRun) {
        frame.routeCommand(ID_DEBUG_CONTINUE);
    }
    if (reassemble) {
        if (!editedSource.empty()) {
            // Cuts the four characters of ".zem": "prog.zem" gives "prog.asm", the source beside
            // the machine file.
            const QString source =
                QString::fromStdString(machineFile).chopped(4) + QStringLiteral(".asm");
            // QFile::copy refuses to overwrite, so the old source has to go first. This replaces
            // the real file beside the machine file, not a temporary copy.
            QFile::remove(source);
            if (!QFile::copy(QString::fromStdString(editedSource), source)) {
                std::fprintf(stderr, "cannot copy %s\n", editedSource.c_str());
                return 2;
            }
        }
        frame.routeCommand(ID_DEBUG_REASSEMBLE);
    }
    app.view()->flushDisplay();
    if (!size.empty()) {
        int width = 0, height = 0;
        // Both numbers must be read: "900x700" fills two, while "900" fills one and ends the run
        // with 2.
        if (std::sscanf(size.c_str(), "%dx%d", &width, &height) != 2) {
            std::fprintf(stderr, "--size takes WxH\n");
            return 2;
        }
        frame.resize(width, height);
    }
    if (select >= 0) {
        mailboxes->setCurrentRow(select);
    }
    if (!focus.empty()) {
        auto* control = frame.findChild<QWidget*>(QString::fromStdString(focus));
        if (control == nullptr) {
            std::fprintf(stderr, "no control %s\n", focus.c_str());
            return 2;
        }
        // The Tab reason makes the focus arrive as if from the keyboard, so that styles which mark
        // keyboard focus show it.
        control->setFocus(Qt::TabFocusReason);
    }
    frame.activateWindow();
    if (zoomIn > 0) {
        // Zooming is meant to act on a window already shown, so the wait comes first; the wait
        // after it gives the zoomed form time to repaint.
        if (!onScreen(frame)) {
            return 1;
        }
        for (int i = 0; i < zoomIn; ++i) {
            frame.routeCommand(ID_VIEW_ZOOM_IN);
        }
    }
    if (!onScreen(frame) || !saveScreen(frame.frameGeometry(), output)) {
        return 1;
    }
    if (!fileMenu.empty()) {
        QMenuBar* bar = frame.menuBar();
        // Opens the first menu of the bar and returns at once, so the picture can be taken in the
        // straight line of the code.
        bar->setActiveAction(bar->actions().constFirst());
        QMenu* menu = bar->actions().constFirst()->menu();
        // The united rectangle takes in a menu that reaches past the frame: a frame of 800x600 at
        // (100,100) and a menu of 200x620 at (100,130) give 800x650.
        if (!onScreen(*menu) || !saveScreen(frame.frameGeometry() | menu->geometry(), fileMenu)) {
            return 1;
        }
        menu->close();
    }
    if (!debugMenu.empty()) {
        auto* button = frame.findChild<QToolButton*>(QStringLiteral("debugMenuButton"));
        // showMenu below blocks until the menu closes, so the picture is taken by a timer set
        // beforehand, which fires inside the menu's own event loop. The captured locals stay alive
        // because main is still waiting in showMenu.
        QTimer::singleShot(0, &frame, [&] {
            QMenu* menu = button->menu();
            if (onScreen(*menu)) {
                saveScreen(frame.frameGeometry() | menu->geometry(), debugMenu);
            }
            // Has to run even when the menu never appeared, since closing it is what lets showMenu
            // return.
            menu->close();
        });
        button->showMenu();
    }
    if (!about.empty()) {
        CAboutDlg box(&frame);
        // Shown without a modal loop, so that main goes on to take the picture.
        box.show();
        if (!onScreen(box) || !saveScreen(box.frameGeometry(), about)) {
            return 1;
        }
    }
    return 0;
}
