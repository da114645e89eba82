// The ruler over a view: its two bands, dragging them, and hiding itself past the far edges.
#include "accessories/forms/RulerForm.h"
#include "chart/ChartEditor.h"

#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

class RulerOverView : public ::testing::Test
{
protected:
    void SetUp() override
    {
        View.resize(400, 300);
        View.show();
        Ruler.ShowStatus = [this](const QString &text) { Status = text; };
        Ruler.TurnedOff = [this] { ++TurnedOff; };
        Ruler.ShowRuler(true);
    }
    void Drag(QPoint from, QPoint to)
    {
        QTest::mousePress(&Ruler, Qt::LeftButton, {}, from);
        QTest::mouseMove(&Ruler, (from + to) / 2);
        QTest::mouseMove(&Ruler, to);
        QTest::mouseRelease(&Ruler, Qt::LeftButton, {}, to);
    }
    QWidget View;
    TChartEditor Editor;
    TRulerForm Ruler{&View, Editor};
    QString Status;
    int TurnedOff = 0;
};

TEST_F(RulerOverView, BandsCoverOnlyTheirSixteenPixelsOverTheWholeView)
{
    EXPECT_TRUE(Ruler.isVisible());
    EXPECT_EQ(Ruler.geometry(), View.rect());
    EXPECT_EQ(Ruler.Origin(), QPoint(50, 50));
    const QRegion bands = Ruler.CreateRulerRegion();
    EXPECT_TRUE(bands.contains(QPoint(34, 299)));
    EXPECT_TRUE(bands.contains(QPoint(399, 34)));
    EXPECT_FALSE(bands.contains(QPoint(33, 100)));
    EXPECT_FALSE(bands.contains(QPoint(100, 100)));
    // The view grows: the bands go with it.
    View.resize(500, 350);
    EXPECT_EQ(Ruler.geometry(), View.rect());
    EXPECT_TRUE(Ruler.mask().contains(QPoint(499, 40)));
}

TEST_F(RulerOverView, DraggingMovesTheGrabbedBandsAndKeepsThemInView)
{
    Editor.Draw.S = 2;
    // The vertical band alone keeps the origin's y.
    Drag({42, 200}, {142, 260});
    EXPECT_EQ(Ruler.Origin(), QPoint(150, 50));
    EXPECT_EQ(Status, QStringLiteral(" RX:300  RY:100"));
    EXPECT_TRUE(Ruler.isVisible());
    // The crossing square moves both.
    Drag({145, 45}, {105, 95});
    EXPECT_EQ(Ruler.Origin(), QPoint(110, 100));
    // Past the left and top edges the bands stop where they can still be grabbed.
    Drag({105, 95}, {-300, -300});
    EXPECT_EQ(Ruler.Origin(), QPoint(TRulerForm::Band, TRulerForm::Band));
    EXPECT_TRUE(Ruler.isVisible());
    EXPECT_EQ(TurnedOff, 0);
}

TEST_F(RulerOverView, DraggingPastTheRightEdgeHidesTheRulerAndTurnsItOff)
{
    Drag({42, 200}, {420, 200});
    EXPECT_FALSE(Ruler.isVisible());
    EXPECT_EQ(TurnedOff, 1);
    EXPECT_EQ(Status, QStringLiteral(" X:420  Y:200"));
    // Shown again, it comes back where it can be seen.
    Ruler.ShowRuler(false);
    EXPECT_LE(Ruler.Origin().x(), 400);
    EXPECT_TRUE(Ruler.isVisible());
}

} // namespace
