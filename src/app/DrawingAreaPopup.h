#pragma once
// The drawing area's pop-up menu of the full edition: the editing, format and alignment
// commands for the selection, undo and redo, and editing a text in place. Its items carry the
// names the command tables list (Cut2, Font2, Left3, ...), so the window wires them with the
// menu items; the pop-up itself only decides which of them show.
#include <QMenu>

class TMainForm;

class TDrawingAreaPopup : public QMenu
{
public:
    explicit TDrawingAreaPopup(TMainForm &form);

    // Shows the items that apply now: each command item exactly when its menu command is
    // enabled, the text formats when the selection holds text, line style with a pen or a
    // fill, the patterns with a fill; Format when anything is selected; Repeat format, Undo
    // and Redo as their menu items.
    void DrawingAreaPopupPopup();
    // Updates the items and opens the menu at a screen point.
    void Open(const QPoint &globalPos);

    QAction *Item(const QString &name) const;

private:
    void Edittext1Click();
    TMainForm &Form;
};
