// The magnifier's rules: size and factor kept within their limits, its letter keys, the chart
// rectangle it shows, and its picture, which must be the chart as the view draws it at the
// magnifier's factor.
#include "accessories/Magnifier.h"
#include "accessories/forms/MagnifierForm.h"
#include "app/GeneratedChart.h"
#include "app/ViewPainter.h"
#include "app/ViewerLogic.h"
#include "chart/ChartEditor.h"

#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

QString NextPercent(bool in, float scale)
{
    return GetNextZoomPercent(in, scale);
}

struct TKeyCase
{
    const char *Text;
    int Size;
    double Factor;
    int SizeAfter;
    double FactorAfter;
};

// Keys are compared by the text they type: an upper-case letter asks for nothing, and a
// command whose menu item would be disabled changes nothing.
const TKeyCase KeyCases[] = {
    {"b", 200, 0.7, 210, 0.7},
    {"B", 200, 0.7, 200, 0.7},
    {"s", 200, 0.7, 190, 0.7},
    {"S", 200, 0.7, 200, 0.7},
    {"b", 290, 0.7, 290, 0.7},
    {"s", 30, 0.7, 30, 0.7},
    {"b", 285, 0.7, 290, 0.7},
    {"i", 200, 0.7, 200, 100.0 / 150},  // 143 % -> 150 %
    {"i", 200, 0.5, 200, 0.25},         // 200 % -> 400 %
    {"i", 200, 0.25, 200, 0.25},        // 400 % is the end
    {"o", 200, 0.7, 200, 1.0},          // 143 % -> 100 %
    {"o", 200, 0.25, 200, 0.5},
    {"o", 200, 1.0, 200, 1.0},
    {"x", 200, 0.7, 200, 0.7},
    {"I", 200, 0.7, 200, 0.7},
};

TEST(Magnifier, KeysChangeSizeAndFactorWithinTheirLimits)
{
    for (const TKeyCase &c : KeyCases) {
        SCOPED_TRACE(std::string(c.Text) + " at " + std::to_string(c.Size) + "/" + std::to_string(c.Factor));
        TMagnifierState state;
        state.SetSize(c.Size);
        state.SetFactor(c.Factor);
        const bool changed = ApplyMagnifierKey(state, MagnifierKeyOf(QString::fromLatin1(c.Text)), NextPercent);
        EXPECT_EQ(state.Size, c.SizeAfter);
        EXPECT_DOUBLE_EQ(state.Factor, c.FactorAfter);
        EXPECT_EQ(changed, c.SizeAfter != c.Size || c.FactorAfter != c.Factor);
    }
}

TEST(Magnifier, SettingsWheelAndMenuStatesStayWithinTheLimits)
{
    TMagnifierState state;
    state.SetSize(1000);
    EXPECT_EQ(state.Size, 290);
    EXPECT_FALSE(state.CanGrow());
    state.SetSize(-5);
    EXPECT_EQ(state.Size, 30);
    EXPECT_FALSE(state.CanShrink());
    state.SetFactor(0.1);
    EXPECT_EQ(state.Factor, 0.25);
    EXPECT_FALSE(state.CanZoomIn());
    state.SetFactor(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(state.Factor, 0.25) << "no number keeps the factor";
    state.Wheel(-120); // towards the user: less magnification
    EXPECT_DOUBLE_EQ(state.Factor, 0.31);
    state.Wheel(6000);
    EXPECT_EQ(state.Factor, 0.25);
    state.Wheel(-60000);
    EXPECT_EQ(state.Factor, 1.0);
    EXPECT_FALSE(state.CanZoomOut());
    state.ZoomToPercent(QString()); // no step left
    EXPECT_EQ(state.Factor, 1.0);
}

TEST(Magnifier, ShowsTheChartUnderItsCentreAtItsFactor)
{
    TDrawContext view;
    view.S = 4.0f; // 25 %
    view.OX = 1000;
    view.OY = -200;
    const QRect window(100, 50, 200, 200);
    const TRectI r = MagnifiedChartRect(view, window, 0.5);
    // 200 pixels at 0.5 units each: 100 chart units, two magnifier pixels to a unit.
    EXPECT_EQ(r.right - r.left, 100);
    EXPECT_EQ(r.bottom - r.top, 100);
    // The chart point under the window's centre is in the middle of the rectangle, to within
    // the one view pixel the corners are rounded to.
    EXPECT_NEAR((r.left + r.right) / 2, view.cx(200), 4);
    EXPECT_NEAR((r.top + r.bottom) / 2, view.cy(150), 4);

    view.S = 0.5f; // 200 %: the magnifier at factor 1 shows a wider piece than it covers
    const TRectI wide = MagnifiedChartRect(view, window, 1.0);
    EXPECT_EQ(wide.right - wide.left, 200);
    EXPECT_EQ(wide.left, view.cx(200) - 100);
}

// A generated chart drawn by the magnifier and by the view at the same scale and origin.
TEST(Magnifier, PictureEqualsTheViewDrawnAtItsFactor)
{
    TChartEditor ed;
    TScopedEditor scope(ed);
    generatedchart::Generate(ed, 120, 5);
    ed.Draw.S = 2.0f; // the view at 50 %: the magnifier draws its own picture, not the view's
    ed.Draw.OX = 0;
    ed.Draw.OY = 0;
    UpdateAllBounds(ed);
    for (const double factor : {0.5, 1.0, 0.25}) {
        SCOPED_TRACE(factor);
        const QRect window(150, 60, 260, 260);
        const TRectI chart = MagnifiedChartRect(ed.Draw, window, factor);
        QImage magnified(260, 260, QImage::Format_RGB32);
        ComposeMagnifier(ed, magnified, chart, factor);
        EXPECT_EQ(ed.Draw.OutputCanvas, nullptr) << "the output canvas is given back";

        TChartEditor ref;
        TScopedEditor refScope(ref);
        generatedchart::Generate(ref, 120, 5);
        ref.Draw.S = float(factor);
        ref.Draw.OX = chart.left;
        ref.Draw.OY = chart.top;
        UpdateAllBounds(ref);
        QImage view(260, 260, QImage::Format_RGB32);
        PaintViewImage(ref, view, 260, 260, TViewOverlay{});
        // Something of the chart is in the picture, and it is the view's.
        EXPECT_GT(magnified.size().width(), 0);
        int ink = 0, differ = 0;
        for (int y = 0; y < 260; ++y)
            for (int x = 0; x < 260; ++x) {
                ink += magnified.pixel(x, y) != qRgb(255, 255, 255);
                differ += magnified.pixel(x, y) != view.pixel(x, y);
            }
        EXPECT_GT(ink, 500);
        EXPECT_EQ(differ, 0);
    }
}

// The window: keys by text, the wheel over it, and its size following the state.
TEST(MagnifierWindow, KeysAndWheelReachTheState)
{
    TChartEditor ed;
    TScopedEditor scope(ed);
    QWidget area;
    area.resize(600, 400);
    TMagnifierHooks hooks;
    hooks.NextZoomPercent = NextPercent;
    TMagnifierForm mag(ed, &area, hooks);
    mag.SetState(200, 0.7);
    EXPECT_EQ(mag.size(), QSize(200, 200));
    QKeyEvent upper(QEvent::KeyPress, Qt::Key_B, Qt::ShiftModifier, QStringLiteral("B"));
    QCoreApplication::sendEvent(&mag, &upper);
    EXPECT_EQ(mag.width(), 200);
    QKeyEvent lower(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
    QCoreApplication::sendEvent(&mag, &lower);
    EXPECT_EQ(mag.size(), QSize(210, 210));
    QWheelEvent wheel(QPointF(100, 100), QPointF(100, 100), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&mag, &wheel);
    EXPECT_DOUBLE_EQ(mag.State.Factor, 0.64);
    mag.SetState(290, 0.25);
    EXPECT_FALSE(mag.Bigger1->isEnabled());
    EXPECT_FALSE(mag.Zoomin1->isEnabled());
    EXPECT_TRUE(mag.Smaller1->isEnabled());
}

} // namespace
