// The Format commands on a small chart: each body on a mixed selection undone and redone to the
// same chart bytes, each without a selection changing only the defaults, Repeat format and the
// rules of Get styles.
#include "EditFixture.h"

#include "chart/ChartArc.h"
#include "chart/ChartGroup.h"
#include "chart/Outline.h"
#include "edit/CreateElementTool.h"
#include "edit/HandleDragTool.h"
#include "edit/commands/EditCommands.h"
#include "edit/commands/FormatCommands.h"
#include "platform/SettingsModel.h"

#include <functional>

namespace {

// Test bench that builds a small chart of two texts, one line and one box, with each text given
// its own font, wrap and alignment so that a selection of both is mixed in every text property.
// Last is passed to every Apply call, and each test reads its Kind to see what Repeat format would
// do next.
struct TFormatBench : TEditBench
{
    TChartText *Bold = nullptr, *Plain = nullptr;
    TChartLine *Line = nullptr;
    TChartShape *Box = nullptr;
    // Filled in by the Apply and Repeat functions. It is not part of the chart, so it is never
    // part of the chart bytes that undo and redo compare.
    TLastFormat Last;

    // Two texts that differ in style, colour, alignment and wrap; a line; a box.
    TFormatBench()
    {
        Bold = AddText(10, 10, QStringLiteral("Amélie Dufresne"));
        Bold->SetFont(Font(QStringLiteral("Arial"), 10, fsBoldBit, RGBColour(200, 0, 0)));
        Bold->SetAlignment(2);
        Bold->SetWordWrap(true);
        Plain = AddText(10, 60, QStringLiteral("b. 1871"));
        Plain->SetFont(Font(QStringLiteral("Arial"), 8, 0, clBlack));
        Plain->SetWordWrap(false);
        Line = AddLine(0, 200, 300, 200);
        Line->SetPen(psDashCode, 1);
        Box = AddBox(300, 10);
        Box->SetPen(psSolidCode, 3);
        // Called after the chart is built, so the setup is the starting point. The tests then
        // expect Snapshots to be empty and Modified to be 0 before any body runs.
        StartHistory();
    }

    static TFontSpec Font(const QString &name, int size, uint8_t style, TColour colour)
    {
        TFontSpec f;
        f.Name = name;
        SetSize(f, size);
        f.Style = style;
        f.Colour = colour;
        return f;
    }
    // Size is in points and Height is negative at 96 pixels per inch. For size 10, 10 * 96 / 72.0
    // is 13.33, and the Get styles test expects a Height of -13.
    static void SetSize(TFontSpec &f, int size) { f.Size = size, f.Height = -R(size * 96 / 72.0); }

    // Clears the old selection first, so each call leaves exactly the listed elements selected.
    void SelectAllOf(std::initializer_list<TChartElement *> elements)
    {
        Ed.DeselectAll();
        for (TChartElement *e : elements)
            e->Select(false, true);
    }

    // What the runner does around a body: the snapshot first, when the chart changes.
    void Run(const char *label, const std::function<void()> &body)
    {
        // The snapshot must be taken before the body changes anything, so that undo returns to the
        // bytes read before Run. When FormatChangesChart is false, as with nothing selected, no
        // snapshot is taken and the snapshot list stays empty.
        if (FormatChangesChart(Ed))
            Ed.TakeUndoSnapshot(QString::fromLatin1(label));
        body();
    }
};

// One Format command per case. Name labels the failure trace, Label is the snapshot name the
// runner would use, and Body calls the Apply function with a fixed choice.
struct TBodyCase
{
    const char *Name;
    const char *Label;
    std::function<void(TFormatBench &)> Body;
    // Checked after the body ran on the selection.
    std::function<void(TFormatBench &)> OnSelection;
    // Checked after the body ran with nothing selected.
    std::function<void(TFormatBench &)> OnDefaults;
};

// Each choice differs from what the bench starts with, so every check proves a change. Menu tag 3
// maps to alignment 1, RotationTaken(90) gives 2700, and pattern tag 2 gives bsCrossCode, as the
// tag and rotation tests below show.
const TBodyCase BodyCases[] = {
    {"font", FontUndoLabel,
     [](TFormatBench &b) { ApplyFont(b.Ed, b.Last, TFormatBench::Font(QStringLiteral("Times New Roman"), 12, fsItalicBit, clBlue)); },
     [](TFormatBench &b) {
         EXPECT_EQ(b.Bold->Font.Name, QStringLiteral("Times New Roman"));
         EXPECT_EQ(b.Plain->Font.Style, fsItalicBit);
         EXPECT_EQ(b.Plain->Font.Colour, clBlue);
     },
     [](TFormatBench &b) {
         EXPECT_EQ(b.Ed.DefaultTextFont.Name, QStringLiteral("Times New Roman"));
         EXPECT_EQ(b.Ed.DefaultTextFont.Size, 12);
     }},
    {"text align", TextAlignUndoLabel, [](TFormatBench &b) { ApplyTextAlignment(b.Ed, b.Last, AlignmentForTag(3)); },
     [](TFormatBench &b) {
         // Bold started at alignment 2 and Plain at the default, so both now read 1 from tag 3.
         EXPECT_EQ(b.Bold->Alignment, 1);
         EXPECT_EQ(b.Plain->Alignment, 1);
     },
     [](TFormatBench &b) { EXPECT_EQ(b.Ed.DefaultTextAlignment, 1); }},
    {"wrap", WrapUndoLabel, [](TFormatBench &b) { ApplyWordWrap(b.Ed, b.Last, true); },
     [](TFormatBench &b) { EXPECT_EQ(b.Plain->WordWrap, 1); }, [](TFormatBench &b) { EXPECT_TRUE(b.Ed.DefaultWordWrap); }},
    {"rotate", RotateUndoLabel, [](TFormatBench &b) { ApplyTextRotation(b.Ed, b.Last, RotationTaken(90)); },
     [](TFormatBench &b) {
         // 90 shown degrees is stored as 2700 tenths, which the RotationShownAndTaken table
         // confirms.
         EXPECT_EQ(b.Bold->Rotation, 2700);
         EXPECT_EQ(b.Plain->Rotation, 2700);
     },
     [](TFormatBench &b) { EXPECT_EQ(b.Ed.DefaultTextRotation, 2700); }},
    {"style", StyleUndoLabel,
     [](TFormatBench &b) { ApplyLineStyle(b.Ed, b.Last, {psDoubleCode, 6, RGBColour(0, 128, 0)}); },
     [](TFormatBench &b) {
         EXPECT_EQ(b.Line->Pen.Style, psDoubleCode);
         EXPECT_EQ(b.Box->Pen.Width, 6);
         EXPECT_EQ(b.Line->Pen.Colour, RGBColour(0, 128, 0));
         // The line colour is the pen's only: text colours stay.
         EXPECT_EQ(b.Bold->Font.Colour, RGBColour(200, 0, 0));
         // A choice that gives style, width and colour together is remembered as the kind that
         // also carries the colour. A choice with the style or colour left open is not remembered,
         // as the mixed-values test shows.
         EXPECT_EQ(b.Last.Kind, fkLineStyleColour);
     },
     [](TFormatBench &b) {
         EXPECT_EQ(b.Ed.DefaultLine.Style, psDoubleCode);
         EXPECT_EQ(b.Ed.DefaultLine.Width, 6);
         EXPECT_EQ(b.Ed.DefaultLine.Colour, RGBColour(0, 128, 0));
     }},
    {"pattern", PatternUndoLabel, [](TFormatBench &b) { ApplyFillPattern(b.Ed, b.Last, PatternCodeForTag(2)); },
     [](TFormatBench &b) { EXPECT_EQ(b.Box->Brush.Style, bsCrossCode); },
     [](TFormatBench &b) { EXPECT_EQ(b.Ed.DefaultFillStyle, bsCrossCode); }},
};

} // namespace

// Each case gets a fresh bench, so one body cannot leave state behind for the next. The selection
// mixes two texts, a line and a box, so each body must apply only to the elements it concerns.
TEST(FormatCommands, EachBodyOnAMixedSelectionUndoesAndRedoesToTheSameBytes)
{
    for (const TBodyCase &c : BodyCases) {
        SCOPED_TRACE(c.Name);
        TFormatBench b;
        b.SelectAllOf({b.Bold, b.Plain, b.Line, b.Box});
        // Read before Run, so that ExpectUndoRedo can check that undo returns to exactly these
        // bytes and redo leaves them again.
        const QByteArray before = b.ChartBytes();
        b.Run(c.Label, [&] { c.Body(b); });
        c.OnSelection(b);
        // Exactly one snapshot, named by the case's own label. A body that took its own snapshot
        // as well would make the list longer than one.
        EXPECT_EQ(b.Ed.Snapshots, QStringList{QString::fromLatin1(c.Label)});
        EXPECT_EQ(b.Ed.Modified, 1);
        EXPECT_NE(b.Last.Kind, fkNone);
        ASSERT_NO_FATAL_FAILURE(b.ExpectUndoRedo(before));
    }
}

// With nothing selected, the same bodies must leave the chart bytes alone, take no snapshot and
// keep Modified at 0. They still record the choice in Last.
TEST(FormatCommands, WithNothingSelectedEachBodyChangesOnlyTheDefaults)
{
    for (const TBodyCase &c : BodyCases) {
        SCOPED_TRACE(c.Name);
        TFormatBench b;
        const QByteArray before = b.ChartBytes();
        b.Run(c.Label, [&] { c.Body(b); });
        c.OnDefaults(b);
        EXPECT_EQ(b.ChartBytes(), before);
        EXPECT_TRUE(b.Ed.Snapshots.isEmpty());
        EXPECT_EQ(b.Ed.Modified, 0);
        // The choice is remembered even though nothing changed, which is what lets Repeat format
        // apply it to a later selection.
        EXPECT_NE(b.Last.Kind, fkNone);
    }
}

TEST(FormatCommands, ValuesLeftMixedStayAsEachElementHadThem)
{
    TFormatBench b;
    b.SelectAllOf({b.Line, b.Box});
    // Only the width was chosen; the styles (dash, solid) were left mixed.
    const QByteArray before = b.ChartBytes();
    // std::nullopt marks a part left mixed in the dialog. Only the width, 5, is written to both
    // elements, and each keeps its own pen style.
    b.Run(StyleUndoLabel, [&] { ApplyLineStyle(b.Ed, b.Last, {std::nullopt, 5, std::nullopt}); });
    EXPECT_EQ(b.Line->Pen.Style, psDashCode);
    EXPECT_EQ(b.Box->Pen.Style, psSolidCode);
    EXPECT_EQ(b.Line->Pen.Width, 5);
    EXPECT_EQ(b.Box->Pen.Width, 5);
    // A half choice like this leaves Last.Kind as fkNone.
    EXPECT_EQ(b.Last.Kind, fkNone); // half a line style is not remembered for Repeat
    ASSERT_NO_FATAL_FAILURE(b.ExpectUndoRedo(before));

    // A font chosen while the colours differ keeps each text's colour, inside a group too.
    b.SelectAllOf({b.Bold, b.Plain});
    // MixedColour passed as the font colour means that no colour was chosen. Each text keeps its
    // own colour, while the name and size still apply to all.
    TFontSpec f = TFormatBench::Font(QStringLiteral("Courier New"), 9, 0, MixedColour);
    ApplyFont(b.Ed, b.Last, f);
    EXPECT_EQ(b.Bold->Font.Colour, RGBColour(200, 0, 0));
    EXPECT_EQ(b.Plain->Font.Colour, clBlack);
    EXPECT_EQ(b.Bold->Font.Name, QStringLiteral("Courier New"));
    // Bold and Plain become children of this group, so the second ApplyFont reaches them only
    // through the selected group.
    auto *group = new TChartGroup(-1);
    b.Ed.AddElement(group);
    group->AddChild(b.Bold);
    group->AddChild(b.Plain);
    group->RecalcBounds();
    b.SelectAllOf({group});
    ApplyFont(b.Ed, b.Last, TFormatBench::Font(QStringLiteral("Arial"), 14, 0, MixedColour));
    EXPECT_EQ(b.Bold->Font.Colour, RGBColour(200, 0, 0));
    // Size 14 reaches a text inside the group, while the MixedColour again leaves Bold's red
    // alone.
    EXPECT_EQ(b.Plain->Font.Size, 14);
}

// A font chosen with nothing selected changes only the defaults but is still remembered. Repeat
// format needs a selection to apply it: it reports false before the selection and true after.
TEST(FormatCommands, RepeatFormatAfterAFontChangeWithNothingSelectedFontsTheNextSelection)
{
    TFormatBench b;
    const TFontSpec chosen = TFormatBench::Font(QStringLiteral("Times New Roman"), 11, fsBoldBit, clBlue);
    ApplyFont(b.Ed, b.Last, chosen);
    EXPECT_EQ(RepeatFormatCaption(b.Last.Kind), QStringLiteral("&Repeat font"));
    EXPECT_FALSE(RepeatFormatApplies(b.Ed, b.Last)); // nothing selected: nothing to repeat on
    EXPECT_FALSE(RepeatFormat(b.Ed, b.Last));

    b.SelectAllOf({b.Plain});
    ASSERT_TRUE(RepeatFormatApplies(b.Ed, b.Last));
    const QByteArray before = b.ChartBytes();
    b.Run(RepeatUndoLabel, [&] { EXPECT_TRUE(RepeatFormat(b.Ed, b.Last)); });
    EXPECT_EQ(b.Plain->Font, chosen);
    // Bold was not selected, so it keeps its own font, and only Plain takes the remembered one.
    EXPECT_NE(b.Bold->Font, chosen);
    // Run takes its snapshot under RepeatUndoLabel, which the test expects to read "format" rather
    // than "font".
    EXPECT_EQ(b.Ed.Snapshots, QStringList{QStringLiteral("format")});
    ASSERT_NO_FATAL_FAILURE(b.ExpectUndoRedo(before));
}

// Each Repeat reads only the TLastFormat built here, not the bench's Last, and no Run wraps the
// calls, so no snapshots are taken. Each of the eight RepeatFormat calls counts once in Modified,
// which is why the total at the end is 8.
TEST(FormatCommands, RepeatFormatAppliesEachKind)
{
    TFormatBench b;
    b.SelectAllOf({b.Plain, b.Line, b.Box});
    TLastFormat last;
    // The comma operator sets the kind and its value in one statement, and each later step follows
    // the same pattern.
    last.Kind = fkTextAlign, last.Alignment = 2;
    RepeatFormat(b.Ed, last);
    EXPECT_EQ(b.Plain->Alignment, 2);
    last.Kind = fkWrap, last.Wrap = true;
    RepeatFormat(b.Ed, last);
    EXPECT_EQ(b.Plain->WordWrap, 1);
    last.Kind = fkLineStyle, last.PenStyle = psDotCode, last.PenWidth = 2;
    RepeatFormat(b.Ed, last);
    EXPECT_EQ(b.Line->Pen.Style, psDotCode);
    EXPECT_EQ(b.Box->Pen.Width, 2);
    last.Kind = fkPattern, last.FillStyle = bsHorizontalCode;
    RepeatFormat(b.Ed, last);
    EXPECT_EQ(b.Box->Brush.Style, bsHorizontalCode);
    // The palette's line colour reaches text colours too; a line style's colour does not.
    last.Kind = fkLineStyleColour, last.LineColour = clSilver;
    RepeatFormat(b.Ed, last);
    // The fkLineStyleColour step set silver, yet Plain's text stays black. Only the fkLineColour
    // step that follows turns the text grey.
    EXPECT_EQ(b.Plain->Font.Colour, clBlack);
    last.Kind = fkLineColour, last.LineColour = clGrey;
    RepeatFormat(b.Ed, last);
    EXPECT_EQ(b.Plain->Font.Colour, clGrey);
    EXPECT_EQ(b.Line->Pen.Colour, clGrey);
    last.Kind = fkFillColour, last.FillColour = clSilver;
    RepeatFormat(b.Ed, last);
    EXPECT_EQ(b.Box->Brush.Colour, clSilver);
    last.Kind = fkRotation, last.Rotation = 900;
    RepeatFormat(b.Ed, last);
    EXPECT_EQ(b.Plain->Rotation, 900);
    EXPECT_EQ(b.Ed.Modified, 8);
}

// Index into words is the kind number, from 0 to 9. Kinds 4 and 5 both read "style", which are the
// two line-style kinds with and without colour.
TEST(FormatCommands, RepeatCaptionNamesTheKind)
{
    const char *words[] = {"format", "font", "text align", "wrap", "style", "style", "pattern",
                           "line colour", "fill colour", "text rotate"};
    for (int kind = 0; kind <= 9; ++kind)
        EXPECT_EQ(RepeatFormatCaption(kind), QStringLiteral("&Repeat ") + QString::fromLatin1(words[kind]));
}

// The cases show rotations stored in tenths of a degree in one direction and shown in whole
// degrees in the other. For example, 450 tenths is 45 degrees and shows as 360 - 45 = 315. 5
// tenths rounds to one degree and shows as 359, while 4 tenths rounds to none and shows as 0.
TEST(FormatCommands, RotationShownAndTaken)
{
    const struct { int32_t Rotation; int Shown; } cases[] = {
        {0, 0}, {2700, 90}, {900, 270}, {1800, 180}, {3599, 0}, {4, 0}, {5, 359}, {450, 315}};
    for (const auto &c : cases) {
        EXPECT_EQ(RotationShown(c.Rotation), c.Shown) << c.Rotation;
    }
    // The reverse turns shown degrees back into tenths in the opposite direction: 359 gives 3600 -
    // 3590 = 10, 1 gives 3590, and 0 stays 0 rather than 3600.
    const struct { int Shown; int16_t Rotation; } back[] = {{0, 0}, {90, 2700}, {270, 900}, {359, 10}, {1, 3590}};
    for (const auto &c : back)
        EXPECT_EQ(RotationTaken(c.Shown), c.Rotation) << c.Shown;
    // Shown and taken again gives the whole-degree rotation back.
    for (int r = 0; r < 3600; r += 10)
        EXPECT_EQ(RotationTaken(RotationShown(r)), r);
}

// The cases put the dial's centre at (60, 60), with 0 degrees pointing right and 90 pointing down.
// For example, (100, 80) lies 26.6 degrees below the right-hand direction, which is past 22.5, so
// it snaps to 45. (110, 55) lies 5.7 degrees above and gives 0, not 360. The centre itself gives
// 90.
TEST(FormatCommands, RotationDialStepsOf45)
{
    const struct { int X, Y, Angle; } cases[] = {
        {110, 60, 0},  {60, 110, 90}, {10, 60, 180}, {60, 10, 270}, {60, 60, 90},  {100, 100, 45},
        {105, 70, 0},  {100, 80, 45}, {20, 100, 135}, {20, 20, 225}, {100, 20, 315}, {110, 55, 0}};
    for (const auto &c : cases)
        EXPECT_EQ(DialAngle(c.X, c.Y), c.Angle) << c.X << "," << c.Y;
    // Inside means less than 60 from the centre: (60, 119) is 59 away and counts, while (60, 120)
    // and (0, 60) are exactly 60 away and do not.
    EXPECT_TRUE(DialInside(60, 119));
    EXPECT_FALSE(DialInside(60, 120));
    EXPECT_FALSE(DialInside(0, 60));
    EXPECT_FALSE(DialInside(0, 0));
}

// Menu tags are 1-based and map both ways. Pattern tag 7 is bsClearCode, the tag the settings test
// expects when it stores that code.
TEST(FormatCommands, MenuTagsAndCodes)
{
    const uint8_t patterns[] = {bsBDiagonalCode, bsCrossCode, bsDiagCrossCode, bsFDiagonalCode,
                                bsHorizontalCode, bsVerticalCode, bsClearCode, bsSolidCode};
    for (int tag = 1; tag <= 8; ++tag) {
        EXPECT_EQ(PatternCodeForTag(tag), patterns[tag - 1]);
        EXPECT_EQ(PatternTagForCode(patterns[tag - 1]), tag);
    }
    // Alignment tag 3 is value 1, which the settings test calls right.
    const uint8_t aligns[] = {0, 2, 1};
    for (int tag = 1; tag <= 3; ++tag) {
        EXPECT_EQ(AlignmentForTag(tag), aligns[tag - 1]);
        EXPECT_EQ(TagForAlignment(aligns[tag - 1]), tag);
    }
    EXPECT_EQ(TagForAlignment(4), 0); // mixed: no item checked
}

TEST(FormatCommands, WordWrapToggleTurnsOffOnlyWhenEveryTextWraps)
{
    TFormatBench b;
    // With nothing selected the toggle follows the default, which wraps, so the value it would set
    // is false.
    EXPECT_FALSE(WordWrapToggleValue(b.Ed, CommonFormat(b.Ed))); // the default wraps
    b.SelectAllOf({b.Bold});
    EXPECT_FALSE(WordWrapToggleValue(b.Ed, CommonFormat(b.Ed)));
    b.SelectAllOf({b.Bold, b.Plain});
    // Bold wraps and Plain does not, so not every text wraps and the toggle turns wrapping on.
    EXPECT_TRUE(WordWrapToggleValue(b.Ed, CommonFormat(b.Ed)));
}

// In the tri-state fields, 2 marks a mix. Wrap is 2 because one text wraps and one does not.
// Alignment uses 4 for a mix, the value that TagForAlignment leaves unchecked. A differing size
// reads as 0.
TEST(FormatCommands, CommonFormatOfASelection)
{
    TFormatBench b;
    b.SelectAllOf({b.Bold, b.Plain, b.Line, b.Box});
    TCommonFormat f = CommonFormat(b.Ed);
    ASSERT_TRUE(f.FontSeen);
    EXPECT_EQ(f.Font.Name, QStringLiteral("Arial"));
    EXPECT_EQ(f.Font.Size, 0);      // 10 and 8
    EXPECT_EQ(f.Font.Colour, MixedColour);
    EXPECT_EQ(f.Font.Bold, 2);
    EXPECT_EQ(f.Font.Regular, 2);
    EXPECT_EQ(f.Wrap, 2);
    EXPECT_EQ(f.Alignment, 4);
    EXPECT_TRUE(f.Lines.Seen);
    EXPECT_TRUE(f.Shapes.Seen);
    EXPECT_EQ(f.LineHeight(), -1); // the two fonts' line heights differ

    // The font dialog starts from the common parts; a mixed colour stays marked as mixed.
    const TFontSpec shown = FontToShow(b.Ed, f);
    EXPECT_EQ(shown.Name, QStringLiteral("Arial"));
    EXPECT_EQ(shown.Colour, MixedColour);
    b.Ed.DeselectAll();
    // With nothing selected the dialog starts from the default text font, not from any element.
    EXPECT_EQ(FontToShow(b.Ed, CommonFormat(b.Ed)), b.Ed.DefaultTextFont);

    // A group's members are counted once: a group of the bold text alone reports bold.
    auto *group = new TChartGroup(-1);
    b.Ed.AddElement(group);
    group->AddChild(b.Bold);
    group->RecalcBounds();
    b.SelectAllOf({group});
    f = CommonFormat(b.Ed);
    EXPECT_EQ(f.Font.Bold, 1);
    EXPECT_EQ(f.Font.Size, 10);
    EXPECT_GT(f.LineHeight(), 0);
    // Bold was never rotated, so its group shows 0 degrees.
    EXPECT_EQ(RotationToShow(b.Ed, f), 0);
}

// Each case sets pens on fresh elements and checks which of the seven Get styles boxes
// CommonFormat enables. Two line pens that differ from the shape pens disable the shared
// line-style box but enable separate boxes, and mixed colours among the shapes change which box
// the line colour can use.
TEST(GetStyles, WhichBoxesAreEnabled)
{
    struct TCase
    {
        const char *Name;
        std::function<std::vector<TChartElement *>(TFormatBench &)> Select;
        TStyleChoice Enabled;
    };
    // Sets the style, width and colour together and returns the element, so it can sit inside the
    // list literals below.
    auto pen = [](TChartElement *e, uint8_t style, int32_t width, TColour colour) {
        e->SetPen(style, width);
        e->SetPenColour(colour, true);
        return e;
    };
    const TCase cases[] = {
        {"two lines alike",
         [&](TFormatBench &b) { return std::vector<TChartElement *>{pen(b.Line, 1, 1, clBlue), pen(b.AddLine(0, 0, 5, 5), 1, 1, clBlue)}; },
         {false, false, false, true, true, false, false}},
        {"lines and shapes with different uniform pens",
         [&](TFormatBench &b) { return std::vector<TChartElement *>{pen(b.Line, 1, 1, clBlue), pen(b.Box, 0, 3, clBlue)}; },
         {false, false, false, false, true, true, true}},
        {"lines uniform, shapes differing among themselves",
         [&](TFormatBench &b) {
             return std::vector<TChartElement *>{pen(b.Line, 1, 1, clBlue), pen(b.Box, 0, 3, clBlue), pen(b.AddBox(0, 0), 2, 1, clBlue)};
         },
         {false, false, false, true, true, true, true}},
        {"line colour against a different uniform box colour",
         [&](TFormatBench &b) { return std::vector<TChartElement *>{pen(b.Line, 0, 1, clBlue), pen(b.Box, 0, 1, clGrey)}; },
         {false, false, false, true, false, true, true}},
        {"line colour against mixed box colours",
         [&](TFormatBench &b) {
             return std::vector<TChartElement *>{pen(b.Line, 0, 1, clBlue), pen(b.Box, 0, 1, clGrey), pen(b.AddBox(0, 0), 0, 1, clSilver)};
         },
         {false, false, false, true, true, true, true}},
        {"two texts of different style but one alignment",
         [&](TFormatBench &b) {
             b.Plain->SetAlignment(2);
             return std::vector<TChartElement *>{b.Bold, b.Plain};
         },
         {false, true, false, false, false, false, false}},
        {"one text", [&](TFormatBench &b) { return std::vector<TChartElement *>{b.Bold}; },
         {true, true, true, false, false, false, false}},
        {"shapes of mixed fill",
         [&](TFormatBench &b) {
             TChartShape *other = b.AddBox(0, 0);
             other->SetFillStyle(bsCrossCode);
             other->SetFillColour(clSilver);
             return std::vector<TChartElement *>{pen(b.Box, 0, 3, clBlack), pen(other, 0, 3, clBlack)};
         },
         {false, false, false, true, true, false, false}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        TFormatBench b;
        const std::vector<TChartElement *> chosen = c.Select(b);
        // Select may add new elements to the chart, so the selection is rebuilt from the returned
        // list alone.
        b.Ed.DeselectAll();
        for (TChartElement *e : chosen)
            e->Select(false, false);
        EXPECT_EQ(GetStylesEnabled(CommonFormat(b.Ed)), c.Enabled);
    }
}

// TakeDefaultStyles copies only the checked parts of the common format into the editor's defaults.
// It never touches the chart, so the bytes and Modified stay as they were.
TEST(GetStyles, CheckedStylesBecomeTheDefaults)
{
    TFormatBench b;
    b.Box->SetFillStyle(bsFDiagonalCode);
    b.Box->SetFillColour(clSilver);
    b.Line->SetPenColour(clBlue, true);
    b.Box->SetPen(psDashCode, 1);
    b.SelectAllOf({b.Bold, b.Line, b.Box});
    const TCommonFormat f = CommonFormat(b.Ed);
    const QByteArray before = b.ChartBytes();

    TStyleChoice all{true, true, true, true, true, true, true};
    // Every box is checked here, but a part can only be taken where the selection agrees on it.
    TakeDefaultStyles(b.Ed, f, all);
    EXPECT_EQ(b.Ed.DefaultTextFont.Name, QStringLiteral("Arial"));
    EXPECT_EQ(b.Ed.DefaultTextFont.Size, 10);
    // Size 10 gives 10 * 96 / 72.0 = 13.33, stored as -13.
    EXPECT_EQ(b.Ed.DefaultTextFont.Height, -13);
    EXPECT_EQ(b.Ed.DefaultTextFont.Style, fsBoldBit);
    EXPECT_EQ(b.Ed.DefaultTextFont.Colour, RGBColour(200, 0, 0));
    EXPECT_EQ(b.Ed.DefaultTextAlignment, 2);
    EXPECT_TRUE(b.Ed.DefaultWordWrap);
    // Line style: the line's and the box's agree.
    EXPECT_EQ(b.Ed.DefaultLine.Style, psDashCode);
    EXPECT_EQ(b.Ed.DefaultLine.Width, 1);
    EXPECT_EQ(b.Ed.DefaultLine.Colour, TColour(clBlack)); // blue line against a black box: not taken
    EXPECT_EQ(b.Ed.DefaultFillStyle, bsFDiagonalCode);
    EXPECT_EQ(b.Ed.DefaultFillColour, clSilver);
    EXPECT_EQ(b.ChartBytes(), before);
    EXPECT_EQ(b.Ed.Modified, 0);

    // Unchecked styles stay.
    TFormatBench c;
    c.SelectAllOf({c.Plain});
    // Only the third box, wrap, is checked. Plain does not wrap, so the default wrap becomes false
    // while the font stays as it was.
    TakeDefaultStyles(c.Ed, CommonFormat(c.Ed), TStyleChoice{false, false, true});
    EXPECT_FALSE(c.Ed.DefaultWordWrap);
    EXPECT_EQ(c.Ed.DefaultTextFont.Size, 8); // the bench's default, untouched
}

// Defaults chosen with nothing selected must reach new elements. A line and then a rectangle are
// dragged from (500, 500) to (580, 560), and each gets the chosen pen.
TEST(FormatCommands, NewElementsTakeTheDefaultsChosenWithNothingSelected)
{
    TFormatBench b;
    b.Ed.DeselectAll();
    ApplyLineStyle(b.Ed, b.Last, {psDashDotCode, 3, clBlue});
    ApplyFillPattern(b.Ed, b.Last, bsVerticalCode);
    for (int tag : {ttLine, ttRectangle}) {
        TCreateElementTool tool(b.Host, tag);
        tool.Press(b.At(500, 500));
        tool.Move(b.At(540, 530, TPointerButton::None));
        tool.Release(b.At(580, 560));
        ASSERT_NE(tool.Created, nullptr);
        EXPECT_EQ(tool.Created->Pen.Style, psDashDotCode);
        EXPECT_EQ(tool.Created->Pen.Width, 3);
        EXPECT_EQ(tool.Created->Pen.Colour, clBlue);
        if (tag == ttRectangle) {
            EXPECT_EQ(tool.Created->Brush.Style, bsVerticalCode);
            // The fill colour was never chosen, and the new rectangle gets white.
            EXPECT_EQ(tool.Created->Brush.Colour, clWhite);
        }
    }
}

// The settings store menu tags where the editor keeps codes. Align 3 becomes alignment 1, and
// brush tag 1 becomes bsBDiagonalCode. KeepFormatDefaults converts them back into tags.
TEST(FormatCommands, DefaultsComeFromAndGoBackToTheSettings)
{
    TFormatBench b;
    TSettings s;
    s.Align = 3;
    s.Wrap = false;
    s.TextRot = 2700;
    s.BrushStyle = 1; // the first pattern item: backward diagonal
    s.BrushColor = clSilver;
    s.DefaultLine.Style = psDotCode;
    s.DefaultLine.Width = 2;
    TakeFormatDefaults(b.Ed, s);
    EXPECT_EQ(b.Ed.DefaultTextAlignment, 1); // right
    EXPECT_FALSE(b.Ed.DefaultWordWrap);
    EXPECT_EQ(b.Ed.DefaultTextRotation, 2700);
    EXPECT_EQ(b.Ed.DefaultFillStyle, bsBDiagonalCode);
    // The settings' line default is taken whole, matching field for field.
    EXPECT_EQ(b.Ed.DefaultLine, s.DefaultLine);

    // Get styles takes a brush code; the settings keep the item's tag.
    b.Ed.DefaultFillStyle = bsClearCode;
    b.Ed.DefaultTextAlignment = 2;
    TSettings back;
    KeepFormatDefaults(b.Ed, back);
    // bsClearCode is seventh in the pattern table, so it is stored as tag 7.
    EXPECT_EQ(back.BrushStyle, 7);
    // Alignment 2 is the second entry of {0, 2, 1}, so its tag is also 2.
    EXPECT_EQ(back.Align, 2);
    EXPECT_EQ(back.TextRot, 2700);
    // Values set by TakeFormatDefaults above and left unchanged are written back as they were
    // taken.
    EXPECT_EQ(back.BrushColor, clSilver);
    EXPECT_EQ(back.DefaultLine, s.DefaultLine);
}

namespace {

// The window's side without a window: no dialog is asked here, the kinds shown are recorded.
class TRecordingPort : public TFormatPort
{
public:
    // Hands out its own Last, so a handle drag records the rotation into this port rather than
    // into the bench.
    TLastFormat &LastFormat() override { return Last; }
    // Each kind the window is told to offer for Repeat is kept as its caption, so the test can
    // compare text.
    void EnableLastFormat(int kind) override { Shown << RepeatFormatCaption(kind); }
    // Every dialog returns no choice, as if it were cancelled.
    std::optional<TFontSpec> ChooseFont(const TFontSpec &) override { return std::nullopt; }
    std::optional<int16_t> ChooseRotation(const QString &, int32_t) override { return std::nullopt; }
    std::optional<TLineStyleChoice> ChooseLineStyle(const QString &, const TCommonPen &) override { return std::nullopt; }
    std::optional<TStyleChoice> ChooseStyles(const TStyleChoice &) override { return std::nullopt; }
    TFontSpec EditorFont() override { return {}; }
    void SetEditorFont(const TFontSpec &) override {}
    uint8_t EditorAlignment() const override { return 0; }
    void SetEditorAlignment(uint8_t) override {}
    bool EditorWordWrap() const override { return false; }
    void SetEditorWordWrap(bool) override {}

    TLastFormat Last;
    QStringList Shown;
};

// Fake host whose format port is the recording port, so that tools and commands run against it
// record what they offer.
class TPortHost : public TFakeHost
{
public:
    using TFakeHost::TFakeHost;
    TFormatPort *FormatPort() override { return &Port; }
    TRecordingPort Port;
};

} // namespace

// Turning a text by its handle is a Format action like the others. The tool records the new
// rotation in the port's Last and offers it for Repeat, and the command row then repeats it on
// another selection as one undo step.
TEST(FormatCommands, ATextTurnedByItsHandleIsRememberedForRepeatFormat)
{
    TFormatBench b;
    TPortHost host(b.Ed);
    host.SnapHandles = true; // the pointer is the handle's point
    b.Ed.WindowImage = QImage(800, 600, QImage::Format_RGB32);
    b.Plain->SetWordWrap(true);
    b.SelectAllOf({b.Plain});
    b.Plain->PlaceHandles();
    // Handle 4 sits on corner 3 and turns the text about corner 0: a quarter turn clockwise.
    const TPointI pivot{b.Plain->Left + b.Plain->Corners[0].x, b.Plain->Top + b.Plain->Corners[0].y};
    const TPointI pressed{b.Plain->Left + b.Plain->Corners[3].x, b.Plain->Top + b.Plain->Corners[3].y};
    // A quarter turn about the pivot. With the pivot at (0, 0) and the press at (40, 10), the
    // target is (0 - 10, 0 + 40) = (-10, 40).
    const TPointI to{pivot.x - (pressed.y - pivot.y), pivot.y + (pressed.x - pivot.x)};
    THandleDragTool tool(host, htBR);
    tool.Press(b.At(pressed.x, pressed.y, TPointerButton::Right));
    tool.Move(b.At(to.x, to.y, TPointerButton::None));
    tool.Release(b.At(to.x, to.y, TPointerButton::Right));
    const int16_t turned = b.Plain->Rotation;
    // A rotation of 0 would make the Repeat checks that follow prove nothing, so the test stops
    // here.
    ASSERT_NE(turned, 0);
    EXPECT_EQ(host.Port.Last.Kind, fkRotation);
    EXPECT_EQ(host.Port.Last.Rotation, turned);
    // The port was told the rotation kind once, shown as its caption.
    EXPECT_EQ(host.Port.Shown, QStringList{QStringLiteral("&Repeat text rotate")});

    // The Repeat format row turns the next selection the same way, in one undo step.
    b.SelectAllOf({b.Bold});
    TCommandContext context{host};
    const QByteArray before = b.ChartBytes();
    const qsizetype snapshots = b.Ed.Snapshots.size();
    // The command runs through the context's host and its port, so it repeats the rotation
    // recorded by the drag, not the bench's Last.
    EXPECT_TRUE(RunEditCommand(QStringLiteral("Repeatformat1"), context));
    EXPECT_EQ(b.Bold->Rotation, turned);
    // Exactly one new snapshot, named "format", as for the other Repeat format.
    EXPECT_EQ(b.Ed.Snapshots.size(), snapshots + 1);
    EXPECT_EQ(b.Ed.Snapshots.back(), QStringLiteral("format"));
    ASSERT_NO_FATAL_FAILURE(b.ExpectUndoRedo(before));

    // Without a selection there is nothing to repeat on: no snapshot.
    b.Ed.DeselectAll();
    // Returns false when there is no selection, so no snapshot is added and the count stays as
    // before.
    EXPECT_FALSE(RunEditCommand(QStringLiteral("Repeatformat1"), context));
    EXPECT_EQ(b.Ed.Snapshots.size(), snapshots + 1);
}
