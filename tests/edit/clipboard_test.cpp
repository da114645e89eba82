// Copy, cut and paste through the command table: what goes on the clipboard (chart data, PNG,
// SVG and EMF pictures of one box, the text of a single text), a failed copy, pasting chart data,
// text and pictures, and pictures refused by the size their headers claim.
#include "CommandBench.h"
#include "chart/ChartImage.h"
#include "support/MessageCapture.h"

#include <QSvgRenderer>
#include <QtEndian>
#include <set>

namespace {

// The box's pixels that are not white, in its own coordinates.
QRect InkBox(const QImage &image)
{
    // Starts as an empty rectangle; uniting it with each 1x1 rectangle of ink grows it to their
    // bounding box, and it stays empty if every pixel is white.
    QRect ink;
    // Converting to RGB32 makes every pixel an opaque 0xffRRGGBB value, so masking off the top
    // byte leaves only the colour to compare with white, whatever format the image was decoded
    // from.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            if ((rgb.pixel(x, y) & 0xffffff) != 0xffffff)
                ink |= QRect(x, y, 1, 1);
    return ink;
}

TEST(Clipboard, CopyPutsChartDataPngAndSvgPicturesAndTheTextOfASingleText)
{
    TCommandBench b;
    TChartText *text = b.AddText(10, 10, QStringLiteral("Marie Dufresne"));
    TChartShape *box = b.AddBox(0, 100);
    box->Pen.Width = 30; // a margin of 15 instead of 6
    // Recomputes the box's extent after the pen change, so the extents read below include the
    // wider margin.
    box->UpdateBounds();
    b.Select({text});
    b.Run("Copy1");
    ASSERT_TRUE(b.Clipboard.Data);
    // A single selected text still puts every picture format on the clipboard, besides its chart
    // data and its plain text.
    for (const char *format : {ChartMimeType, "image/png", "image/svg+xml", "image/emf"})
        EXPECT_TRUE(b.Clipboard.Data->hasFormat(QLatin1String(format))) << format;
    EXPECT_EQ(b.Clipboard.Data->text(), QStringLiteral("Marie Dufresne"));
    EXPECT_TRUE(b.Ed.Snapshots.isEmpty());

    b.Select({text, box});
    b.Run("Copy1");
    const QMimeData &data = *b.Clipboard.Data;
    EXPECT_FALSE(data.hasText()) << "plain text only for a single text";
    QImage png;
    ASSERT_TRUE(png.loadFromData(data.data(QStringLiteral("image/png")), "PNG"));
    // The picture spans the union of both elements' extents, with 30 added to each size: 15 on
    // every side, the margin the 30-wide pen gives.
    const int64_t left = std::min(box->ExtentLeft(), text->ExtentLeft());
    const int64_t right = std::max(box->ExtentRight(), text->ExtentRight());
    const int64_t top = std::min(box->ExtentTop(), text->ExtentTop());
    const int64_t bottom = std::max(box->ExtentBottom(), text->ExtentBottom());
    EXPECT_EQ(png.width(), right - left + 30);
    EXPECT_EQ(png.height(), bottom - top + 30);

    // The SVG is the same picture: the same size, and drawn it inks the same place.
    QSvgRenderer svg(data.data(QStringLiteral("image/svg+xml")));
    ASSERT_TRUE(svg.isValid());
    // The view box starts at the origin and matches the PNG's pixel size, so one SVG unit is one
    // PNG pixel and the ink boxes can be compared directly.
    EXPECT_EQ(svg.viewBox(), QRect(QPoint(0, 0), png.size()));
    QImage drawn(png.size(), QImage::Format_RGB32);
    drawn.fill(Qt::white);
    {
        QPainter painter(&drawn);
        svg.render(&painter);
    }
    const QRect pngInk = InkBox(png), svgInk = InkBox(drawn);
    ASSERT_FALSE(pngInk.isEmpty());
    // Allows a difference of up to 2 pixels on each edge between the raster and the rendered
    // vector picture.
    EXPECT_NEAR(svgInk.left(), pngInk.left(), 2);
    EXPECT_NEAR(svgInk.top(), pngInk.top(), 2);
    EXPECT_NEAR(svgInk.right(), pngInk.right(), 2);
    EXPECT_NEAR(svgInk.bottom(), pngInk.bottom(), 2);

    // And so is the metafile: its bounds (inclusive) are the picture's pixels.
    const QByteArray emf = data.data(QStringLiteral("image/emf"));
    // An EMF starts with its header record: type and size, then the bounds as four little-endian
    // 32-bit values. 24 bytes reach the end of its right and bottom, read at offsets 16 and 20.
    ASSERT_GE(emf.size(), 24);
    EXPECT_EQ(qFromLittleEndian<int32_t>(emf.constData() + 16), png.width() - 1);
    EXPECT_EQ(qFromLittleEndian<int32_t>(emf.constData() + 20), png.height() - 1);
}

TEST(Clipboard, AFailedCopyShowsMessageOneAndCutThenDeletesNothing)
{
    TCommandBench b;
    TMessageCapture messages;
    TChartShape *box = b.AddBox(0, 0);
    b.StartHistory();
    // The fake clipboard now deletes what it is handed and reports failure.
    b.Clipboard.Fail = true;
    b.Select({box});
    // Cut copies first; the failed copy makes the command fail before any deletion, so the box
    // stays and no snapshot is taken.
    EXPECT_FALSE(b.Run("Cut1"));
    ASSERT_EQ(messages.Shown.size(), 1u);
    EXPECT_EQ(messages.Shown[0].Message, MsgText[1]);
    EXPECT_EQ(b.Ed.Elements().size(), 1u);
    EXPECT_TRUE(b.Ed.Snapshots.isEmpty());

    b.Clipboard.Fail = false;
    const QByteArray before = b.ChartBytes();
    // With the clipboard working again the same cut deletes the box as one undo step labelled
    // delete.
    ASSERT_TRUE(b.Run("Cut1"));
    EXPECT_TRUE(b.Ed.Elements().empty());
    EXPECT_EQ(b.Ed.Snapshots, QStringList{QStringLiteral("delete")});
    ASSERT_NO_FATAL_FAILURE(b.ExpectUndoRedo(before));
}

TEST(Clipboard, PastingChartDataTwiceGivesNewIdsAndUndoRestoresTheCounter)
{
    TCommandBench b;
    TChartShape *box = b.AddBox(0, 0);
    TChartLine *line = b.AddLine(100, 25, 300, 25);
    box->AttachLine(line, true);
    b.StartHistory();
    b.Select({box, line});
    b.Run("Copy1");
    // Ids already in use; each pasted copy must bring ids not yet in this set.
    std::set<int32_t> ids{box->Id, line->Id};
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const QByteArray before = b.ChartBytes();
        // NextId before the paste, to check that undoing the paste gives the counter back.
        const int32_t counter = b.Ed.NextId;
        ASSERT_TRUE(b.Run("Paste1"));
        ASSERT_TRUE(b.Context.PasteStarted);
        // Cleared so that the next round shows the flag being set again by its own paste.
        b.Context.PasteStarted = false;
        EXPECT_TRUE(b.Ed.PastePending);
        ASSERT_EQ(b.Ed.SelectionList.size(), 2u);
        auto *pasted = static_cast<TChartShape *>(b.Ed.SelectionList[0]->Element);
        EXPECT_FALSE(pasted->Shown) << "hidden until placed";
        // The first element's centre goes to the pointer: the copied box is 100 by 50, so a
        // pointer at 550, 325 puts its left at 500 and top at 300, and the line's start, 100 right
        // of the box's left, moves with it to 600.
        b.PlacePasteAt(500 + 50, 300 + 25);
        EXPECT_FALSE(b.Ed.PastePending);
        EXPECT_TRUE(pasted->Shown);
        EXPECT_EQ(pasted->Left, 500) << "the first element's centre goes to the pointer";
        EXPECT_EQ(pasted->Top, 300);
        auto *pastedLine = static_cast<TChartLine *>(b.Ed.SelectionList[1]->Element);
        EXPECT_EQ(pastedLine->StartBox, pasted) << "the join is pasted with them";
        EXPECT_EQ(pastedLine->X1, 600);
        EXPECT_TRUE(ids.insert(pasted->Id).second);
        EXPECT_TRUE(ids.insert(pastedLine->Id).second);
        ASSERT_NO_FATAL_FAILURE(b.ExpectUndoRedo(before));
        // ExpectUndoRedo ends on a redo, so this undo removes the paste again to compare NextId;
        // the redo then restores it for the next round.
        ASSERT_TRUE(b.Ed.History.Undo());
        EXPECT_EQ(b.Ed.NextId, counter);
        ASSERT_TRUE(b.Ed.History.Redo());
    }
}

TEST(Clipboard, EscapeTakesAPendingPasteAwayWithoutARedo)
{
    TCommandBench b;
    b.Select({b.AddBox(0, 0)});
    b.Run("Copy1");
    b.StartHistory();
    const QByteArray before = b.ChartBytes();
    const int32_t counter = b.Ed.NextId;
    ASSERT_TRUE(b.Run("Paste1"));
    {
        TPlacePasteTool tool(b.Host);
        tool.Move(b.At(400, 400, TPointerButton::None));
        // Cancelling while the paste is still pending removes the pasted elements and leaves no
        // redo step behind.
        tool.Cancel();
    }
    EXPECT_FALSE(b.Ed.PastePending);
    EXPECT_EQ(b.ChartBytes(), before);
    EXPECT_EQ(b.Ed.NextId, counter);
    EXPECT_TRUE(b.Ed.SelectionList.empty());
    EXPECT_FALSE(b.Ed.History.RedoEnabled);

    // With undo off the pasted elements are taken away all the same.
    b.Ed.History.UndoLevels = 0;
    ASSERT_TRUE(b.Run("Paste1"));
    // Cancel behaves the same with no undo levels, leaving only the original box.
    TPlacePasteTool(b.Host).Cancel();
    EXPECT_EQ(b.Ed.Elements().size(), 1u);
}

TEST(Clipboard, PlainTextBecomesACappedTextAndAPictureAPictureElement)
{
    TCommandBench b;
    TMessageCapture messages;
    b.StartHistory();
    b.Clipboard.Data = std::make_unique<QMimeData>();
    // Nine characters repeated MaxPastedText / 9 + 10 times give more characters than the cap, so
    // the cut shows in the pasted text's length.
    b.Clipboard.Data->setText(QStringLiteral("Dufresne ").repeated(MaxPastedText / 9 + 10));
    ASSERT_TRUE(b.Run("Paste1"));
    b.PlacePasteAt(200, 200);
    ASSERT_EQ(b.Ed.Elements().size(), 1u);
    ASSERT_EQ(b.Ed.Elements()[0]->Kind, ekText);
    EXPECT_EQ(static_cast<TChartText *>(b.Ed.Elements()[0])->Text.size(), MaxPastedText);
    EXPECT_EQ(b.Ed.Snapshots, QStringList{QStringLiteral("paste")});

    QImage small(30, 20, QImage::Format_RGB32);
    small.fill(Qt::red);
    b.Clipboard.Data = std::make_unique<QMimeData>();
    // Put in as an image, the picture is pasted as a picture element whose width and height are
    // its 30 by 20 pixels.
    b.Clipboard.Data->setImageData(small);
    ASSERT_TRUE(b.Run("Paste1"));
    b.PlacePasteAt(300, 300);
    ASSERT_EQ(b.Ed.Elements().size(), 2u);
    ASSERT_EQ(b.Ed.Elements()[1]->Kind, ekImage);
    EXPECT_EQ(b.Ed.Elements()[1]->Width, 30);
    EXPECT_EQ(b.Ed.Elements()[1]->Height, 20);
}

TEST(Clipboard, APictureWhoseHeaderClaims200MegabytesIsRefusedAndNothingChanges)
{
    // 10,000 x 5,000 pixels of 32 bits: 200 MB once decoded. Only the headers are on the
    // clipboard; the size must be judged from them, before any decoding.
    struct TCase
    {
        const char *Format, *Header;
    };
    // Each case holds only a header, hex-encoded; the clipboard gets these bytes and nothing after
    // them.
    const TCase cases[] = {
        {"image/png", "89504e470d0a1a0a0000000d494844520000271000001388080600000017577748"},
        {"image/bmp", "424d36c2eb0b0000000036000000280000001027000088130000010020000000000000c2eb0b130b0000130b00000000"
                      "000000000000"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Format);
        TCommandBench b;
        TMessageCapture messages;
        b.Select({b.AddBox(0, 0)});
        b.StartHistory();
        const QByteArray before = b.ChartBytes();
        const int32_t counter = b.Ed.NextId;
        b.Clipboard.Data = std::make_unique<QMimeData>();
        b.Clipboard.Data->setData(QLatin1String(c.Format), QByteArray::fromHex(c.Header));
        // The paste fails on the size the header claims, with one message and no change: no
        // pending paste, the same chart bytes and NextId, no snapshot, and the selection kept.
        EXPECT_FALSE(b.Run("Paste1"));
        ASSERT_EQ(messages.Shown.size(), 1u);
        EXPECT_EQ(messages.Shown[0].Message, QStringLiteral("The picture on the clipboard is too large to paste."));
        EXPECT_FALSE(b.Context.PasteStarted);
        EXPECT_FALSE(b.Ed.PastePending);
        EXPECT_EQ(b.ChartBytes(), before);
        EXPECT_EQ(b.Ed.NextId, counter);
        EXPECT_TRUE(b.Ed.Snapshots.isEmpty());
        EXPECT_EQ(b.Ed.SelectionList.size(), 1u) << "the selection stays";
    }
}

} // namespace
