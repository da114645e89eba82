#pragma once
// "Default colours" / "Selection colours": the colour palette tool window. A left click on a
// swatch picks the line colour, a right click the fill colour; a double click on one of the
// two custom swatches chooses its colour. Two strips show the current line and fill colours.
// What a pick changes is the main window's business (TPaletteHooks).
#include "accessories/Palette.h"

#include <QFrame>
#include <QWidget>
#include <functional>

class QLabel;
class QTimer;
class TPalette;

// One swatch or strip: a plain panel of one colour with a single border.
class TPalettePanel : public QFrame
{
    Q_OBJECT
public:
    TPalettePanel(TPalette *palette, int index, QWidget *parent);
    void SetColour(TColour colour, bool shown);
    int Index; // swatch number, -1 the line strip, -2 the fill strip

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    TPalette *Palette;
};

struct TPaletteHooks
{
    // Applies a pick (to the in-place editor, the selection or the defaults).
    std::function<void(const TPalettePick &)> Apply;
    // The colour dialog for a custom swatch, starting from its colour; none when cancelled.
    std::function<std::optional<TColour>(TColour start)> ChooseColour;
    // The palette hid itself (its close box): the menu item and button follow.
    std::function<void()> HiddenByUser;
};

class TPalette : public QWidget
{
    Q_OBJECT
public:
    explicit TPalette(QWidget *owner, TPaletteHooks hooks);

    TPaletteState State;
    TPalettePanel *Panels[PaletteSwatchCount];
    TPalettePanel *LineColorPanel, *FillColorPanel;
    QTimer *Timer1;

    // Sets the two strips (a no-colour value hides its strip) and the caption: "Selection
    // colours" while elements are selected or a text is edited, else "Default colours".
    void ShowColours(TColour fill, TColour line);
    void SetSelectionCaption(bool selection);
    TColour ShownLine = clBlack, ShownFill = clWhite;

    // The pieces the panels call.
    void SwatchDown(int index, Qt::MouseButton button);
    void SwatchUp(int index);
    void SwatchDoubleClick(int index, Qt::MouseButton button);
    void StripDown(int index, Qt::MouseButton button);
    void Timer1Timer();
    void ProcessMouseUp(const TPalettePick &pick);
    // A custom swatch takes a colour and is unlocked.
    void SetCustomSwatch(int index, TColour colour);

protected:
    void hideEvent(QHideEvent *event) override;

private:
    void ChooseCustom(int index);
    void ShowSwatch(int index);
    TPaletteHooks Hooks;
};
