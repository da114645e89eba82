// The in-place editor: line breaking shared with the layout, opening, keys and closing.
#include "text_support.h"

#include "chart/ChartGroup.h"
#include "chart/FontMapping.h"
#include "chart/Outline.h"
#include "chart/TextLayout.h"
#include "chart/forms/OrrimberEdit.h"

#include <QApplication>
#include <QKeyEvent>

namespace {

// sendEvent delivers both events synchronously, so the editor has handled the whole keystroke
// before Key returns.
void Key(QWidget *w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString &text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(w, &release);
}

void Type(QWidget *w, const QString &text)
{
    // The key code is the upper-case character, which matches Qt's letter key values, while the
    // event text keeps the character's real case.
    for (QChar c : text)
        Key(w, c.toUpper().unicode(), Qt::NoModifier, QString(c));
}

} // namespace

class EditorTest : public TextTest
{
protected:
    // Window is declared before Edit, so it is built first and destroyed last; reversed, Window
    // would delete its child Edit and then Edit's own destructor would run again.
    QWidget Window; // the editor is a child of the main window
    TOrrimberEdit Edit{&Window};
};

// Given the layout's font, wrap, alignment and width, the editor breaks a text into the very
// lines Measure stores.
TEST_F(EditorTest, MeasureBreaksLinesAsTheEditorShowsThem)
{
    struct Case
    {
        const char *text;
        const char *font;
        uint8_t style;
        int32_t height;
        bool wrap;
        int32_t width;
        uint8_t align;
    };
    const Case cases[] = {
        {"Wilhelmina Catharina van der Berg of Amsterdam", "Arial", 0, -13, true, 120, 0},
        {"Wilhelmina Catharina van der Berg of Amsterdam", "Arial", fsItalicBit, -13, true, 90, 2},
        {"b. 12 Mar 1901 St. Mary's, Whitechapel, London, England\r\nd. 1980", "Times New Roman",
         fsBoldBit, -15, true, 150, 1},
        {"Supercalifragilisticexpialidocious word", "Arial", 0, -13, true, 60, 0},
        {"Two  spaces   between\r\n\r\nand an empty line", "Courier New", 0, -12, true, 100, 0},
        {"Ends with a break\r\n", "Arial", 0, -11, true, 60, 0},
        {"No wrap at all even if it is long\r\nsecond", "Arial", 0, -13, false, 30, 0},
        {"Groß Müller-Lüdenscheidt née Ørsted", "Arial", 0, 18, true, 110, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        TChartText t(0);
        t.Font.Name = QString::fromLatin1(c.font);
        t.Font.Style = c.style;
        t.Font.Height = c.height;
        t.Text = QString::fromUtf8(c.text);
        t.WordWrap = c.wrap;
        t.Alignment = c.align;
        t.TextWidth = c.width;
        const QFont font = t.ChartFont();
        const int maxWidth = fonts::Metrics(font).MaxCharWidth;
        // For example, MaxCharWidth 20 gives 20/5 + 5 = 9 upright and 20/2.5 + 5 = 13 italic. The
        // editor is made this much wider than TextWidth, and the test expects the editor to
        // subtract the same allowance to recover c.width.
        const int allowance = (font.italic() ? R(maxWidth / 2.5) : R(maxWidth / 5.0)) + 5;
        const int editorWidth = allowance + t.TextWidth;
        t.Measure();

        Edit.SetFont(t.Font, false, false);
        Edit.SetWrap(t.WordWrap != 0, false);
        Edit.SetAlign(t.Alignment, false);
        // With -1 the test expects the wrap width to come from the widget width set next, as the
        // EffectiveWrapWidth check confirms.
        Edit.SetWrapWidth(-1);
        Edit.resize(editorWidth, 200);
        // The editor shows line breaks as "\n" where the element stores "\r\n", as the opening
        // test shows.
        Edit.setPlainText(textlayout::ToEditorText(t.Text));
        EXPECT_EQ(Edit.EffectiveWrapWidth(), c.width);
        EXPECT_EQ(Edit.DisplayLines(), t.Lines);
        // Wrapped cases must really break, so a width that let the text fit on one line would not
        // test wrapping.
        if (c.wrap) {
            EXPECT_GT(t.Lines.size(), 1);
        }
    }
}

TEST_F(EditorTest, OpeningPlacesTheEditorOverTheHiddenElement)
{
    TChartText *t = MakeText(QStringLiteral("Wilhelmina Catharina van der Berg\r\nof Amsterdam"), 0, 200,
                             150, true, 110);
    t->Select(false, false);
    // The editor's position is expected to be the element's view coordinate plus this area's
    // top-left corner (10, 30).
    Ed.DrawingAreaRect = QRect(10, 30, 800, 600);
    Ed.Draw.OX = 100;
    Ed.Draw.OY = 100;
    Edit.BeginTextEdit(t);
    EXPECT_TRUE(Edit.IsEditing());
    EXPECT_EQ(Edit.EditedText(), t);
    EXPECT_FALSE(t->Shown);
    EXPECT_EQ(Ed.SelectionList.size(), 0u);
    EXPECT_EQ(Ed.SelectedElements, 0);
    EXPECT_EQ(Edit.toPlainText(), QStringLiteral("Wilhelmina Catharina van der Berg\nof Amsterdam"));
    // Opening selects the whole text, so typing replaces it.
    EXPECT_EQ(Edit.textCursor().selectedText().size(), Edit.toPlainText().size());
    // The text inside the editor starts where the element's text is.
    EXPECT_EQ(Edit.x() + Edit.TextInsetX(), Ed.Draw.sx(t->Left) + 10);
    EXPECT_EQ(Edit.y() + Edit.TextInsetY(), Ed.Draw.sy(t->Top) + 30);
    // At 100 % the editor shows the element's lines.
    EXPECT_EQ(Edit.DisplayLines(), t->Lines);
    const fonts::TTextMetrics tm = fonts::Metrics(t->ChartFont());
    // Each displayed line takes one LineHeight, plus the same 4 pixels that the empty-editor test
    // expects.
    EXPECT_EQ(Edit.height(), t->Lines.size() * tm.LineHeight() + 4);
}

TEST_F(EditorTest, OpeningAtAQuarterShowsTheTruncatedFont)
{
    TChartText *t = MakeText(QStringLiteral("Ann Smith"), 0, 400, 400);
    Ed.Draw.S = 4.0f;
    Edit.BeginTextEdit(t);
    // -13 / 4 is -3.25; truncation toward zero gives -3, not -4.
    EXPECT_EQ(Edit.Font.Height, -3); // -13 / 4 truncated
    Edit.FinishEditingText(true);
}

TEST_F(EditorTest, ReturnEndsEditingAndCtrlReturnBreaksTheLine)
{
    TChartText *t = MakeText(QStringLiteral("Old"), 0, 100, 100);
    Edit.BeginTextEdit(t);
    Type(&Edit, QStringLiteral("Ann"));
    // Ctrl+Return inserts a line break, and the text keeps editing; only a plain Return commits
    // the edit.
    Key(&Edit, Qt::Key_Return, Qt::ControlModifier);
    Type(&Edit, QStringLiteral("Smith"));
    EXPECT_TRUE(Edit.IsEditing());
    Key(&Edit, Qt::Key_Return);
    EXPECT_FALSE(Edit.IsEditing());
    EXPECT_TRUE(t->Shown);
    EXPECT_EQ(t->Text, QStringLiteral("Ann\r\nSmith"));
    EXPECT_EQ(t->Lines, (QStringList{QStringLiteral("Ann"), QStringLiteral("Smith")}));
    // One commit records exactly one snapshot named "edit", and the text is selected again
    // afterwards.
    EXPECT_EQ(Ed.Snapshots, QStringList{QStringLiteral("edit")});
    EXPECT_TRUE(t->IsSelected());
    EXPECT_EQ(Ed.Modified, 1);
    EXPECT_EQ(Ed.Closed, 1);
}

TEST_F(EditorTest, EscapeKeepsThePreviousText)
{
    TChartText *t = MakeText(QStringLiteral("Old text"), 0, 100, 100);
    Edit.BeginTextEdit(t);
    Type(&Edit, QStringLiteral("New"));
    Key(&Edit, Qt::Key_Escape);
    EXPECT_FALSE(Edit.IsEditing());
    EXPECT_EQ(t->Text, QStringLiteral("Old text"));
    EXPECT_TRUE(t->Shown);
    EXPECT_TRUE(Ed.Snapshots.isEmpty());
    // Escape restores the text and records neither a snapshot nor a modification.
    EXPECT_EQ(Ed.Modified, 0);
    EXPECT_EQ(Edit.EditedText(), nullptr);
}

TEST_F(EditorTest, AFontChangedWhileEditingIsScaledBackToChartUnits)
{
    TChartText *t = MakeText(QStringLiteral("Ann"), 0, 100, 100);
    Ed.Draw.S = 2.0f;
    Edit.BeginTextEdit(t);
    TFontSpec bigger = t->Font;
    bigger.Height = -40;
    // At scale 2 the editor shows the -40 font at -20; on finishing it is multiplied back by the
    // scale to -40 chart units.
    Edit.SetFont(bigger, true);
    // The flag is set by hand so that finishing writes the editor's font back to the element.
    Edit.FontChanged = true;
    EXPECT_EQ(Edit.Font.Height, -20);
    Edit.FinishEditingText(false);
    EXPECT_EQ(t->Font.Height, -40);
    EXPECT_EQ(t->Font.Size, 30);
}

// Emptying a text removes it: its area is repainted while it still exists, and no list or
// window keeps a pointer to it.
TEST_F(EditorTest, ClosingOnAnEmptyTextRemovesTheElement)
{
    TChartText *t = MakeText(QStringLiteral("Doomed"), 0, 300, 200);
    TChartText *other = MakeText(QStringLiteral("Stays"), 0, 10, 10);
    Ed.AddCopyXRef(t, other);
    // The element's view rectangle grown by 3 pixels on each side; the removal must repaint at
    // least this much.
    const QRect area(Ed.Draw.sx(t->Left) - 3, Ed.Draw.sy(t->Top) - 3, Ed.Draw.sx(t->Left + t->Width) - Ed.Draw.sx(t->Left) + 6,
                     Ed.Draw.sy(t->Top + t->Height) - Ed.Draw.sy(t->Top) + 6);
    Edit.BeginTextEdit(t);
    Edit.clear();
    // Cleared so that only repaints caused by closing the editor are measured.
    Ed.InvalidatedRect = QRect();
    Key(&Edit, Qt::Key_Return);
    EXPECT_FALSE(Edit.IsEditing());
    EXPECT_EQ(Edit.EditedText(), nullptr);
    EXPECT_EQ(Ed.Elements(), std::vector<TChartElement *>{other});
    // The removed element is compared only by pointer; it has left the element list but is
    // recorded in Forgotten.
    EXPECT_EQ(Ed.Forgotten, std::vector<TChartElement *>{t});
    EXPECT_TRUE(Ed.InvalidatedRect.contains(area));
    // The copy cross-reference between t and other goes with t, so no list keeps a pointer to the
    // removed element.
    EXPECT_TRUE(Ed.CopyRefs.empty());
    EXPECT_TRUE(Ed.SelectionList.empty());
    EXPECT_EQ(Ed.SelectedElements, 0);
    EXPECT_EQ(Ed.Snapshots, QStringList{QStringLiteral("edit")});
}

TEST_F(EditorTest, EmptyingTheLastTextOfAGroupLeavesAZeroBox)
{
    TChartText *t = MakeText(QStringLiteral("Only child"), 0, 300, 200);
    auto *g = new TChartGroup(0);
    Ed.AddElement(g);
    g->AddChild(t);
    g->RecalcBounds();
    ASSERT_EQ(g->Left, 300);
    Edit.BeginTextEdit(t);
    Edit.clear();
    Edit.FinishEditingText(false);
    EXPECT_TRUE(g->Children.empty());
    // A group left with no children falls back to an all-zero box instead of keeping its old
    // bounds at 300, 200.
    EXPECT_EQ((std::array<int32_t, 4>{g->Left, g->Top, g->Width, g->Height}), (std::array<int32_t, 4>{0, 0, 0, 0}));
}

TEST_F(EditorTest, ANewTextKeepsTheLinesTheEditorShowed)
{
    Ed.DrawingAreaRect = QRect(0, 20, 800, 600);
    Ed.Draw.OX = 50;
    Ed.Draw.OY = 60;
    const int32_t next = Ed.NextId;
    Edit.BeginNewText(100, 120, 140);
    Type(&Edit, QStringLiteral("Wilhelmina Catharina van der Berg of Amsterdam"));
    const QStringList shown = Edit.DisplayLines();
    ASSERT_GT(shown.size(), 1);
    Key(&Edit, Qt::Key_Return);
    ASSERT_EQ(Ed.Elements().size(), 1u);
    auto *t = static_cast<TChartText *>(Ed.Elements().front());
    EXPECT_EQ(t->Id, next);
    // The typed text starts 4 pixels right of the click; cx maps that view x back to chart units.
    EXPECT_EQ(t->Left, Ed.Draw.cx(100 + 4));
    // The 20 subtracted is the drawing area's top and the 2 is the text's vertical inset, before
    // cy maps the result back to chart units.
    EXPECT_EQ(t->Top, Ed.Draw.cy(120 - 20 + 2));
    EXPECT_EQ(t->Lines, shown);
    EXPECT_EQ(t->Font, Ed.DefaultTextFont);
    EXPECT_EQ(Ed.Snapshots, QStringList{QStringLiteral("add")});

    // An empty new text makes nothing.
    Edit.BeginNewText(100, 300, 140);
    // Finishing with no text typed adds no element, so the count stays at one.
    Edit.FinishEditingText(false);
    EXPECT_EQ(Ed.Elements().size(), 1u);
}

TEST_F(EditorTest, HeightCountsATrailingLineFeedAsALine)
{
    Edit.SetFont(Ed.DefaultTextFont, false, false);
    Edit.SetWrap(false, false);
    Edit.setPlainText(QString());
    Edit.CalcDimensions();
    // An empty editor still counts as one line high.
    EXPECT_EQ(Edit.height(), Edit.LineHeight + 4);
    EXPECT_EQ(Edit.width(), Edit.MinWidth + Edit.CharWidth);
    Edit.setPlainText(QStringLiteral("abc"));
    Edit.CalcDimensions();
    EXPECT_EQ(Edit.height(), Edit.LineHeight + 4);
    Edit.setPlainText(QStringLiteral("abc\n"));
    Edit.CalcDimensions();
    // A trailing line feed starts a second, empty line, which adds one more LineHeight.
    EXPECT_EQ(Edit.height(), 2 * Edit.LineHeight + 4);
    const QString longLine(60, QLatin1Char('m'));
    Edit.setPlainText(longLine);
    Edit.CalcDimensions();
    // The width is the widest line's advance plus one CharWidth, which for an empty text gives
    // MinWidth + CharWidth as above.
    EXPECT_EQ(Edit.width(), QFontMetrics(Edit.font()).horizontalAdvance(longLine) + Edit.CharWidth);
}
