#pragma once
// The in-place text editor: a plain multi-line edit laid over the chart at a text element's
// position and zoom. It wraps lines with the same settings as the text layout, so what the
// user types is broken into the lines the chart will show.
#include "chart/ChartTypes.h"

#include <QStringList>
#include <QTextEdit>

class TChartText;

class TOrrimberEdit : public QTextEdit
{
    Q_OBJECT

public:
    explicit TOrrimberEdit(QWidget *parent = nullptr);

    // The editor's font at the size it is shown (the element's chart font divided by the
    // view scale), its alignment (0 left, 1 right, 2 centre) and its word wrap.
    TFontSpec Font;
    uint8_t Alignment = 0;
    bool WordWrap = true;
    bool Ctl3D = false;

    QWidget *MeasureBox = nullptr; // hidden; measures text in the editor's font
    int CharWidth = 0;             // width of "W"
    int MinWidth = 0;              // 10 x CharWidth
    int LineHeight = 0;            // metric height + external leading
    bool Typed = false;            // a character was just typed
    bool FontChanged = false;      // the font was changed while editing

    // Takes a font held in chart units; shown divided by the view scale unless unscaled.
    void SetFont(const TFontSpec &font, bool recalc, bool scaled = true);
    void SetWrap(bool value, bool recalc);
    void SetAlign(uint8_t value, bool recalc);
    // Sizes the editor to its text: the width follows the widest line when not wrapping, the
    // height the number of lines.
    void CalcDimensions();

    // The width lines are wrapped at: set explicitly while an element is edited, otherwise the
    // editor's width less its borders and margins.
    void SetWrapWidth(int pixels);
    int EffectiveWrapWidth() const;
    // Where the text starts inside the editor (pixels from its top-left corner).
    void SetTextInset(int x, int y);
    int TextInsetX() const { return InsetX; }
    int TextInsetY() const { return InsetY; }

    // The lines as the editor shows them now, in order; a final empty line is not listed.
    QStringList DisplayLines();
    // The editor's text with CR LF line breaks, as text elements store it.
    QString StoredText() const;

    // Opens the editor on a text element: the element is hidden and the editor stands in its
    // place with its text, font, alignment and wrap.
    void BeginTextEdit(TChartText *element);
    // Opens the editor for a new text at a position in window pixels (the text tool).
    void BeginNewText(int left, int top, int width);
    // Closes the editor. Unless cancelled the edited element takes the text (an empty text
    // removes the element) or a new text element is made.
    void FinishEditingText(bool cancel);

    bool IsEditing() const { return Editing; }
    TChartText *EditedText() const { return Edited; }

Q_SIGNALS:
    // After a key that may have changed the text: whether the editor can undo.
    void UndoStateChanged(bool canUndo);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void ApplyWrap();
    void ApplyFont(const TFontSpec &shown);
    // The editor's font scaled back to chart units.
    TFontSpec ChartUnitFont() const;

    TChartText *Edited = nullptr;
    bool Editing = false;
    int WrapWidth = -1;
    int InsetX = 4, InsetY = 2;
};
