// Straight lines: clipping, the patterned renderer and the line's box.
#include "chart/ChartLine.h"
#include "chart/LineClipping.h"
#include "chart/PatternedLine.h"
#include "lines_support.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// Builds a line with the given ends and pen, then calls UpdateBounds so that Left, Width and
// Height already match the ends and pen before any test reads them or draws.
std::unique_ptr<TChartLine> MakeLine(int x1, int y1, int x2, int y2, uint8_t style, int width)
{
    auto line = std::make_unique<TChartLine>(0);
    line->X1 = x1;
    line->Y1 = y1;
    line->X2 = x2;
    line->Y2 = y2;
    line->Pen.Style = style;
    line->Pen.Width = width;
    line->UpdateBounds();
    return line;
}

} // namespace

TEST(LineClipping, ClipsToTheRectangle)
{
    struct Case
    {
        int64_t x1, y1, x2, y2;
        bool visible;
        int64_t cx1, cy1, cx2, cy2;
    };
    // The clip rectangle is 0..599 by 0..399 with both edges inclusive. For example, the
    // horizontal line from -100000 to 100000 becomes 0..599, and reversing it keeps its direction,
    // giving 599..0. The diagonal y = x is cut by the lower edge at 399. The line x + y = -5
    // crosses x = 0 at y = -5, so it misses the rectangle.
    const Case cases[] = {
        {-100000, 5, 100000, 5, true, 0, 5, 599, 5},
        {100000, 5, -100000, 5, true, 599, 5, 0, 5},
        {-100000, -100000, 100000, 100000, true, 0, 0, 399, 399},
        {300, -7000, 300, 7000, true, 300, 0, 300, 399},
        {10, 20, 30, 40, true, 10, 20, 30, 40},
        {10, -50, 500, -20, false, 0, 0, 0, 0},   // wholly above
        {-20, 500, -1, -500, false, 0, 0, 0, 0},  // wholly left, crossing both bands
        {-10, 5, 5, -10, false, 0, 0, 0, 0},      // cuts only the corner's outside
        // Far beyond 32 bits, as a chart point is at very high zoom.
        {-4000000000000LL, 200, 4000000000000LL, 200, true, 0, 200, 599, 200},
    };
    for (const Case &c : cases) {
        // ClipLine writes the clipped ends back through these variables, so each case clips copies
        // and leaves its own table row unchanged.
        int64_t x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
        SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2);
        // ASSERT ends the whole test at the first case whose visibility is wrong, so the clipped
        // ends of a wrong answer are never compared.
        ASSERT_EQ(ClipLine(x1, y1, x2, y2, 0, 0, 599, 399), c.visible);
        if (c.visible) {
            EXPECT_EQ(x1, c.cx1);
            EXPECT_EQ(y1, c.cy1);
            EXPECT_EQ(x2, c.cx2);
            EXPECT_EQ(y2, c.cy2);
        }
    }
}

TEST(LineDraw, FarAwayLineShowsOnlyItsVisiblePart)
{
    // A 600-pixel row can hold a run of at most 600 pixels, so a run from 0 of at least 599 spans
    // the view. Empty rows 4 and 6 show that the line is a single pixel thick.
    TLineCanvas canvas(600, 40);
    auto line = MakeLine(-100000, 5, 100000, 5, psSolidCode, 1);
    canvas.Draw(*line);
    const auto runs = canvas.RowRuns(5);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].first, 0);
    EXPECT_GE(runs[0].second, 599);
    EXPECT_TRUE(canvas.RowRuns(4).empty());
    EXPECT_TRUE(canvas.RowRuns(6).empty());
}

// S divides chart units into pixels: 1e9 / 0.0001 gives 1e13 pixels, well beyond 32 bits, yet the
// visible part must still yield more than ten dash runs.
TEST(LineDraw, HighZoomFarEndsStillDraw)
{
    // At 1000000 % the ends map some 1e13 pixels away.
    TLineCanvas canvas(600, 40, 0.0001f);
    auto line = MakeLine(-1000000000, 0, 1000000000, 0, psDashCode, 0);
    canvas.Draw(*line);
    EXPECT_GT(canvas.RowRuns(0).size(), 10u);
}

TEST(LineDraw, LineAboveTheClipRectangleDrawsNothing)
{
    TLineCanvas canvas(200, 100);
    auto line = MakeLine(10, -50, 190, -20, psSolidCode, 1);
    canvas.Draw(*line);
    // The line lies wholly above y = 0, so the image must stay white.
    EXPECT_TRUE(canvas.Blank());
    // With the clip rectangle the painter would show it, if it were drawn: the clip decides.
    canvas.Ed.Draw.SetClip(0, 10, 199, 99);
    auto inside = MakeLine(10, 5, 190, 5, psSolidCode, 1);
    canvas.Draw(*inside);
    EXPECT_TRUE(canvas.Blank());
}

TEST(LineDraw, WideLineJustOutsideTheViewStillShowsItsEdge)
{
    // A 13-pixel pen reaches 6 pixels each side of y = -3, covering -9..3, so rows 0 to 3 are
    // inked and row 4 is not.
    TLineCanvas canvas(200, 100);
    auto line = MakeLine(20, -3, 180, -3, psSolidCode, 13);
    canvas.Draw(*line);
    EXPECT_TRUE(canvas.Ink(100, 0));
    EXPECT_TRUE(canvas.Ink(100, 3));
    EXPECT_FALSE(canvas.Ink(100, 4));
}

// At width 1, each dash is 19 pixels long and starts 27 pixels after the previous one. The last
// run is left out of the loop because the line's end at 300 may cut it short.
TEST(PatternedLine, DashOfWidthOneAtFullSize)
{
    TLineCanvas canvas(400, 100);
    auto line = MakeLine(10, 50, 300, 50, psDashCode, 1);
    canvas.Draw(*line);
    const auto runs = canvas.RowRuns(50);
    ASSERT_GE(runs.size(), 10u);
    for (size_t i = 0; i + 1 < runs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(runs[i].first, 10 + 27 * int(i));
        EXPECT_EQ(runs[i].second, 19);
    }
    EXPECT_TRUE(canvas.RowRuns(49).empty());
    EXPECT_TRUE(canvas.RowRuns(51).empty());
}

// At width 13, each dash is a 250-pixel stroke repeated every 350 pixels. With round ends of 6
// pixels, dash i runs from 14 + 350i for 263 pixels. The last dash starts at 1070 and ends at 1250
// + 7. Column 320 falls between the end of dash 0 at 276 and the start of dash 1 at 364.
TEST(PatternedLine, DashOfWidthThirteenAtFullSize)
{
    TLineCanvas canvas(1300, 60);
    auto line = MakeLine(20, 30, 1250, 30, psDashCode, 13);
    canvas.Draw(*line);
    const auto runs = canvas.RowRuns(30);
    ASSERT_EQ(runs.size(), 4u);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Round ends reach half the pen width beyond each end of the 250-pixel stroke.
        EXPECT_EQ(runs[i].first, 20 + 350 * int(i) - 6);
        EXPECT_EQ(runs[i].second, 250 + 13);
    }
    // The last dash is cut at the line's end.
    EXPECT_EQ(runs[3].first + runs[3].second, 1250 + 7);
    // 13 pixels thick in the middle of a dash.
    const auto column = canvas.ColumnRuns(20 + 125);
    ASSERT_EQ(column.size(), 1u);
    EXPECT_EQ(column[0].second, 13);
    // Nothing in the gaps.
    EXPECT_TRUE(canvas.ColumnRuns(20 + 300).empty());
}

// At width 9, two 3-pixel strokes sit 3 pixels either side of the centre 100, covering 96..98 and
// 102..104. This holds for both horizontal and vertical lines.
TEST(PatternedLine, DoubleLineIsTwoThinLinesEitherSide)
{
    TLineCanvas canvas(200, 200);
    auto horizontal = MakeLine(20, 100, 180, 100, psDoubleCode, 9);
    canvas.Draw(*horizontal);
    const auto column = canvas.ColumnRuns(100);
    ASSERT_EQ(column.size(), 2u);
    EXPECT_EQ(column[0], std::make_pair(96, 3)); // centred on 97
    EXPECT_EQ(column[1], std::make_pair(102, 3)); // centred on 103

    TLineCanvas upright(200, 200);
    auto vertical = MakeLine(100, 20, 100, 180, psDoubleCode, 9);
    upright.Draw(*vertical);
    const auto row = upright.RowRuns(100);
    ASSERT_EQ(row.size(), 2u);
    EXPECT_EQ(row[0], std::make_pair(96, 3));
    EXPECT_EQ(row[1], std::make_pair(102, 3));
}

// Bullets fall on every other pixel from 11 to 49, which makes 20 single-pixel runs between the
// ends at 10 and 50.
TEST(PatternedLine, BulletsOfWidthZeroAreSinglePixelsTwoApart)
{
    TLineCanvas canvas(100, 40);
    auto line = MakeLine(10, 20, 50, 20, psBulletCode, 0);
    canvas.Draw(*line);
    const auto runs = canvas.RowRuns(20);
    ASSERT_EQ(runs.size(), 20u);
    for (size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].second, 1);
        EXPECT_EQ(runs[i].first, 11 + 2 * int(i));
    }
    EXPECT_TRUE(canvas.RowRuns(19).empty());
    EXPECT_TRUE(canvas.RowRuns(21).empty());
}

TEST(PatternedLine, DisplayThickLinesSwitchesTheViewButNotPrinting)
{
    // Counts the rows from 40 to 60 that hold any ink, which gives the stroke's thickness around y
    // 50.
    auto thickRows = [](const TLineCanvas &c) {
        int rows = 0;
        for (int y = 40; y <= 60; ++y)
            rows += !c.RowRuns(y).empty();
        return rows;
    };
    {
        TLineCanvas view(300, 100);
        view.Ed.Draw.DisplayThickLines = false;
        auto line = MakeLine(10, 50, 290, 50, psDashDotCode, 5);
        view.Draw(*line);
        EXPECT_EQ(thickRows(view), 1); // a one-pixel dash-dot line
        EXPECT_GT(view.RowRuns(50).size(), 5u);
    }
    {
        TLineCanvas print(300, 100);
        print.Ed.Draw.DisplayThickLines = false;
        auto line = MakeLine(10, 50, 290, 50, psDashDotCode, 5);
        print.DrawOutput(*line, true);
        EXPECT_EQ(thickRows(print), 5); // thick dashes
        const auto runs = print.RowRuns(50);
        ASSERT_GE(runs.size(), 2u);
        EXPECT_GT(runs[0].second, 50); // a 15-unit dash at width 5 is R(15 * 5 / 1.3) = 58 long
    }
    {
        // Bitmap and metafile export follow the switch.
        TLineCanvas bitmap(300, 100);
        bitmap.Ed.Draw.DisplayThickLines = false;
        auto line = MakeLine(10, 50, 290, 50, psDashDotCode, 5);
        bitmap.DrawOutput(*line, false);
        EXPECT_EQ(thickRows(bitmap), 1);
    }
}

TEST(PatternedLine, StyleNoneNeverDraws)
{
    // Covers six cases: both settings of DisplayThickLines, each with widths 0, 1 and 5.
    for (bool patterned : {false, true})
        for (int width : {0, 1, 5}) {
            TLineCanvas canvas(100, 100);
            canvas.Ed.Draw.DisplayThickLines = patterned;
            auto line = MakeLine(10, 10, 90, 70, psNoneCode, width);
            canvas.Draw(*line);
            EXPECT_TRUE(canvas.Blank()) << patterned << " " << width;
        }
}

TEST(PatternedLine, VerticalSteepAndPointLinesWalkWithoutTrouble)
{
    {
        TLineCanvas canvas(100, 400);
        auto line = MakeLine(50, 10, 50, 300, psDashCode, 1);
        canvas.Draw(*line);
        const auto runs = canvas.ColumnRuns(50);
        ASSERT_GE(runs.size(), 10u);
        // A vertical dash has the same 19-pixel length and 27-pixel step as a horizontal one.
        EXPECT_EQ(runs[0], std::make_pair(10, 19));
        EXPECT_EQ(runs[1], std::make_pair(37, 19));
    }
    {
        // Walked from the top whichever end comes first.
        TLineCanvas canvas(100, 400);
        auto line = MakeLine(52, 300, 50, 10, psDashCode, 1);
        canvas.Draw(*line);
        EXPECT_TRUE(canvas.Ink(50, 10) || canvas.Ink(51, 10));
    }
    {
        TLineCanvas canvas(100, 100);
        // A zero-length line with a width-5 bullet pen must ink its own point and nothing 6 pixels
        // to the right.
        auto point = MakeLine(40, 40, 40, 40, psBulletCode, 5);
        canvas.Draw(*point);
        EXPECT_TRUE(canvas.Ink(40, 40));
        EXPECT_FALSE(canvas.Ink(46, 40));
    }
    {
        // A 45-degree line of squares.
        TLineCanvas canvas(200, 200);
        auto line = MakeLine(10, 10, 190, 190, psSquareCode, 4);
        canvas.Draw(*line);
        EXPECT_FALSE(canvas.Blank());
        // (190, 10) is the corner opposite the diagonal, so it must stay blank.
        EXPECT_FALSE(canvas.Ink(190, 10));
    }
}

TEST(PatternedLine, DashesShrinkWhenZoomedOutButNeverBelowTwoPixels)
{
    // Width 13 at 25 %: dashes of R(250 / 4) = 63 every R(100 / 4 + 63) = 88 pixels.
    TLineCanvas canvas(400, 40, 4.0f);
    auto line = MakeLine(0, 80, 1600, 80, psDashCode, 13);
    canvas.Draw(*line);
    // Row 20 holds the line at y 80 / 4. The spacing is read from runs 1 to 3 because the first
    // dash starts at x 0, where its round end is clipped.
    const auto runs = canvas.RowRuns(20);
    ASSERT_GE(runs.size(), 4u);
    EXPECT_EQ(runs[2].first - runs[1].first, 88);
    EXPECT_EQ(runs[3].first - runs[2].first, 88);
    EXPECT_EQ(runs[1].second, 63 + 3); // plus the round ends of a 3-pixel pen
}

TEST(LineBounds, BoxAtQuarterSizeIsLargerThanAtFullSize)
{
    TLineCanvas canvas(10, 10);
    auto line = MakeLine(100, 100, 300, 100, psSolidCode, 1);
    const int32_t fullWidth = line->Width, fullHeight = line->Height;
    // S is changed after MakeLine, so UpdateBounds must run again. The box is kept in chart units,
    // so a margin of a fixed number of pixels grows with S.
    canvas.Ed.Draw.S = 4.0f;
    line->UpdateBounds();
    EXPECT_GT(line->Width, fullWidth);
    EXPECT_GT(line->Height, fullHeight);
    // Room for the end handles: 3 pixels of 4 units each side.
    EXPECT_EQ(line->Left, 100 - 12);
    EXPECT_EQ(line->Width, 200 + 24);
}

TEST(LineScale, PenWidthScalesWhateverTheStyle)
{
    TLineCanvas canvas(10, 10);
    auto line = MakeLine(10, 20, 30, 40, psDashCode, 10);
    // Scales about (10, 20) by 2 in x and 0.5 in y. The first end stays put, X2 becomes 10 + 20 ×
    // 2 = 50 and Y2 becomes 20 + 20 × 0.5 = 30. The pen width doubles to 20 even though the style
    // is dashed.
    line->Scale(10, 20, 2.0f, 0.5f);
    EXPECT_EQ(line->X1, 10);
    EXPECT_EQ(line->Y1, 20);
    EXPECT_EQ(line->X2, 50);
    EXPECT_EQ(line->Y2, 30);
    EXPECT_EQ(line->Pen.Width, 20);
}
