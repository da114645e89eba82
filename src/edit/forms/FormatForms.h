#pragma once
// The dialogs of the Format commands: text rotation, line style and get styles. Each is a thin
// form over the plain functions of FormatCommands.h; the font command uses QFontDialog.
#include "edit/commands/FormatCommands.h"

#include <QDialog>
#include <QFont>
#include <QListWidget>

class QCheckBox;
class QDialogButtonBox;
class QLabel;
class QPushButton;
class QSpinBox;

// ---- text rotation ----

class TRotDial;

class TTextRotForm : public QDialog
{
    Q_OBJECT

public:
    explicit TTextRotForm(QWidget *parent = nullptr);
    // Primes the dialog: its title and the rotation shown (tenths, counter-clockwise).
    void Prime(const QString &title, int32_t rotation);
    // The rotation chosen, tenths of a degree counter-clockwise.
    int16_t Rotation() const;

    QSpinBox *RotSpin = nullptr;
    TRotDial *RotImage = nullptr;
    QDialogButtonBox *Buttons = nullptr;
};

// The dial picture: remembers the pointer while it is inside, a click puts its direction into
// the spin edit, a double-click also closes the dialog with OK.
class TRotDial : public QWidget
{
public:
    TRotDial(TTextRotForm *form);
    std::optional<QPoint> Remembered;

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *) override;

private:
    void Take();
    TTextRotForm *Form;
};

// ---- line style ----

class TLineStyleForm : public QDialog
{
    Q_OBJECT

public:
    explicit TLineStyleForm(QWidget *parent = nullptr);
    // Primes the dialog with a pen; a part left out shows mixed (no style, empty width, the
    // colour button showing "mixed").
    void Prime(const QString &title, const TCommonPen &pen);
    // What the user chose: a part still mixed is left out, and the colour only when changed.
    TLineStyleChoice Choice() const;
    bool Mixed() const { return MixedState; }
    // The row of the selected style, -1 when none is.
    int SelectedRow() const;
    // Chooses the colour as the colour dialog would (tests, and the button's dialog).
    void SetColour(TColour colour);

    QListWidget *LineStyleList = nullptr;
    QSpinBox *WidthSpin = nullptr;
    QPushButton *ColourBtn = nullptr;
    QWidget *Sample = nullptr;
    QDialogButtonBox *Buttons = nullptr;

    // The styles in list order with their codes.
    static constexpr uint8_t StyleCodes[8] = {psDotCode,   psDashCode,   psDashDotCode, psDashDotDotCode,
                                              psSolidCode, psDoubleCode, psBulletCode,  psSquareCode};

    bool MixedState = false;
    std::optional<TColour> Colour;   // shown colour, none when mixed
    TColour StartColour = clBlack;
    bool ColourChanged = false;

private:
    void LeaveMixed();
    void UpdateColourButton();
};

// The text under which a pen style code is listed ("Dot", "Dash", ...).
QString LineStyleName(uint8_t code);

// ---- get styles ----

class TGetStylesForm : public QDialog
{
    Q_OBJECT

public:
    explicit TGetStylesForm(QWidget *parent = nullptr);
    // Enables the boxes the selection gives a single value for; a disabled box is unchecked.
    void Prime(const TStyleChoice &enabled);
    TStyleChoice Checked() const;

    QCheckBox *FontCB = nullptr, *AlignCB = nullptr, *WrapCB = nullptr, *LineStyleCB = nullptr,
              *LineColourCB = nullptr, *FillPatternCB = nullptr, *FillColourCB = nullptr;
    QDialogButtonBox *Buttons = nullptr;
};

// ---- font ----

// The font the font dialog starts with, and the record its answer becomes (the dialog shows no
// colour: the colour and character set given are kept).
QFont DialogFont(const TFontSpec &font);
TFontSpec FontFromDialog(const QFont &chosen, TColour colour, uint8_t charset, int dpi);
// Runs QFontDialog from `start`; answers the chosen font, or nothing on Cancel.
std::optional<TFontSpec> ChooseFont(QWidget *parent, const TFontSpec &start);
