#pragma once
// Ties the window's menu items, pop-up items and buttons to the editing command tables by
// name: one loop wires every row, and one walk gives each item its enabled state.
class QAction;
class QEvent;
class QObject;
class TMainForm;

// Connects the items of every command row (making a row's menu item when the window has
// none) and gives the menu items their keys.
void WireEditCommands(TMainForm &form);
// Connects one item made after the window was wired (a button the edition adds) to the row
// that lists its name; an item no row lists is left alone.
void WireEditItem(TMainForm &form, QAction *item);
// Enables each command's items by its row's rule.
void UpdateEditCommandStates(TMainForm &form, bool editing);
// Whether an event the window sees first places a paste waiting for the mouse: any key but
// Escape (modifiers alone excepted), or a press outside the drawing area.
bool PlacesPendingPaste(const TMainForm &form, QObject *watched, QEvent *event);
