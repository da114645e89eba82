// Scale to fit and Image from file: the factors of each way of scaling, one undo step back to
// the same chart bytes, and a picture file imported as a pending paste or refused, before
// decoding, when its header claims too large a picture.
#include "EditFixture.h"
#include "chart/ChartImage.h"
#include "chart/ChartState.h"
#include "edit/PlacePasteTool.h"
#include "edit/commands/ImageImport.h"
#include "edit/commands/PictureLimits.h"
#include "edit/commands/ScaleCommands.h"
#include "output/PrintPages.h"
#include "support/MessageCapture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <cmath>
#include <optional>

namespace {

// A host that answers the dialogs as a user would have.
class TDialogHost : public TFakeHost, public TScalePort, public TImageFilePort
{
public:
    using TFakeHost::TFakeHost;
    // Records the offer and counts the calls. An empty Scale answers the way a cancelled dialog
    // would.
    std::optional<TScaleChoice> AskScale(const TScaleOffer &offer) override
    {
        Offered = offer;
        ++ScaleAsked;
        return Scale;
    }
    // Records the offered filters. An empty File answers as a cancelled file dialog.
    QString AskImageFile(const QStringList &filters) override
    {
        Filters = filters;
        return File;
    }
    std::optional<TScaleChoice> Scale;
    std::optional<TScaleOffer> Offered;
    int ScaleAsked = 0;
    QString File;
    QStringList Filters;
};

// Keeps the detail of each snapshot as the window's history does.
class TDetailEditor : public TTestEditor
{
public:
    // Records the action and its detail, then still takes the real history snapshot so that Undo
    // works in these tests.
    void TakeUndoSnapshotOf(const QString &action, const QString &detail) override
    {
        Snapshots << action;
        Details << detail;
        History.TakeSnapshotFor(action, detail);
    }
    QStringList Details;
};

// Dialogs is declared before Context, so Context is built from a host that is already constructed.
// Run sends a menu item name through the same command path the window uses.
struct TDialogBench : TEditBench
{
    TDialogHost Dialogs{Ed};
    TCommandContext Context{Dialogs, nullptr};
    bool Run(const char *item) { return RunEditCommand(QString::fromLatin1(item), Context); }
};

// The defaults are one page wide, one page tall and 100 percent.
TScaleChoice Choice(TScaleHow how, bool ratio, int wide = 1, int tall = 1, int percent = 100)
{
    TScaleChoice c;
    c.How = how;
    c.KeepRatio = ratio;
    c.PagesWide = wide;
    c.PagesTall = tall;
    c.Percent = percent;
    return c;
}

} // namespace

TEST(ScaleToFit, FactorsForEachWayOfScaling)
{
    TPageBlock block;
    // Columns 1 to 2 on row 3 make a target of 2 x 700 = 1400 wide and 1000 tall.
    block.FirstCol = 1, block.LastCol = 2, block.FirstRow = 3, block.LastRow = 3; // 2 x 1 pages
    struct TCase
    {
        const char *What;
        TScaleChoice Choice;
        int64_t W, H;
        std::optional<std::pair<float, float>> Expected;
    };
    using H = TScaleHow;
    // The page block case gives 1400 / 700 = 2 and 1000 / 500 = 2. With the ratio kept, 350 x 500
    // gives 4 and 2, and the smaller, 2, is used for both. The percent cases ignore the extent, so
    // even 0 x 0 scales. With no width and no height, both the fit and the page block give
    // nothing.
    const TCase cases[] = {
        {"page block", Choice(H::PageSelection, false), 700, 500, std::pair(2.0f, 2.0f)},
        {"page block, ratio", Choice(H::PageSelection, true), 350, 500, std::pair(2.0f, 2.0f)},
        {"fit into", Choice(H::FitInto, false, 1, 1), 1400, 500, std::pair(0.5f, 2.0f)},
        {"fit into, ratio takes the smaller", Choice(H::FitInto, true, 1, 1), 1400, 500, std::pair(0.5f, 0.5f)},
        {"fit into 3 x 2", Choice(H::FitInto, false, 3, 2), 700, 1000, std::pair(3.0f, 2.0f)},
        {"a third, as a float", Choice(H::FitInto, false, 1, 1), 2100, 3000,
         std::pair(float(700.0 / 2100), float(1000.0 / 3000))},
        {"percent", Choice(H::ScaleTo, true, 1, 1, 150), 10, 10, std::pair(1.5f, 1.5f)},
        {"percent of an empty extent", Choice(H::ScaleTo, true, 1, 1, 50), 0, 0, std::pair(0.5f, 0.5f)},
        {"no width: the height's factor for both", Choice(H::FitInto, false, 1, 1), 0, 500, std::pair(2.0f, 2.0f)},
        {"no height: the width's factor for both", Choice(H::FitInto, true, 1, 1), 350, 0, std::pair(2.0f, 2.0f)},
        {"neither: nothing", Choice(H::FitInto, false, 1, 1), 0, 0, std::nullopt},
        {"neither, page block: nothing", Choice(H::PageSelection, true), 0, 0, std::nullopt},
    };
    for (const TCase &c : cases) {
        // The arguments are the choice, the chart extent, a page of 700 x 1000 and the page block.
        const std::optional<TScaleFactors> f = ScaleFactors(c.Choice, c.W, c.H, 700, 1000, block);
        ASSERT_EQ(f.has_value(), c.Expected.has_value()) << c.What;
        if (!f)
            continue;
        // The comparison is exact. The third case works its ratios in double and narrows them to
        // float, so ScaleFactors has to produce the very same float.
        EXPECT_EQ(f->X, c.Expected->first) << c.What;
        EXPECT_EQ(f->Y, c.Expected->second) << c.What;
    }
}

TEST(ScaleToFit, ScalesTheSelectionAboutItsCornerAsOneUndoStep)
{
    TDialogBench b;
    TChartShape *box = b.AddBox(100, 200, 100, 50);
    TChartShape *other = b.AddBox(300, 200, 100, 150);
    TChartShape *outside = b.AddBox(1000, 1000, 10, 10);
    b.StartHistory();
    const QByteArray before = b.ChartBytes();
    box->Select(false, true);
    other->Select(false, true);
    TScaleChoice c = Choice(TScaleHow::FitInto, true, 1, 1);
    // SelectionOnly limits the scaling to the selected elements, so outside keeps its place.
    c.SelectionOnly = true;
    b.Dialogs.Scale = c;
    // The offer says Selection because two elements are selected, and it says no PageSelection
    // because no pages are chosen.
    ASSERT_TRUE(b.Run("Scaletofit1"));
    ASSERT_TRUE(b.Dialogs.Offered);
    EXPECT_TRUE(b.Dialogs.Offered->Selection);
    EXPECT_FALSE(b.Dialogs.Offered->PageSelection);
    // The selection spans 300 x 150; one page of 700 x 1000 with the ratio kept: 7/3.
    const double f = float(700.0 / 300);
    EXPECT_EQ(box->Left, 100);
    EXPECT_EQ(box->Top, 200);
    EXPECT_EQ(box->Width, std::lround(f * 100));
    // Positions scale about the selection's corner (100, 200): other's offset of 200 becomes 467,
    // so it ends at 567.
    EXPECT_EQ(other->Left, std::lround(f * 200) + 100);
    EXPECT_EQ(other->Height, std::lround(f * 150));
    EXPECT_EQ(outside->Left, 1000) << "only the selection";
    EXPECT_EQ(b.Ed.Snapshots, QStringList{QStringLiteral("scale")});
    ASSERT_NO_FATAL_FAILURE(b.ExpectUndoRedo(before));
}

TEST(ScaleToFit, TheWholeChartFitsTheSelectedPages)
{
    TDialogBench b;
    b.AddBox(0, 0, 350, 100);
    TChartLine *line = b.AddLine(350, 100, 700, 500);
    // The first and last columns are given reversed and still mean the two columns 1 and 2.
    b.Ed.ChartSettings.SelFirstCol = 2, b.Ed.ChartSettings.SelLastCol = 1; // either way round
    b.Ed.ChartSettings.SelFirstRow = 0, b.Ed.ChartSettings.SelLastRow = 0;
    b.StartHistory();
    b.Dialogs.Scale = Choice(TScaleHow::PageSelection, false);
    ASSERT_TRUE(b.Run("Scaletofit1"));
    EXPECT_TRUE(b.Dialogs.Offered->PageSelection);
    EXPECT_FALSE(b.Dialogs.Offered->Selection);
    // 2 x 1 pages of 700 x 1000 over 700 x 500: x 2 both ways.
    EXPECT_EQ(std::pair(line->X2, line->Y2), std::pair(1400, 1000));
}

TEST(ScaleToFit, ChangesNothingWhenCancelledEmptyOrOutOfRange)
{
    TDialogBench b;
    TChartShape *box = b.AddBox(0, 0, 100, 100);
    b.StartHistory();
    const QByteArray before = b.ChartBytes();
    // Cancelled.
    EXPECT_FALSE(b.Run("Scaletofit1"));
    EXPECT_EQ(b.Dialogs.ScaleAsked, 1);
    // The page selection chosen without selected pages.
    b.Dialogs.Scale = Choice(TScaleHow::PageSelection, true);
    EXPECT_FALSE(b.Run("Scaletofit1"));
    // A factor that would carry the chart beyond what a chart file holds.
    b.Dialogs.Scale = Choice(TScaleHow::ScaleTo, true, 1, 1, 10000);
    // A box of 200 million scaled by 10000 percent exceeds the chart file's range, so the run is
    // refused. The size is put back before the byte comparison.
    box->Width = box->Height = 200 * 1000 * 1000;
    box->UpdateBounds();
    EXPECT_FALSE(b.Run("Scaletofit1"));
    box->Width = box->Height = 100;
    box->UpdateBounds();
    EXPECT_TRUE(b.Ed.Snapshots.isEmpty());
    EXPECT_EQ(b.ChartBytes(), before);
    // An empty chart does not ask.
    b.ClearAndStart();
    EXPECT_FALSE(b.Run("Scaletofit1"));
    // The three runs above asked. The empty chart is refused before the dialog, so the count stays
    // at 3.
    EXPECT_EQ(b.Dialogs.ScaleAsked, 3);
}

// ---- Image from file ----

namespace {

// This is the reflected CRC-32 that PNG chunks carry. The term 0 - (crc & 1) is all ones when the
// low bit is set, so the polynomial is applied without a branch.
uint32_t Crc32(const QByteArray &bytes)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (char ch : bytes) {
        crc ^= uint8_t(ch);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A PNG whose header announces width x height, with no pixel data behind it.
QByteArray PngHeaderOnly(uint32_t width, uint32_t height)
{
    char v[4];
    // The standard eight-byte PNG signature.
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    // Each chunk is a big-endian length, then the type and data, then a CRC over the type and data
    // only.
    auto chunk = [&](const QByteArray &type, const QByteArray &data) {
        qToBigEndian(uint32_t(data.size()), v), png.append(v, 4);
        png.append(type + data);
        qToBigEndian(Crc32(type + data), v), png.append(v, 4);
    };
    QByteArray header;
    qToBigEndian(width, v), header.append(v, 4);
    qToBigEndian(height, v), header.append(v, 4);
    header.append("\x08\x06\x00\x00\x00", 5); // 8 bits, RGBA
    chunk("IHDR", header);
    // The empty IDAT leaves the header readable but gives the decoder no pixels.
    chunk("IDAT", QByteArray());
    chunk("IEND", QByteArray());
    return png;
}

// A BMP file header and information header announcing width x height at 24 bits, no pixels.
QByteArray BmpHeaderOnly(int32_t width, int32_t height)
{
    QByteArray bmp("BM", 2);
    char v[4];
    auto i32 = [&](int32_t x) { qToLittleEndian(x, v), bmp.append(v, 4); };
    auto i16 = [&](int16_t x) { qToLittleEndian(x, v), bmp.append(v, 2); };
    // The file size field counts the 54 header bytes plus 3 bytes a pixel, although no pixels
    // follow. The pixel data offset is 54.
    i32(54 + width * 3 * height), i32(0), i32(54);
    // This is the 40-byte information header: size, width, height, one plane, 24 bits, no
    // compression, image size 0, the two resolution fields, then the palette counts.
    i32(40), i32(width), i32(height), i16(1), i16(24), i32(0), i32(0), i32(2835), i32(2835), i32(0), i32(0);
    return bmp;
}

// An ASSERT here leaves only this helper, which is why the caller wraps it in
// ASSERT_NO_FATAL_FAILURE.
void WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(ImageFromFile, APictureFileBecomesAPendingPasteWithTheFileNameAsItsDetail)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("portrait.png"));
    QImage picture(30, 20, QImage::Format_ARGB32);
    picture.fill(QColor(10, 120, 200));
    ASSERT_TRUE(picture.save(path));

    // The English table is loaded so the filter and message texts compare against English strings.
    LoadLanguageTable(LangEnglish);
    TDetailEditor ed;
    TScopedEditor scope(ed);
    ed.Draw.S = 1.0f;
    TDialogHost host(ed);
    TCommandContext context{host, nullptr};
    host.File = path;
    ed.History.ClearUndoCache();
    // There is no bench here, so the starting chart bytes are written directly with the same
    // settings that are used after the undo.
    const QByteArray before = [&] {
        QByteArray out;
        WriteChart(out, ed.Elements(), ed.DbLinks(), ed.ChartSettings, nullptr, false);
        return out;
    }();
    TMessageCapture messages;
    ASSERT_TRUE(RunEditCommand(QStringLiteral("Image1"), context));
    EXPECT_TRUE(messages.Shown.empty());
    EXPECT_TRUE(context.PasteStarted);
    EXPECT_TRUE(ed.PastePending);
    ASSERT_EQ(ed.Elements().size(), 1u);
    ASSERT_EQ(ed.Elements()[0]->Kind, ekImage);
    auto *image = static_cast<TChartImage *>(ed.Elements()[0]);
    EXPECT_EQ(std::pair(image->Width, image->Height), std::pair(30, 20));
    EXPECT_EQ(image->Picture.pixelColor(5, 5), QColor(10, 120, 200));
    EXPECT_EQ(ed.Snapshots, QStringList{QStringLiteral("import image")});
    // The detail carries the file name alone, not the directory from the path.
    EXPECT_EQ(ed.Details, QStringList{QStringLiteral("< portrait.png")});
    EXPECT_EQ(ed.History.State(ed.History.CurrentState).Detail, QStringLiteral("< portrait.png"));
    // The dialog offered every supported type first, then one type each.
    ASSERT_EQ(host.Filters.size(), 10);
    EXPECT_TRUE(host.Filters[0].startsWith(QStringLiteral("All supported types (*.bmp *.gif *.jpg")));
    // The combined filter comes first, so the PNG filter sits at index 6.
    EXPECT_EQ(host.Filters[6], QStringLiteral("PNG (*.png)"));
    // A click places it.
    TPlacePasteTool tool(host);
    TPointerEvent at;
    at.Chart = TPointI{400, 300};
    at.Button = TPointerButton::Left;
    // The move positions the pending image, and the left-button release drops it at (400, 300).
    tool.Move(at);
    tool.Release(at);
    EXPECT_FALSE(ed.PastePending);
    EXPECT_TRUE(image->Shown);
    // And one undo takes it away again.
    ASSERT_TRUE(ed.History.Undo());
    QByteArray after;
    WriteChart(after, ed.Elements(), ed.DbLinks(), ed.ChartSettings, nullptr, false);
    EXPECT_EQ(after, before);
}

TEST(ImageFromFile, AFileTooLargeOrBrokenIsRefusedWithMessage59AndNothingChanges)
{
    QTemporaryDir dir;
    struct TCase
    {
        const char *Name;
        QByteArray Bytes;
        QSize Announced; // what the header says, invalid when it says nothing
    };
    const TCase cases[] = {
        {"huge.png", PngHeaderOnly(20000, 20000), QSize(20000, 20000)},
        {"huge.bmp", BmpHeaderOnly(20000, 20000), QSize(20000, 20000)},
        {"broken.png", QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(40, '\x07'), QSize()},
        {"notapicture.jpg", QByteArray("This is a text file, not a picture.\n"), QSize()},
    };
    for (const TCase &c : cases) {
        const QString path = dir.filePath(QLatin1String(c.Name));
        ASSERT_NO_FATAL_FAILURE(WriteFile(path, c.Bytes));
        // The size comes from the header alone: 20000 x 20000 pixels would take 1.6 GB.
        EXPECT_EQ(PictureFileHeaderSize(path), c.Announced) << c.Name;
        // None of the four files gives a picture: the huge ones are refused, and the others fail
        // to decode.
        EXPECT_TRUE(LoadImportedPicture(path).isNull()) << c.Name;

        // A fresh bench for each case, so every check starts from one box and empty history.
        TDialogBench b;
        b.AddBox(0, 0);
        b.StartHistory();
        const QByteArray before = b.ChartBytes();
        b.Dialogs.File = path;
        TMessageCapture messages;
        EXPECT_FALSE(b.Run("Image1")) << c.Name;
        ASSERT_EQ(messages.Shown.size(), 1u) << c.Name;
        // The message quotes the full path, not just the file name.
        EXPECT_EQ(messages.Shown[0].Message, QStringLiteral("Could not import image file \"%1\".").arg(path));
        EXPECT_EQ(messages.Shown[0].Kind, mkError);
        EXPECT_TRUE(b.Ed.Snapshots.isEmpty()) << c.Name;
        EXPECT_FALSE(b.Ed.PastePending) << c.Name;
        EXPECT_EQ(b.ChartBytes(), before) << c.Name;
    }
    // Cancelling the dialog says nothing.
    TDialogBench b;
    TMessageCapture messages;
    // The file dialog was cancelled because File is empty, so the run fails without showing any
    // message.
    EXPECT_FALSE(b.Run("Image1"));
    EXPECT_TRUE(messages.Shown.empty());
}

TEST(ImageFromFile, PasteAndImportShareOneSizeLimit)
{
    // 8000 x 5000 passes while 8000 x 8000 and 8193 x 8192 fail. A zero side, an invalid size and
    // a 2^40 width are all refused as well.
    EXPECT_TRUE(PictureSizeAllowed(8000, 5000));
    EXPECT_FALSE(PictureSizeAllowed(8000, 8000));
    EXPECT_FALSE(PictureSizeAllowed(8193, 8192));
    EXPECT_FALSE(PictureSizeAllowed(0, 10));
    EXPECT_FALSE(PictureSizeAllowed(QSize()));
    EXPECT_FALSE(PictureSizeAllowed(int64_t(1) << 40, 1));
}
