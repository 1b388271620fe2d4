#pragma once

// How a control shows that the last action changed it: an amber ground, mixed into the
// palette's own so that it reads on a light and on a dark one, as the theme chooses.

#include <QColor>

#include "framework/theme.h"

class QWidget;

QColor changedGround(const QColor& ground);

// percent of tint over ground.
QColor blended(const QColor& ground, const QColor& tint, int percent);

// Edit fields take the amber as their ground; any other control, a check box's edge for
// one, fills its background with it.
void showChanged(QWidget& control, bool changed);
bool showsChanged(const QWidget& control);
// After a change of theme: every changed control under root takes the new ground.
void followTheme(QWidget& root);
