// Pictures of the selection as files: the metafile, the bitmap and the SVG document, their box
// and margins, every element kind at its place, what a refused or failing export leaves, and
// what the export commands tell the user.
#include "chart/ChartGroup.h"
#include "chart/ChartShape.h"
#include "output/EmfRecordWalker.h"
#include "output/KindsChart.h"
#include "messages/MessageCatalogue.h"
#include "output/SelectionExport.h"
#include "output/forms/ExportCommands.h"
#include "support/ChartCanvas.h"
#include "support/MessageCapture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

using namespace emftest;
using namespace kindschart;

// A missing or unreadable file gives an empty array, so a comparison with the expected contents
// fails instead of erroring.
QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool IsWhite(const QImage &image, int x, int y)
{
    // Only the colour bits are compared, so the alpha byte that pixel() returns does not matter.
    return (image.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF;
}

// ---- the box and margins ----

struct TBoxCase
{
    const char *Name;
    int32_t Pen;
    bool InGroup;
    // The expected bitmap size is the 100 x 50 box plus a margin on each side. For example, 106 =
    // 100 + 2 x 3 with pen 1, and 122 = 100 + 2 x 11 with pen 20.
    int BitmapWidth, BitmapHeight;
    // This is the metafile margin on each side of the selection, in metafile units.
    int MetafileMargin;
};

// The group case uses the same pen and sizes as the first case. Any difference would therefore
// come from the member being drawn twice.
const TBoxCase kBoxCases[] = {
    {"one box 100 x 50 with pen 1", 1, false, 106, 56, 6},
    {"a wide pen widens both margins", 20, false, 122, 72, 10},
    {"a box inside a selected group is drawn once", 1, true, 106, 56, 6},
};

class SelectionBoxes : public testing::TestWithParam<TBoxCase>
{
};

TEST_P(SelectionBoxes, BitmapAndMetafileHaveTheMarginsOfTheirKind)
{
    const TBoxCase &c = GetParam();
    TChartCanvas canvas;
    TChartEditor &ed = canvas.Ed;
    auto *box = new TChartShape(-1);
    box->Left = 40, box->Top = 30, box->Width = 100, box->Height = 50;
    box->Pen.Width = c.Pen;
    box->Brush.Style = bsClearCode;
    if (c.InGroup) {
        auto *group = new TChartGroup(-1);
        group->AddChild(box);
        group->RecalcBounds();
        ed.AddElement(group);
    } else {
        ed.AddElement(box);
    }
    box->UpdateBounds();
    SelectAll(ed);
    if (c.InGroup) {
        // The group and its member are both in the selection list, which is what makes drawing the
        // box twice possible.
        ASSERT_GT(ed.SelectionList.size(), 1u) << "a selected group lists its member too";
    }

    QString error;
    const QImage bitmap = SelectionBitmap(ed, &error);
    ASSERT_FALSE(bitmap.isNull()) << error.toStdString();
    EXPECT_EQ(bitmap.size(), QSize(c.BitmapWidth, c.BitmapHeight));
    // Across the middle row: white margins, then the box's pen (its outer pixel may fall one in).
    const int m = (c.BitmapWidth - 100) / 2, row = bitmap.height() / 2;
    int first = -1, last = -1;
    for (int x = 0; x < bitmap.width(); ++x)
        if (!IsWhite(bitmap, x, row)) {
            last = x;
            // first keeps the first non-white pixel, while last moves on to every later one.
            first = first < 0 ? x : first;
        }
    EXPECT_TRUE(first == m || first == m + 1) << "the box's left edge at " << first;
    EXPECT_TRUE(last == m + 99 || last == m + 98) << "the box's right edge at " << last;
    for (int x = 0; x < bitmap.width(); ++x)
        ASSERT_TRUE(IsWhite(bitmap, x, 0) && IsWhite(bitmap, x, bitmap.height() - 1)) << "top or bottom margin at " << x;

    const auto recs = Walk(SelectionMetafile(ed));
    ASSERT_FALSE(recs.empty());
    const int mm = c.MetafileMargin;
    // Offsets 16 and 20 of the header record hold the right and bottom of the picture's bounds.
    // These are inclusive, hence the -1: a margin of 6 gives 100 + 12 - 1 = 111.
    EXPECT_EQ(recs.front().I32(16), 100 + 2 * mm - 1) << "the picture's right bound";
    EXPECT_EQ(recs.front().I32(20), 50 + 2 * mm - 1) << "the picture's bottom bound";
    const auto rects = OfType(recs, EMR_RECTANGLE);
    ASSERT_EQ(rects.size(), 1u) << "the box is drawn once";
    // The pen is drawn inside the box.
    const int inset = c.Pen / 2;
    ExpectBox(rects.front(), mm + inset, mm + inset, 100 + mm - inset, 50 + mm - inset);
}

// Test names may hold only letters, digits and underscores, so every other character of the case
// name becomes '_'.
INSTANTIATE_TEST_SUITE_P(Cases, SelectionBoxes, testing::ValuesIn(kBoxCases), [](const auto &info) {
    std::string name;
    for (const char *s = info.param.Name; *s; ++s)
        name += std::isalnum(static_cast<unsigned char>(*s)) ? *s : '_';
    return name;
});

TEST(SelectionExport, NothingSelectedGivesNothing)
{
    TChartCanvas canvas;
    AddShape(canvas.Ed, skRectangle, 0, 0, 100, 50, Qt::white);
    QString error;
    EXPECT_TRUE(SelectionMetafile(canvas.Ed).isEmpty());
    EXPECT_TRUE(SelectionSvgDocument(canvas.Ed).isEmpty());
    EXPECT_TRUE(SelectionBitmap(canvas.Ed, &error).isNull());
    // A bitmap that is refused must also give a reason.
    EXPECT_FALSE(error.isEmpty());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("none.emf"));
    EXPECT_FALSE(ExportSelectionMetafile(canvas.Ed, path, &error));
    // A refused export must not create the file.
    EXPECT_FALSE(QFile::exists(path));
}

// ---- every element kind at its place ----

bool HasBox(const std::vector<TRec> &recs, uint32_t type, QRect box)
{
    // A record matches when its rectangle at offsets 8 to 20 equals the box with exclusive right
    // and bottom edges. A box at 10,20 sized 100 x 50 must be stored as 10,20,110,70.
    for (const TRec &r : OfType(recs, type))
        if (r.I32(8) == box.left() && r.I32(12) == box.top() && r.I32(16) == box.left() + box.width() &&
            r.I32(20) == box.top() + box.height())
            return true;
    return false;
}

TEST(SelectionExport, MetafileHoldsEveryElementKindAtItsPlace)
{
    TChartCanvas canvas;
    const TKindsChart k = MakeKindsChart(canvas.Ed);
    const auto recs = Walk(SelectionMetafile(canvas.Ed));
    ASSERT_FALSE(recs.empty());
    // Chart point -> metafile pixel.
    const int dx = int(MetafileMargin - k.Left), dy = int(MetafileMargin - k.Top);
    auto at = [&](int32_t l, int32_t t, int32_t w, int32_t h) { return QRect(l + dx, t + dy, w, h); };
    EXPECT_TRUE(HasBox(recs, EMR_RECTANGLE, at(20, 20, 100, 50))) << "box";
    EXPECT_TRUE(HasBox(recs, EMR_ROUNDRECT, at(140, 20, 100, 50))) << "rounded box";
    EXPECT_TRUE(HasBox(recs, EMR_ELLIPSE, at(260, 20, 100, 50))) << "ellipse";
    EXPECT_TRUE(HasBox(recs, EMR_RECTANGLE, at(260, 220, 80, 30))) << "the box inside the group";

    // Figures drawn as point lists: the straight line by its ends, the curved line by points
    // on its circle between its ends.
    bool line = false, arc = false;
    for (const TRec &r : recs) {
        if (r.Type != EMR_POLYLINE16 && r.Type != EMR_POLYLINE)
            continue;
        // EMR_POLYLINE16 stores 16-bit points of four bytes each from offset 28. EMR_POLYLINE
        // stores 32-bit points of eight bytes each. Both keep the point count at offset 24.
        const bool small = r.Type == EMR_POLYLINE16;
        const uint32_t n = r.U32(24);
        auto point = [&](uint32_t i) {
            return small ? QPoint(r.I16(28 + 4 * int(i)), r.I16(30 + 4 * int(i)))
                         : QPoint(r.I32(28 + 8 * int(i)), r.I32(32 + 8 * int(i)));
        };
        if (n == 2 && point(0) == QPoint(20 + dx, 100 + dy) && point(1) == QPoint(120 + dx, 100 + dy))
            line = true;
        // Every point must lie within 2 units of the radius-50 circle around chart point 190,150,
        // and no further right or lower than 1 unit past its centre. So only the upper-left
        // quarter passes, not a full circle or another quarter.
        if (n > 2) {
            bool onCircle = true;
            for (uint32_t i = 0; i < n; ++i) {
                const QPoint p = point(i) - QPoint(190 + dx, 150 + dy);
                onCircle = onCircle && std::abs(std::hypot(p.x(), p.y()) - 50) < 2 && p.x() <= 1 && p.y() <= 1;
            }
            arc = arc || onCircle;
        }
    }
    EXPECT_TRUE(line) << "straight line";
    EXPECT_TRUE(arc) << "curved line";

    QString written;
    for (const TRec &t : OfType(recs, EMR_EXTTEXTOUTW)) {
        // The string's offset is at 48 and its character count at 44. The texts of all records are
        // joined before searching, so a name split over several records is still found.
        written += t.Utf16(int(t.U32(48)), int(t.U32(44)));
        const QPoint ref(t.I32(36), t.I32(40));
        // The reference point of each text, at offsets 36 and 40, must fall within the text
        // element's area.
        EXPECT_TRUE(at(255, 95, 160, 40).contains(ref)) << "text at " << ref.x() << ", " << ref.y();
    }
    EXPECT_TRUE(written.contains(QStringLiteral("Anna"))) << written.toStdString();

    const auto pictures = OfType(recs, EMR_STRETCHDIBITS);
    ASSERT_EQ(pictures.size(), 1u);
    // This is the destination of the drawn picture: x and y at offsets 24 and 28, width and height
    // at 72 and 76.
    EXPECT_EQ(QRect(pictures[0].I32(24), pictures[0].I32(28), pictures[0].I32(72), pictures[0].I32(76)),
              at(20, 140, 60, 40));
}

// Pixels of each element of the kinds chart in a picture of it whose top-left chart point is
// (left - margin, top - margin).
void ExpectKindsAt(const QImage &image, const TKindsChart &k, int margin)
{
    // The mapping is the same as for the metafile, but the margin is a parameter. The bitmap is
    // checked with a margin of 3, and the SVG with the metafile margin.
    const int dx = int(margin - k.Left), dy = int(margin - k.Top);
    auto px = [&](int x, int y) { return image.pixelColor(x + dx, y + dy); };
    const struct
    {
        const char *Element;
        QPoint At;
        QColor Colour;
    } kPixels[] = {
        {"box", {70, 45}, Qt::blue},
        {"rounded box", {190, 45}, Qt::yellow},
        {"ellipse", {310, 45}, Qt::green},
        {"line", {70, 100}, Qt::black},
        {"picture", {50, 160}, QColor(0, 200, 0)},
        {"box inside the group", {300, 235}, Qt::red},
    };
    for (const auto &p : kPixels)
        EXPECT_EQ(px(p.At.x(), p.At.y()), p.Colour) << p.Element;
    // The curved line at 45 degrees between its ends; nothing at the circle's other side.
    const int d = int(std::lround(50 / std::sqrt(2.0)));
    EXPECT_EQ(px(190 - d, 150 - d), QColor(Qt::black)) << "curved line";
    // The opposite point must stay white, which shows that only the quarter between the ends is
    // drawn.
    EXPECT_EQ(px(190 + d, 150 + d), QColor(Qt::white)) << "beyond the curved line";
    int ink = 0;
    // Non-white pixels are counted over the text element's box. More than 30 means glyphs were
    // drawn there.
    for (int y = k.Text->Top; y < k.Text->Top + k.Text->Height; ++y)
        for (int x = k.Text->Left; x < k.Text->Left + k.Text->Width; ++x)
            ink += px(x, y) != QColor(Qt::white) ? 1 : 0;
    EXPECT_GT(ink, 30) << "text";
    EXPECT_EQ(px(200, 240), QColor(Qt::white)) << "between the elements";
}

TEST(SelectionExport, SvgKeepsTextsAndDrawsEveryElementKindAtItsPlace)
{
    TChartCanvas canvas;
    const TKindsChart k = MakeKindsChart(canvas.Ed);
    const QByteArray svg = SelectionSvgDocument(canvas.Ed);
    ASSERT_FALSE(svg.isEmpty());
    EXPECT_TRUE(svg.contains("<text")) << "texts stay text";
    EXPECT_TRUE(svg.contains("Anna Smith"));
    QSvgRenderer renderer(svg);
    ASSERT_TRUE(renderer.isValid());
    const QRect view = renderer.viewBox();
    const std::optional<TSelectionBox> box = SelectionBox(canvas.Ed, MetafileMargin);
    ASSERT_TRUE(box);
    // The view box starts at 0,0 and has the selection box's size, so one SVG unit is one chart
    // unit.
    EXPECT_EQ(view, QRect(0, 0, int(box->Width), int(box->Height))) << "one unit a chart unit";
    QImage image(view.size(), QImage::Format_RGB32);
    // Filled with white first, because the renderer paints only what the document draws.
    image.fill(Qt::white);
    {
        QPainter p(&image);
        // Rendering at the view box's own size keeps the scale at one pixel per unit, so
        // ExpectKindsAt can use chart offsets.
        renderer.render(&p, QRectF(QPointF(0, 0), QSizeF(view.size())));
    }
    ExpectKindsAt(image, k, int(MetafileMargin));
}

TEST(SelectionExport, BitmapDrawsEveryElementKindOnWhiteAndSavesTwentyFourBits)
{
    TChartCanvas canvas;
    const TKindsChart k = MakeKindsChart(canvas.Ed);
    QString error;
    const QImage bitmap = SelectionBitmap(canvas.Ed, &error);
    ASSERT_FALSE(bitmap.isNull()) << error.toStdString();
    // The bitmap's margin is 3 pixels, unlike the metafile's margin.
    ExpectKindsAt(bitmap, k, 3);
    for (int x = 0; x < bitmap.width(); ++x)
        ASSERT_TRUE(IsWhite(bitmap, x, 0) && IsWhite(bitmap, x, bitmap.height() - 1)) << "margin at " << x;

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kinds.bmp"));
    ASSERT_TRUE(ExportSelectionBitmap(canvas.Ed, path, &error)) << error.toStdString();
    const QByteArray bmp = ReadAll(path);
    ASSERT_GT(bmp.size(), 30);
    EXPECT_EQ(bmp.left(2), QByteArray("BM"));
    // In a BMP file, the bits-per-pixel field is at byte 28: the 14-byte file header plus 14 bytes
    // into the info header.
    EXPECT_EQ(qFromLittleEndian<uint16_t>(bmp.constData() + 28), 24) << "bits a pixel";
    QImage back;
    ASSERT_TRUE(back.loadFromData(bmp, "BMP"));
    // Reading the file back must give the same pixels, so the 24-bit form loses nothing.
    EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), bitmap);
    // Only the target file may be left in the folder, with no temporary or hidden file beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("kinds.bmp")});
}

// ---- refused and failing exports ----

TEST(SelectionExport, BitmapAboveTheBudgetIsRefusedWithAReasonAndWritesNothing)
{
    TChartCanvas canvas;
    AddShape(canvas.Ed, skRectangle, 0, 0, 100, 50, Qt::white);
    SelectAll(canvas.Ed);
    QString error;
    // 106 x 56 pixels of four bytes are over a budget of 20,000 bytes and within 30,000.
    EXPECT_TRUE(SelectionBitmap(canvas.Ed, &error, 20000).isNull());
    EXPECT_TRUE(error.contains(QStringLiteral("106 x 56"))) << error.toStdString();
    EXPECT_FALSE(SelectionBitmap(canvas.Ed, &error, 30000).isNull());

    // A selection far beyond the real budget is refused before anything is allocated.
    AddShape(canvas.Ed, skRectangle, 100000, 100000, 100, 50, Qt::white);
    SelectAll(canvas.Ed);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("huge.bmp"));
    error.clear();
    EXPECT_FALSE(ExportSelectionBitmap(canvas.Ed, path, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("MiB"))) << error.toStdString();
    // Nothing at all may be written into the folder, not even a partial or temporary file.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// Sets a file-size limit for the process while it lives: a write past it fails as on a full
// disk (the signal it raises is ignored meanwhile).
class TFileSizeLimit
{
public:
    explicit TFileSizeLimit(rlim_t bytes)
    {
        // The old limit is saved first so that the destructor can restore it.
        getrlimit(RLIMIT_FSIZE, &Saved);
        // SIGXFSZ is ignored before the lower limit takes effect. Otherwise a write past the limit
        // would end the test process instead of failing.
        Handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = Saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~TFileSizeLimit()
    {
        // The limit is restored before the old signal disposition, so no write past the old limit
        // can arrive while the signal is handled again.
        setrlimit(RLIMIT_FSIZE, &Saved);
        std::signal(SIGXFSZ, Handler);
    }

private:
    rlimit Saved{};
    // The signal disposition that was in force before, put back by the destructor.
    void (*Handler)(int) = nullptr;
};

TEST(SelectionExport, FailingWritesLeaveAnExistingFileUntouched)
{
    TChartCanvas canvas;
    AddShape(canvas.Ed, skRectangle, 0, 0, 400, 300, Qt::blue);
    SelectAll(canvas.Ed);
    const struct
    {
        const char *Name;
        bool (*Export)(TChartEditor &, const QString &, QString *);
    } kExports[] = {{"old.bmp", ExportSelectionBitmap}, {"old.emf", ExportSelectionMetafile}};
    const QByteArray old("the file that was there");
    for (const auto &e : kExports) {
        SCOPED_TRACE(e.Name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QString::fromLatin1(e.Name));
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(old);
        }
        QString error;
        {
            // The picture is larger than the limit: the write stops part way, as on a full disk.
            TFileSizeLimit limit(100);
            // The limit ends with this block, so the reads and listings after it are not cut
            // short.
            EXPECT_FALSE(e.Export(canvas.Ed, path, &error));
        }
        EXPECT_FALSE(error.isEmpty());
        // The contents that were there before must survive the failed export unchanged.
        EXPECT_EQ(ReadAll(path), old);
        // Exactly one file may remain, the old one.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1) << "a temporary file was left";

        // A folder the program may not write to (for a user: root writes anywhere).
        if (geteuid() != 0) {
            ASSERT_TRUE(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
            EXPECT_FALSE(e.Export(canvas.Ed, path, &error));
            EXPECT_EQ(ReadAll(path), old);
            // Write permission is given back so that the temporary folder can be removed.
            QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
        // A file in a missing folder.
        EXPECT_FALSE(e.Export(canvas.Ed, dir.filePath(QStringLiteral("missing/") + QString::fromLatin1(e.Name)), &error));
        EXPECT_FALSE(error.isEmpty());
    }
}


// ---- the commands ----

// An editor that records the busy states it is put in.
class TBusyEditor : public TChartEditor
{
public:
    // Every caption is recorded. Abortable stays true once any busy state has been abortable.
    void BeginBusy(int64_t, const QString &caption, bool abortable) override
    {
        Captions << caption;
        Abortable = Abortable || abortable;
    }
    QStringList Captions;
    bool Abortable = false;
};

TEST(ExportCommands, FailuresAreShownWithTheirReason)
{
    TBusyEditor ed;
    TScopedEditor scope(ed);
    // So far apart that no bitmap or metafile can hold both.
    AddShape(ed, skRectangle, 0, 0, 100, 50, Qt::blue);
    AddShape(ed, skRectangle, 2000000000, 2000000000, 100, 50, Qt::blue);
    AddShape(ed, skRectangle, -2000000000, 0, 100, 50, Qt::blue);
    SelectAll(ed);
    QTemporaryDir dir;
    const struct
    {
        const char *Name;
        bool (*Command)(TChartEditor &, const QString &);
        QString Caption, Message, Reason;
    } kCommands[] = {
        {"chart.emf", ExportMetafileTo, MiscText[92], QStringLiteral("Could not export the metafile."),
         QStringLiteral("metafile")},
        {"chart.bmp", ExportBitmapTo, MiscText[99], MsgText[6], QStringLiteral("MiB")},
    };
    for (const auto &c : kCommands) {
        SCOPED_TRACE(c.Name);
        const QString path = dir.filePath(QString::fromLatin1(c.Name));
        TMessageCapture messages;
        EXPECT_FALSE(c.Command(ed, path));
        EXPECT_FALSE(QFile::exists(path));
        ASSERT_EQ(messages.Shown.size(), 1u);
        EXPECT_EQ(messages.Shown[0].Message, c.Message);
        EXPECT_EQ(messages.Shown[0].Kind, mkError);
        EXPECT_TRUE(messages.Shown[0].Info.contains(c.Reason)) << messages.Shown[0].Info.toStdString();
        // An unfilled %s placeholder in the detail would mean the reason was never put in.
        EXPECT_FALSE(messages.Shown[0].Info.contains(QStringLiteral("%s")));
        EXPECT_EQ(ed.Captions.last(), c.Caption);
    }
    // Neither export may offer to be aborted.
    EXPECT_FALSE(ed.Abortable);

    // A failing write is told the same way.
    ed.DeselectAll();
    // Only the first box is selected, so the selection is small enough for both formats.
    ed.Elements()[0]->Select(false, false);
    TMessageCapture messages;
    EXPECT_FALSE(ExportMetafileTo(ed, dir.filePath(QStringLiteral("missing/box.emf"))));
    ASSERT_EQ(messages.Shown.size(), 1u);
    // The detail of a failed write must name the file.
    EXPECT_TRUE(messages.Shown[0].Info.contains(QStringLiteral("box.emf"))) << messages.Shown[0].Info.toStdString();
    EXPECT_TRUE(ExportBitmapTo(ed, dir.filePath(QStringLiteral("box.bmp"))));
    // The bitmap of the single box succeeds and adds no message, so the count stays at 1.
    EXPECT_EQ(messages.Shown.size(), 1u);
}

} // namespace
