// Painting the view image: texts too small to read become grey strokes only below the
// threshold (and never when rotated or selected), and thin lines gathered into one call
// paint the pixels their own drawing paints.
#include "app/ViewPainter.h"
#include "chart/ChartEditor.h"
#include "chart/ChartLine.h"
#include "chart/ChartText.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>
#include <set>

namespace {

std::set<QRgb> InkColours(const QImage &image)
{
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y) | 0xff000000u;
            if (c != 0xffffffffu)
                colours.insert(c);
        }
    return colours;
}

struct TTinyCase
{
    double Pixels; // line height on screen
    int16_t Rotation;
    bool Selected;
    bool Strokes;
};

class TinyText : public ::testing::TestWithParam<TTinyCase>
{
};

TEST_P(TinyText, StrokesOnlyBelowTheThreshold)
{
    const TTinyCase c = GetParam();
    TChartEditor ed;
    TScopedEditor scope(ed);
    auto *text = new TChartText(0);
    text->Text = QStringLiteral("Firstname SURNAME\r\n\r\nb. 12 Mar 1850");
    text->TextWidth = 400;
    text->Left = 100;
    text->Top = 100;
    text->Rotation = c.Rotation;
    text->Measure();
    ed.AddElement(text);
    if (c.Selected)
        text->Select(false, false);
    const double lineStep = double(text->Height) / text->Lines.size();
    ed.Draw.S = float(lineStep / c.Pixels);
    QImage image(200, 120, QImage::Format_RGB32);
    PaintViewImage(ed, image, image.width(), image.height(), TViewOverlay{});
    const std::set<QRgb> ink = InkColours(image);
    const std::set<QRgb> grey{qRgb(160, 160, 160)};
    if (c.Strokes) {
        EXPECT_EQ(ink, grey);
    } else {
        EXPECT_FALSE(ink.empty());
        EXPECT_NE(ink, grey);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TinyText,
                         ::testing::Values(TTinyCase{1.0, 0, false, true}, TTinyCase{1.9, 0, false, true},
                                           TTinyCase{2.2, 0, false, false}, TTinyCase{12.0, 0, false, false},
                                           TTinyCase{1.5, 900, false, false}, TTinyCase{1.5, 0, true, false}));

// The blank middle line leaves no stroke: two grey rows for two written lines.
TEST(TinyText, BlankLinesLeaveNoStroke)
{
    TChartEditor ed;
    TScopedEditor scope(ed);
    auto *text = new TChartText(0);
    text->Text = QStringLiteral("Firstname SURNAME\r\n\r\n\r\n\r\nb. 12 Mar 1850");
    text->TextWidth = 400;
    text->Measure();
    ed.AddElement(text);
    ed.Draw.S = float(double(text->Height) / text->Lines.size() / 1.9);
    QImage image(200, 60, QImage::Format_RGB32);
    PaintViewImage(ed, image, image.width(), image.height(), TViewOverlay{});
    int rows = 0;
    for (int y = 0; y < image.height(); ++y)
        rows += (image.pixel(2, y) & 0xffffffu) == 0xa0a0a0u ? 1 : 0;
    EXPECT_EQ(rows, 2);
}

// Lines of every direction, drawn by the view's gathered path and one by one by their own
// drawing, give the same picture at several zooms, with clipping at the edges.
TEST(ViewPainter, GatheredThinLinesPaintAsEachLineDoes)
{
    TChartEditor ed;
    TScopedEditor scope(ed);
    const int32_t ends[][4] = {{10, 10, 300, 10},  {300, 40, 10, 40},    {20, 60, 20, 300},
                               {40, 300, 40, 60},  {60, 60, 290, 200},   {290, 220, 60, 90},
                               {70, 290, 280, 250}, {-50, 150, 900, 160}, {100, -40, 120, 500},
                               {150, 150, 150, 150}};
    for (const auto &e : ends) {
        auto *line = new TChartLine(0);
        line->X1 = e[0];
        line->Y1 = e[1];
        line->X2 = e[2];
        line->Y2 = e[3];
        line->Pen.Width = 1;
        line->Pen.Colour = RGBColour(0, 0, 200);
        line->UpdateBounds();
        ed.AddElement(line);
    }
    for (float S : {0.5f, 1.0f, 1.7f, 3.0f}) {
        ed.Draw.S = S;
        ed.Draw.OX = -7;
        ed.Draw.OY = 3;
        for (TChartElement *e : ed.Elements())
            e->UpdateBounds();
        QImage viewed(260, 200, QImage::Format_RGB32), own(260, 200, QImage::Format_RGB32);
        PaintViewImage(ed, viewed, viewed.width(), viewed.height(), TViewOverlay{});
        own.fill(Qt::white);
        QPainter p(&own);
        ed.Draw.ViewCanvas = &p;
        ed.Draw.SetClip(0, 0, own.width(), own.height());
        for (TChartElement *e : ed.Elements())
            e->Draw();
        ed.Draw.ViewCanvas = nullptr;
        p.end();
        EXPECT_EQ(viewed, own) << "at scale " << S;
        EXPECT_FALSE(InkColours(viewed).empty());
    }
}

} // namespace
