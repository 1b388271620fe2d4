#pragma once

// What a screen reader sees of a list control: a list whose rows are items with their
// text, the selected row selected and focused, the marked row described.

#include <QAccessible>

class list_box_control;

// Makes Qt's accessibility ask for this interface for every list control.
void installListAccessibility();

// Tells screen readers, when one listens, what happened to a row.
void announceRow(list_box_control& list, QAccessible::Event event, int row);
// The rows were replaced or added to.
void announceRowsChanged(list_box_control& list);
