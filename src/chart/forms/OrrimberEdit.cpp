/*
 * An in-place text editor laid over the chart. It opens either over an existing text element
 * (BeginTextEdit) or at a point for a new text (BeginNewText), grows to fit its text as keys are
 * pressed, and writes the result back in FinishEditingText. Every font, wrap and alignment setter
 * ends in ApplyWrap, so the document breaks lines the way the chart's text layout does;
 * CalcDimensions then sizes the widget from those lines. A commit takes an undo snapshot before
 * anything changes. It then updates the element, deletes an existing element whose text became
 * empty, or adds a new element for non-empty new text; each session ends with the editor's
 * TextEditClosed.
 */
#include "chart/forms/OrrimberEdit.h"

#include "chart/ChartEditor.h"
#include "chart/ChartGroup.h"
#include "chart/ChartText.h"
#include "chart/FontMapping.h"
#include "chart/TextLayout.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>

TOrrimberEdit::TOrrimberEdit(QWidget *parent) : QTextEdit(parent)
{
    setAcceptRichText(false);
    setUndoRedoEnabled(true);
    // Tab moves on, as in a dialog; Return ends editing (handled below).
    setTabChangesFocus(true);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    document()->setDocumentMargin(0);
    QPalette pal = palette();
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::Text, Qt::black);
    setPalette(pal);
    // Hidden child that carries the editor's font, so metrics are read from one place whatever the
    // widget's own font is.
    MeasureBox = new QWidget(this);
    MeasureBox->hide();
    // Everything runs with recalc off, since there is no text to measure yet.
    SetTextInset(InsetX, InsetY);
    SetFont(Font, false, false);
    SetWrap(true, false);
    SetAlign(0, false);
    // The widget is shown only while a text is being edited.
    hide();
}

// ---------------------------------------------------------------- font, wrap, alignment

void TOrrimberEdit::ApplyFont(const TFontSpec &shown)
{
    // Font keeps the spec as shown, which may be the scaled one; ChartUnitFont converts it back.
    Font = shown;
    const QFont f = fonts::MakeFont(shown);
    setFont(f);
    document()->setDefaultFont(f);
    MeasureBox->setFont(f);
    QPalette pal = palette();
    pal.setColor(QPalette::Text, ToQColor(shown.Colour));
    setPalette(pal);
    const QFontMetrics m(MeasureBox->font());
    // For example, a 'W' of 12 pixels gives MinWidth 120, the floor CalcDimensions and
    // BeginNewText use for the width.
    CharWidth = m.horizontalAdvance(QLatin1Char('W'));
    MinWidth = 10 * CharWidth;
    LineHeight = fonts::Metrics(f).LineHeight();
}

void TOrrimberEdit::SetFont(const TFontSpec &font, bool recalc, bool scaled)
{
    TFontSpec shown = font;
    if (scaled && HasEditor())
        shown.Height = fonts::ScaledHeight(font.Height, Editor().Draw.S);
    // ApplyWrap has to follow the font change, because the wrap width when following the widget's
    // width takes off an allowance that depends on the font.
    ApplyFont(shown);
    ApplyWrap();
    if (recalc)
        CalcDimensions();
}

void TOrrimberEdit::SetWrap(bool value, bool recalc)
{
    WordWrap = value;
    ApplyWrap();
    if (recalc)
        CalcDimensions();
}

void TOrrimberEdit::SetAlign(uint8_t value, bool recalc)
{
    // Values above 2 fall back to 0.
    Alignment = value <= 2 ? value : 0;
    ApplyWrap();
    if (recalc)
        CalcDimensions();
}

void TOrrimberEdit::SetWrapWidth(int pixels)
{
    // A negative width means the wrap width follows the widget's width (see EffectiveWrapWidth).
    WrapWidth = pixels;
    ApplyWrap();
}

int TOrrimberEdit::EffectiveWrapWidth() const
{
    // A fixed width wins; otherwise the widget width less the layout's allowance for the font,
    // never below 0.
    if (WrapWidth >= 0)
        return WrapWidth;
    return std::max(0, width() - textlayout::WrapAllowance(font()));
}

void TOrrimberEdit::SetTextInset(int x, int y)
{
    // At least 1, because the one-pixel frame is part of the inset: InsetX 4 gives a left viewport
    // margin of 3.
    InsetX = std::max(1, x);
    InsetY = std::max(1, y);
    // The frame is one pixel; the viewport margins make up the rest.
    setViewportMargins(InsetX - 1, InsetY - 1, 0, 0);
}

void TOrrimberEdit::ApplyWrap()
{
    // The same wrap mode and alignment as the text layout, at an exact pixel width.
    QTextOption option = textlayout::Option(WordWrap, Alignment);
    document()->setDefaultTextOption(option);
    if (WordWrap) {
        setLineWrapMode(QTextEdit::FixedPixelWidth);
        setLineWrapColumnOrWidth(EffectiveWrapWidth());
    } else {
        setLineWrapMode(QTextEdit::NoWrap);
    }
    // Alignment applies to paragraphs that have none of their own.
    QTextCursor c(document());
    // The block format is merged into every paragraph of the document, so setPlainText, which
    // replaces the paragraphs, must be followed by another ApplyWrap.
    c.select(QTextCursor::Document);
    QTextBlockFormat bf;
    bf.setAlignment(option.alignment());
    c.mergeBlockFormat(bf);
}

void TOrrimberEdit::resizeEvent(QResizeEvent *event)
{
    QTextEdit::resizeEvent(event);
    // Only while following the widget's width; the comparison avoids a relayout when the width did
    // not change.
    if (WrapWidth < 0 && WordWrap && lineWrapColumnOrWidth() != EffectiveWrapWidth())
        setLineWrapColumnOrWidth(EffectiveWrapWidth());
}

// ---------------------------------------------------------------- size

void TOrrimberEdit::CalcDimensions()
{
    // The text is measured with the measuring widget's font, which ApplyFont keeps equal to the
    // editor's.
    const QString text = toPlainText();
    const QFont f = MeasureBox->font();
    int w = width();
    // Wrapped text keeps the current width. Unwrapped text takes its widest line, or MinWidth if
    // that is wider, plus one CharWidth of room.
    if (!WordWrap) {
        int widest = 0;
        const QFontMetrics m(f);
        for (const QString &line : text.split(QLatin1Char('\n')))
            widest = std::max(widest, m.horizontalAdvance(line));
        w = std::max(MinWidth, widest) + CharWidth;
    }
    int n = 1;
    // Blank or whitespace-only text still counts as one line. A text ending in a newline gets one
    // more line for the empty line after it.
    if (!textlayout::TrimRight(text).trimmed().isEmpty()) {
        n = int(textlayout::BreakLines(text, f, EffectiveWrapWidth(), WordWrap).size());
        if (text.endsWith(QLatin1Char('\n')))
            ++n;
    }
    // For example, two lines of LineHeight 15 give a height of 34.
    resize(w, n * LineHeight + 4);
}

// Answers the lines exactly as the widget broke them: one entry per laid-out line of each
// paragraph, and an empty entry for a paragraph with no lines.
QStringList TOrrimberEdit::DisplayLines()
{
    QStringList lines;
    // A hidden editor has not had its resize event yet.
    if (WordWrap && lineWrapColumnOrWidth() != EffectiveWrapWidth())
        setLineWrapColumnOrWidth(EffectiveWrapWidth());
    QTextDocument *doc = document();
    QAbstractTextDocumentLayout *layout = doc->documentLayout();
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        layout->blockBoundingRect(b); // lays the block out
        const QTextLayout *tl = b.layout();
        const QString text = b.text();
        if (!tl || tl->lineCount() == 0) {
            lines << QString();
            continue;
        }
        for (int i = 0; i < tl->lineCount(); ++i) {
            const QTextLine line = tl->lineAt(i);
            lines << text.mid(line.textStart(), line.textLength());
        }
    }
    // A trailing empty line is dropped, so an empty document answers no lines at all.
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

QString TOrrimberEdit::StoredText() const
{
    return textlayout::ToStoredText(toPlainText());
}

// ---------------------------------------------------------------- keys and mouse

void TOrrimberEdit::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    // Ctrl+Return inserts a line break, plain Return commits and Escape cancels; none of these
    // reach QTextEdit.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (event->modifiers() & Qt::ControlModifier) {
            textCursor().insertText(QStringLiteral("\n"));
            CalcDimensions();
            // Typed tells keyReleaseEvent that this key was already measured.
            Typed = true;
        } else {
            FinishEditingText(false);
        }
        event->accept();
        return;
    }
    if (key == Qt::Key_Escape) {
        FinishEditingText(true);
        event->accept();
        return;
    }
    QTextEdit::keyPressEvent(event);
    const QString typed = event->text();
    // Only printable input resizes here; keys that remove text are measured on release.
    if (!typed.isEmpty() && typed.at(0).isPrint()) {
        CalcDimensions();
        Typed = true;
    }
}

void TOrrimberEdit::keyReleaseEvent(QKeyEvent *event)
{
    if (Typed)
        Typed = false;
    else if (Editing)
        CalcDimensions(); // Delete, Backspace and the like change the text without typing
    QTextEdit::keyReleaseEvent(event);
    // After each key the owner learns whether the editor's own undo has anything to undo.
    Q_EMIT UndoStateChanged(document()->isUndoAvailable());
}

void TOrrimberEdit::mouseReleaseEvent(QMouseEvent *event)
{
    QTextEdit::mouseReleaseEvent(event);
    // A mouse release may have changed the selection, so the editor refreshes its command states.
    if (HasEditor())
        Editor().UpdateCommandStates();
}

// ---------------------------------------------------------------- opening and closing

namespace {

// Width of the widest paragraph of a text, unwrapped.
double WidestParagraph(const QString &editorText, const QFont &font)
{
    double widest = 0;
    // Splits at line breaks only; no wrapping is applied.
    for (const QString &p : editorText.split(QLatin1Char('\n')))
        widest = std::max(widest, textlayout::LineWidth(p, font));
    return widest;
}

} // namespace

TFontSpec TOrrimberEdit::ChartUnitFont() const
{
    TFontSpec f = Font;
    const double s = HasEditor() ? double(Editor().Draw.S) : 1.0;
    // The shown height is multiplied back by Draw.S (by 1 without an editor), undoing the scaling
    // SetFont may have applied.
    fonts::SetHeight(f, R(Font.Height * s));
    return f;
}

void TOrrimberEdit::BeginTextEdit(TChartText *element)
{
    if (!element)
        return;
    // A session that is still open is committed before the new one starts.
    if (Editing)
        FinishEditingText(false);
    TChartEditor &ed = Editor();
    const TDrawContext &d = ed.Draw;
    const double S = d.S;
    const QString text = textlayout::ToEditorText(element->Text);

    // The same text measured in the element's chart font (w0) and in the editor's font (w1). Their
    // ratio turns chart widths into editor pixels: with w0 200 and w1 100 the ratio is 0.5, so a
    // TextWidth of 300 wraps at 150.
    const double w0 = WidestParagraph(text, element->ChartFont());
    SetFont(element->Font, false);
    const double w1 = WidestParagraph(text, font());
    const fonts::TTextMetrics tm = fonts::Metrics(font());

    Edited = element;
    Editing = true;

    const QRect area = ed.DrawingArea();
    const int insetX = R(tm.MaxCharWidth / 8.5) + 1;
    const int insetY = std::max(1, R(2 / S));
    const int left = d.sx(element->Left) + area.left() - insetX;
    const int top = d.sy(element->Top) + area.top() - R(2 / S);
    // An empty text has no width to compare the two fonts by; the view scale stands in.
    const double ratio = w0 > 0 ? w1 / w0 : 1.0 / S;
    const int width = R(ratio * (element->TextWidth + 9)) + R(tm.MaxCharWidth / 4.25) + 2;
    const int height = R(element->Height / S) + 4;
    SetTextInset(insetX, insetY);
    // The width never drops below the left inset plus two pixels.
    setGeometry(left, top, std::max(width, insetX + 2), height);
    // Wrap at the element's wrap width in the editor's font, so the lines match the chart.
    WrapWidth = R(ratio * element->TextWidth);

    FontChanged = false;
    SetWrap(element->WordWrap != 0, false);
    SetAlign(element->Alignment, false);
    // The element is hidden and repainted, so its drawn text does not show beneath the editor.
    element->Shown = false;
    element->Invalidate();
    setPlainText(text);
    ApplyWrap();
    // ApplyWrap's format change counts as an undoable edit; clearing the stacks starts the session
    // with nothing to undo.
    document()->clearUndoRedoStacks();
    CalcDimensions();
    show();
    raise();
    // The whole text is selected, so typing replaces it.
    selectAll();
    setFocus();
    ed.DeselectAll();
}

void TOrrimberEdit::BeginNewText(int left, int top, int width)
{
    if (Editing)
        FinishEditingText(false);
    TChartEditor &ed = Editor();
    // A null Edited marks the session as a new text.
    Edited = nullptr;
    Editing = true;
    SetFont(ed.DefaultTextFont, false);
    FontChanged = false;
    SetWrap(ed.DefaultWordWrap, false);
    SetAlign(ed.DefaultTextAlignment, false);
    SetTextInset(4, 2);
    // A new text wraps at the widget's own width.
    WrapWidth = -1;
    setGeometry(left, top, std::max(width, MinWidth), LineHeight + 4);
    setPlainText(QString());
    ApplyWrap();
    document()->clearUndoRedoStacks();
    CalcDimensions();
    show();
    raise();
    setFocus();
}

void TOrrimberEdit::FinishEditingText(bool cancel)
{
    if (!Editing)
        return;
    // Editing is cleared before the chart is touched, so a second call made during the close
    // returns at once.
    hide();
    Editing = false;
    TChartEditor &ed = Editor();
    TChartText *element = Edited;
    if (!cancel) {
        const QString text = StoredText();
        if (element) {
            element->Shown = true;
            // The snapshot comes before any change, so undo brings back the old text or the
            // deleted element.
            ed.TakeUndoSnapshot(QStringLiteral("edit"));
            if (!text.isEmpty()) {
                // The font is written back only if it was changed during the session, and then in
                // chart units.
                if (FontChanged)
                    element->Font = ChartUnitFont();
                element->Text = text;
                element->Alignment = Alignment;
                element->WordWrap = WordWrap ? 1 : 0;
                element->Select(false, true);
                element->Measure();
                element->PlaceHandles();
            } else {
                // Repaint its area while it still has one, then make sure nothing refers to
                // it before it goes.
                element->Invalidate();
                element->Deselect(true);
                // The element is dropped from the editor, from the top-level list and from every
                // copy reference that names it as source or copy.
                ed.ForgetElement(element);
                auto &top = ed.Elements();
                top.erase(std::remove(top.begin(), top.end(), element), top.end());
                auto &refs = ed.CopyRefs;
                refs.erase(std::remove_if(refs.begin(), refs.end(),
                                          [element](const TCopyXRef &r) {
                                              return r.Source == element || r.Copy == element;
                                          }),
                           refs.end());
                // The group is read before the delete, so that every enclosing group can refit its
                // bounds afterwards.
                TChartGroup *group = element->Group;
                Edited = nullptr;
                delete element;
                // Both pointers are cleared so that the closing steps below skip the deleted
                // element.
                element = nullptr;
                for (TChartGroup *g = group; g; g = g->Group)
                    g->RecalcBounds();
            }
        } else if (!text.isEmpty()) {
            const QRect area = ed.DrawingArea();
            const double S = ed.Draw.S;
            auto *added = new TChartText(-1);
            added->Font = ChartUnitFont();
            added->Text = text;
            added->Alignment = Alignment;
            added->WordWrap = WordWrap ? 1 : 0;
            // The widget's position is converted back to chart coordinates. The +4 and +2 match
            // the inset BeginNewText sets.
            added->Left = ed.Draw.cx(x() - area.left() + 4);
            added->Top = ed.Draw.cy(y() - area.top() + 2);
            // The width the editor wrapped at, so the new text keeps the lines it showed.
            added->TextWidth = R(EffectiveWrapWidth() * S);
            added->Rotation = ed.DefaultTextRotation;
            // The snapshot is taken before the element is added, so undo removes it.
            ed.TakeUndoSnapshot(QStringLiteral("add"));
            ed.AddElement(added);
            added->Measure();
        }
        // Any commit marks the chart modified, including a new text that was left empty.
        ed.MarkModified();
    }
    // Cancelled or committed, an existing element is shown again and repainted.
    if (element) {
        element->Shown = true;
        element->Invalidate();
    }
    Edited = nullptr;
    // The editor learns whether the session was cancelled.
    ed.TextEditClosed(cancel);
}
