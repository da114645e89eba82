// The ruler's scales: tick spacing and labels at several zooms in both units, and the distance
// shown in the status bar.
#include "accessories/RulerTicks.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

struct TTickCase
{
    double Scale; // chart units per pixel: 4 is 25 %, 0.25 is 400 %
    bool Inches;
    double Step;       // pixels between ticks
    int64_t TenthLabel; // the label of tick 10
    int TenthPos;      // where tick 10 lies, origin 0
};

class RulerTicksAt : public ::testing::TestWithParam<TTickCase> {};

TEST_P(RulerTicksAt, TicksLieAtTheChartDistanceTheirLabelsSay)
{
    const TTickCase c = GetParam();
    const TRulerScale scale = RulerScale(c.Scale, 96, c.Inches);
    ASSERT_TRUE(scale.Valid());
    EXPECT_NEAR(scale.Step, c.Step, 0.001);
    EXPECT_GE(scale.Step, c.Inches ? 1.6 : 2.0);
    const int origin = 50;
    const auto ticks = RulerTicks(scale, origin, 1000);
    ASSERT_GE(ticks.size(), 10u);
    const TRulerTick &tenth = ticks[9];
    EXPECT_TRUE(tenth.Labelled);
    EXPECT_EQ(tenth.Length, 6);
    EXPECT_EQ(tenth.Label, c.TenthLabel);
    EXPECT_EQ(tenth.Pos, c.TenthPos + origin);
    EXPECT_EQ(ticks[4].Length, 6);
    EXPECT_FALSE(ticks[4].Labelled);
    EXPECT_EQ(ticks[0].Length, 3);
    // Every label names the chart length from the origin to its tick, to within the pixel a
    // tick is rounded to.
    const double unitsPerLabel = c.Inches ? 96.0 : 96.0 / 25.4;
    for (const TRulerTick &t : ticks) {
        if (t.Labelled) {
            EXPECT_NEAR(double(t.Label) * unitsPerLabel, (t.Pos - origin) * c.Scale, c.Scale * 0.5 + 1e-9) << t.Pos;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Zooms, RulerTicksAt,
                         ::testing::Values(TTickCase{1, true, 9.6, 1, 96},             // 100 %
                                           TTickCase{1, false, 96 / 25.4, 10, 38},
                                           TTickCase{4, true, 2.4, 1, 24},             // 25 %
                                           TTickCase{4, false, 960 / 4 / 25.4, 100, 94},
                                           TTickCase{0.25, true, 38.4, 1, 384},        // 400 %
                                           TTickCase{0.25, false, 384 / 25.4, 10, 151},
                                           TTickCase{100, true, 9.6, 100, 96},         // 1 %: ten inches a tick
                                           TTickCase{100, false, 9600 / 25.4 / 100, 1000, 38}));

TEST(RulerTicks, CountOutwardsBothWaysFromTheOrigin)
{
    const TRulerScale scale = RulerScale(1, 96, true);
    const auto ticks = RulerTicks(scale, 50, 200);
    std::vector<int> before;
    for (const TRulerTick &t : ticks)
        if (t.Pos < 50)
            before.push_back(t.Pos);
    EXPECT_EQ(before, (std::vector<int>{40, 31, 21, 12, 2}));
    // The far end: up to the first tick past the band.
    EXPECT_GE(ticks[0].Pos, 50);
    int last = 0;
    for (const TRulerTick &t : ticks)
        last = std::max(last, t.Pos);
    EXPECT_GE(last, 200);
    EXPECT_LT(last, 200 + 2 * 10);
}

TEST(RulerTicks, NoScaleOrResolutionGivesNoTicks)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (const auto &[scale, dpi] : {std::pair{0.0, 96}, {-1.0, 96}, {1.0, 0}, {1.0, -96}, {nan, 96}, {inf, 96}}) {
        for (bool inches : {true, false}) {
            const TRulerScale s = RulerScale(scale, dpi, inches);
            EXPECT_FALSE(s.Valid()) << scale << ' ' << dpi;
            EXPECT_TRUE(RulerTicks(s, 50, 500).empty());
        }
    }
    EXPECT_EQ(RulerDistance(150, 50, 1, 0), 0);
    // A scale so fine no power of ten spaces the ticks apart still answers.
    EXPECT_FALSE(RulerScale(1e300, 96, true).Valid());
}

TEST(RulerTicks, StatusTextMeasuresFromTheOriginInThePageUnit)
{
    // 96 pixels right of the origin at 100 % is one inch; 38 pixels down is 10.1 mm.
    EXPECT_EQ(RulerDistanceText(QPoint(146, 50), QPoint(50, 50), 1, 96, 96, true), QStringLiteral(" 1.00\" x 0.00\""));
    EXPECT_EQ(RulerDistanceText(QPoint(50, 88), QPoint(50, 50), 1, 96, 96, false), QStringLiteral(" 0mm x 10.1mm"));
    // Left of and above the origin at 25 %: negative lengths, four times as long.
    EXPECT_EQ(RulerDistanceText(QPoint(26, 26), QPoint(50, 50), 4, 96, 96, true), QStringLiteral(" -1.00\" x -1.00\""));
}

} // namespace
