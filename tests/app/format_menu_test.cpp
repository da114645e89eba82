// The Format menu in the full edition's window: each item changes the selection in one undo
// step (undo gives back the chart's bytes), with nothing selected changes only the defaults,
// acts on the in-place editor while it is open; Repeat format names what it repeats; the
// checks of the text-align, wrap and pattern items follow the selection; the defaults go to
// the settings file and come back.
#include "StartedWindow.h"
#include "app/EditRouter.h"
#include "app/FormatMenu.h"
#include "app/MainForm.h"
#include "chart/ChartFileIO.h"
#include "chart/ChartLine.h"
#include "chart/ChartShape.h"
#include "chart/ChartState.h"
#include "chart/ChartText.h"
#include "chart/forms/OrrimberEdit.h"
#include "edit/commands/FormatCommands.h"
#include "edit/forms/FormatForms.h"
#include "support/MessageCapture.h"

#include <QAction>
#include <QCheckBox>
#include <QFontDialog>
#include <QMenu>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Two texts (neither wraps), a dashed line and two solid boxes.
void WriteChartFile(const QString &path)
{
    // The elements are added in a fixed order, texts at 0 and 1, the line at 2 and the boxes at 3
    // and 4, which is the order the fixture's Text, Line and Box accessors read by index.
    TChartEditor ed;
    TScopedEditor scope(ed);
    for (int i = 0; i < 2; ++i) {
        auto *t = new TChartText(-1);
        t->Left = 40;
        t->Top = 40 + i * 60;
        t->Width = 200;
        t->Text = i ? QStringLiteral("b. 1871") : QStringLiteral("Amélie Dufresne");
        // Neither text wraps, so turning wrap on changes the bytes and the checks for mixed texts
        // start from a known state.
        t->WordWrap = 0;
        ed.AddElement(t);
        // Each text is measured before its bounds are updated.
        t->Measure();
        t->UpdateBounds();
    }
    auto *line = new TChartLine(-1);
    line->X1 = 40, line->Y1 = 200, line->X2 = 300, line->Y2 = 200;
    // The line starts dashed, so the DashDot chosen later is a change the bytes show.
    line->Pen.Style = psDashCode;
    ed.AddElement(line);
    line->UpdateBounds();
    for (int i = 0; i < 2; ++i) {
        auto *box = new TChartShape(-1);
        box->Left = 320 + i * 140, box->Top = 40, box->Width = 120, box->Height = 60;
        ed.AddElement(box);
        box->UpdateBounds();
    }
    ASSERT_TRUE(SaveChartFile(path));
}

// Answers the next modal dialog of class T: `fill` sets its fields, then it is accepted.
template <class T> class TAnswer : public QObject
{
public:
    // The dialog runs modally inside the trigger, so it is found by polling every 10 ms from the
    // dialog's own event loop; Answered makes only the first matching dialog be filled and
    // accepted.
    explicit TAnswer(std::function<void(T *)> fill) : Fill(std::move(fill))
    {
        connect(&Timer, &QTimer::timeout, this, [this] {
            if (auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget()); dialog && !Answered) {
                Answered = true;
                Fill(dialog);
                dialog->accept();
            }
        });
        Timer.start(10);
    }
    bool Answered = false;

private:
    std::function<void(T *)> Fill;
    QTimer Timer;
};

class FormatMenuWindow : public ::testing::Test
{
public:
    static void SetUpTestSuite() { QStandardPaths::setTestModeEnabled(true); }

    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        ASSERT_NO_FATAL_FAILURE(WriteChartFile(Dir.filePath(QStringLiteral("chart.orc"))));
        // Start is kept apart from SetUp so the settings test can open the window a second time on
        // the same files.
        Start();
    }
    void Start()
    {
        Form = StartMainWindow({QStringLiteral("--full"), Dir.filePath(QStringLiteral("chart.orc"))},
                               Dir.filePath(QStringLiteral("OrrimberViewer.ini")),
                               [this] { Sink = std::make_unique<TMessageCapture>(); });
        ASSERT_TRUE(W().FullEdition);
        ASSERT_EQ(W().Elements().size(), 5u);
    }
    void TearDown() override
    {
        Form.reset();
        Sink.reset();
    }

    TMainForm &W() { return *Form; }
    // The cast relies on the order WriteChartFile gave; Text is called only with 0 or 1.
    TChartText *Text(int i) { return static_cast<TChartText *>(W().Elements()[size_t(i)]); }
    TChartElement *Line() { return W().Elements()[2]; }
    TChartElement *Box(int i) { return W().Elements()[size_t(3 + i)]; }
    QAction *Item(const char *name) { return W().findChild<QAction *>(QLatin1String(name)); }

    void Select(std::initializer_list<TChartElement *> elements)
    {
        // Everything is deselected first, so the given elements are the whole selection, and an
        // empty list leaves nothing selected.
        W().DeselectAll();
        for (TChartElement *e : elements)
            e->Select(false, true);
        // The checks and enabled states of the items are read only after this refresh.
        W().UpdateCommandStates();
    }
    void SelectEverything()
    {
        W().DeselectAll();
        for (TChartElement *e : W().Elements())
            e->Select(false, true);
        W().UpdateCommandStates();
    }
    // The chart serialized into memory; equal bytes before a change and after its undo show that
    // the undo gave back every element.
    QByteArray ChartBytes()
    {
        QByteArray out;
        WriteChart(out, W().Elements(), W().DbLinks(), W().ChartSettings, nullptr, false);
        return out;
    }
    // Triggers a Format item as the menu does, and waits for its dialog to be answered.
    template <class T = QDialog> void Trigger(const char *item, std::function<void(T *)> fill = {})
    {
        QAction *a = Item(item);
        ASSERT_NE(a, nullptr) << item;
        ASSERT_TRUE(a->isEnabled()) << item;
        std::unique_ptr<TAnswer<T>> answer;
        if (fill)
            answer = std::make_unique<TAnswer<T>>(fill);
        a->trigger();
        QApplication::processEvents();
        if (answer) {
            // Answered stays false when no dialog of class T came up during the trigger.
            EXPECT_TRUE(answer->Answered) << item;
        }
    }

    QTemporaryDir Dir;
    std::unique_ptr<TMessageCapture> Sink;
    std::unique_ptr<TMainForm> Form;
};

// A 14-point underlined font of the family the dialog opened with.
void UnderlinedFourteen(QFontDialog *d)
{
    // Only the size and underline are changed, so the family stays whatever the dialog opened
    // with.
    QFont f = d->currentFont();
    f.setPointSize(14);
    f.setUnderline(true);
    d->setCurrentFont(f);
}

// One Format item with the undo label it must leave and two checks, one for everything selected
// and one for nothing selected.
struct TItemCase
{
    const char *Item;
    const char *UndoLabel;
    std::function<void(FormatMenuWindow &)> Run;
    std::function<void(FormatMenuWindow &)> OnSelection; // checked after the item on everything
    std::function<void(TMainForm &)> OnDefaults;          // checked after it with nothing selected
};

// Each case runs twice in the first test, once on everything and once on nothing; the second pass
// keeps the defaults changed by the cases before it.
const TItemCase ItemCases[] = {
    {"Font1", "font", [](FormatMenuWindow &w) { w.Trigger<QFontDialog>("Font1", UnderlinedFourteen); },
     [](FormatMenuWindow &w) {
         for (int i = 0; i < 2; ++i) {
             EXPECT_EQ(w.Text(i)->Font.Size, 14);
             EXPECT_TRUE(w.Text(i)->Font.Style & fsUnderlineBit);
         }
     },
     [](TMainForm &f) {
         EXPECT_EQ(f.DefaultTextFont.Size, 14);
         EXPECT_TRUE(f.DefaultTextFont.Style & fsUnderlineBit);
     }},
    {"Centre1", "text align", [](FormatMenuWindow &w) { w.Trigger("Centre1"); },
     [](FormatMenuWindow &w) { EXPECT_EQ(w.Text(1)->Alignment, 2); },
     [](TMainForm &f) { EXPECT_EQ(f.DefaultTextAlignment, 2); }},
    {"Wordwrap1", "wrap", [](FormatMenuWindow &w) { w.Trigger("Wordwrap1"); },
     [](FormatMenuWindow &w) { EXPECT_EQ(w.Text(0)->WordWrap, 1); },
     [](TMainForm &f) { EXPECT_FALSE(f.DefaultWordWrap) << "the default wrap was on"; }},
    {"Textrotation1", "rotate",
     [](FormatMenuWindow &w) {
         // The dialog's 270 is read back as 900 in the element and in the default.
         w.Trigger<TTextRotForm>("Textrotation1", [](TTextRotForm *d) { d->RotSpin->setValue(270); });
     },
     [](FormatMenuWindow &w) { EXPECT_EQ(w.Text(1)->Rotation, 900); },
     [](TMainForm &f) { EXPECT_EQ(f.DefaultTextRotation, 900); }},
    {"Linestyle1", "style",
     [](FormatMenuWindow &w) {
         w.Trigger<TLineStyleForm>("Linestyle1", [](TLineStyleForm *d) {
             d->LineStyleList->setCurrentRow(2); // "DashDot"
             d->WidthSpin->setValue(3);
         });
     },
     [](FormatMenuWindow &w) {
         EXPECT_EQ(w.Line()->Pen.Style, psDashDotCode);
         EXPECT_EQ(w.Line()->Pen.Width, 3);
         // The line style reaches the boxes' pen too, not only the line.
         EXPECT_EQ(w.Box(0)->Pen.Width, 3);
     },
     [](TMainForm &f) {
         EXPECT_EQ(f.DefaultLine.Style, psDashDotCode);
         EXPECT_EQ(f.DefaultLine.Width, 3);
     }},
    {"PatCross", "pattern", [](FormatMenuWindow &w) { w.Trigger("PatCross"); },
     [](FormatMenuWindow &w) { EXPECT_EQ(w.Box(1)->Brush.Style, bsCrossCode); },
     [](TMainForm &f) { EXPECT_EQ(f.DefaultFillStyle, bsCrossCode); }},
};

TEST_F(FormatMenuWindow, EachItemChangesTheSelectionInOneUndoStepOrElseTheDefaults)
{
    for (const TItemCase &c : ItemCases) {
        SCOPED_TRACE(c.Item);
        SelectEverything();
        const QByteArray before = ChartBytes();
        // Remembered so the test can see that the item made exactly one undo step.
        const int state = W().History.CurrentState;
        c.Run(*this);
        c.OnSelection(*this);
        EXPECT_NE(ChartBytes(), before);
        EXPECT_EQ(W().History.CurrentState, state + 1);
        EXPECT_EQ(W().History.UndoLabel, QLatin1String(c.UndoLabel));
        EXPECT_TRUE(W().ChartModified);
        // Undo is called directly; equal bytes afterwards show the step held the whole change.
        W().Undo1Click();
        EXPECT_EQ(ChartBytes(), before);
    }
    for (const TItemCase &c : ItemCases) {
        SCOPED_TRACE(c.Item);
        // With nothing selected the item may change only the defaults: the bytes, the number of
        // states and the current state all stay as they were.
        Select({});
        const QByteArray before = ChartBytes();
        const int states = W().History.StateCount(), state = W().History.CurrentState;
        c.Run(*this);
        c.OnDefaults(W());
        EXPECT_EQ(ChartBytes(), before);
        EXPECT_EQ(W().History.StateCount(), states) << "no snapshot for the defaults";
        EXPECT_EQ(W().History.CurrentState, state);
    }
}

TEST_F(FormatMenuWindow, RepeatFormatNamesWhatItRepeatsAndAppliesItToTheNextSelection)
{
    QAction *repeat = Item("Repeatformat1");
    ASSERT_NE(repeat, nullptr);
    // Before any format command the item keeps its plain label and is disabled.
    EXPECT_EQ(repeat->text(), QStringLiteral("&Repeat format"));
    EXPECT_FALSE(repeat->isEnabled());
    EXPECT_EQ(repeat->shortcut(), QKeySequence(Qt::Key_F4));

    // Changed with nothing selected, the font is repeated on the next selection.
    Select({});
    // A font chosen with nothing selected still becomes what Repeat format repeats, as its label
    // shows.
    Trigger<QFontDialog>("Font1", UnderlinedFourteen);
    EXPECT_EQ(repeat->text(), QStringLiteral("&Repeat font"));
    EXPECT_FALSE(repeat->isEnabled()) << "nothing selected";
    Select({Text(1)});
    ASSERT_TRUE(repeat->isEnabled());
    const QByteArray before = ChartBytes();
    // Text 0 is not selected, so its size must stay as it was.
    const int32_t otherSize = Text(0)->Font.Size;
    repeat->trigger();
    EXPECT_EQ(Text(1)->Font.Size, 14);
    EXPECT_EQ(Text(0)->Font.Size, otherSize);
    // Undo after the repeat must give back the bytes, so the repeat is one undo step as well.
    W().Undo1Click();
    EXPECT_EQ(ChartBytes(), before);

    Select({Box(0)});
    // A pattern set on box 0 replaces the font as what is repeated.
    Trigger("PatVert");
    EXPECT_EQ(repeat->text(), QStringLiteral("&Repeat pattern"));
    Select({Box(1)});
    repeat->trigger();
    EXPECT_EQ(Box(1)->Brush.Style, bsVerticalCode);
}

TEST_F(FormatMenuWindow, ChecksFollowTheSelectionTheEditorAndTheDefaults)
{
    QAction *left = Item("Left1"), *centre = Item("Centre1"), *wrap = Item("Wordwrap1");
    QAction *cross = Item("PatCross"), *solid = Item("PatSolid");
    ASSERT_TRUE(left && centre && wrap && cross && solid);
    // Gathers the checked items in a fixed order and compares them with the list given, so a
    // failure prints the items that are in fact checked; the expected names must be written in
    // that same order.
    auto checked = [this](std::initializer_list<const char *> names) {
        QStringList on;
        for (const char *name : {"Left1", "Centre1", "Right1", "Wordwrap1", "PatBDiag", "PatCross", "PatDCross",
                                 "PatFDiag", "PatHor", "PatVert", "PatClear", "PatSolid"})
            if (Item(name)->isChecked())
                on << QLatin1String(name);
        QStringList want;
        for (const char *name : names)
            want << QLatin1String(name);
        return on == want ? testing::AssertionSuccess() : testing::AssertionFailure() << on.join(u' ').toStdString();
    };

    // Nothing selected: the defaults (left, wrapping, solid).
    EXPECT_TRUE(checked({"Left1", "Wordwrap1", "PatSolid"}));
    Select({Box(0)});
    Trigger("PatCross");
    // Only the pattern is checked, as the message on this check explains.
    EXPECT_TRUE(checked({"PatCross"})) << "a box reports no alignment or wrap";
    // The pop-up's twins carry the same checks.
    EXPECT_TRUE(Item("PatCross2")->isChecked());
    EXPECT_FALSE(Item("PatSolid2")->isChecked());
    Select({Box(0), Box(1)});
    // Box 0 is now crossed and box 1 is still solid.
    EXPECT_TRUE(checked({})) << "mixed patterns check none";
    Select({Text(0)});
    Trigger("Centre1");
    Select({Text(0), Text(1)});
    // Text 0 is now centred and text 1 keeps its alignment.
    EXPECT_TRUE(checked({})) << "mixed alignment, neither wraps";
    Select({Text(0)});
    EXPECT_TRUE(checked({"Centre1"}));

    // While the editor is open, the alignment and wrap act on it and show its settings; the
    // commands that cannot act on it are off.
    const QByteArray before = ChartBytes();
    const int state = W().History.CurrentState;
    // Opening the in-place editor leaves nothing selected; the states are refreshed before the
    // checks are read.
    W().InPlaceEditor->BeginTextEdit(Text(1));
    W().UpdateCommandStates();
    // The edited text's own alignment and wrap; the pattern of the defaults, as editing
    // leaves nothing selected.
    EXPECT_TRUE(checked({"Left1", "PatSolid"}));
    Trigger("Right1");
    Trigger("Wordwrap1");
    // The editor holds the new alignment and wrap itself; the text is changed only when editing
    // ends.
    EXPECT_EQ(W().InPlaceEditor->Alignment, 1);
    EXPECT_TRUE(W().InPlaceEditor->WordWrap);
    EXPECT_TRUE(checked({"Right1", "Wordwrap1", "PatSolid"}));
    for (const char *name : {"Linestyle1", "PatCross", "Repeatformat1", "Getstyles1", "Textrotation1"})
        EXPECT_FALSE(Item(name)->isEnabled()) << name;
    EXPECT_TRUE(Item("Font1")->isEnabled());
    EXPECT_EQ(ChartBytes(), before) << "the element changes when editing ends";
    EXPECT_EQ(W().History.CurrentState, state);
    // Finishing the edit writes the editor's alignment and wrap into text 1.
    W().InPlaceEditor->FinishEditingText(false);
    EXPECT_EQ(Text(1)->Alignment, 1);
    EXPECT_EQ(Text(1)->WordWrap, 1);
}

TEST_F(FormatMenuWindow, GetStylesTakesTheCheckedStylesOfTheSelectionAsDefaults)
{
    Select({Box(0)});
    Trigger("PatHor");
    const QByteArray before = ChartBytes();
    const int state = W().History.CurrentState;
    // Only the fill pattern box is checked, so only the pattern is taken.
    Trigger<TGetStylesForm>("Getstyles1", [](TGetStylesForm *d) {
        EXPECT_FALSE(d->FontCB->isEnabled()) << "a box reports no font";
        d->FillPatternCB->setChecked(true);
    });
    // Box 0's horizontal pattern becomes the default, while the chart and the history stay as they
    // were.
    EXPECT_EQ(W().DefaultFillStyle, bsHorizontalCode);
    EXPECT_EQ(ChartBytes(), before);
    EXPECT_EQ(W().History.CurrentState, state);
    Select({});
    // With nothing selected there is nothing to take styles from.
    EXPECT_FALSE(Item("Getstyles1")->isEnabled());
}

TEST_F(FormatMenuWindow, TheDefaultsGoToTheSettingsFileAndComeBack)
{
    Select({});
    Trigger("Right1");
    Trigger("Wordwrap1");
    Trigger("PatDCross");
    Trigger<TTextRotForm>("Textrotation1", [](TTextRotForm *d) { d->RotSpin->setValue(180); });
    Trigger<TLineStyleForm>("Linestyle1", [](TLineStyleForm *d) {
        d->LineStyleList->setCurrentRow(0); // "Dot"
        d->WidthSpin->setValue(2);
    });
    Trigger<QFontDialog>("Font1", UnderlinedFourteen);
    const TFontSpec font = W().DefaultTextFont;
    // The chart must be unmodified, so closing asks no question and the window closes.
    ASSERT_FALSE(W().ChartModified);
    ASSERT_TRUE(W().close());
    // The window and its sink are dropped in the same order as in TearDown, before a new window is
    // started.
    Form.reset();
    Sink.reset();

    // The second window reads the same settings file and chart; a default is checked here only
    // when it came back from that file.
    Start();
    EXPECT_EQ(W().DefaultTextAlignment, 1);
    // The default wrap was on, and the Wordwrap1 item turned it off.
    EXPECT_FALSE(W().DefaultWordWrap);
    EXPECT_EQ(W().DefaultFillStyle, bsDiagCrossCode);
    EXPECT_EQ(W().DefaultTextRotation, 1800);
    EXPECT_EQ(W().DefaultLine.Style, psDotCode);
    EXPECT_EQ(W().DefaultLine.Width, 2);
    EXPECT_EQ(W().DefaultTextFont.Name, font.Name);
    EXPECT_EQ(W().DefaultTextFont.Size, 14);
    EXPECT_EQ(W().DefaultTextFont.Style, font.Style);
    EXPECT_TRUE(Item("PatDCross")->isChecked());
    EXPECT_TRUE(Item("Right1")->isChecked());
}

TEST_F(FormatMenuWindow, TheMenuIsLaidOutWithItsSubmenus)
{
    QStringList top;
    for (QAction *a : W().Format1->actions())
        top << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(top, (QStringList{u"&Font..."_s, u"Text &align"_s, u"&Word wrap"_s, u"&Text rotation..."_s,
                                u"&Line style..."_s, u"&Pattern"_s, u"-"_s, u"&Repeat format"_s,
                                u"&Get styles..."_s}));
    QMenu *pattern = W().findChild<QMenu *>(QStringLiteral("Pattern1"));
    ASSERT_NE(pattern, nullptr);
    ASSERT_EQ(pattern->actions().size(), 8);
    // The eight pattern items carry the tags 1 to 8 in their menu order; the pop-up's twin
    // PatSolid2 has the tag of the eighth item.
    for (int tag = 1; tag <= 8; ++tag)
        EXPECT_EQ(PatternTagOfItem(pattern->actions()[tag - 1]->objectName()), tag);
    EXPECT_EQ(PatternTagOfItem(QStringLiteral("PatSolid2")), 8);
    // Each item is wide enough for its text and a swatch as wide as "WWWWWHairLineX".
    const int swatch = pattern->fontMetrics().horizontalAdvance(QStringLiteral("WWWWWHairLineX"));
    EXPECT_GT(pattern->sizeHint().width(), swatch + pattern->fontMetrics().horizontalAdvance(u"Diagonal cross"_s));
}

} // namespace
