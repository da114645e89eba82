// Drawing of text elements: alignment, rotation direction and clipping to the outline. With
// ORRIMBER_TEXT_PNG set to a file path, the rotation sheet is also written there to look at.
#include "text_support.h"

#include "chart/FontMapping.h"
#include "chart/Outline.h"

#include <QImage>
#include <QPainter>
#include <QPolygonF>

namespace {

bool Ink(QRgb c)
{
    return qGray(c) < 160;
}

int InkIn(const QImage &img, const QRect &r)
{
    int n = 0;
    const QRect c = r.intersected(img.rect());
    for (int y = c.top(); y <= c.bottom(); ++y)
        for (int x = c.left(); x <= c.right(); ++x)
            n += Ink(img.pixel(x, y));
    return n;
}

} // namespace

class DrawingTest : public TextTest
{
protected:
    void ClearChart()
    {
        std::vector<TChartElement *> all;
        all.swap(Ed.Elements());
        for (TChartElement *e : all)
            delete e;
    }

    // Paints the chart at view scale s, then the rubber-band outlines of the selection, as
    // the window shows them.
    QImage Paint(QSize size, float s, bool outlines)
    {
        QImage view(size, QImage::Format_RGB32);
        view.fill(Qt::white);
        Ed.Draw.S = s;
        Ed.Draw.OX = Ed.Draw.OY = 0;
        {
            QPainter p(&view);
            Ed.Draw.ViewCanvas = &p;
            for (TChartElement *e : Ed.Elements())
                e->Draw();
            Ed.Draw.ViewCanvas = nullptr;
        }
        if (!outlines)
            return view;
        Ed.WindowImage = view;
        for (TOutline *o : Ed.SelectionList) {
            o->Drawn.Left = NotDrawn;
            o->Element->DrawOutline(o, false, true, false);
        }
        return Ed.WindowImage;
    }
};

TEST_F(DrawingTest, RightAndCentredLinesAlignOnTheTextWidth)
{
    for (uint8_t align : {uint8_t(1), uint8_t(2)}) {
        SCOPED_TRACE(int(align));
        ClearChart();
        TChartText *t = MakeText(QStringLiteral("A much longer first line\r\nShort   "), 0, 10, 10);
        t->SetAlignment(align);
        const QImage img = Paint(QSize(400, 100), 1.0f, false);
        const int lineStep = t->Height / 2;
        // The second line's ink, trailing blanks removed.
        int minX = 1000, maxX = -1;
        for (int y = 10 + lineStep + 2; y < 10 + t->Height - 2; ++y)
            for (int x = 0; x < img.width(); ++x)
                if (Ink(img.pixel(x, y))) {
                    minX = std::min(minX, x);
                    maxX = std::max(maxX, x);
                }
        ASSERT_GE(maxX, 0);
        const int right = 10 + t->TextWidth;
        if (align == 1) {
            EXPECT_LE(maxX, right);
            EXPECT_GE(maxX, right - 3);
        } else {
            EXPECT_NEAR((minX + maxX + 1) / 2.0, 10 + t->TextWidth / 2.0, 2.0);
        }
    }
}

// A short second line leaves one quarter of the box empty; which one shows the direction the
// text turned.
TEST_F(DrawingTest, RotatedTextsTurnCounterClockwiseAndStayInsideTheirOutline)
{
    struct Case { int r; int emptyQuarter; }; // 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right
    for (const Case &c : {Case{0, 3}, Case{900, 1}, Case{1800, 0}, Case{2700, 2}, Case{450, -1}}) {
        SCOPED_TRACE(c.r);
        ClearChart();
        TChartText *t = MakeText(QStringLiteral("WWWWWWWWWWWWWWWWWW\r\nWW"), int16_t(c.r), 20, 20);
        const QImage img = Paint(QSize(320, 320), 1.0f, false);
        const QRect box(20, 20, t->Width, t->Height);
        const int total = InkIn(img, box);
        EXPECT_GT(total, 200);
        EXPECT_EQ(InkIn(img, img.rect()), total); // nothing outside the box
        QPolygonF poly;
        for (int i : {0, 1, 3, 2})
            poly << QPointF(20 + t->Corners[i].x, 20 + t->Corners[i].y);
        int outside = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                if (Ink(img.pixel(x, y)) && !poly.containsPoint(QPointF(x + 0.5, y + 0.5), Qt::OddEvenFill))
                    ++outside;
        EXPECT_LE(outside, 3);
        if (c.emptyQuarter >= 0) {
            const int hw = box.width() / 2, hh = box.height() / 2;
            const QRect quarters[4] = {QRect(box.left(), box.top(), hw, hh), QRect(box.left() + hw, box.top(), hw, hh),
                                       QRect(box.left(), box.top() + hh, hw, hh),
                                       QRect(box.left() + hw, box.top() + hh, hw, hh)};
            for (int q = 0; q < 4; ++q) {
                if (q == c.emptyQuarter)
                    EXPECT_EQ(InkIn(img, quarters[q]), 0);
                else
                    EXPECT_GT(InkIn(img, quarters[q]), 20) << q;
            }
        }
    }
}

// On the printer a text keeps its point size while its lines keep the screen's spacing; other
// output canvases draw the chart-unit height scaled to the device.
TEST_F(DrawingTest, PrintingKeepsPointSizesAndScreenLineSpacing)
{
    TChartText *t = MakeText(QStringLiteral("HHHH\r\nHHHH"), 0, 0, 0);
    t->Font.Size = 14; // deliberately not the size of the height, to tell the two apart
    const int lineHeight = fonts::Metrics(t->ChartFont()).LineHeight();
    auto inkRows = [&](bool printing) {
        QImage page(600, 400, QImage::Format_RGB32);
        page.setDotsPerMeterX(11339); // 288 dpi: three device pixels per chart unit
        page.setDotsPerMeterY(11339);
        page.fill(Qt::white);
        QPainter p(&page);
        Ed.Draw.OutputCanvas = &p;
        Ed.Draw.Out = TOutputTransform{0, 0, 10, 10, 1.0 / 3, 1.0 / 3};
        Ed.Draw.Printing = printing;
        t->Draw();
        Ed.Draw.OutputCanvas = nullptr;
        Ed.Draw.Printing = false;
        p.end();
        std::vector<int> rows;
        for (int y = 0; y < page.height(); ++y)
            if (InkIn(page, QRect(0, y, page.width(), 1)) > 0)
                rows.push_back(y);
        return rows;
    };
    // The first row of ink of each line and the height of the first line's capitals.
    auto lines = [](const std::vector<int> &rows) {
        std::vector<std::pair<int, int>> runs;
        for (int y : rows) {
            if (runs.empty() || y != runs.back().second + 1)
                runs.push_back({y, y});
            else
                runs.back().second = y;
        }
        return runs;
    };
    const auto printed = lines(inkRows(true));
    const auto exported = lines(inkRows(false));
    ASSERT_EQ(printed.size(), 2u);
    ASSERT_EQ(exported.size(), 2u);
    const int step = R(lineHeight * 3.0);
    EXPECT_NEAR(printed[1].first - printed[0].first, step, 1);
    EXPECT_NEAR(exported[1].first - exported[0].first, step, 1);
    const int printedCap = printed[0].second - printed[0].first + 1;
    const int exportedCap = exported[0].second - exported[0].first + 1;
    // 14 points at 288 dpi is an em of 56 pixels; 13 chart units times three is 39.
    EXPECT_NEAR(double(printedCap) / exportedCap, 56.0 / 39.0, 0.1);
}

TEST_F(DrawingTest, HiddenTextsDrawNothing)
{
    TChartText *t = MakeText(QStringLiteral("Hidden while edited"), 0, 10, 10);
    t->Shown = false;
    EXPECT_EQ(InkIn(Paint(QSize(200, 60), 1.0f, false), QRect(0, 0, 200, 60)), 0);
}

TEST_F(DrawingTest, RotationSheet)
{
    const int rotations[] = {0, 450, 900, 1800, 2700};
    int x = 20;
    for (int r : rotations) {
        TChartText *t = MakeText(QStringLiteral("Rotated %1°\r\nJohn Smith 1850").arg(r / 10), int16_t(r), x, 30);
        t->Font.Height = -16;
        t->SetFont(t->Font);
        t->Select(false, false);
        x += t->Width + 30;
    }
    const QImage full = Paint(QSize(x, 260), 1.0f, true);
    const QImage quarter = Paint(QSize(x / 4 + 10, 75), 4.0f, true);
    EXPECT_GT(InkIn(full, full.rect()), 1000);
    EXPECT_GT(InkIn(quarter, quarter.rect()), 50);

    const QByteArray path = qgetenv("ORRIMBER_TEXT_PNG");
    if (path.isEmpty())
        return;
    QImage sheet(full.width(), full.height() + quarter.height() + 30, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter p(&sheet);
    p.drawImage(0, 0, full);
    p.setPen(Qt::darkGray);
    p.drawLine(0, full.height() + 10, sheet.width(), full.height() + 10);
    p.drawText(4, full.height() + 26, QStringLiteral("25 %"));
    p.drawImage(40, full.height() + 20, quarter);
    p.end();
    ASSERT_TRUE(sheet.save(QString::fromLocal8Bit(path)));
}

// Damaged data can give a text an outline reaching a billion units away: it still clips the
// text, cut to what the canvas shows first, with no region of a billion rows built.
TEST_F(DrawingTest, AnOutlineFarBeyondTheCanvasStillClips)
{
    TChartText *t = MakeText(QStringLiteral("WWWWWW"), 0, 20, 20);
    const int32_t far = 1000000000;
    t->Corners[1] = {far, 0};
    t->Corners[2] = {0, far};
    t->Corners[3] = {far, far};
    for (float s : {1.0f, 0.25f}) {
        const QImage img = Paint(QSize(400, 300), s, false);
        EXPECT_GT(InkIn(img, img.rect()), 20) << s;
    }
    // Corners above and left of the canvas: the outline shows nothing of the text.
    t->Corners[0] = {-far, -far};
    t->Corners[1] = {-far + 1, -far};
    t->Corners[2] = {-far, -far + 1};
    t->Corners[3] = {-far + 1, -far + 1};
    const QImage img = Paint(QSize(200, 100), 1.0f, false);
    EXPECT_EQ(InkIn(img, img.rect()), 0);
}
