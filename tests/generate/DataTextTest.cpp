/*
 * Tests SnapPoint and AddDataText. AddDataText expands a format for a linked record into a chart
 * text inside a group, snaps it to the style's grid and moves the request's position on, so the
 * next text stacks against it. A linked text adds one to its database link's use count. An
 * unlinked text (code 0) shows its format as it is and counts nothing. When there is nothing to
 * show or the position is out of range, no element is added and the request is left unchanged.
 */
#include "FormatDb.h"
#include "chart/ChartEditor.h"
#include "chart/ChartGroup.h"
#include "chart/ChartState.h"
#include "chart/ChartText.h"
#include "generate/DataText.h"
#include "generate/LinkExpander.h"

using namespace Qt::StringLiterals;

namespace {

// Each coordinate goes to the nearest multiple of its own spacing, with halves rounded away from
// zero. With spacings 10 and 4, (15, 6) becomes (20, 8) and (-15, -6) becomes (-20, -8). Points
// near the int32 limits that already lie on the grid stay where they are.
TEST(SnapPoint, RoundsToTheGridHalvesAwayFromZero)
{
    struct Case
    {
        int32_t X, Y, SnappedX, SnappedY;
    };
    const TSnapGrid grid{true, 10, 4};
    for (const Case &c : {Case{14, 5, 10, 4}, Case{15, 6, 20, 8}, Case{-15, -6, -20, -8}, Case{-14, -5, -10, -4},
                          Case{2147483640, -2147483640, 2147483640, -2147483640}}) {
        int32_t x = c.X, y = c.Y;
        SnapPoint(grid, x, y);
        EXPECT_EQ(x, c.SnappedX) << c.X;
        EXPECT_EQ(y, c.SnappedY) << c.Y;
    }
    int32_t x = 14, y = 5;
    // With snapping off, the point is left alone even though it lies off the grid.
    SnapPoint(TSnapGrid{false, 10, 10}, x, y);
    EXPECT_EQ(x, 14);
    EXPECT_EQ(y, 5);
}

class DataTextTest : public ::testing::Test
{
protected:
    FormatDb Data;
    TChartEditor Ed;
    TScopedEditor Scope{Ed};
    TLinkExpander Expander;
    TDataTextStyle Style;
    TChartGroup *Group = nullptr;

    void SetUp() override
    {
        // Database link 0 points at the fixture's folder. Requests use DbIndex 0, and the tests
        // read its UseCount.
        Ed.DbLinks().push_back(new TDBLink{Data.Folder, 0, false});
        Group = new TChartGroup(0);
        Ed.AddElement(Group);
        Style.Brush = TBrushSpec{bsSolidCode, RGBColour(255, 255, 200)};
        Style.WordWrap = false;
        Style.Grid = TSnapGrid{true, 5, 5};
        // A case-blind rule turning "Street" into "St.", which applies to linked texts.
        Expander.Replacements = {{u"Street"_s, u"St."_s, false}};
    }

    TDataTextRequest Request(int code, const QString &format, const QString &table = u"People"_s)
    {
        TDataTextRequest r;
        r.Group = Group;
        // The start point (102, 203) is off the grid of 5 on purpose: it snaps to (100, 205).
        r.X = 102;
        r.Y = 203;
        r.RightExtent = 0;
        r.Code = code;
        r.Format = format;
        r.TableName = table;
        r.DbIndex = 0;
        return r;
    }
};

TEST_F(DataTextTest, StacksLinkedTextsDownwardAndCountsTheirUse)
{
    TDataTextRequest r = Request(1, u"[P<Code>] <Firstnames> <Surname>"_s);
    ASSERT_TRUE(AddDataText(Ed, Expander, Style, r));
    ASSERT_EQ(Group->Children.size(), 1u);
    auto *name = static_cast<TChartText *>(Group->Children[0]);
    EXPECT_EQ(name->Text, u"[P1] Åsa Öberg"_s);
    EXPECT_EQ(name->Left, 100); // snapped
    EXPECT_EQ(name->Top, 205);
    EXPECT_EQ(name->Link, (TTreeLink{0, u"People"_s, 1, u"[P<Code>] <Firstnames> <Surname>"_s, 0}));
    EXPECT_EQ(name->Brush.Colour, RGBColour(255, 255, 200));
    EXPECT_EQ(name->FillColour, RGBColour(255, 255, 200));
    EXPECT_EQ(Ed.DbLinks()[0]->UseCount, 1);
    // After adding a text, RightExtent holds its right edge, and Y moves to a grid line no more
    // than 2 above the text's bottom.
    EXPECT_EQ(r.RightExtent, name->Left + name->Width);
    EXPECT_EQ(r.Y % 5, 0);
    EXPECT_GE(r.Y, name->Top + name->Height - 2);

    // Replacements of the import apply; the next text starts where the first ended.
    const int64_t below = r.Y;
    r.Code = 1;
    r.Format = u"b. <Birth place>"_s;
    ASSERT_TRUE(AddDataText(Ed, Expander, Style, r));
    auto *details = static_cast<TChartText *>(Group->Children[1]);
    EXPECT_EQ(details->Text, u"b. St."_s);
    // The second text starts at the Y the first one left behind.
    EXPECT_EQ(details->Top, below);
    EXPECT_EQ(Ed.DbLinks()[0]->UseCount, 2);
    EXPECT_GE(Group->Top + Group->Height, details->Top + details->Height);

    // An unlinked text shows its format and counts nothing.
    r.Code = 0;
    r.Format = u"Statistics <Code>"_s;
    ASSERT_TRUE(AddDataText(Ed, Expander, Style, r));
    auto *plain = static_cast<TChartText *>(Group->Children[2]);
    EXPECT_EQ(plain->Text, u"Statistics <Code>"_s);
    // An unlinked text carries DbIndex -1.
    EXPECT_EQ(plain->Link.DbIndex, -1);
    EXPECT_EQ(Ed.DbLinks()[0]->UseCount, 2);
}

// With Downward false, Y is the line the text must end on. The text is placed above it, snapped to
// the grid, and Y becomes its top so the next text stacks higher.
TEST_F(DataTextTest, StacksUpwardFromABottomLine)
{
    TDataTextRequest r = Request(1, u"m. <Marriage place>"_s, u"Families"_s);
    r.Downward = false;
    ASSERT_TRUE(AddDataText(Ed, Expander, Style, r));
    auto *t = static_cast<TChartText *>(Group->Children[0]);
    EXPECT_EQ(t->Text, u"m. High St."_s);
    EXPECT_EQ(r.Y, t->Top);
    // 205 is the snapped starting Y, and the bottom may pass it by at most 2.
    EXPECT_LE(t->Top + t->Height, 205 + 2);
    EXPECT_EQ(t->Top % 5, 0);
}

TEST_F(DataTextTest, CreatesNothingWhenThereIsNothingToShow)
{
    // One past the largest allowed coordinate. The last case uses one below the smallest.
    const int64_t huge = MaxDataTextCoordinate + 1;
    struct Case
    {
        const char *Name;
        int Code;
        QString Format;
        int64_t X;
    };
    for (const Case &c : {Case{"empty format", 1, u""_s, 0}, Case{"missing record", 42, u"<Surname>"_s, 0},
                          Case{"empty text", 3, u"<Birth place>"_s, 0}, Case{"x out of range", 1, u"<Surname>"_s, huge},
                          Case{"x below range", 0, u"literal"_s, MinDataTextCoordinate - 1}}) {
        TDataTextRequest r = Request(c.Code, c.Format);
        r.X = c.X;
        EXPECT_FALSE(AddDataText(Ed, Expander, Style, r)) << c.Name;
        // Y stays at the requested 203 whenever no text is made.
        EXPECT_EQ(r.Y, 203) << c.Name;
    }
    EXPECT_TRUE(Group->Children.empty());
    // A request that makes nothing adds nothing to the use count.
    EXPECT_EQ(Ed.DbLinks()[0]->UseCount, 0);
}

} // namespace
