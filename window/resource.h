#pragma once

// Resource and command identifiers, and the texts the program supplies itself.

#include "session_texts.h"

// Dialogs.
inline constexpr int IDD_ABOUTBOX = 100;
inline constexpr int IDD_BRIMLOW_FORM = 101;

// Controls of the form.
inline constexpr int IDC_ZERO_LIGHT = 1000;
inline constexpr int IDC_POSITIVE_LIGHT = 1001;
inline constexpr int IDC_CALCULATOR_DISPLAY = 1002;
inline constexpr int IDC_INBOX_LIST = 1003;
inline constexpr int IDC_OUTBOX_LIST = 1004;
inline constexpr int IDC_MAILBOX_LIST = 1005;
inline constexpr int IDC_INSTRUCTION_COUNTER = 1006;
inline constexpr int IDC_STEP = 1007;
inline constexpr int IDC_RUN = 1008;
inline constexpr int IDOK = 1;
// Static texts carry no identifier of their own.
inline constexpr int IDC_STATIC = -1;

// Commands of the program.
inline constexpr unsigned ID_OPEN_MACHINE_FILE = 32771;
inline constexpr unsigned ID_OPEN_INBOX_FILE = 32774;
inline constexpr unsigned ID_ASSEMBLE = 32775;

// Commands of the framework.
inline constexpr unsigned ID_FILE_NEW = 57600;
inline constexpr unsigned ID_FILE_OPEN = 57601;
inline constexpr unsigned ID_FILE_SAVE = 57603;
inline constexpr unsigned ID_EDIT_COPY = 57634;
inline constexpr unsigned ID_EDIT_CUT = 57635;
inline constexpr unsigned ID_EDIT_PASTE = 57637;
inline constexpr unsigned ID_EDIT_UNDO = 57643;
inline constexpr unsigned ID_APP_ABOUT = 57664;
inline constexpr unsigned ID_APP_EXIT = 57665;
inline constexpr unsigned ID_NEXT_PANE = 57680;
inline constexpr unsigned ID_PREV_PANE = 57681;

// The application title: caption of every message box and name of the settings.
inline constexpr const char* kAppTitle = "Brimlow";
inline constexpr const char* kRegistryKey = "Local AppWizard-Generated Applications";
inline constexpr const char* kUntitled = "Untitled";
inline constexpr const char* kAboutCaption = "About Brimlow";
inline constexpr const char* kAboutText = "Brimlow Version 1.0";
using session_texts::kInstructionCounterLabel;
// The title of every open-file dialog; the framework's Open offers only its own filter.
inline constexpr const char* kOpenTitle = "Open";
inline constexpr const char* kAllFilesFilter = "All Files (*.*)|*.*||";
// A read that lasts: the file's name, the values kept so far.
inline constexpr const char* kReadingFormat = "Reading %1: %2 values read so far";

// ---------------------------------------------------------------------------------
// The debugger's additions: the Debug menu and tool bar, the side panel, the status bar.

inline constexpr unsigned ID_DEBUG_CONTINUE = 32800;
inline constexpr unsigned ID_DEBUG_STEP = 32801;
inline constexpr unsigned ID_DEBUG_STEP_BACK = 32802;
inline constexpr unsigned ID_DEBUG_TOGGLE_BREAKPOINT = 32803;
inline constexpr unsigned ID_DEBUG_CLEAR_BREAKPOINTS = 32804;
inline constexpr unsigned ID_DEBUG_ANIMATE = 32805;
inline constexpr unsigned ID_DEBUG_PAUSE = 32806;
inline constexpr unsigned ID_DEBUG_STOP = 32807;
inline constexpr unsigned ID_DEBUG_REASSEMBLE = 32808;
inline constexpr unsigned ID_VIEW_ZOOM_IN = 32810;
inline constexpr unsigned ID_VIEW_ZOOM_OUT = 32811;
inline constexpr unsigned ID_VIEW_ZOOM_RESET = 32812;
inline constexpr unsigned ID_VIEW_SIDE_PANEL = 32813;
inline constexpr unsigned ID_VIEW_TOOL_BAR = 32814;
inline constexpr unsigned ID_DEBUG_MENU = 32815;
// The Theme submenu of the Debug menu, one command a theme.
inline constexpr unsigned ID_VIEW_THEME_SYSTEM = 32830;
inline constexpr unsigned ID_VIEW_THEME_LIGHT = 32831;
inline constexpr unsigned ID_VIEW_THEME_DARK = 32832;

inline constexpr const char* kDebugMenuText = "&Debug";
inline constexpr const char* kToolBarTitle = "Debug";
inline constexpr const char* kSidePanelTitle = "Source";
inline constexpr const char* kErrorListName = "Errors";
inline constexpr const char* kSpeedLabel = "Speed";
inline constexpr const char* kThemeMenuText = "T&heme";

// Screen readers: what a mailbox row is besides its text, as the page says it too.
using session_texts::kBreakpointDescription;
using session_texts::kChangedDescription;

// The status bar's two parts, for screen readers.
inline constexpr const char* kStatusName = "Status";
inline constexpr const char* kFilesName = "Loaded files";
inline constexpr const char* kZoomName = "Zoom";
inline constexpr const char* kSettingsNotSaved = "The window's settings could not be saved";
