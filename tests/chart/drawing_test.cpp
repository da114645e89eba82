// Shapes, pictures, selection marks, handles and rubber-band outlines as they reach the pixels.
#include "support/ChartCanvas.h"
#include "chart/ChartGroup.h"
#include "chart/ChartImage.h"
#include "chart/ChartLine.h"
#include "chart/ChartShape.h"
#include "chart/ChartState.h"
#include "chart/Outline.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Adds a white-filled shape to the editor and returns it, so a test can change its pen, brush or
// selection.
TChartShape *AddShape(TChartEditor &ed, uint8_t kind, int l, int t, int w, int h)
{
    auto *s = new TChartShape(0);
    s->ShapeKind = kind;
    s->Left = l;
    s->Top = t;
    s->Width = w;
    s->Height = h;
    s->FillColour = clWhite;
    ed.AddElement(s);
    return s;
}

// Defaults to 8 x 8; used both as a stored picture and saved as source files.
QImage Solid(QColor colour, int w = 8, int h = 8)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(colour);
    return img;
}

} // namespace

TEST(ShapeDrawing, UnknownKindsDrawNothing)
{
    // Kinds 1, 3 and 9 are not drawn as shapes; even selected, they leave every pixel in the 200 x
    // 200 area white.
    for (uint8_t kind : {uint8_t(1), uint8_t(3), uint8_t(9)}) {
        TChartCanvas c;
        AddShape(c.Ed, kind, 10, 10, 50, 50)->Select(false, false);
        c.DrawAll();
        EXPECT_EQ(c.CountNonWhite(QRect(0, 0, 200, 200)), 0) << int(kind);
    }
}

TEST(ShapeDrawing, RoundedCornerSizeFollowsTheLongerSide)
{
    // 400 x 100 and 100 x 400 both get corner ellipses of 50 pixels.
    for (bool wide : {true, false}) {
        TChartCanvas c(500, 500);
        // Swapping width and height must give the same corner, so the same pixels are checked in
        // both cases.
        AddShape(c.Ed, skRoundRect, 10, 10, wide ? 400 : 100, wide ? 100 : 400);
        c.DrawAll();
        EXPECT_TRUE(c.IsWhite(12, 12)) << "outside the rounded corner";
        EXPECT_TRUE(c.IsWhite(16, 12));
        EXPECT_FALSE(c.IsWhite(36, 10)) << "straight edge starts 25 px in";
        EXPECT_FALSE(c.IsWhite(10, 36));
        EXPECT_TRUE(c.IsWhite(10, 20)) << "still inside the 25 px corner radius";
    }
}

TEST(ShapeDrawing, ThickBorderStaysInsideTheBox)
{
    TChartCanvas c;
    TChartShape *s = AddShape(c.Ed, skRectangle, 10, 10, 100, 60);
    // The 9-pixel border lies inside the box: the left edge covers x 10 to 18, the right edge ends
    // at 109 and the bottom at y 69. With a clear brush, x 19 is white.
    s->Pen.Width = 9;
    s->Brush.Style = bsClearCode;
    c.DrawAll();
    EXPECT_TRUE(c.IsWhite(9, 40));
    EXPECT_FALSE(c.IsWhite(10, 40));
    EXPECT_FALSE(c.IsWhite(18, 40));
    EXPECT_TRUE(c.IsWhite(19, 40));
    EXPECT_FALSE(c.IsWhite(109, 40));
    EXPECT_TRUE(c.IsWhite(110, 40));
    EXPECT_FALSE(c.IsWhite(60, 69));
    EXPECT_TRUE(c.IsWhite(60, 70));
}

TEST(ShapeDrawing, FillColourAppliesOnlyWithAVisibleBrushAndZoomScales)
{
    TChartCanvas c;
    TChartShape *s = AddShape(c.Ed, skRectangle, 0, 0, 80, 80);
    s->FillColour = RGBColour(255, 0, 0);
    // With no pen, the edge pixels are fill colour too, so the red runs to pixel 19.
    s->Pen.Style = psNoneCode;
    c.Ed.Draw.S = 4.0f; // 25 %: 80 units are 20 pixels
    c.DrawAll();
    EXPECT_EQ(c.Pixel(10, 10), QColor(255, 0, 0));
    EXPECT_EQ(c.Pixel(19, 19), QColor(255, 0, 0));
    EXPECT_TRUE(c.IsWhite(20, 10));

    TChartCanvas clear;
    TChartShape *t = AddShape(clear.Ed, skEllipse, 0, 0, 80, 80);
    t->FillColour = RGBColour(255, 0, 0);
    // A clear brush ignores FillColour, so the ellipse's middle stays white.
    t->Brush.Style = bsClearCode;
    clear.DrawAll();
    EXPECT_TRUE(clear.IsWhite(40, 40));
}

TEST(ShapeDrawing, OutputCanvasUsesTheOutputTransformAndNoMarks)
{
    TChartCanvas c(300, 300);
    TChartShape *a = AddShape(c.Ed, skRectangle, 100, 100, 50, 50);
    a->FillColour = RGBColour(0, 0, 255);
    AddShape(c.Ed, skRectangle, 0, 0, 10, 10)->Select(false, false);
    a->Select(false, false);
    QImage out(300, 300, QImage::Format_RGB32);
    out.fill(Qt::white);
    {
        QPainter p(&out);
        c.Ed.Draw.OutputCanvas = &p;
        // Both shapes are selected, but drawing to the output canvas adds no marks, and only a is
        // drawn. Its bottom-right pixel is 20 + 100 - 1, 30 + 100 - 1.
        c.Ed.Draw.Out = {100, 100, 20, 30, 0.5, 0.5};
        a->Draw();
        c.Ed.Draw.OutputCanvas = nullptr;
    }
    // (100, 100) maps to (20, 30); 50 units are 100 output pixels.
    EXPECT_TRUE(out.pixelColor(19, 60) == Qt::white);
    EXPECT_EQ(out.pixelColor(60, 60), QColor(0, 0, 255));
    EXPECT_EQ(out.pixelColor(119, 129), QColor(0, 0, 0)); // border, not a silver mark
    EXPECT_TRUE(out.pixelColor(120, 60) == Qt::white);
}

TEST(SelectionMarks, OnlyInAMultipleSelectionWithColourRules)
{
    TChartCanvas c;
    TChartShape *a = AddShape(c.Ed, skRectangle, 10, 10, 40, 40);
    TChartShape *b = AddShape(c.Ed, skRectangle, 100, 10, 40, 40);
    b->FillColour = clSilver;
    a->Select(false, false);
    c.DrawAll();
    // With one shape selected, the white fill at (12, 12) is untouched.
    EXPECT_EQ(c.Pixel(12, 12), QColor(255, 255, 255)) << "single selection: handles, no marks";

    b->Select(false, false);
    c.DrawAll();
    // Marks are squares of HandleWidth() - 1 pixels in the corners: silver, or grey where the fill
    // is silver.
    const int side = c.Ed.HandleWidth() - 1;
    EXPECT_EQ(c.Pixel(12, 12), QColor(192, 192, 192));
    EXPECT_EQ(c.Pixel(10 + 40 - side, 10 + 40 - side), QColor(192, 192, 192));
    EXPECT_EQ(c.Pixel(102, 12), QColor(128, 128, 128)) << "grey on a silver fill";
}

TEST(PictureDrawing, PlaceholderStoredPictureAndSourceFiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString source = dir.filePath(QStringLiteral("portrait.png"));
    ASSERT_TRUE(Solid(Qt::red).save(source));
    QDir().mkpath(dir.filePath(QStringLiteral("moved")));
    ASSERT_TRUE(Solid(Qt::blue).save(dir.filePath(QStringLiteral("moved/portrait.png"))));

    TChartCanvas c;
    auto *img = new TChartImage(0);
    img->Left = 10;
    img->Top = 10;
    img->Width = 60;
    img->Height = 40;
    img->Picture = Solid(Qt::green);
    img->FileName = QStringLiteral("C:\\Old Computer\\Pictures\\portrait.png");
    c.Ed.AddElement(img);

    c.DrawAll();
    EXPECT_EQ(c.Pixel(40, 30), QColor(Qt::green));

    // With pictures off, only a blue dash-dot frame and a label are drawn.
    c.Ed.Draw.DisplayImages = false;
    c.Image.fill(Qt::white);
    c.DrawAll();
    EXPECT_EQ(c.Pixel(10, 30), QColor(Qt::blue)) << "dash-dot placeholder frame";
    EXPECT_TRUE(c.IsWhite(60, 45)) << "no picture data drawn";
    EXPECT_GT(c.CountNonWhite(QRect(13, 13, 40, 12)), 10) << "the (Image) word";

    // Printing: a missing source file falls back to the stored picture; the picture folder
    // finds the file by name wherever FileName pointed.
    auto print = [&](const QString &folder) {
        // Printing full-size pictures tries the source file first. A folder, when given, is
        // searched for the file's name in place of FileName's own directory.
        QImage page(100, 100, QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter p(&page);
        c.Ed.Draw.OutputCanvas = &p;
        c.Ed.Draw.Out = {};
        c.Ed.Draw.PrintingFullSizeImages = true;
        c.Ed.Draw.ImageFolder = folder;
        img->Draw();
        c.Ed.Draw.OutputCanvas = nullptr;
        c.Ed.Draw.PrintingFullSizeImages = false;
        p.end();
        return page.pixelColor(40, 30);
    };
    // The Windows path cannot be found, so the stored green picture is printed; the moved folder
    // finds the blue file, the direct path finds the red file, and once that file is removed the
    // output falls back to green.
    EXPECT_EQ(print(QString()), QColor(Qt::green));
    EXPECT_EQ(print(dir.filePath(QStringLiteral("moved"))), QColor(Qt::blue));
    img->FileName = source;
    EXPECT_EQ(print(QString()), QColor(Qt::red));
    QFile::remove(source);
    EXPECT_EQ(print(QString()), QColor(Qt::green));
}

TEST(Handles, PlacementVisibilityAndGroupedElements)
{
    TChartCanvas c;
    TChartEditor &ed = c.Ed;
    ed.DrawingAreaRect = QRect(5, 30, 400, 300);
    ed.ClientBottom = 330;
    TChartShape *s = AddShape(ed, skRectangle, 100, 100, 50, 200);
    ed.Draw.OX = 50;
    s->Select(false, false);
    s->PlaceHandles();
    const int hw = ed.HandleWidth();
    // OX 50 moves the shape's left from 100 to pixel 50. The drawing area adds (5, 30), and the
    // top-left handle sits one pixel up and to the left.
    EXPECT_EQ(ed.Handle(htTL).Left, 50 - 1 + 5);
    EXPECT_EQ(ed.Handle(htTL).Top, 100 - 1 + 30);
    // The right edge is at pixel 50 + 50 = 100, and the handle is set back by hw - 2 so that it
    // covers the corner.
    EXPECT_EQ(ed.Handle(htBR).Left, 100 - (hw - 2) + 5);
    EXPECT_EQ(ed.Handle(htBR).Top, 300 - (hw - 2) + 30);
    EXPECT_TRUE(ed.Handle(htTL).Visible);
    EXPECT_FALSE(ed.Handle(htBL).Visible) << "below the usable client area";
    // The hot spot is the corner's own pixel.
    EXPECT_EQ(ed.Handle(htTL).Geometry().topLeft() + s->HandleHotSpot(htTL) - QPoint(5, 30), QPoint(50, 100));
    EXPECT_EQ(ed.Handle(htBR).Geometry().topLeft() + s->HandleHotSpot(htBR) - QPoint(5, 30), QPoint(100, 300));

    auto *line = new TChartLine(0);
    line->X1 = 60;
    line->Y1 = 40;
    line->X2 = 90;
    line->Y2 = 60;
    s->AttachLine(line, false);
    ed.AddElement(line);
    line->PlaceHandles();
    // The start X of 60 minus OX 50 gives 10, and the handle is centred on it. The loose start has
    // a square handle; the end, joined to s, has a round one.
    EXPECT_EQ(ed.Handle(htLnS).Left, 10 - hw / 2 + 5);
    EXPECT_FALSE(ed.Handle(htLnS).Round);
    EXPECT_TRUE(ed.Handle(htLnE).Round);
    EXPECT_EQ(line->HandleHotSpot(htLnE), QPoint(hw / 2, hw / 2));

    auto *g = new TChartGroup(0);
    ed.AddElement(g);
    // Once s is a group's child, none of the handles show for it.
    g->AddChild(s);
    s->PlaceHandles();
    for (int tag = htTL; tag <= htLnE; ++tag)
        EXPECT_FALSE(ed.Handle(tag).Visible) << tag;
}

TEST(RubberBand, DrawingTwiceErasesAndFollowersStretchFromTheFixedEnd)
{
    TChartCanvas c;
    TChartEditor &ed = c.Ed;
    // Outlines are drawn onto WindowImage, so that image is compared before and after.
    ed.WindowImage = QImage(200, 200, QImage::Format_RGB32);
    ed.WindowImage.fill(Qt::white);
    const QImage before = ed.WindowImage;

    TChartShape *box = AddShape(ed, skEllipse, 20, 20, 60, 40);
    auto *line = new TChartLine(0);
    line->X1 = 50;
    line->Y1 = 60;
    line->X2 = 50;
    line->Y2 = 150;
    line->UpdateBounds();
    box->AttachLine(line, true);
    ed.AddElement(line);
    box->Select(false, true);

    box->DrawOutline(box->Outline, true, true, false);
    EXPECT_NE(ed.WindowImage, before);
    // Drag by 30 to the right: the follower's start moves, its end stays.
    box->Outline->Left() += 30;
    // Only the follower's joined start moves, from X1 50 to 80.
    box->ShiftFollowers(30, 0);
    EXPECT_EQ(line->Outline->Left(), 80);
    box->DrawOutline(box->Outline, true, true, false);
    line->DrawOutline(line->Outline, true, true, false);
    // The follower runs from its fixed end (50, 150) to the moved start (80, 60).
    int onLine = 0;
    // The line runs from (80, 60) to (50, 150), so x = 50 + (150 - y) / 3. A pixel within 1 of
    // that is counted, and more than 40 of the 86 rows must hit.
    for (int y = 62; y < 148; ++y)
        for (int dx = -1; dx <= 1; ++dx)
            onLine += ed.WindowImage.pixel(50 + (150 - y) / 3 + dx, y) != qRgb(255, 255, 255);
    EXPECT_GT(onLine, 40);
    box->DrawOutline(box->Outline, true, false, false);
    line->DrawOutline(line->Outline, true, false, false);
    EXPECT_EQ(ed.WindowImage, before) << "erasing restores every pixel";
}

TEST(ShapeDrawing, BoxesBeyondThe32BitPixelRangeDrawTheirVisiblePart)
{
    // 900,000,000 units at 1000 % are 9,000,000,000 pixels: the view shows a 200-pixel window.
    const int32_t side = 900000000;
    struct Case
    {
        uint8_t kind;
        int32_t ox, oy;            // view origin
        QPoint inside, outside;    // pixels
    } cases[] = {
        {skRectangle, side / 2, side / 2, {100, 100}, {-1, -1}}, // the middle of a rectangle
        {skRectangle, -10, side / 2, {105, 100}, {95, 100}},     // its left edge at pixel 100
        {skRoundRect, -10, side / 2, {105, 199}, {95, 0}},       // a rounded one's straight left edge
        {skEllipse, -10, side / 2 - 10, {105, 100}, {95, 100}},  // an ellipse's leftmost point at (100, 100)
        {skEllipse, side / 2 - 10, -10, {100, 105}, {100, 95}},  // and its topmost one
    };
    // At S 0.1 each unit is 10 pixels. OX -10 puts the box's left edge at pixel 100, and side / 2
    // - 10 centres an ellipse's extreme point on pixel 100.
    for (const Case &k : cases) {
        TChartCanvas c;
        TChartShape *s = AddShape(c.Ed, k.kind, 0, 0, side, side);
        s->SetFillColour(clBlack);
        s->Pen.Style = psNoneCode;
        c.Ed.Draw.S = 0.1f;
        c.Ed.Draw.OX = k.ox;
        c.Ed.Draw.OY = k.oy;
        c.DrawAll();
        EXPECT_FALSE(c.IsWhite(k.inside.x(), k.inside.y())) << int(k.kind) << " " << k.ox;
        if (k.outside.x() >= 0) {
            EXPECT_TRUE(c.IsWhite(k.outside.x(), k.outside.y())) << int(k.kind) << " " << k.ox;
        }
    }

    // A picture that large shows its middle too.
    TChartCanvas c;
    auto *image = new TChartImage(0);
    image->Width = image->Height = side;
    image->Picture = Solid(Qt::red, 8, 8);
    c.Ed.AddElement(image);
    c.Ed.Draw.S = 0.1f;
    // Starting a third of the way in, the 200-pixel view falls inside the picture, so its corners
    // are red too.
    c.Ed.Draw.OX = c.Ed.Draw.OY = side / 3;
    c.DrawAll();
    EXPECT_EQ(c.Pixel(100, 100), QColor(Qt::red));
    EXPECT_EQ(c.Pixel(0, 199), QColor(Qt::red));
}
