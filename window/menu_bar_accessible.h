#pragma once

// What a screen reader sees of the menu bar: its menus, each a menu item with its menu, and
// after them the buttons in its corners with the menus they open. Qt's own view of a menu
// bar leaves the corners out, and of a button that opens a menu, the menu.

// Makes Qt's accessibility ask for these interfaces for every menu bar and menu button.
void installMenuBarAccessibility();
