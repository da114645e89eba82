// The metafile writer: the file's structure (header, record sizes, handles, end record) and
// the records that chart drawing turns into, with their coordinates.
#include "chart/ChartLine.h"
#include "chart/ChartShape.h"
#include "chart/ChartText.h"
#include "output/EmfWriter.h"
#include "platform/GdiCanvas.h"
#include "platform/StyleTypes.h"
#include "output/EmfRecordWalker.h"
#include "support/ChartCanvas.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace emf;
using namespace emftest;

// Paints through a QPainter onto a TEmfDevice of the given size and returns the device's bytes.
// The painter lives in its own block so that it is destroyed, which ends painting, before Data()
// is read.
QByteArray Draw(const QSize &size, const std::function<void(QPainter &)> &draw)
{
    TEmfDevice device(size);
    {
        QPainter p(&device);
        draw(p);
    }
    return device.Data();
}

// The records a chart box, line, text and picture draw into.
void DrawChartElements(QPainter &p)
{
    // One outline pen serves all six boxes, so the structure test can expect a single record for
    // it.
    p.setPen(gdi::MakePen(gdi::PenStyle::Solid, 1, Qt::black));
    // Codes 2 to 7 are the six hatched brushes (see the "hatch styles" case). Each box moves 10
    // pixels right per code: code 2 spans x 20..28 and code 7 spans x 70..78.
    for (int code : {2, 3, 4, 5, 6, 7}) {
        p.setBrush(gdi::MakeBrush(code, Qt::blue));
        gdi::Rectangle(p, 10 * code, 10, 10 * code + 8, 30);
    }
    p.setPen(gdi::MakePen(gdi::PenStyle::Dash, 1, Qt::red));
    gdi::Line(p, 5, 40, 120, 40);
    // Code 0 gives the seventh brush, the solid one counted after the six hatched ones.
    p.setBrush(gdi::MakeBrush(0, Qt::yellow));
    gdi::Ellipse(p, 10, 50, 50, 70);
    // Saving and restoring around the clip and the rotation is what makes the SAVEDC and RESTOREDC
    // counts checked below come out equal.
    p.save();
    p.setClipRect(QRect(0, 0, 100, 100));
    p.translate(60, 90);
    p.rotate(-45);
    p.setFont(QFont(QStringLiteral("Liberation Sans"), 12));
    p.drawText(QPointF(0, 0), QStringLiteral("Hello"));
    p.restore();
    // A 3x2 image stretched to 30x20 pixels, so a picture record is part of the walked file.
    QImage picture(3, 2, QImage::Format_RGB32);
    picture.fill(Qt::green);
    p.drawImage(QRect(100, 60, 30, 20), picture);
}

// Draws a whole chart-like picture and checks the header fields against the device size, then
// counts the objects created.
TEST(EmfWriter, FileStructureHoldsForChartDrawing)
{
    const QByteArray emf = Draw(QSize(300, 200), DrawChartElements);
    const auto recs = Walk(emf);
    ASSERT_FALSE(recs.empty());
    const TRec &h = recs.front();
    // Bounds in pixels, frame in hundredths of a millimetre at 96 dpi (300 px = 79.375 mm).
    EXPECT_EQ(h.I32(8), 0);
    // Bounds are inclusive, so a 300x200 device has its right edge at 299 and its bottom at 199.
    EXPECT_EQ(h.I32(16), 299);
    EXPECT_EQ(h.I32(20), 199);
    // 300 px / 96 * 25.4 = 79.375 mm = 7937.5 hundredths, rounded to 7938; 200 px gives 52.917 mm
    // = 5291.7, rounded to 5292.
    EXPECT_EQ(h.I32(32), 7938);
    EXPECT_EQ(h.I32(36), 5292);
    EXPECT_EQ(h.I32(72), 300); // reference device in pixels
    EXPECT_EQ(h.I32(80), 79);  // and in millimetres
    EXPECT_EQ(h.I32(100), 79375); // and in micrometres
    // 2540 is the number of hundredths of a millimetre in one inch.
    EXPECT_EQ(EmfHimetric(96), 2540);
    // Six hatched fills and one solid; the outline pen and the dashed pen are each made once,
    // the fills and outlines switching to the stock null pen and brush in between.
    EXPECT_EQ(OfType(recs, EMR_CREATEBRUSHINDIRECT).size(), 6u + 1);
    // Two pens: the solid outline pen and the dashed one. The solid pen is not created again for
    // each of the six boxes.
    EXPECT_EQ(OfType(recs, EMR_CREATEPEN).size(), 2u);
    // The clip was a saved state that is restored.
    EXPECT_EQ(OfType(recs, EMR_SAVEDC).size(), OfType(recs, EMR_RESTOREDC).size());
}

// One parameterised case: a name that also becomes the test name, a drawing, the record type to
// look for, and a check. The check gets the first record of that type and the whole record list.
struct TCase {
    const char *Name;
    std::function<void(QPainter &)> Draw;
    uint32_t Type;
    std::function<void(const TRec &, const std::vector<TRec> &)> Check;
};

const TCase kCases[] = {
    {"hatched box: brush and outline box",
     [](QPainter &p) {
         p.setPen(gdi::MakePen(gdi::PenStyle::Solid, 1, Qt::black));
         p.setBrush(gdi::MakeBrush(5, QColor(0x10, 0x20, 0x30)));
         gdi::Rectangle(p, 10, 20, 110, 70);
     },
     EMR_RECTANGLE,
     [](const TRec &r, const std::vector<TRec> &all) {
         // The fill without a pen, whose box GDI fills short of its right and bottom edge,
         // then the outline.
         ExpectBox(r, 10, 20, 111, 71);
         // r is the first EMR_RECTANGLE, the fill; the last one is the outline. The outline keeps
         // the exact box because it is drawn with a pen.
         ExpectBox(OfType(all, EMR_RECTANGLE).back(), 10, 20, 110, 70);
         // Hatch code 5 becomes HS_BDIAGONAL (3), and the colour 0x10,0x20,0x30 becomes 0x302010
         // in COLORREF order.
         const auto brushes = OfType(all, EMR_CREATEBRUSHINDIRECT);
         ASSERT_FALSE(brushes.empty());
         EXPECT_EQ(brushes[0].U32(12), 2u);        // BS_HATCHED
         EXPECT_EQ(brushes[0].U32(16), 0x302010u); // COLORREF is 0x00BBGGRR
         EXPECT_EQ(brushes[0].U32(20), 3u);        // HS_BDIAGONAL
         // The hatch's gaps stay transparent, as in Qt: set before the first figure.
         const auto first = std::find_if(all.begin(), all.end(), [](const TRec &x) {
             // The search stops at whichever of the two types comes first, so the check fails if
             // any rectangle comes before the background mode is set.
             return x.Type == EMR_RECTANGLE || x.Type == EMR_SETBKMODE;
         });
         ASSERT_NE(first, all.end());
         EXPECT_EQ(first->Type, EMR_SETBKMODE);
         EXPECT_EQ(first->U32(8), 1u); // TRANSPARENT
     }},
    {"hatch styles map one to one",
     [](QPainter &p) {
         // No pen, so each code gives exactly one brush record and no outline.
         p.setPen(Qt::NoPen);
         for (int code : {2, 3, 4, 5, 6, 7}) {
             p.setBrush(gdi::MakeBrush(code, Qt::black));
             gdi::Rectangle(p, 0, 0, 10, 10);
         }
     },
     EMR_CREATEBRUSHINDIRECT,
     [](const TRec &, const std::vector<TRec> &all) {
         // Hatch styles are collected in record order, so code 2 maps to 0 and each following code
         // to the next style.
         std::vector<uint32_t> hatches;
         for (const TRec &b : OfType(all, EMR_CREATEBRUSHINDIRECT))
             hatches.push_back(b.U32(20));
         // horizontal, vertical, forward diagonal, backward diagonal, cross, diagonal cross
         EXPECT_EQ(hatches, (std::vector<uint32_t>{0, 1, 2, 3, 4, 5}));
     }},
    {"dashed one-pixel line",
     [](QPainter &p) {
         p.setPen(gdi::MakePen(gdi::PenStyle::Dash, 1, Qt::red));
         gdi::Line(p, 5, 7, 50, 7);
     },
     EMR_POLYLINE16,
     [](const TRec &r, const std::vector<TRec> &all) {
         // In EMR_POLYLINE16, offset 24 holds the point count and 16-bit x,y pairs start at 28.
         // Here the two points are (5,7) and (50,7).
         EXPECT_EQ(r.U32(24), 2u);
         EXPECT_EQ(r.I16(28), 5);
         EXPECT_EQ(r.I16(30), 7);
         EXPECT_EQ(r.I16(32), 50);
         EXPECT_EQ(r.I16(34), 7);
         const auto pens = OfType(all, EMR_CREATEPEN);
         ASSERT_EQ(pens.size(), 1u);
         EXPECT_EQ(pens[0].U32(12), 1u); // PS_DASH
         // Qt::red in COLORREF order 0x00BBGGRR is 0x0000FF.
         EXPECT_EQ(pens[0].U32(24), 0x0000FFu);
     }},
    {"wide pen keeps its width through a scale",
     [](QPainter &p) {
         // A 3-pixel pen under a 2x scale must come out 6 wide, read from the pen width's x at
         // offset 16.
         p.scale(2, 2);
         p.setPen(gdi::MakePen(gdi::PenStyle::Solid, 3, Qt::black));
         gdi::Line(p, 0, 0, 10, 0);
     },
     EMR_CREATEPEN,
     [](const TRec &r, const std::vector<TRec> &) { EXPECT_EQ(r.I32(16), 6); }},
    {"rotated text: escapement, position and UTF-16",
     [](QPainter &p) {
         p.setPen(Qt::blue);
         QFont f(QStringLiteral("Liberation Serif"));
         f.setPixelSize(20);
         f.setBold(true);
         f.setItalic(true);
         p.setFont(f);
         p.translate(100, 80);
         // rotate(-90) in Qt's y-down space turns the text anticlockwise on screen, which the
         // font's escapement of 900 tenths of a degree expresses.
         p.rotate(-90);
         p.drawText(QPointF(0, 0), QStringLiteral("Ab\u00e9"));
     },
     EMR_EXTTEXTOUTW,
     [](const TRec &r, const std::vector<TRec> &all) {
         // The text is drawn at the origin after translate(100, 80), so the reference point at
         // offsets 36 and 40 is the translation itself.
         EXPECT_EQ(r.I32(36), 100);
         EXPECT_EQ(r.I32(40), 80);
         EXPECT_EQ(r.U32(44), 3u);
         // Offset 48 gives where the string starts inside the record. The three UTF-16 units
         // include the accented letter.
         EXPECT_EQ(r.Utf16(int(r.U32(48)), 3), QStringLiteral("Ab\u00e9"));
         // Offset 72 gives where the advance widths start.
         EXPECT_GT(r.I32(int(r.U32(72))), 0); // first advance
         const auto fonts = OfType(all, EMR_EXTCREATEFONTINDIRECTW);
         ASSERT_EQ(fonts.size(), 1u);
         // A negative height of -20 asks for a 20-pixel character height, matching
         // setPixelSize(20). Weight 700 at offset 28 is bold.
         EXPECT_EQ(fonts[0].I32(12), -20);
         EXPECT_EQ(fonts[0].I32(20), 900); // escapement: a quarter turn anticlockwise
         EXPECT_EQ(fonts[0].I32(24), 900);
         EXPECT_EQ(fonts[0].I32(28), 700);
         EXPECT_EQ(uint8_t(fonts[0].Bytes[32]), 1); // italic
         EXPECT_EQ(fonts[0].Utf16(40, 16), QStringLiteral("Liberation Serif"));
         const auto colours = OfType(all, EMR_SETTEXTCOLOR);
         ASSERT_EQ(colours.size(), 1u);
         // Qt::blue in COLORREF order is 0xFF0000.
         EXPECT_EQ(colours[0].U32(8), 0xFF0000u);
     }},
    {"ellipse",
     [](QPainter &p) {
         p.setPen(gdi::MakePen(gdi::PenStyle::Solid, 1, Qt::black));
         p.setBrush(Qt::NoBrush);
         // Drawn with a pen, the box keeps its edges. The penless rounded box and scaled box below
         // each gain one pixel on the right and bottom.
         gdi::Ellipse(p, 10, 50, 50, 70);
     },
     EMR_ELLIPSE, [](const TRec &r, const std::vector<TRec> &) { ExpectBox(r, 10, 50, 50, 70); }},
    {"rounded box",
     [](QPainter &p) {
         p.setPen(Qt::NoPen);
         p.setBrush(Qt::gray);
         gdi::RoundRect(p, 0, 0, 60, 40, 10, 12);
     },
     EMR_ROUNDRECT,
     [](const TRec &r, const std::vector<TRec> &) {
         // The 60x40 penless box grows to 61x41. The corner size 10x12 sits at offsets 24 and 28.
         ExpectBox(r, 0, 0, 61, 41);
         EXPECT_EQ(r.I32(24), 10);
         EXPECT_EQ(r.I32(28), 12);
     }},
    {"translated and scaled box",
     [](QPainter &p) {
         // Scale after translate: box 0..10 maps to x 100..120 and y 10..40. Being penless, its
         // right and bottom grow to 121 and 41.
         p.translate(100, 10);
         p.scale(2, 3);
         p.setPen(Qt::NoPen);
         p.setBrush(Qt::black);
         gdi::Rectangle(p, 0, 0, 10, 10);
     },
     EMR_RECTANGLE, [](const TRec &r, const std::vector<TRec> &) { ExpectBox(r, 100, 10, 121, 41); }},
    {"rotated box becomes a polygon",
     [](QPainter &p) {
         // A 90° rotation sends (x,y) to (-y,x). The 20x10 rectangle therefore covers x -10..0 and
         // y 0..20, which the translation moves to 40..50 and 50..70, the polygon's bounds.
         p.translate(50, 50);
         p.rotate(90);
         p.setPen(Qt::NoPen);
         p.setBrush(Qt::black);
         p.drawRect(QRectF(0, 0, 20, 10));
     },
     EMR_POLYGON16,
     [](const TRec &r, const std::vector<TRec> &) {
         EXPECT_GE(r.U32(24), 4u);
         ExpectBox(r, 40, 50, 50, 70);
     }},
    {"picture as a 32-bit DIB",
     [](QPainter &p) {
         // In EMR_STRETCHDIBITS, offsets 24 and 28 are the destination origin and 40 and 44 the
         // source size. Offsets 72 and 76 are the destination size. Offsets 48 and 56 give where
         // the bitmap header and the pixels start.
         QImage picture(4, 2, QImage::Format_RGB32);
         picture.fill(Qt::white);
         picture.setPixel(0, 1, qRgb(1, 2, 3)); // bottom-left: the first pixel of a bottom-up DIB
         p.drawImage(QRect(10, 20, 40, 10), picture);
     },
     EMR_STRETCHDIBITS,
     [](const TRec &r, const std::vector<TRec> &) {
         EXPECT_EQ(r.I32(24), 10);
         EXPECT_EQ(r.I32(28), 20);
         EXPECT_EQ(r.I32(40), 4);
         EXPECT_EQ(r.I32(44), 2);
         EXPECT_EQ(r.I32(72), 40);
         EXPECT_EQ(r.I32(76), 10);
         const int bmi = int(r.U32(48));
         EXPECT_EQ(r.I32(bmi + 4), 4);
         // A positive height of 2 in the bitmap header makes the DIB bottom-up, so the first pixel
         // stored is the bottom-left one.
         EXPECT_EQ(r.I32(bmi + 8), 2);
         EXPECT_EQ(r.U16(bmi + 14), 32);
         const int bits = int(r.U32(56));
         // 4 bytes per pixel x 2 rows x 4 columns = 32 bytes of pixels.
         EXPECT_EQ(r.U32(60), 4u * 2 * 4);
         // The bytes 3,2,1,0 (blue, green, red, unused) read little-endian give 0x010203 for
         // qRgb(1,2,3).
         EXPECT_EQ(r.U32(bits), 0x010203u); // blue, green, red, 0
     }},
    {"rectangle clip",
     [](QPainter &p) {
         p.setClipRect(QRect(5, 6, 50, 40));
         p.setPen(Qt::black);
         gdi::Line(p, 0, 0, 100, 100);
     },
     EMR_INTERSECTCLIPRECT,
     [](const TRec &r, const std::vector<TRec> &all) {
         // A clip of 50x40 at (5,6) is written with exclusive right and bottom edges at 55 and 46,
         // inside one saved state.
         ExpectBox(r, 5, 6, 55, 46);
         EXPECT_EQ(OfType(all, EMR_SAVEDC).size(), 1u);
         EXPECT_EQ(OfType(all, EMR_RESTOREDC).size(), 1u);
     }},
};

class EmfRecords : public testing::TestWithParam<TCase>
{
};

// Every case draws on a 200x150 device and goes through Walk, so the structure checks run for each
// case before its own check.
TEST_P(EmfRecords, DrawingGivesTheRecord)
{
    const TCase &c = GetParam();
    const auto recs = Walk(Draw(QSize(200, 150), c.Draw));
    const auto found = OfType(recs, c.Type);
    ASSERT_FALSE(found.empty()) << c.Name << ": no record of type " << c.Type;
    c.Check(found.front(), recs);
}

// Test names may hold only letters, digits and underscores, so each other character becomes '_'.
// For example, "rectangle clip" becomes "rectangle_clip".
INSTANTIATE_TEST_SUITE_P(Cases, EmfRecords, testing::ValuesIn(kCases), [](const auto &info) {
    std::string name;
    for (const char *s = info.param.Name; *s; ++s)
        name += std::isalnum(static_cast<unsigned char>(*s)) ? *s : '_';
    return name;
});

TEST(EmfWriter, ObjectsAreReplacedAcrossClipsWithoutSelectingDeletedOnes)
{
    // A pen replaced inside a clip must outlive the clip's saved state; the walker checks
    // that nothing deleted is selected again.
    const auto recs = Walk(Draw(QSize(100, 100), [](QPainter &p) {
        p.setPen(Qt::red);
        gdi::Line(p, 0, 0, 10, 10);
        // Each pass sets a new clip and a new pen. Three clips give three saved states, with a
        // restore expected for each.
        for (int i = 0; i < 3; ++i) {
            p.setClipRect(QRect(i, i, 50, 50));
            p.setPen(QColor(i, 0, 0));
            gdi::Line(p, 0, 0, 10, 10);
        }
        p.setClipping(false);
        gdi::Line(p, 0, 0, 10, 10);
    }));
    // Walk has already failed the test if any handle was selected after its deletion; these counts
    // pin the saved states and deletions to three each.
    EXPECT_EQ(OfType(recs, EMR_SAVEDC).size(), 3u);
    EXPECT_EQ(OfType(recs, EMR_RESTOREDC).size(), 3u);
    EXPECT_EQ(OfType(recs, EMR_DELETEOBJECT).size(), 3u);
}

TEST(EmfWriter, ChartElementsDrawIntoTheMetafileThroughTheOutputCanvas)
{
    TChartCanvas canvas;
    TChartEditor &ed = canvas.Ed;
    auto *box = new TChartShape(-1);
    box->Left = 100;
    box->Top = 50;
    box->Width = 80;
    box->Height = 40;
    // A black cross-hatched fill should come out as a hatched brush with HS_CROSS (4).
    box->SetFillColour(clBlack);
    box->SetFillStyle(bsCrossCode);
    ed.AddElement(box);
    auto *line = new TChartLine(-1);
    line->X1 = 100;
    line->Y1 = 120;
    line->X2 = 200;
    line->Y2 = 120;
    // Pen style 1 is expected to produce a PS_DASH pen (1) somewhere among the pen records.
    line->Pen.Style = 1;
    line->Pen.Width = 1;
    ed.AddElement(line);
    auto *text = new TChartText(-1);
    text->Text = QStringLiteral("Anna Smith");
    text->Left = 100;
    text->Top = 140;
    text->Width = 150;
    text->Height = 20;
    text->TextWidth = 150;
    text->Measure();
    ed.AddElement(text);

    // As the selection's picture: source origin at the box, a margin of 6.
    const QByteArray emf = Draw(QSize(170, 130), [&](QPainter &p) {
        ed.Draw.DisplayThickLines = false;
        ed.Draw.OutputCanvas = &p;
        // Origin (100,50) and margin 6: the box at 100,50 with size 80x40 lands at 6,6 to 86,46,
        // as the rectangle checks below expect.
        ed.Draw.Out = TOutputTransform{100, 50, 6, 6, 1.0, 1.0};
        ed.Draw.SetClip(0, 0, 170, 130);
        for (TChartElement *e : ed.Elements())
            e->Draw();
        // The painter is destroyed when Draw returns, so the editor must not keep a pointer to it.
        ed.Draw.OutputCanvas = nullptr;
    });
    const auto recs = Walk(emf);
    const auto brushes = OfType(recs, EMR_CREATEBRUSHINDIRECT);
    ASSERT_FALSE(brushes.empty());
    EXPECT_EQ(brushes[0].U32(12), 2u); // hatched
    EXPECT_EQ(brushes[0].U32(20), 4u); // HS_CROSS
    const auto rects = OfType(recs, EMR_RECTANGLE);
    ASSERT_FALSE(rects.empty());
    EXPECT_EQ(rects.back().I32(8), 6);
    EXPECT_EQ(rects.back().I32(12), 6);
    EXPECT_EQ(rects.back().I32(16), 86);
    EXPECT_EQ(rects.back().I32(20), 46);
    bool dashed = false;
    for (const TRec &pen : OfType(recs, EMR_CREATEPEN))
        dashed = dashed || pen.U32(12) == 1;
    EXPECT_TRUE(dashed);
    QString written;
    // The text may be written over several records, so all of them are joined before searching for
    // the name.
    for (const TRec &t : OfType(recs, EMR_EXTTEXTOUTW))
        written += t.Utf16(int(t.U32(48)), int(t.U32(44)));
    EXPECT_TRUE(written.contains(QStringLiteral("Anna"))) << written.toStdString();
}

TEST(EmfWriter, SaveReportsFailure)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray emf = Draw(QSize(10, 10), [](QPainter &p) { p.drawLine(0, 0, 5, 5); });
    const QString path = dir.filePath(QStringLiteral("chart.emf"));
    QString error;
    // A save into the temporary folder must succeed and write back exactly the drawn bytes.
    ASSERT_TRUE(SaveEmf(path, emf, &error)) << error.toStdString();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), emf);
    // A folder that does not exist makes the save fail and fills the error text.
    EXPECT_FALSE(SaveEmf(dir.filePath(QStringLiteral("missing/chart.emf")), emf, &error));
    EXPECT_FALSE(error.isEmpty());
    // Empty metafile data is also refused.
    EXPECT_FALSE(SaveEmf(path, QByteArray(), &error));
}

} // namespace
