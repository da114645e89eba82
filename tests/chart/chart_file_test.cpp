// Chart data: round trips, older versions, rescaling, paste Ids and refusal of damaged data.
#include "support/ChartBytes.h"
#include "support/ChartCanvas.h"
#include "chart/ChartFile.h"
#include "chart/ChartGroup.h"
#include "chart/ChartImage.h"
#include "chart/ChartLine.h"
#include "chart/ChartShape.h"
#include "chart/ChartArc.h"
#include "chart/ChartText.h"
#include "chart/Outline.h"
#include "platform/Windows1252Table.h"

#include <QImageReader>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

using Bytes = TChartBytes;

QByteArray HandMadeChart(int32_t version = 420, int32_t dpi = 96)
{
    Bytes b;
    b.str("##Orrimber2_Data##").i32(version).u8(0);
    b.i32(1).str("/data/family").i32(3);
    b.i32(dpi).i32(dpi).settings(true);
    b.i32(3);
    b.common(0, 7, 10, 20, 100, 40).i32(1).i32(9).u8(1).u8(2);   // box joined to line 9's start
    b.common(0, 8, 10, 200, 100, 40).i32(1).i32(9).u8(0).u8(4);  // box joined to line 9's end
    // After the zero field come the line's X1, Y1, X2, Y2 (60, 60, 60, 200), then its start and
    // end box Ids 7 and 8.
    b.common(1, 9, 0, 0, 0, 0).i32(0).i32(60).i32(60).i32(60).i32(200).i32(7).i32(8);
    return b.d;
}

// Allocates an unattached 30 x 20 shape of kind 0 at (l, t); each test either adds it to an editor
// or a group, or frees it.
TChartShape *MakeShape(int l, int t)
{
    auto *s = new TChartShape(0);
    s->Left = l;
    s->Top = t;
    s->Width = 30;
    s->Height = 20;
    return s;
}

// Puts the paste flag and hooks last with defaults, so most tests pass only data, list and result;
// returns the reader's rc code.
int Read(const QByteArray &data, std::vector<TChartElement *> &list, TChartReadResult &r,
         bool paste = false, const TChartReadHooks &hooks = {})
{
    return ReadChart(data, list, paste, r, hooks);
}

// Deletes each element in the list the reader filled, then empties it so the same vector can take
// the next read.
void FreeAll(std::vector<TChartElement *> &list)
{
    for (TChartElement *e : list)
        delete e;
    list.clear();
}

} // namespace

TEST(ChartFile, ReadsAChartWrittenByHandFromTheLayout)
{
    TChartCanvas c;
    std::vector<TChartElement *> list;
    TChartReadResult r;
    // On failure the reader's own message is printed, which names the step that failed.
    ASSERT_EQ(Read(HandMadeChart(), list, r), rcRead) << r.Error.toStdString();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(r.Version, 420);
    ASSERT_EQ(r.Links.size(), 1u);
    EXPECT_EQ(r.Links[0].Path, QStringLiteral("/data/family"));
    EXPECT_EQ(r.Links[0].UseCount, 3);
    // These settings are the values the builder's settings block writes; a mismatch means a field
    // was read at the wrong offset.
    EXPECT_EQ(r.Settings.MarginRight, 120);
    EXPECT_EQ(r.Settings.FooterText, QString::fromUtf8("Footer \u20AC")); // 0x80 is the euro sign
    EXPECT_EQ(r.Settings.PaperName, QStringLiteral("Letter"));
    EXPECT_FALSE(r.Settings.Portrait);
    EXPECT_EQ(r.Settings.GridY, 14);
    EXPECT_EQ(r.Settings.SelLastRow, 3);

    auto *a = static_cast<TChartShape *>(list[0]);
    auto *line = static_cast<TChartLine *>(list[2]);
    EXPECT_EQ(a->ShapeKind, 2);
    EXPECT_EQ(a->Brush.Colour, 0x00FFEEDD);
    EXPECT_EQ(a->FillColour, 0x0000FF00);
    // The filler bytes are opaque, but they must come back where they were written.
    EXPECT_EQ(a->Pen.Filler[0], 7);
    EXPECT_EQ(a->Pen.Filler[2], 9);
    EXPECT_EQ(a->Pen.Width, 2);
    // Box 7's join flag 1 marks the line's start and box 8's flag 0 its end, so StartBox is
    // list[0] and EndBox list[1].
    EXPECT_EQ(line->StartBox, list[0]);
    EXPECT_EQ(line->EndBox, list[1]);
    EXPECT_EQ(a->Joins[0]->Line, line);
    EXPECT_EQ(list[1]->Joins[0]->Line, line);
    EXPECT_EQ(line->Y2, 200);
    FreeAll(list);
}

TEST(ChartFile, RoundTripKeepsElementsJoinsNestingPicturesAndSettings)
{
    TChartCanvas c;
    TChartEditor &ed = c.Ed;
    auto *a = MakeShape(0, 0);
    a->ShapeKind = skEllipse;
    a->Pen.Filler[1] = 0xAB;
    a->SetFillColour(RGBColour(1, 2, 3));
    auto *b = MakeShape(0, 100);
    auto *line = new TChartLine(0);
    line->X1 = 15;
    line->Y1 = 20;
    line->X2 = 15;
    line->Y2 = 100;
    line->Pen = {psDoubleCode, {0, 0, 0}, 9, RGBColour(0, 0, 255)};
    // True joins the line's start to a, false joins its end to b; both must be rebuilt from Ids
    // when read back.
    a->AttachLine(line, true);
    b->AttachLine(line, false);
    auto *outer = new TChartGroup(0);
    auto *middle = new TChartGroup(0);
    auto *inner = new TChartGroup(0);
    inner->AddChild(MakeShape(500, 500));
    middle->AddChild(inner);
    outer->AddChild(middle);
    // Inner is recalculated before outer so that outer's bounds take in the child at 500; reading
    // back checks that the outer group's Left is 500.
    inner->RecalcBounds();
    outer->RecalcBounds();
    auto *img = new TChartImage(0);
    img->Width = 60;
    img->Height = 40;
    // The accented character checks that a non-ASCII file name survives writing and reading.
    img->FileName = QStringLiteral("C:\\Pics\\Grand\u00e9.jpg");
    // A 7 x 5 picture is stored in the chart data itself; pixel (3, 3) is checked after reading.
    img->Picture = QImage(7, 5, QImage::Format_RGB32);
    img->Picture.fill(QColor(10, 20, 30));
    // The order of adding fixes the order read back: a, b, line, outer, img, then the shape at (1,
    // 2).
    for (TChartElement *e : std::initializer_list<TChartElement *>{a, b, line, outer, img, MakeShape(1, 2)})
        ed.AddElement(e);
    TDBLink link{QStringLiteral("/home/me/Family"), 4, true};
    std::vector<TDBLink *> links{&link};
    TChartFileSettings settings;
    settings.FooterText = QStringLiteral("Smith family");
    settings.SelFirstCol = 2;
    settings.GridX = 25;

    QByteArray data;
    // With no selection list and false, every element is written.
    ASSERT_TRUE(WriteChart(data, ed.Elements(), links, settings, nullptr, false));
    std::vector<TChartElement *> list;
    TChartReadResult r;
    ASSERT_EQ(Read(data, list, r), rcRead) << r.Error.toStdString();
    ASSERT_EQ(list.size(), 6u);
    EXPECT_EQ(r.Settings.FooterText, settings.FooterText);
    EXPECT_EQ(r.Settings.SelFirstCol, 2);
    EXPECT_EQ(r.Settings.GridX, 25);
    EXPECT_EQ(r.Links[0].UseCount, 4);

    auto *ra = static_cast<TChartShape *>(list[0]);
    auto *rline = static_cast<TChartLine *>(list[2]);
    EXPECT_EQ(ra->ShapeKind, skEllipse);
    EXPECT_EQ(ra->Pen.Filler[1], 0xAB);
    EXPECT_EQ(ra->FillColour, RGBColour(1, 2, 3));
    EXPECT_EQ(rline->Pen, line->Pen);
    EXPECT_EQ(rline->StartBox, list[0]);
    EXPECT_EQ(rline->EndBox, list[1]);
    ASSERT_EQ(list[0]->Joins.size(), 1u);
    EXPECT_EQ(list[0]->Joins[0]->Line, rline);
    EXPECT_EQ(list[1]->Joins[0]->Line, rline);

    auto *router = static_cast<TChartGroup *>(list[3]);
    // Only the outer group is in the top-level list; the nested groups come back as Children, each
    // with its Group pointer set to its parent.
    ASSERT_EQ(router->Children.size(), 1u);
    auto *rmiddle = static_cast<TChartGroup *>(router->Children[0]);
    EXPECT_EQ(rmiddle->Group, router);
    auto *rinner = static_cast<TChartGroup *>(rmiddle->Children[0]);
    EXPECT_EQ(rinner->Group, rmiddle);
    EXPECT_EQ(rinner->Children[0]->Group, rinner);
    EXPECT_EQ(rinner->Children[0]->Left, 500);
    EXPECT_EQ(router->Left, 500);

    auto *rimg = static_cast<TChartImage *>(list[4]);
    EXPECT_EQ(rimg->FileName, img->FileName);
    EXPECT_EQ(rimg->Picture.size(), QSize(7, 5));
    EXPECT_EQ(rimg->Picture.pixelColor(3, 3), QColor(10, 20, 30));
    EXPECT_EQ(list[5]->Top, 2) << "the record after a picture is found";
    FreeAll(list);

    // An empty chart writes and reads back as empty.
    QByteArray empty;
    // Zero elements and zero links still make a header the reader accepts.
    ASSERT_TRUE(WriteChart(empty, {}, {}, TChartFileSettings{}, nullptr, false));
    ASSERT_EQ(Read(empty, list, r), rcRead);
    EXPECT_TRUE(list.empty());
}

TEST(ChartFile, SelectionWritesTopLevelElementsAndOnlySelectedJoins)
{
    TChartCanvas c;
    TChartEditor &ed = c.Ed;
    auto *a = MakeShape(0, 0);
    auto *b = MakeShape(0, 100);
    auto *line = new TChartLine(0);
    a->AttachLine(line, true);
    b->AttachLine(line, false);
    ed.AddElement(a);
    ed.AddElement(b);
    ed.AddElement(line);
    a->Select(false, true); // the line only follows
    TDBLink link{QStringLiteral("/db"), 5, false};
    std::vector<TDBLink *> links{&link};
    QByteArray data;
    // Only a is written. Its join goes to the line, which is not selected, so the join is dropped,
    // and the link's use count reads back as 0 rather than the editor's 5.
    ASSERT_TRUE(WriteChart(data, ed.Elements(), links, {}, &ed.SelectionList, true));
    std::vector<TChartElement *> list;
    TChartReadResult r;
    // Read as a paste, which is how a selection written this way is read back.
    ASSERT_EQ(Read(data, list, r, true), rcRead);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_TRUE(list[0]->Joins.empty());
    EXPECT_EQ(r.Links[0].UseCount, 0);
    FreeAll(list);
}

TEST(ChartFile, PastingTwiceGivesDistinctIds)
{
    TChartCanvas c;
    TChartEditor &ed = c.Ed;
    std::vector<TChartElement *> first, second;
    TChartReadResult r;
    // Pasted elements are given Ids from the editor's NextId. All six Ids must be distinct and at
    // least 20, and NextId must end one past the largest.
    ed.NextId = 20;
    ASSERT_EQ(Read(HandMadeChart(), first, r, true), rcRead);
    ASSERT_EQ(Read(HandMadeChart(), second, r, true), rcRead);
    std::set<int32_t> ids;
    for (auto *list : {&first, &second})
        for (TChartElement *e : *list)
            EXPECT_TRUE(ids.insert(e->Id).second) << e->Id;
    EXPECT_GE(*ids.begin(), 20);
    EXPECT_EQ(ed.NextId, *ids.rbegin() + 1);
    // Joins survive the renumbering.
    EXPECT_EQ(static_cast<TChartLine *>(second[2])->StartBox, second[0]);
    EXPECT_EQ(second[1]->Joins[0]->Line, second[2]);
    FreeAll(first);
    FreeAll(second);
}

TEST(ChartFile, RescalesAChartMadeOnAnotherScreen)
{
    TChartCanvas c;
    // A 120 dpi screen against a 96 dpi file gives a factor of 1.25: Left 10 becomes R(12.5), Top
    // 20 becomes 25, Width 100 becomes 125 and the line's Y2 200 becomes 250.
    c.Ed.ScreenDpiX = c.Ed.ScreenDpiY = 120;
    std::vector<TChartElement *> list;
    TChartReadResult r;
    QString warned;
    TChartReadHooks hooks;
    // The hook gets the file's resolution, not the screen's.
    hooks.ResolutionDiffers = [&](int x, int y) { warned = QStringLiteral("%1x%2").arg(x).arg(y); };
    ASSERT_EQ(Read(HandMadeChart(420, 96), list, r, false, hooks), rcRead);
    EXPECT_EQ(warned, QStringLiteral("96x96"));
    EXPECT_EQ(list[0]->Left, R(10 * 1.25));
    EXPECT_EQ(list[0]->Top, 25);
    EXPECT_EQ(list[0]->Width, 125);
    EXPECT_EQ(list[0]->Pen.Width, 2) << "pen widths are not scaled";
    EXPECT_EQ(static_cast<TChartLine *>(list[2])->Y2, 250);
    FreeAll(list);

    warned.clear();
    // With equal resolutions there is no warning and no scaling.
    ASSERT_EQ(Read(HandMadeChart(420, 120), list, r, false, hooks), rcRead);
    EXPECT_TRUE(warned.isEmpty());
    EXPECT_EQ(list[0]->Left, 10);
    FreeAll(list);
}

TEST(ChartFile, LaterVersionsAskFirst)
{
    TChartCanvas c;
    std::vector<TChartElement *> list;
    TChartReadResult r;
    int asked = 0;
    bool accept = true;
    TChartReadHooks hooks;
    hooks.ConfirmLaterVersion = [&](int32_t) { ++asked; return accept; };
    // Version 429 is read without asking. 430 asks once; when the answer is no, the read fails,
    // sets Aborted and leaves the list empty.
    EXPECT_EQ(Read(HandMadeChart(429), list, r, false, hooks), rcRead);
    EXPECT_EQ(asked, 0);
    FreeAll(list);
    EXPECT_EQ(Read(HandMadeChart(430), list, r, false, hooks), rcRead);
    EXPECT_EQ(asked, 1);
    FreeAll(list);
    accept = false;
    EXPECT_EQ(Read(HandMadeChart(430), list, r, false, hooks), rcFailed);
    EXPECT_TRUE(r.Aborted);
    EXPECT_TRUE(list.empty());
    // A four-digit version shows only its first three digits.
    EXPECT_EQ(VersionText(420), QStringLiteral("4.2.0"));
    EXPECT_EQ(VersionText(1234), QStringLiteral("1.2.3"));
}

TEST(ChartFile, OlderVersionsWithoutIdsJoinsOrResolution)
{
    TChartCanvas c;
    c.Ed.ScreenDpiX = 120; // a file before version 300 counts as made on this screen
    Bytes b;
    // A version 250 header has no resolution pair after the zero link count, and its settings
    // block takes the old form, which carries an old paper code.
    b.str("##Orrimber2_Data##").i32(250).u8(0).i32(0).settings(false).i32(2);
    // Version 250: no Id, old 10-byte pen (colour, style, ignored, width), no joins.
    b.u8(0).i32(0x00FFFFFF).u8(0).i32(0x000000FF).i32(0x00112233).u8(9).u8(0).i32(3);
    // Left 5, Top 6, Width 70, Height 80, then the shape kind 4.
    b.i32(5).i32(6).i32(70).i32(80).u8(4);
    // The second record is kind 1, a line. Its pen has colour 0, style 1 and width 1, and style 1
    // reads as a dash.
    b.u8(1).i32(0x00FFFFFF).u8(0).i32(0).i32(0).u8(1).u8(0).i32(1);
    // Zero bounds, then X1, Y1, X2, Y2 of 1, 2, 3, 4.
    b.i32(0).i32(0).i32(0).i32(0).i32(1).i32(2).i32(3).i32(4);
    std::vector<TChartElement *> list;
    TChartReadResult r;
    ASSERT_EQ(Read(b.d, list, r), rcRead) << r.Error.toStdString();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->Pen.Colour, 0x00112233);
    EXPECT_EQ(list[0]->Pen.Style, 0) << "styles above 5 read as solid";
    EXPECT_EQ(list[0]->Pen.Width, 3);
    EXPECT_EQ(list[0]->Left, 5) << "no rescale without a stored resolution";
    EXPECT_EQ(static_cast<TChartShape *>(list[0])->ShapeKind, 4);
    EXPECT_EQ(list[1]->Pen.Style, psDashCode);
    EXPECT_EQ(static_cast<TChartLine *>(list[1])->X2, 3);
    EXPECT_TRUE(r.Settings.HasOldPaperCode);
    EXPECT_EQ(r.Settings.OldPaperCode, 1);
    FreeAll(list);
}

TEST(ChartFile, RefusesWhatIsNotAChartAndSurvivesDamage)
{
    TChartCanvas c;
    std::vector<TChartElement *> list;
    TChartReadResult r;
    // Five bytes, or a kilobyte of 'x', lack the header and are refused as not a chart.
    EXPECT_EQ(Read(QByteArray("abcde"), list, r), rcNotChart);
    EXPECT_EQ(Read(QByteArray(1024, 'x'), list, r), rcNotChart);
    // The older header string after two leading bytes is recognised as a first-version file.
    EXPECT_EQ(Read(QByteArray("\x11\x00##Orrimber_Data##rest", 24), list, r), rcVersion1);

    // Every truncation of a valid chart fails cleanly and leaves the list as it was.
    const QByteArray good = HandMadeChart();
    // Each prefix, from empty to one byte short, must fail and must not leave partly built
    // elements in the list.
    for (qsizetype n = 0; n < good.size(); ++n) {
        const int code = Read(good.left(n), list, r);
        EXPECT_NE(code, rcRead) << n;
        EXPECT_TRUE(list.empty()) << n;
    }

    // Lengths and counts that the data cannot hold are refused before anything is allocated.
    struct Patch { qsizetype at; int32_t value; };
    // 27 bytes in: the header string as the builder writes it (4 + 18), the version (4) and the
    // zero byte (1), which lands on the link count.
    const qsizetype linkCount = 4 + 18 + 4 + 1;
    // The link count is set huge or negative, and the first link's path length is set huge at the
    // next four bytes.
    const Patch patches[] = {{linkCount, 0x7FFFFFFF}, {linkCount, -1},
                             {linkCount + 4, 0x7FFFFFF0}, {good.size() - 32 - 3 * 0, 0}};
    // No result code is asserted here: each read only has to return, with its elements freed
    // afterwards.
    for (const Patch &p : patches) {
        QByteArray bad = good;
        qToLittleEndian(p.value, bad.data() + p.at);
        Read(bad, list, r);
        FreeAll(list);
    }
    // An unknown element kind and a zero resolution are read errors.
    QByteArray badKind = good;
    // Finds the first box's kind byte 0 followed by its Id 7 as four little-endian bytes, and sets
    // the kind to 6, which no element has.
    badKind[good.indexOf(QByteArray("\x00\x07\x00\x00\x00", 5), 80)] = 6;
    EXPECT_EQ(Read(badKind, list, r), rcFailed);
    EXPECT_EQ(r.Error, QStringLiteral("Stream read error"));
    // A stored resolution of 0 fails the read instead of being used as a divisor for rescaling.
    EXPECT_EQ(Read(HandMadeChart(420, 0), list, r), rcFailed);
    EXPECT_TRUE(list.empty());

    // Coordinates no chart can have are damage, also when rescaling would make them so.
    Bytes far;
    far.str("##Orrimber2_Data##").i32(420).u8(0).i32(0).i32(96).i32(96).settings(true).i32(1);
    // A Left of 2147483647 is refused even though no rescaling happens at 96 dpi.
    far.common(0, 1, 2147483647, 0, 10, 10).i32(0).u8(0);
    EXPECT_EQ(Read(far.d, list, r), rcFailed);
    Bytes big;
    big.str("##Orrimber2_Data##").i32(420).u8(0).i32(0).i32(1).i32(1).settings(true).i32(1);
    // The file says 1 dpi, so scaling multiplies by 96: 900,000,000 × 96 = 86,400,000,000, far
    // past the 32-bit range, so the read fails.
    big.common(0, 1, 900000000, 0, 10, 10).i32(0).u8(0); // times 96 on this screen
    EXPECT_EQ(Read(big.d, list, r), rcFailed);
    EXPECT_TRUE(list.empty());
}

TEST(ChartFile, InconsistentJoinsAreLeftUnjoined)
{
    TChartCanvas c;
    Bytes b;
    b.str("##Orrimber2_Data##").i32(420).u8(0).i32(0).i32(96).i32(96).settings(true).i32(3);
    // Box 7 claims line 9's start twice; box 8 claims its end but the line names no end box.
    b.common(0, 7, 0, 0, 10, 10).i32(2).i32(9).u8(1).i32(9).u8(1).u8(0);
    b.common(0, 8, 0, 50, 10, 10).i32(1).i32(9).u8(0).u8(0);
    // The line names box 7 as its start and 0 as its end. Box 7's first join is kept and its
    // second is left with no line; box 8's claim to the end matches nothing.
    b.common(1, 9, 0, 0, 0, 0).i32(0).i32(5).i32(10).i32(5).i32(50).i32(7).i32(0);
    std::vector<TChartElement *> list;
    TChartReadResult r;
    ASSERT_EQ(Read(b.d, list, r), rcRead);
    auto *line = static_cast<TChartLine *>(list[2]);
    EXPECT_EQ(line->StartBox, list[0]);
    EXPECT_EQ(line->EndBox, nullptr);
    EXPECT_EQ(list[0]->Joins[0]->Line, line);
    EXPECT_EQ(list[0]->Joins[1]->Line, nullptr);
    EXPECT_EQ(list[1]->Joins[0]->Line, nullptr);
    // Freeing in either order is safe.
    delete list[0];
    delete list[2];
    delete list[1];
}

TEST(ChartFile, TextsArcsAndPicturesFromHandWrittenBytes)
{
    TChartCanvas c;
    Bytes b;
    b.header().i32(3);
    b.common(2, 1, 10, 10, 80, 30).i32(0);
    // The text holds a 0xE9 byte and CR LF, followed by 2 stored lines, alignment 2 and a byte of
    // 1.
    b.str("Ann \xe9\r\nSmith").i32(2).str("Stored one").str("Stored two").u8(2).u8(1);
    // Then 80, rotation 900 as a 16-bit value, and 0 and 80, the last being OriginY.
    b.i32(80).i16(900).i32(0).i32(80);
    // Four corners as x, y pairs: (0, 0), (30, 0), (0, 80), (30, 80).
    for (int v : {0, 0, 30, 0, 0, 80, 30, 80})
        b.i32(v);
    // The stored height is -13, but reading sets -16 from the 12-point size: 12 × 96 / 72 = 16.
    // After the font come database index 0, table "People", record 42, format "<Name>" and a zero
    // byte.
    b.font("Times New Roman", -13, 12).i32(0).str("People").i32(42).str("<Name>").u8(0);
    // An arc of kind 5, followed by eight coordinates, of which X1 100, Y2 100 and ArcRight 100
    // are checked.
    b.common(5, 2, 0, 0, 0, 0).i32(0);
    for (int v : {100, 0, 0, 100, 0, 0, 100, 100})
        b.i32(v);
    b.u8(0);
    // A picture of kind 4 with its file name, then raw BMP bytes for a 2 x 2 image that is red at
    // the top left and blue at the bottom right.
    b.common(4, 3, 200, 0, 40, 40).i32(0).str("C:\\pics\\a.bmp").raw(Bytes::Bmp());
    std::vector<TChartElement *> list;
    TChartReadResult r;
    ASSERT_EQ(Read(b.d, list, r), rcRead) << r.Error.toStdString();
    ASSERT_EQ(list.size(), 3u);

    auto *text = dynamic_cast<TChartText *>(list[0]);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->Text, QString::fromUtf8("Ann \u00e9\r\nSmith"));
    EXPECT_EQ(text->Lines, (QStringList{QStringLiteral("Stored one"), QStringLiteral("Stored two")}))
        << "stored lines stay until the next layout";
    EXPECT_EQ(text->Alignment, 2);
    EXPECT_EQ(text->Rotation, 900);
    EXPECT_EQ(text->OriginY, 80);
    EXPECT_EQ(text->Corners[3].y, 80);
    EXPECT_EQ(text->Font.Name, QStringLiteral("Times New Roman"));
    EXPECT_EQ(text->Font.Size, 12);
    EXPECT_EQ(text->Font.Height, -16) << "the point size decides the height at 96 dpi";
    EXPECT_EQ(text->Link.DbIndex, 0);
    EXPECT_EQ(text->Link.RecordCode, 42);
    EXPECT_EQ(text->Link.Format, QStringLiteral("<Name>"));

    auto *arc = dynamic_cast<TChartArc *>(list[1]);
    ASSERT_TRUE(arc);
    EXPECT_EQ(arc->X1, 100);
    EXPECT_EQ(arc->Y2, 100);
    EXPECT_EQ(arc->ArcRight, 100);

    auto *img = dynamic_cast<TChartImage *>(list[2]);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->FileName, QStringLiteral("C:\\pics\\a.bmp"));
    ASSERT_EQ(img->Picture.size(), QSize(2, 2));
    EXPECT_EQ(img->Picture.pixelColor(0, 0), QColor(255, 0, 0));
    EXPECT_EQ(img->Picture.pixelColor(1, 1), QColor(0, 0, 255));
    FreeAll(list);

    // A link index beyond the links read, or an unknown table, leaves the text unlinked.
    QByteArray bad = b.d;
    // Eight bytes back from the table name, past its 4-byte length, is the database index, which
    // is set here to 5.
    const qsizetype at = bad.indexOf("People") - 8;
    qToLittleEndian<int32_t>(5, bad.data() + at);
    ASSERT_EQ(Read(bad, list, r), rcRead);
    EXPECT_EQ(static_cast<TChartText *>(list[0])->Link.DbIndex, -1);
    FreeAll(list);
    bad = b.d;
    // "Plants" has the same length as "People", so every later offset stays valid.
    bad.replace("People", "Plants");
    ASSERT_EQ(Read(bad, list, r), rcRead);
    EXPECT_EQ(static_cast<TChartText *>(list[0])->Link.DbIndex, -1);
    FreeAll(list);
}

TEST(ChartFile, TextRoundTripKeepsEveryField)
{
    TChartCanvas c;
    auto *t = new TChartText(0);
    t->Text = QStringLiteral("Mary Jones\r\nb. 1850");
    t->Font.Name = QStringLiteral("Courier New");
    t->Font.Style = fsBoldBit | fsItalicBit;
    t->Alignment = 1;
    t->WordWrap = 1;
    t->Link = {0, QStringLiteral("Families"), 7, QStringLiteral("m. <Marriage date>"), 0};
    // Derived values such as Lines, TextWidth, Corners and Width are compared against the written
    // text's own values, not against fixed numbers.
    t->SetRotation(450);
    t->Left = 30;
    t->Top = 40;
    c.Ed.AddElement(t);
    TDBLink link{QStringLiteral("/db"), 1, false};
    std::vector<TDBLink *> links{&link};
    QByteArray data;
    ASSERT_TRUE(WriteChart(data, c.Ed.Elements(), links, {}, nullptr, false));
    std::vector<TChartElement *> list;
    TChartReadResult r;
    ASSERT_EQ(Read(data, list, r), rcRead);
    auto *back = static_cast<TChartText *>(list[0]);
    EXPECT_EQ(back->Text, t->Text);
    EXPECT_EQ(back->Lines, t->Lines);
    EXPECT_EQ(back->Font, t->Font);
    EXPECT_EQ(back->Link, t->Link);
    EXPECT_EQ(back->Rotation, 450);
    EXPECT_EQ(back->TextWidth, t->TextWidth);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(back->Corners[i], t->Corners[i]) << i;
    EXPECT_EQ(back->Left, 30);
    EXPECT_EQ(back->Width, t->Width);
    FreeAll(list);
}

TEST(ChartFile, AFailedReadLeavesTheChartsLinkCountsAlone)
{
    TChartCanvas c;
    auto *link = new TDBLink;
    link->Path = QStringLiteral("/data/family");
    link->UseCount = 3;
    // The editor already holds link 0 with use count 3, and a failed read of texts linked to it
    // must leave that count unchanged.
    c.Ed.DbLinks().push_back(link);

    // A text record linked to database 0, complete up to and including its link index.
    auto text = [](Bytes &b, int32_t id) -> Bytes & {
        // A text record with its link index 0, in the same layout as the hand-written text above.
        b.common(2, id, 0, 0, 80, 30).i32(0).str("Ann").i32(0).u8(0).u8(1);
        b.i32(80).i16(0).i32(0).i32(0);
        for (int v : {0, 0, 80, 0, 0, 30, 80, 30})
            b.i32(v);
        return b.font("Arial", -11, 8).i32(0);
    };
    Bytes lone;
    lone.header().i32(1);
    text(lone, 1).str("People"); // ends before its record code
    Bytes grouped;
    // A group of kind 3 holding 2 children; the first is complete and the second is cut off after
    // its link index.
    grouped.header().i32(1).common(3, 1, 0, 0, 80, 30).i32(0).i32(2);
    text(grouped, 2).str("People").i32(42).str("<Name>").u8(0); // a whole child
    text(grouped, 3);                                             // a broken one
    for (const QByteArray &data : {lone.d, grouped.d}) {
        std::vector<TChartElement *> list;
        TChartReadResult r;
        EXPECT_EQ(Read(data, list, r), rcFailed);
        // Both a plain read and a paste read must fail, with the count unchanged.
        EXPECT_EQ(Read(data, list, r, true), rcFailed);
        EXPECT_TRUE(list.empty());
        EXPECT_EQ(link->UseCount, 3) << "texts that were never placed counted no link";
    }
}

TEST(ChartFile, APictureLargerThanTheImageReadersLimitReadsBack)
{
    TChartCanvas c;
    auto *img = new TChartImage(0);
    img->Width = img->Height = 100;
    img->Picture = QImage(800, 400, QImage::Format_RGB32);
    img->Picture.fill(QColor(10, 200, 30));
    c.Ed.AddElement(img);
    QByteArray data;
    ASSERT_TRUE(WriteChart(data, c.Ed.Elements(), {}, {}, nullptr, false));

    // The reader's allocation limit stands in for its default of 256 MB, which a picture of
    // some 70 million pixels (a large scan) would pass: the chart must open all the same.
    const int limit = QImageReader::allocationLimit();
    // A limit of 1 is smaller than any real picture, so only a reader that does not rely on the
    // global limit decodes the 800 x 400 image.
    QImageReader::setAllocationLimit(1);
    std::vector<TChartElement *> list;
    TChartReadResult r;
    const int code = Read(data, list, r);
    // The reader must leave the global limit as it found it.
    EXPECT_EQ(QImageReader::allocationLimit(), 1);
    // Restored before the assertion that follows, because a failing ASSERT returns at once and
    // would leave the limit at 1 for later tests.
    QImageReader::setAllocationLimit(limit);
    ASSERT_EQ(code, rcRead);
    auto *back = static_cast<TChartImage *>(list[0]);
    EXPECT_EQ(back->Picture.size(), QSize(800, 400));
    EXPECT_EQ(back->Picture.pixelColor(799, 399), QColor(10, 200, 30));
    FreeAll(list);
}

// Joins resolve by Id whether the chart numbers its elements closely (as saved charts do) or
// far apart; the first element with an Id is the one it names.
TEST(ChartFile, JoinsResolveWhateverTheIdsAre)
{
    TChartCanvas c;
    struct Case
    {
        int32_t box1, box2, line;
    };
    // Ids close together; extremes whose difference is beyond the 32-bit range; and a line whose
    // Id is lower than its boxes' Ids.
    for (const Case k : {Case{7, 8, 9}, Case{-2000000000, 5, 2000000000}, Case{3, 4, 2}}) {
        Bytes b;
        b.str("##Orrimber2_Data##").i32(420).u8(0).i32(0).i32(96).i32(96).settings(true).i32(4);
        b.common(0, k.box1, 10, 20, 100, 40).i32(1).i32(k.line).u8(1).u8(2);
        b.common(0, k.box2, 10, 200, 100, 40).i32(1).i32(k.line).u8(0).u8(4);
        b.common(1, k.line, 0, 0, 0, 0).i32(0).i32(60).i32(60).i32(60).i32(200).i32(k.box1).i32(k.box2);
        // A later element with the first box's Id names nothing: the first one holds the Id.
        b.common(0, k.box1, 300, 20, 100, 40).i32(1).i32(k.line).u8(1).u8(2);
        std::vector<TChartElement *> list;
        TChartReadResult r;
        ASSERT_EQ(Read(b.d, list, r), rcRead) << k.line;
        auto *line = static_cast<TChartLine *>(list[2]);
        EXPECT_EQ(line->StartBox, list[0]) << k.line;
        EXPECT_EQ(line->EndBox, list[1]) << k.line;
        EXPECT_EQ(list[0]->Joins[0]->Line, line) << k.line;
        EXPECT_EQ(list[1]->Joins[0]->Line, line) << k.line;
        // The duplicate box lists a join to the line, yet the line already has its boxes, so this
        // join stays empty.
        EXPECT_EQ(list[3]->Joins[0]->Line, nullptr) << k.line;
        FreeAll(list);
    }
}

// Every Windows-1252 byte reads as its character, in runs of plain text and alone, and strings
// that recur from text to text (fonts, formats) come back each as written.
TEST(ChartFile, TextStringsReadBackExactly)
{
    TChartCanvas c;
    QString all;
    // Byte 0 is skipped, which leaves 255 characters that all go into one string.
    for (int byte = 1; byte < 256; ++byte)
        all += QChar(cp1252::ToUnicode(uint8_t(byte)));
    const QString samples[] = {all, QStringLiteral("Plain text, well past eight bytes"),
                               QStringLiteral("Caf\u00e9 au lait for \u20ac5 \u201cat most\u201d"),
                               QStringLiteral("\u0160imon \u017Div")};
    const QString fonts[] = {QStringLiteral("Arial"), QStringLiteral("Times"), QStringLiteral("Couri")};
    std::vector<TChartText *> written;
    // Twenty-four texts cycle through four samples, three fonts and ten four-character formats
    // "<F0>" to "<F9>", so the same strings come back many times.
    for (int i = 0; i < 24; ++i) {
        auto *t = new TChartText(0);
        t->Text = samples[i % 4];
        t->Font.Name = fonts[i % 3];
        // Ten formats of one length, more than are remembered at a time.
        t->Link = {-1, QStringLiteral("People"), i, QStringLiteral("<F%1>").arg(i % 10), 0};
        c.Ed.AddElement(t);
        written.push_back(t);
    }
    QByteArray data;
    ASSERT_TRUE(WriteChart(data, c.Ed.Elements(), {}, {}, nullptr, false));
    std::vector<TChartElement *> list;
    TChartReadResult r;
    ASSERT_EQ(Read(data, list, r), rcRead);
    ASSERT_EQ(list.size(), written.size());
    // Each text is compared field by field with the one written at the same index.
    for (size_t i = 0; i < list.size(); ++i) {
        auto *back = static_cast<TChartText *>(list[i]);
        EXPECT_EQ(back->Text, written[i]->Text) << i;
        EXPECT_EQ(back->Lines, written[i]->Lines) << i;
        EXPECT_EQ(back->Font.Name, written[i]->Font.Name) << i;
        EXPECT_EQ(back->Link.Format, written[i]->Link.Format) << i;
    }
    FreeAll(list);
}
