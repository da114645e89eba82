// Pictures of shapes and chart pictures as the view draws them.
#include "snapshots/SnapshotDir.h"
#include "support/ChartCanvas.h"
#include "chart/ChartImage.h"
#include "chart/ChartShape.h"

#include <QColor>
#include <QImage>
#include <gtest/gtest.h>

namespace {

TChartShape *AddShape(TChartEditor &ed, uint8_t kind, int l, int t, int w, int h)
{
    // The shape gets a white fill by default. The same pointer is handed to AddElement and
    // returned, so the caller can set the brush and pen.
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

} // namespace

// Shapes in every brush and several pens, a picture and a picture placeholder, at 100 % and
// 25 %: shapes_100.png and shapes_25.png.
TEST(Snapshots, ShapesAndPictureAt100And25Percent)
{
    // Each zoom gets a new canvas, so the 25 % picture starts empty.
    for (float scale : {1.0f, 4.0f}) {
        TChartCanvas c(620, 420);
        c.Ed.Draw.S = scale;
        const struct { uint8_t kind; uint8_t brush; TColour fill; int pen; uint8_t style; } shapes[] = {
            {skRectangle, bsSolidCode, RGBColour(255, 255, 200), 1, psSolidCode},
            {skRoundRect, bsSolidCode, RGBColour(200, 230, 255), 5, psSolidCode},
            {skEllipse, bsSolidCode, RGBColour(220, 255, 220), 9, psSolidCode},
            {skRectangle, bsFDiagonalCode, RGBColour(200, 0, 0), 1, psDashCode},
            {skRectangle, bsBDiagonalCode, RGBColour(0, 0, 200), 1, psDotCode},
            {skRectangle, bsCrossCode, RGBColour(0, 128, 0), 1, psDashDotCode},
            {skRoundRect, bsDiagCrossCode, RGBColour(128, 0, 128), 1, psDashDotDotCode},
            {skEllipse, bsHorizontalCode, RGBColour(0, 0, 0), 3, psSolidCode},
        };
        int i = 0;
        for (const auto &k : shapes) {
            // Shapes are laid out four to a row, 150 apart, with rows 130 apart: i = 5 gives (170,
            // 150). These are chart units that are not scaled, so at S = 4 the whole layout
            // shrinks to a quarter and a 130-wide shape is about 32 pixels across.
            TChartShape *s = AddShape(c.Ed, k.kind, 20 + (i % 4) * 150, 20 + (i / 4) * 130, 130, 100);
            s->Brush.Style = k.brush;
            s->FillColour = k.fill;
            s->Pen.Width = k.pen;
            s->Pen.Style = k.style;
            ++i;
        }
        auto *img = new TChartImage(0);
        img->Left = 20;
        img->Top = 290;
        img->Width = 200;
        img->Height = 100;
        QImage pic(40, 20, QImage::Format_RGB32);
        // A hue and brightness gradient, so stretching the 40 x 20 picture into its 200 x 100 box
        // can be seen.
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 40; ++x)
                pic.setPixelColor(x, y, QColor::fromHsv((x * 9) % 360, 200, 100 + y * 7));
        img->Picture = pic;
        c.Ed.AddElement(img);
        // A second chart image with no picture set.
        auto *placeholder = new TChartImage(0);
        placeholder->Left = 250;
        placeholder->Top = 290;
        placeholder->Width = 200;
        placeholder->Height = 100;
        c.Ed.AddElement(placeholder);
        // The first two shapes are selected, so their selection marks are drawn too.
        c.Ed.Elements()[0]->Select(false, false);
        c.Ed.Elements()[1]->Select(false, false);
        c.DrawAll();
        // The placeholder is drawn a second time, over its first drawing, with DisplayImages off.
        // The real picture keeps the drawing it got with images on.
        c.Ed.Draw.DisplayImages = false;
        c.PaintView([&] { placeholder->Draw(); });
        // 100 / scale names the files shapes_100.png and shapes_25.png.
        const QString path = SnapshotPath(QStringLiteral("shapes_%1.png").arg(int(100 / scale)));
        ASSERT_FALSE(path.isEmpty());
        ASSERT_TRUE(c.Image.save(path)) << path.toStdString();
    }
}
