// Layout, rotated corners, hit testing and area selection of text elements.
#include "text_support.h"

#include "chart/ChartGroup.h"
#include "chart/ChartState.h"
#include "chart/FontMapping.h"
#include "chart/Outline.h"
#include "chart/TextLayout.h"

#include <QFontMetricsF>
#include <QPolygonF>
#include <array>
#include <cmath>
#include <memory>

namespace {

// Rounds a measured width up to whole pixels, first taking off a millionth so that a width a hair
// over an integer by floating error (37.0000004) gives 37, not 38; the tests expect TextWidth to
// equal this.
int CeilOf(double w)
{
    return int(std::ceil(w - 1e-6));
}

} // namespace

TEST_F(TextTest, ShortUnwrappedTextMeasuresToOneLine)
{
    TChartText *t = MakeText(QStringLiteral("Ann"));
    const QFont f = t->ChartFont();
    const fonts::TTextMetrics tm = fonts::Metrics(f);
    ASSERT_EQ(t->Lines, QStringList{QStringLiteral("Ann")});
    EXPECT_EQ(t->TextWidth, CeilOf(textlayout::LineWidth(QStringLiteral("Ann"), f)));
    EXPECT_GT(t->TextWidth, 10);
    // The element box is two pixels wider than the text itself, while its height is the text's
    // full height with no added margin.
    EXPECT_EQ(t->Width, t->TextWidth + 2);
    EXPECT_EQ(t->Height, tm.Descent + tm.LineHeight());
    EXPECT_EQ(t->OriginX, 0);
    EXPECT_EQ(t->OriginY, 0);
    // Unrotated, corner 3 is the box's bottom-right, which is the bottommost corner the quadrant
    // table names.
    EXPECT_EQ(t->Corners[3], (TPointI{t->Width, t->Height}));
}

TEST_F(TextTest, CrLfBreaksLinesAndAFinalBreakAddsNoListedLine)
{
    // A trailing CRLF ends the last line without listing an empty one after it, and an empty text
    // has no lines at all rather than one empty line.
    TChartText *t = MakeText(QStringLiteral("John Smith\r\nb. 1900\r\n"));
    EXPECT_EQ(t->Lines, (QStringList{QStringLiteral("John Smith"), QStringLiteral("b. 1900")}));
    TChartText *empty = MakeText(QString());
    EXPECT_TRUE(empty->Lines.isEmpty());
}

TEST(EditorText, EveryStoredLineBreakBecomesOneLineFeed)
{
    // CR LF, a lone CR and a lone LF each count as one break, and CR pairs with LF only in that
    // order: "\r\r\n" is CR then CRLF, two breaks, while "\n\r" is LF then CR, also two.
    const std::pair<const char *, const char *> cases[] = {
        {"a\r\nb", "a\nb"}, {"a\rb", "a\nb"}, {"a\nb", "a\nb"}, {"a\r\r\nb", "a\n\nb"},
        {"a\n\rb", "a\n\nb"}, {"\r\n", "\n"}, {"a\r", "a\n"}, {"plain", "plain"}, {"", ""},
    };
    for (const auto &[stored, edited] : cases)
        EXPECT_EQ(textlayout::ToEditorText(QString::fromLatin1(stored)), QString::fromLatin1(edited)) << stored;
}

TEST_F(TextTest, WrappedTextBreaksAtItsWidthAndStaysStable)
{
    // Wrap is on with a wrap width of 120 passed as TextWidth; the name is long enough to need
    // more than two lines at that width.
    TChartText *t = MakeText(QStringLiteral("Wilhelmina Catharina van der Berg of Amsterdam"), 0, 0, 0,
                             true, 120);
    ASSERT_GT(t->Lines.size(), 2);
    const QFont f = t->ChartFont();
    for (const QString &line : t->Lines)
        EXPECT_LE(textlayout::LineWidth(line, f), 120.0) << line.toStdString();
    // After wrapping, TextWidth narrows from the wrap width to the widest line, so it never
    // exceeds 120.
    EXPECT_LE(t->TextWidth, 120);
    // Measuring again at the narrowed width keeps the same lines.
    const QStringList before = t->Lines;
    const int32_t width = t->TextWidth;
    // A second Measure wraps at the narrowed TextWidth, so the lines must be a fixed point: if
    // narrowing cut below what a line needs, this pass would break it again.
    t->Measure();
    EXPECT_EQ(t->Lines, before);
    EXPECT_EQ(t->TextWidth, width);
    // Lines ending in a letter that overhangs its advance ("r") need more than their natural
    // width; the narrowed width still keeps them.
    for (int w = 100; w <= 130; ++w) {
        // Each wrap width from 100 to 130 is tried so that some break falls after a letter whose
        // ink overhangs its advance.
        TChartText *u = MakeText(QStringLiteral("Wilhelmina Catharina van der Berg of Amsterdam"), 0, 0,
                                 0, true, w);
        const QStringList first = u->Lines;
        u->Measure();
        ASSERT_EQ(u->Lines, first) << w;
    }
}

// Each rotation quadrant labels the text's corners so that P0 is the topmost, P1 the
// rightmost, P2 the leftmost and P3 the bottommost corner, and the box bounds them exactly.
TEST_F(TextTest, CornersFollowTheQuadrantTable)
{
    const QString text = QStringLiteral("Margaret Ellen\r\nb. 12 Mar 1901");
    // The unrotated text gives the text width and height that every rotation is checked against.
    TChartText *flat = MakeText(text);
    const int32_t w = flat->TextWidth, h = flat->Height;
    // Rotations are in tenths of a degree; each quadrant is tried at its start, middle and last
    // value (899 and 900 straddle the quarter turn) so every row of the table and its edges is
    // reached.
    for (int r : {1, 300, 899, 900, 1200, 1799, 1800, 2100, 2699, 2700, 3000, 3599}) {
        SCOPED_TRACE(r);
        TChartText *t = MakeText(text, int16_t(r));
        // Rotation changes only the box, never the measured width of the text.
        EXPECT_EQ(t->TextWidth, w);
        const TPointI *c = t->Corners;
        int minX = INT32_MAX, minY = INT32_MAX, maxX = INT32_MIN, maxY = INT32_MIN;
        for (int i = 0; i < 4; ++i) {
            minX = std::min(minX, c[i].x);
            minY = std::min(minY, c[i].y);
            maxX = std::max(maxX, c[i].x);
            maxY = std::max(maxY, c[i].y);
        }
        // Corners are relative to the element's Left and Top, so the box's least x and y are both
        // 0.
        EXPECT_EQ(minX, 0);
        EXPECT_EQ(minY, 0);
        EXPECT_EQ(c[0].y, minY);
        EXPECT_EQ(c[1].x, maxX);
        EXPECT_EQ(c[2].x, minX);
        EXPECT_EQ(c[3].y, maxY);
        EXPECT_EQ(t->Width, maxX);
        EXPECT_EQ(t->Height, maxY);
        // The origin is the corner the table names as the text's top-left.
        const auto labels = TChartText::LabelsFor(r);
        // LabelsFor gives indices into Corners; the origin, where drawing starts, is the corner
        // labelled as the unrotated text's top-left.
        EXPECT_EQ((TPointI{t->OriginX, t->OriginY}), c[labels.TopLeft]);
        // Opposite corners are the text's diagonal apart.
        const double diag = std::hypot(double(c[labels.TopLeft].x - c[labels.BottomRight].x),
                                       double(c[labels.TopLeft].y - c[labels.BottomRight].y));
        // Corners are whole pixels, so rounding can shift each end of the diagonal by up to half a
        // pixel per axis; 1.5 covers it.
        EXPECT_NEAR(diag, std::hypot(double(w), double(h)), 1.5);
    }
}

TEST_F(TextTest, QuarterTurnSwapsTheBoxAndPutsTheOriginBottomLeft)
{
    TChartText *flat = MakeText(QStringLiteral("Ann Smith"));
    TChartText *t = MakeText(QStringLiteral("Ann Smith"), 900);
    // A quarter turn swaps the sizes: the box width is the flat height and the box height is the
    // bare text width, without the two-pixel margin a flat box has.
    EXPECT_EQ(t->Width, flat->Height);
    EXPECT_EQ(t->Height, flat->TextWidth);
    EXPECT_EQ(t->OriginX, 0);
    // The text's top-left turns to the box's bottom-left, which is corner 3, the bottommost.
    EXPECT_EQ(t->OriginY, t->Height);
    EXPECT_EQ(t->Corners[3], (TPointI{t->OriginX, t->OriginY}));
    TChartText *half = MakeText(QStringLiteral("Ann Smith"), 1800);
    // At a half turn the origin is the box's bottom-right.
    EXPECT_EQ((TPointI{half->OriginX, half->OriginY}), (TPointI{half->Width, half->Height}));
}

TEST_F(TextTest, RotationsOutsideATurnAreBroughtIntoRange)
{
    // -900 is brought into range by adding 3600 (giving 2700) and 4500 by taking 3600 off (giving
    // 900); at 2700 the box is taller than wide, as at a quarter turn.
    TChartText *t = MakeText(QStringLiteral("Ann Smith"), -900);
    EXPECT_EQ(t->Rotation, 2700);
    EXPECT_GT(t->Width, 0);
    EXPECT_GT(t->Height, t->Width);
    TChartText *u = MakeText(QStringLiteral("Ann Smith"), 4500);
    EXPECT_EQ(u->Rotation, 900);
}

TEST_F(TextTest, OutlineCarriesRotationAndCorners)
{
    TChartText *t = MakeText(QStringLiteral("Ann Smith"), 450);
    // Selecting creates the outline, which carries the rotation and corners of the text's next
    // position.
    t->Select(true, false);
    ASSERT_NE(t->Outline, nullptr);
    EXPECT_EQ(t->Outline->Follower, 0); // a text is never a follower
    EXPECT_EQ(t->Outline->Next.Rotation, 450);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(t->Outline->Next.Corners[i], t->Corners[i]);
    t->PlaceHandles();
    // Handles are placed from the rotated corners mapped to the screen by Ed.Draw: the top-left
    // one sits one pixel before its corner, the top-right and bottom-right ones hw - 2 before
    // theirs.
    const int hw = Ed.HandleWidth();
    EXPECT_EQ(Ed.Handle(htTL).Left, Ed.Draw.sx(t->Left + t->Corners[0].x) - 1);
    EXPECT_EQ(Ed.Handle(htTR).Left, Ed.Draw.sx(t->Left + t->Corners[1].x) - (hw - 2));
    EXPECT_EQ(Ed.Handle(htBR).Top, Ed.Draw.sy(t->Top + t->Corners[3].y) - (hw - 2));
}

// Hit testing agrees with an independent point-in-polygon test everywhere except within a unit
// of the outline, in every quadrant and at the quarter turns.
TEST_F(TextTest, HitTestFollowsTheRotatedOutline)
{
    // Two lines give a box large enough for many sample points on each side of the outline.
    const QString text = QStringLiteral("Elizabeth Anne Carter\r\nm. 1922 Leeds");
    for (int r : {0, 300, 900, 1200, 1800, 2100, 2700, 3000}) {
        SCOPED_TRACE(r);
        TChartText *t = MakeText(text, int16_t(r), 50, 70);
        QPolygonF poly;
        // Corners are labelled by extreme, not in path order; taking them 0, 1, 3, 2 walks top,
        // right, bottom, left around the outline.
        for (int i : {0, 1, 3, 2})
            poly << QPointF(t->Left + t->Corners[i].x, t->Top + t->Corners[i].y);
        int inside = 0, outside = 0;
        // Every pixel of the box and a three-pixel margin around it is tried.
        for (int y = t->Top - 3; y <= t->Top + t->Height + 3; ++y) {
            for (int x = t->Left - 3; x <= t->Left + t->Width + 3; ++x) {
                bool nearEdge = false;
                for (int i = 0; i < 4 && !nearEdge; ++i) {
                    const QPointF a = poly[i], b = poly[(i + 1) % 4];
                    const double len = std::hypot(b.x() - a.x(), b.y() - a.y());
                    // Distance from (x, y) to the line through edge a-b: the cross product of the
                    // edge and the point's offset, divided by the edge length; points within 1.5
                    // of any edge are skipped since rounding may put them on either side.
                    const double dist = std::abs((b.x() - a.x()) * (a.y() - y) - (a.x() - x) * (b.y() - a.y())) / len;
                    nearEdge = dist < 1.5;
                }
                if (nearEdge)
                    continue;
                TChartText *hit = nullptr;
                const bool expected = poly.containsPoint(QPointF(x, y), Qt::OddEvenFill);
                // HitTest also sets hit to the text when it answers true and leaves it null when
                // false.
                ASSERT_EQ(t->HitTest({x, y}, hit), expected) << x << "," << y;
                EXPECT_EQ(hit, expected ? t : nullptr);
                (expected ? inside : outside)++;
            }
        }
        EXPECT_GT(inside, 100);
        // Away from quarter turns the triangles between the outline and its box give many outside
        // points; at quarter turns the outline fills the box, so only the thin margin is outside
        // and no count is required.
        if (r % 900 != 0) {
            EXPECT_GT(outside, 100); // the empty triangles of the box
        }
    }
}

TEST_F(TextTest, EmptyTrianglesOfTheBoxAreNotHit)
{
    // Placed at 0,0 so chart and box coordinates coincide; at 45 degrees the points near the box's
    // top-left and bottom-right lie in the empty corners, while the centre is on the text.
    TChartText *t = MakeText(QStringLiteral("Elizabeth Anne Carter"), 450, 0, 0);
    TChartText *hit = nullptr;
    EXPECT_FALSE(t->HitTest({2, 2}, hit));
    EXPECT_FALSE(t->HitTest({t->Width - 3, t->Height - 3}, hit));
    EXPECT_TRUE(t->HitTest({t->Width / 2, t->Height / 2}, hit));
    EXPECT_EQ(hit, t);
}

TEST_F(TextTest, ExactAreaSelectionUsesTheRotatedOutline)
{
    TChartText *t = MakeText(QStringLiteral("Elizabeth Anne Carter\r\nm. 1922 Leeds"), 450, 0, 0);
    const TPointI *c = t->Corners;
    // A thin band across the lower half: horizontal, between the left corner and the bottom
    // corner in height, and wide enough to leave the outline on both sides.
    const int y = (c[2].y + c[3].y) / 2;
    // The three-pixel band must fit strictly between those two corners.
    ASSERT_GT(c[3].y - c[2].y, 4);
    const TRectI band{-5, y - 1, t->Width + 5, y + 1};
    // No text corner lies in the band and no band corner hits the text, so only edges crossing
    // edges can make the exact test succeed.
    for (int i = 0; i < 4; ++i)
        ASSERT_FALSE(band.left <= c[i].x && c[i].x <= band.right && band.top <= c[i].y && c[i].y <= band.bottom);
    TChartText *hit = nullptr;
    const TPointI bandCorners[] = {{band.left, band.top}, {band.right, band.bottom},
                                   {band.left, band.bottom}, {band.right, band.top}};
    for (TPointI p : bandCorners)
        ASSERT_FALSE(t->HitTest(p, hit));
    EXPECT_TRUE(t->IntersectsRect(band, true));

    // A rectangle in the empty top-left triangle meets the box but not the outline.
    const TRectI corner{0, 0, 3, 3};
    // The second argument chooses between the box (false) and the rotated outline (true).
    EXPECT_TRUE(t->IntersectsRect(corner, false));
    EXPECT_FALSE(t->IntersectsRect(corner, true));

    // A rectangle wholly inside the text, and one that holds the whole text.
    const TRectI inner{t->Width / 2 - 1, t->Height / 2 - 1, t->Width / 2 + 1, t->Height / 2 + 1};
    EXPECT_TRUE(t->IntersectsRect(inner, true));
    // A rectangle holding the whole text counts as meeting it; one lying wholly right of the box
    // does not.
    EXPECT_TRUE(t->IntersectsRect({-10, -10, t->Width + 10, t->Height + 10}, true));
    EXPECT_FALSE(t->IntersectsRect({t->Width + 2, 0, t->Width + 9, 9}, true));
}

TEST_F(TextTest, ScalingKeepsTheWrapWidthSoWrappedTextRewraps)
{
    TChartText *t = MakeText(QStringLiteral("Wilhelmina Catharina van der Berg of Amsterdam"), 0, 40, 60,
                             true, 160);
    const int lines = t->Lines.size();
    const int32_t width = t->TextWidth;
    // Scaling about 0,0 by 2 doubles the position (40,60 to 80,120) and the font (-13 to -26, 10
    // pt to 20), but keeps TextWidth as the wrap width, so the larger font wraps into more lines.
    t->Scale(0, 0, 2.0f, 2.0f);
    EXPECT_EQ(t->Left, 80);
    EXPECT_EQ(t->Top, 120);
    EXPECT_EQ(t->Font.Height, -26);
    EXPECT_EQ(t->Font.Size, 20);
    EXPECT_LE(t->TextWidth, width);
    EXPECT_GT(t->Lines.size(), lines);
    const QFont f = t->ChartFont();
    for (const QString &line : t->Lines)
        EXPECT_LE(textlayout::LineWidth(line, f), double(width)) << line.toStdString();

    // An unwrapped text takes the width of its longest line in the new font.
    TChartText *plain = MakeText(QStringLiteral("Ann Smith"));
    plain->Scale(0, 0, 0.5f, 0.5f);
    // -13 times 0.5 is -6.5, truncated toward zero.
    EXPECT_EQ(plain->Font.Height, -6); // -6.5 truncated
    EXPECT_EQ(plain->TextWidth, CeilOf(textlayout::LineWidth(QStringLiteral("Ann Smith"), plain->ChartFont())));
    TChartText *tiny = MakeText(QStringLiteral("x"));
    tiny->Scale(0, 0, 0.01f, 0.01f);
    // -13 times 0.01 truncates to 0, which would mean the default height, so the height is held at
    // -1.
    EXPECT_EQ(tiny->Font.Height, -1);
}

TEST_F(TextTest, FindTextMatchesCaseOrUpperCasedText)
{
    TChartText *t = MakeText(QStringLiteral("John Smith\r\nb. 1900 York"));
    int32_t l = 0, tp = 0, w = 0, h = 0;
    // A match returns the element's whole box, not the place of the match, in l, tp, w, h.
    EXPECT_TRUE(t->FindText(QStringLiteral("York"), true, l, tp, w, h));
    EXPECT_EQ((std::array<int32_t, 4>{l, tp, w, h}), (std::array<int32_t, 4>{t->Left, t->Top, t->Width, t->Height}));
    EXPECT_FALSE(t->FindText(QStringLiteral("york"), true, l, tp, w, h));
    // Without case matching the search string is compared with the upper-cased text, so it must be
    // upper-case already; an empty string never matches.
    EXPECT_TRUE(t->FindText(QStringLiteral("YORK"), false, l, tp, w, h));
    EXPECT_FALSE(t->FindText(QStringLiteral("york"), false, l, tp, w, h)); // caller upper-cases
    EXPECT_FALSE(t->FindText(QString(), false, l, tp, w, h));
    // Inside a group the first text that holds it answers.
    auto *g = new TChartGroup(0);
    Ed.AddElement(g);
    g->AddChild(t);
    g->RecalcBounds();
    // A group searches its children and reports the matching child's box.
    EXPECT_TRUE(g->FindText(QStringLiteral("SMITH"), false, l, tp, w, h));
    EXPECT_EQ(l, t->Left);
}

TEST_F(TextTest, FormatQueriesReportAndMerge)
{
    TChartText *a = MakeText(QStringLiteral("a"));
    TChartText *b = MakeText(QStringLiteral("b"));
    b->Font.Style = fsBoldBit;
    b->Font.Colour = clBlue;
    b->Alignment = 2;
    b->WordWrap = 1;
    TFontFormat f;
    // Get starts the format from one text and each Merge folds another in; the style counts read 0
    // for none, 1 for all and 2 for some, so a's regular and b's bold give Regular 2 and Bold 2,
    // while Italic stays 0.
    ASSERT_TRUE(a->GetFontFormat(nullptr, f));
    EXPECT_EQ(f.Regular, 1);
    EXPECT_EQ(f.Bold, 0);
    EXPECT_GT(f.LineHeight, 10);
    b->MergeFontFormat(nullptr, f);
    EXPECT_EQ(f.Regular, 2);
    EXPECT_EQ(f.Bold, 2); // some texts are bold
    EXPECT_EQ(f.Italic, 0);
    // Differing colours merge to MixedColour; the equal name and size are kept.
    EXPECT_EQ(f.Colour, MixedColour);
    EXPECT_EQ(f.Name, QStringLiteral("Arial"));
    EXPECT_EQ(f.Size, 10);

    int32_t wrap = 0;
    ASSERT_TRUE(a->GetWordWrap(wrap));
    b->MergeWordWrap(wrap);
    // A is unwrapped and b wrapped, so the merged wrap is 2, mixed.
    EXPECT_EQ(wrap, 2);
    // Starting at 9 shows that Get overwrites the value; a's 0 merged with b's 2 gives 4.
    uint8_t align = 9;
    ASSERT_TRUE(a->GetAlignment(align));
    EXPECT_EQ(align, 0);
    b->MergeAlignment(align);
    EXPECT_EQ(align, 4);

    TFormatState s;
    a->MergeStyle(s);
    EXPECT_TRUE(s.TextSeen);
    EXPECT_FALSE(s.Seen); // a text reports only its text colour
    EXPECT_EQ(s.TextColour, clBlack);
    b->MergeStyle(s);
    EXPECT_EQ(s.TextColour, MixedColour);

    // The second argument chooses the pen colour (true) or the font colour (false).
    a->SetPenColour(clBlue, true);
    EXPECT_EQ(a->Pen.Colour, clBlue);
    EXPECT_EQ(a->Font.Colour, clBlack);
    a->SetPenColour(clBlue, false);
    EXPECT_EQ(a->Font.Colour, clBlue);
}

TEST_F(TextTest, SettersRemeasure)
{
    TChartText *t = MakeText(QStringLiteral("Ann Smith"));
    const int32_t w = t->Width;
    t->SetRotation(900);
    // Width carries the two-pixel margin; after a quarter turn the height is the bare text width,
    // Width - 2.
    EXPECT_EQ(t->Height, w - 2);
    t->SetRotation(-900);
    EXPECT_EQ(t->Rotation, 2700);
    t->SetRotation(0);
    TFontSpec big = t->Font;
    fonts::SetSize(big, 20);
    t->SetFont(big);
    // Doubling the point size about doubles the text; 10 pixels of slack cover the fixed margin
    // and rounding.
    EXPECT_GT(t->Width, 2 * w - 10);
    t->SetWordWrap(true);
    EXPECT_EQ(t->WordWrap, 1);
}

TEST_F(TextTest, CreateTakesTheEditorDefaults)
{
    // The constructor takes its font, alignment and wrap from the editor set through the fixture's
    // scope.
    Ed.DefaultTextFont.Name = QStringLiteral("Times New Roman");
    Ed.DefaultTextAlignment = 2;
    Ed.DefaultWordWrap = false;
    TChartText t(0);
    EXPECT_EQ(t.Kind, ekText);
    EXPECT_EQ(t.Font.Name, QStringLiteral("Times New Roman"));
    EXPECT_EQ(t.Alignment, 2);
    EXPECT_EQ(t.WordWrap, 0);
    EXPECT_EQ(t.Rotation, 0);
    // A new text has no database link (index -1) and starts locked.
    EXPECT_EQ(t.Link.DbIndex, -1);
    EXPECT_EQ(t.Link.Locked, 1);
}

TEST_F(TextTest, CloneCopiesEverything)
{
    TChartText *t = MakeText(QStringLiteral("Ann\r\nSmith"), 1200);
    // Link, style, rotation and even Pen.Filler differ from the defaults, so each comparison below
    // can only pass if Clone copies that field.
    t->Link = {0, QStringLiteral("People"), 17, QStringLiteral("<Name>"), 0};
    t->Font.Style = fsItalicBit;
    t->Pen.Filler[1] = 7;
    std::unique_ptr<TChartElement> c(t->Clone());
    auto *copy = static_cast<TChartText *>(c.get());
    EXPECT_EQ(copy->Id, t->Id);
    EXPECT_EQ(copy->Text, t->Text);
    EXPECT_EQ(copy->Lines, t->Lines);
    EXPECT_EQ(copy->Font, t->Font);
    EXPECT_EQ(copy->Link, t->Link);
    EXPECT_EQ(copy->Pen, t->Pen);
    EXPECT_EQ(copy->Rotation, 1200);
    EXPECT_EQ(copy->OriginY, t->OriginY);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(copy->Corners[i], t->Corners[i]);
    // Clone also records the copy in the editor's CopyRefs, whose last entry is this copy.
    ASSERT_FALSE(Ed.CopyRefs.empty());
    EXPECT_EQ(Ed.CopyRefs.back().Copy, copy);
}

TEST_F(TextTest, DestroyingALinkedTextReleasesItsLinkUnlessDiscardingOrPasting)
{
    // The link starts with a use count of 3.
    auto *link = new TDBLink{QStringLiteral("/data/family"), 3, false};
    Ed.DbLinks().push_back(link);
    auto make = [&](int32_t index) {
        auto *t = new TChartText(0);
        t->Link.DbIndex = index;
        return t;
    };
    // Deleting a text linked at index 0 drops the count by one, from 3 to 2.
    delete make(0);
    EXPECT_EQ(link->UseCount, 2);
    delete make(5); // beyond the list: nothing to release
    EXPECT_EQ(link->UseCount, 2);
    // While a snapshot is being discarded or a paste is pending, deleting a linked text releases
    // nothing.
    Ed.DiscardingSnapshot = true;
    delete make(0);
    Ed.DiscardingSnapshot = false;
    Ed.PastePending = true;
    delete make(0);
    Ed.PastePending = false;
    EXPECT_EQ(link->UseCount, 2);
}

namespace {
// ExpandLink writes "Expanded " and the record code and returns Succeed; each unreadable path
// reported is recorded.
class TFakeSource : public TLinkedTextSource
{
public:
    bool Succeed = true;
    QStringList Unreadable;
    bool ExpandLink(const TTreeLink &link, const TDBLink &, QString &text) override
    {
        text = QStringLiteral("Expanded ") + QString::number(link.RecordCode);
        return Succeed;
    }
    void ReportUnreadable(const QString &path) override { Unreadable << path; }
};
} // namespace

TEST_F(TextTest, RefreshLinkedTextRegeneratesOnlyUnlockedTextsOfUpdatedLinks)
{
    TFakeSource source;
    Ed.LinkedTextSource = &source;
    auto *link = new TDBLink{QStringLiteral("/data/family"), 1, true};
    Ed.DbLinks().push_back(link);
    TChartText *t = MakeText(QStringLiteral("Old"));
    t->Link.DbIndex = 0;
    t->Link.RecordCode = 12;
    t->Link.Locked = 1;
    // A locked text is not regenerated.
    t->RefreshLinkedText();
    EXPECT_EQ(t->Text, QStringLiteral("Old"));
    t->Link.Locked = 0;
    link->Update = false;
    // An unlocked text whose link is not marked for update is not regenerated either.
    t->RefreshLinkedText();
    EXPECT_EQ(t->Text, QStringLiteral("Old"));
    link->Update = true;
    source.Succeed = false;
    // A failed expansion keeps the old text and reports the link's path once.
    t->RefreshLinkedText();
    EXPECT_EQ(t->Text, QStringLiteral("Old"));
    EXPECT_EQ(source.Unreadable, QStringList{QStringLiteral("/data/family")});
    source.Succeed = true;
    // A successful expansion replaces Text and remeasures the lines.
    t->RefreshLinkedText();
    EXPECT_EQ(t->Text, QStringLiteral("Expanded 12"));
    EXPECT_EQ(t->Lines, QStringList{QStringLiteral("Expanded 12")});
    // The source is a local of this test, so the editor must not keep pointing at it.
    Ed.LinkedTextSource = nullptr;
}
