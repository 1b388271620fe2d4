#pragma once

// The window's colours: the system's own, or a light or a dark palette made for the form,
// with the colours of the marks drawn over them. Each theme chooses its marks with its
// palette, so that text stays readable on them and they stand out from their ground.

#include <QColor>
#include <QPalette>

#include <optional>
#include <string_view>

enum class window_theme { system, light, dark };

// As the settings keep it: "system", "light", "dark".
const char* themeName(window_theme theme);
std::optional<window_theme> themeNamed(std::string_view name);

struct theme_marks {
    // A changed control's or row's ground: this colour, percent of it over the ground.
    QColor changed;
    int changedShare = 0;
    QColor breakpoint;
    // The counter's row: this, with its alpha, over the row's ground (invalid: the
    // selection's colour), and a bar of the selection's colour at its left; on the
    // selection the bar takes this colour (invalid: the selection's colour, darker).
    QColor counterTint;
    QColor counterBarOnSelection;
    // Source lines, percent over the ground: the current one of the selection's colour,
    // one chosen from the error list of the breakpoint's.
    int currentLineShare = 0;
    int chosenLineShare = 0;
    // The frame of check boxes, edit fields and lists; invalid: the style draws its own.
    QColor boxFrame;
    // A failed case's verdict.
    QColor failed;
};

const theme_marks& marksOf(window_theme theme);

// The palette a theme puts on the application; the system's is the one it had before the
// first other theme.
QPalette themePalette(window_theme theme);

// Sets the application's style and palette; the system theme, until another is chosen,
// leaves both exactly as the desktop gave them.
void applyTheme(window_theme theme);
window_theme appliedTheme();
const theme_marks& currentMarks();

// The marks resolved against a widget's palette.
QColor breakpointColor();
QColor counterTint(const QPalette& palette);
QColor counterBar(const QPalette& palette, bool onSelection);
QColor currentLineGround(const QPalette& palette);
QColor chosenLineGround(const QPalette& palette);
