#pragma once

// Menus as the framework shows them.

class QMenu;

// Every separator of the menu shows as a line, also one that begins the menu: Qt drops
// such a separator or draws it under the menu's frame.
void keepSeparatorLines(QMenu& menu);
