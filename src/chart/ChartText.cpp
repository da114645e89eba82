/*
 * Lays out, draws, hit-tests and formats a text element that can be turned in tenths of a degree.
 * Measure breaks the text into Lines and fixes TextWidth and Height. For a rotation it turns the
 * four corners of the unrotated box about its top-left, shifts them so the least x and y are zero,
 * and files them by quadrant; Width, Height, OriginX and OriginY follow from those Corners.
 * Drawing, handles, hit tests and rectangle tests read Corners relative to Left and Top, so a
 * change to text, font, wrap, alignment or rotation must be followed by Measure. SetFont,
 * SetWordWrap and SetRotation invalidate before and after measuring, so both the old and the new
 * area are repainted.
 */
#include "chart/ChartText.h"

#include "chart/ChartEditor.h"
#include "chart/PixelBox.h"
#include "chart/ChartGroup.h"
#include "chart/ChartState.h"
#include "chart/FontMapping.h"
#include "chart/Outline.h"
#include "chart/TextLayout.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>
#include <QRegion>
#include <algorithm>
#include <cmath>

namespace {

// Chart units fit in int32 with room to spare; anything beyond is a fault in the geometry.
bool Representable(double v)
{
    // NaN and infinities fail isfinite; finite values must lie strictly inside the int32 range.
    return std::isfinite(v) && std::abs(v) < 2147483647.0;
}

int32_t CeilWidth(double w)
{
    // A width a hair above a whole pixel comes from floating-point noise, not from ink.
    const double c = std::ceil(w - 1e-6);
    // For example, 37.0000004 gives 37 and 37.2 gives 38; a negative or unrepresentable width
    // gives 0.
    return Representable(c) ? int32_t(std::max(0.0, c)) : 0;
}

bool Vertical(const TPointI &a, const TPointI &b)
{
    return a.x == b.x;
}

double YOnLine(const TPointI &a, const TPointI &b, double x)
{
    // Callers must not pass a vertical edge, since b.x equal to a.x divides by zero; InsideOutline
    // tests Vertical first.
    return a.y + double(b.y - a.y) * (x - a.x) / double(b.x - a.x);
}

// Two edges cross when the lines through them meet in a point that, rounded, lies within the
// bounding box of each edge; parallel edges never cross, except two vertical edges on the
// same vertical line.
bool EdgesCross(TPointI a1, TPointI a2, TPointI b1, TPointI b2)
{
    if (Vertical(a1, a2) && Vertical(b1, b2))
        return a1.x == b1.x;
    const double dax = double(a2.x) - a1.x, day = double(a2.y) - a1.y;
    const double dbx = double(b2.x) - b1.x, dby = double(b2.y) - b1.y;
    const double denom = dax * dby - day * dbx;
    // Parallel edges, or an edge of zero length, give a denominator of 0.
    if (denom == 0)
        return false;
    // t is the position of the meeting point along edge a. For a from (0,0) to (10,0) and b from
    // (5,-5) to (5,5), denom is 100 and t is 50 / 100 = 0.5, so the point (5,0) lies within both
    // edges.
    const double t = ((double(b1.x) - a1.x) * dby - (double(b1.y) - a1.y) * dbx) / denom;
    const double x = a1.x + t * dax, y = a1.y + t * day;
    if (!Representable(x) || !Representable(y))
        return false;
    const int32_t rx = R(x), ry = R(y);
    auto within = [rx, ry](TPointI p, TPointI q) {
        return std::min(p.x, q.x) <= rx && rx <= std::max(p.x, q.x) && std::min(p.y, q.y) <= ry &&
               ry <= std::max(p.y, q.y);
    };
    return within(a1, a2) && within(b1, b2);
}

} // namespace

// Rotation is in tenths of a degree. For example, 900 gives 2700 / 572.96, about 4.712 radians,
// and 0 gives about 6.283, a full turn.
double RotationAngle(int rotation)
{
    // 572.96 rather than 1800 / pi: stored charts were laid out with this constant.
    return (3600 - rotation) / 572.96;
}

void RotatePoint(int32_t &x, int32_t &y, double a)
{
    // The old pair is copied first so that y's formula does not read the new x.
    const double ox = x, oy = y;
    const double nx = ox * std::cos(a) - oy * std::sin(a);
    if (!Representable(nx))
        return;
    x = R(nx);
    const double ny = ox * std::sin(a) + oy * std::cos(a);
    if (!Representable(ny))
        return;
    y = R(ny);
}

// ---------------------------------------------------------------- TChartText

TChartText::TChartText(int32_t id) : TChart2D(id)
{
    Kind = ekText;
    // The editor's defaults for font, alignment and wrap are taken only when an editor exists.
    if (HasEditor()) {
        const TChartEditor &ed = Editor();
        Font = ed.DefaultTextFont;
        Alignment = ed.DefaultTextAlignment;
        WordWrap = ed.DefaultWordWrap ? 1 : 0;
    }
    // A DbIndex of -1 means no database link. Locked 1 keeps RefreshLinkedText from replacing the
    // text.
    Link.DbIndex = -1;
    Link.Locked = 1;
}

TChartText::~TChartText()
{
    if (!HasEditor())
        return;
    TChartEditor &ed = Editor();
    // Snapshots being discarded and pastes not yet placed never counted their links.
    if (ed.DiscardingSnapshot || ed.PastePending)
        return;
    auto &links = ed.DbLinks();
    // The index is checked against the list, so an index beyond it is ignored, and UseCount never
    // goes below zero.
    if (Link.DbIndex >= 0 && size_t(Link.DbIndex) < links.size()) {
        TDBLink *link = links[size_t(Link.DbIndex)];
        if (link && link->UseCount > 0)
            --link->UseCount;
    }
}

void TChartText::SetUnrotatedCorners()
{
    // The slots are 0 top-left, 1 top-right, 2 bottom-left and 3 bottom-right of the unrotated
    // box.
    Corners[0] = {0, 0};
    Corners[1] = {Width, 0};
    Corners[2] = {0, Height};
    Corners[3] = {Width, Height};
}

QFont TChartText::ChartFont() const
{
    return fonts::MakeFont(Font);
}

TChartText::TCornerLabels TChartText::LabelsFor(int r)
{
    // The labels give the slot each original corner takes after turning. From 1 to 899 the
    // original top-left goes to slot 2, from 900 to 1799 to slot 3, and from 1800 to 2699 to slot
    // 1. Rotation 0 and 2700 and above keep each corner in its own slot.
    if (r >= 1 && r <= 899)
        return {2, 0, 3, 1};
    if (r >= 900 && r <= 1799)
        return {3, 2, 1, 0};
    if (r >= 1800 && r <= 2699)
        return {1, 3, 0, 2};
    return {0, 1, 2, 3};
}

void TChartText::Measure()
{
    // A rotation read from a damaged file could lie outside a turn; the corner labels need
    // one of the four quadrants.
    Rotation = int16_t(((Rotation % 3600) + 3600) % 3600);
    const QFont font = ChartFont();
    const fonts::TTextMetrics tm = fonts::Metrics(font);

    // The lines as the in-place editor breaks them: its wrap width is TextWidth when it is
    // given the width WrapAllowance + TextWidth.
    const QString editorText = textlayout::ToEditorText(Text);
    textlayout::TLineBreaker breaker(editorText, font);
    // On entry TextWidth is the wrap width; it is kept in wrapWidth and then replaced by the
    // measured width.
    const auto lines = breaker.Break(TextWidth, WordWrap != 0);
    Lines.clear();
    Lines.reserve(qsizetype(lines.size()));
    double widest = 0;
    for (const auto &line : lines) {
        Lines << line.Text;
        widest = std::max(widest, line.Width);
    }
    const int32_t wrapWidth = TextWidth;
    TextWidth = CeilWidth(widest);
    // The search tries at most 16 widths from the natural one. With natural width 120 and wrap
    // width 200 it tries 120, 121 and so on until the breaks match. If none matches within 16
    // steps, TextWidth falls back to the wrap width.
    if (WordWrap && TextWidth < wrapWidth) {
        // A glyph that overhangs its advance needs a little more room than the line's natural
        // width; widen until the lines break as they did, so the next Measure (and the editor)
        // keeps them.
        auto sameLines = [&](int32_t width) {
            const auto again = breaker.Break(width, true);
            if (again.size() != lines.size())
                return false;
            for (size_t i = 0; i < again.size(); ++i)
                if (again[i].Text != lines[i].Text)
                    return false;
            return true;
        };
        int32_t width = TextWidth;
        while (width < wrapWidth && width - TextWidth < 16 && !sameLines(width))
            ++width;
        TextWidth = width - TextWidth < 16 ? width : wrapWidth;
    }
    // For example, 3 lines with line height 20 and descent 4 give a Height of 64.
    Height = tm.Descent + int32_t(Lines.size()) * tm.LineHeight();

    if (Rotation == 0) {
        Width = TextWidth + 2;
        OriginX = OriginY = 0;
        SetUnrotatedCorners();
    } else {
        const double a = RotationAngle(Rotation);
        // The corners turn about the top-left, which stays at the origin, and then all four shift
        // so the least x and y are 0.
        TPointI tl{0, 0}, tr{TextWidth, 0}, bl{0, Height}, br{TextWidth, Height};
        RotatePoint(tr.x, tr.y, a);
        RotatePoint(bl.x, bl.y, a);
        RotatePoint(br.x, br.y, a);
        const int32_t minX = std::min({tl.x, tr.x, bl.x, br.x});
        const int32_t minY = std::min({tl.y, tr.y, bl.y, br.y});
        for (TPointI *p : {&tl, &tr, &bl, &br}) {
            p->x -= minX;
            p->y -= minY;
        }
        const TCornerLabels l = LabelsFor(Rotation);
        Corners[l.TopLeft] = tl;
        Corners[l.TopRight] = tr;
        Corners[l.BottomLeft] = bl;
        Corners[l.BottomRight] = br;
        // Width is slot 1's x minus slot 2's x, and Height is slot 3's y minus slot 0's y. The
        // labels must therefore put the rightmost, leftmost, lowest and highest corners in those
        // slots.
        Width = Corners[1].x - Corners[2].x;
        Height = Corners[3].y - Corners[0].y;
        // OriginX and OriginY mark where the first line starts inside the turned box; Draw begins
        // there.
        OriginX = tl.x;
        OriginY = tl.y;
    }
    // Brings a selected outline's corners up to date with the new layout.
    SyncOutline();
}

void TChartText::Draw()
{
    if (!Shown)
        return;
    const TDrawContext &d = Editor().Draw;
    const TDrawTarget t = d.Target();
    // Without a canvas only the box marks are drawn.
    if (!t.Canvas) {
        DrawBoxMarks();
        return;
    }
    QPainter &p = *t.Canvas;
    // The sums are taken in 64 bits and clamped to int32 before mapping, so a text near the
    // coordinate limit does not overflow.
    const int32_t ox = t.X(int32_t(std::clamp<int64_t>(int64_t(Left) + OriginX, INT32_MIN, INT32_MAX)));
    const int32_t oy = t.Y(int32_t(std::clamp<int64_t>(int64_t(Top) + OriginY, INT32_MIN, INT32_MAX)));

    QFont font;
    int lineStep;
    if (t.Output && d.Printing) {
        // The device turns the point size into its own pixels; the lines keep the screen's
        // spacing so page layout matches the chart.
        font = fonts::MakePointFont(Font);
        lineStep = R(fonts::Metrics(ChartFont()).LineHeight() / t.KY);
    } else {
        // On screen the font height is scaled by the zoom, and the step is the canvas line height
        // over KY: line height 20 at KY 2 steps 10 pixels.
        lineStep = R(fonts::Metrics(ChartFont(), p.device()).LineHeight() / t.KY);
        font = fonts::MakeFont(Font, fonts::ScaledHeight(Font.Height, t.KY));
    }
    const QFontMetrics fm(font, p.device());

    p.save();
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setBrush(Qt::NoBrush);
    p.setPen(ToQColor(Font.Colour));
    p.setFont(font);
    if (!t.Output) {
        // The text's turned box clips it. A region is made row by row, so a box reaching far
        // off the canvas is cut to the visible area first.
        static const int order[4] = {0, 1, 3, 2};
        QPolygonF outline;
        for (int i : order) {
            const TPixelBox corner = PixelBox(t, ClampInt32(int64_t(Left) + Corners[i].x),
                                              ClampInt32(int64_t(Top) + Corners[i].y), 0, 0);
            outline << QPointF(double(corner.Left), double(corner.Top));
        }
        const QRectF area = VisibleArea(p, 2);
        if (!area.contains(outline.boundingRect()))
            outline = outline.intersected(QPolygonF(area));
        p.setClipRegion(QRegion(outline.toPolygon()), Qt::IntersectClip);
    }
    const double a = RotationAngle(Rotation);
    const double degrees = a * 180.0 / M_PI;
    // The text width in pixels, against which right and centre alignment are measured.
    const double boxWidth = TextWidth / t.KX;
    for (int i = 0; i < Lines.size(); ++i) {
        const QString line = textlayout::TrimRight(Lines.at(i));
        if (line.isEmpty())
            continue;
        int32_t x = 0;
        // Alignment 1 right-aligns and 2 centres; any other value leaves x at 0. For example, box
        // width 100 and advance 60 give x 40 for right alignment and 20 for centred.
        if (Alignment == 1)
            x = R(boxWidth - fm.horizontalAdvance(line));
        else if (Alignment == 2)
            x = R((boxWidth - fm.horizontalAdvance(line)) / 2);
        int32_t y = int32_t(std::clamp<int64_t>(int64_t(i) * lineStep, INT32_MIN, INT32_MAX));
        if (Rotation == 0) {
            p.drawText(QPoint(ox + x, oy + y + fm.ascent()), line);
            continue;
        }
        // Each line's offset turns with the text, so the lines stay stacked along the turned
        // direction; the painter is then rotated by the same angle about that point.
        RotatePoint(x, y, a);
        p.save();
        p.translate(ox + x, oy + y);
        p.rotate(degrees);
        p.drawText(QPoint(0, fm.ascent()), line);
        p.restore();
    }
    p.restore();
    DrawBoxMarks();
}

void TChartText::Select(bool asFollower, bool withLines)
{
    // asFollower is passed on as false whatever the caller gives; the outline then takes the
    // turned corners.
    TChartElement::Select(false, withLines);
    SyncOutline();
}

void TChartText::SyncOutline()
{
    TChartElement::SyncOutline();
    if (!Outline)
        return;
    // The outline takes the rotation and all four turned corners, not only the box.
    Outline->Next.Rotation = Rotation;
    for (int i = 0; i < 4; ++i)
        Outline->Next.Corners[i] = Corners[i];
}

void TChartText::PlaceHandles()
{
    // A text inside a group uses the ordinary box handles.
    if (Group) {
        TChartElement::PlaceHandles();
        return;
    }
    TChartEditor &ed = Editor();
    const TDrawContext &d = ed.Draw;
    const QRect area = ed.DrawingArea();
    const int hw = ed.HandleWidth();
    const int tags[4] = {htTL, htTR, htBL, htBR};
    for (int i = 0; i < 4; ++i) {
        THandleControl &h = ed.Handle(tags[i]);
        // Handles go at the four turned corners. With a handle width of 6, a right or bottom
        // handle starts 4 pixels before its corner and a left or top one 1 pixel before.
        const int px = d.sx(Left + Corners[i].x), py = d.sy(Top + Corners[i].y);
        // Like a box's handles: the left/top ones sit outside the corner, the others inside.
        h.Left = (i == 0 || i == 2 ? px - 1 : px - (hw - 2)) + area.left();
        h.Top = (i == 0 || i == 1 ? py - 1 : py - (hw - 2)) + area.top();
        h.Round = false;
        h.Visible = ed.HandleInView(h);
    }
    Invalidate();
}

bool TChartText::GetFontFormat(const QPaintDevice *canvas, TFontFormat &format)
{
    const bool bold = Font.Style & fsBoldBit, italic = Font.Style & fsItalicBit;
    format.Name = Font.Name;
    format.Size = Font.Size;
    format.Colour = Font.Colour;
    // Exactly one of these four flags is set for a single text.
    format.Regular = !bold && !italic;
    format.Bold = bold && !italic;
    format.Italic = italic && !bold;
    format.BoldItalic = bold && italic;
    format.Underline = (Font.Style & fsUnderlineBit) ? 1 : 0;
    format.StrikeOut = (Font.Style & fsStrikeOutBit) ? 1 : 0;
    format.Charset = Font.Charset;
    format.LineHeight =
        fonts::Metrics(ChartFont(), const_cast<QPaintDevice *>(canvas)).LineHeight();
    return true;
}

void TChartText::MergeFontFormat(const QPaintDevice *canvas, TFontFormat &format)
{
    const bool bold = Font.Style & fsBoldBit, italic = Font.Style & fsItalicBit;
    // A field that differs from the running value takes its mixed marker: an empty name, size 0,
    // MixedColour, 2 for the flags, or -1 for charset and line height.
    if (format.Name != Font.Name)
        format.Name.clear();
    if (format.Size != Font.Size)
        format.Size = 0;
    if (format.Colour != Font.Colour)
        format.Colour = MixedColour;
    // 1: every element so far has the style; 2: some have it. A style seen for the first time
    // here is "some" too, so a bold text after a regular one is reported.
    auto mergeState = [](int &state, bool has) {
        if (state == 1 && !has)
            state = 2;
        else if (state == 0 && has)
            state = 2;
    };
    mergeState(format.Regular, !bold && !italic);
    mergeState(format.Bold, bold && !italic);
    mergeState(format.Italic, italic && !bold);
    mergeState(format.BoldItalic, bold && italic);
    const int underline = (Font.Style & fsUnderlineBit) ? 1 : 0;
    const int strikeOut = (Font.Style & fsStrikeOutBit) ? 1 : 0;
    if (format.Underline != underline)
        format.Underline = 2;
    if (format.StrikeOut != strikeOut)
        format.StrikeOut = 2;
    if (format.Charset != Font.Charset)
        format.Charset = -1;
    const int lineHeight =
        fonts::Metrics(ChartFont(), const_cast<QPaintDevice *>(canvas)).LineHeight();
    if (format.LineHeight != lineHeight)
        format.LineHeight = -1;
}

bool TChartText::GetWordWrap(int32_t &value)
{
    value = WordWrap ? 1 : 0;
    return true;
}

void TChartText::MergeWordWrap(int32_t &value)
{
    // 2 marks mixed wrapping.
    if (value != (WordWrap ? 1 : 0))
        value = 2;
}

bool TChartText::GetRotation(int32_t &value)
{
    value = Rotation;
    return true;
}

bool TChartText::GetAlignment(uint8_t &value)
{
    value = Alignment;
    return true;
}

void TChartText::MergeAlignment(uint8_t &value)
{
    // 4 marks mixed alignment; the alignments themselves are 0 to 2.
    if (value != Alignment)
        value = 4;
}

void TChartText::SetFont(const TFontSpec &font)
{
    Invalidate();
    Font = font;
    Measure();
    Invalidate();
}

void TChartText::SetAlignment(uint8_t value)
{
    // An alignment above 2 is stored as 0.
    Alignment = value <= 2 ? value : 0;
    Measure();
    Invalidate();
}

void TChartText::SetWordWrap(bool value)
{
    Invalidate();
    WordWrap = value ? 1 : 0;
    Measure();
    Invalidate();
}

void TChartText::SetRotation(int16_t value)
{
    Invalidate();
    Rotation = int16_t(((value % 3600) + 3600) % 3600);
    Measure();
    Invalidate();
}

void TChartText::SetPenColour(TColour colour, bool penOnly)
{
    // Without penOnly, the text takes the same colour as the pen.
    Pen.Colour = colour;
    if (!penOnly)
        Font.Colour = colour;
    Invalidate();
}

void TChartText::MergeStyle(TFormatState &state)
{
    // The first text seen sets the colour, and a later different one marks it MixedColour; pen and
    // brush are not merged here.
    if (!state.TextSeen) {
        state.TextSeen = true;
        state.TextColour = Font.Colour;
    } else if (state.TextColour != Font.Colour) {
        state.TextColour = MixedColour;
    }
}

bool TChartText::InsideOutline(double x, double y) const
{
    // x and y are relative to Left and Top, as Corners are. The point must lie below the two edges
    // from corner 0 and above the two edges into corner 3.
    const TPointI &p0 = Corners[0], &p1 = Corners[1], &p2 = Corners[2], &p3 = Corners[3];
    // Upper edges: strictly below; lower edges: on or above. An upright edge is compared on
    // x: the right-hand ones (from P1) include the edge, the left-hand ones (from P2) do not.
    auto below = [&](const TPointI &a, const TPointI &b, bool rightSide) {
        if (Vertical(a, b))
            return rightSide ? x <= a.x : x > a.x;
        return y > YOnLine(a, b, x);
    };
    auto above = [&](const TPointI &a, const TPointI &b, bool rightSide) {
        if (Vertical(a, b))
            return rightSide ? x <= a.x : x > a.x;
        return y <= YOnLine(a, b, x);
    };
    return below(p0, p1, true) && below(p0, p2, false) && above(p2, p3, false) &&
           above(p1, p3, true);
}

bool TChartText::HitTest(TPointI point, TChartText *&textHit)
{
    if (!TChartElement::HitTest(point, textHit))
        return false;
    // For an unrotated text the base box test is enough. A turned text's box has empty corners, so
    // the point must also lie inside the turned outline.
    if (Rotation != 0 && !InsideOutline(double(point.x) - Left, double(point.y) - Top))
        return false;
    textHit = this;
    return true;
}

bool TChartText::IntersectsRect(const TRectI &rect, bool exact)
{
    if (!TChartElement::IntersectsRect(rect, exact))
        return false;
    // With exact set, three tests run in turn: a text corner inside the rectangle, a rectangle
    // corner inside the text, or any edge of one crossing an edge of the other.
    if (!exact)
        return true;
    // r is the rectangle in the text's own frame, where Corners live. HitTest takes chart points,
    // so rc stays absolute.
    const TRectI r{rect.left - Left, rect.top - Top, rect.right - Left, rect.bottom - Top};
    for (const TPointI &c : Corners)
        if (r.left <= c.x && c.x <= r.right && r.top <= c.y && c.y <= r.bottom)
            return true;
    const TPointI rc[4] = {{rect.left, rect.top}, {rect.right, rect.top}, {rect.right, rect.bottom},
                           {rect.left, rect.bottom}};
    for (const TPointI &c : rc) {
        TChartText *hit = nullptr;
        if (HitTest(c, hit))
            return true;
    }
    const TPointI rr[4] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
    // The text's edges follow the slots round the box: 0-1 top, 1-3 right, 3-2 bottom and 2-0
    // left.
    const int edges[4][2] = {{0, 1}, {1, 3}, {3, 2}, {2, 0}};
    for (int i = 0; i < 4; ++i)
        for (const auto &e : edges)
            if (EdgesCross(rr[i], rr[(i + 1) % 4], Corners[e[0]], Corners[e[1]]))
                return true;
    return false;
}

bool TChartText::FindText(const QString &text, bool matchCase, int32_t &left, int32_t &top,
                          int32_t &width, int32_t &height)
{
    // An empty needle would match every text.
    if (text.isEmpty())
        return false;
    // Without matchCase only the element's text is upper-cased; the needle is compared as given.
    const bool found = matchCase ? Text.contains(text) : Text.toUpper().contains(text);
    if (!found)
        return false;
    // The whole element's box is reported, not the position of the match.
    left = Left;
    top = Top;
    width = Width;
    height = Height;
    return true;
}

void TChartText::RefreshLinkedText()
{
    TChartEditor &ed = Editor();
    auto &links = ed.DbLinks();
    // Only an unlocked text with a link in range whose database is marked for update is refreshed;
    // Measure runs in every case.
    if (Link.DbIndex >= 0 && size_t(Link.DbIndex) < links.size() && Link.Locked == 0) {
        const TDBLink *db = links[size_t(Link.DbIndex)];
        if (db && db->Update && ed.LinkedTextSource) {
            QString expanded;
            // If the link cannot be expanded, the text is kept and the database path is reported.
            if (ed.LinkedTextSource->ExpandLink(Link, *db, expanded))
                Text = expanded;
            else
                ed.LinkedTextSource->ReportUnreadable(db->Path);
        }
    }
    Measure();
}

void TChartText::Scale(int32_t originX, int32_t originY, float factorX, float factorY)
{
    const double fx = factorX, fy = factorY;
    // Only the position scales about the origin; the size follows from the scaled font.
    Left = R((double(Left) - originX) * fx + originX);
    Top = R((double(Top) - originY) * fy + originY);
    // The height scales by the vertical factor alone and truncates toward zero. A result of 0
    // becomes -1 so the font keeps a height: -1 at 0.5 gives -0.5, then 0, then -1.
    const double h = double(Font.Height) * fy;
    int32_t height = Representable(h) ? int32_t(h) : Font.Height;
    if (height == 0)
        height = -1;
    fonts::SetHeight(Font, height);
    const QFont font = ChartFont();
    double widest = 0;
    for (const QString &line : Lines)
        widest = std::max(widest, textlayout::LineWidth(line, font));
    // These are a first estimate from the current Lines; Measure below replaces them.
    Width = CeilWidth(widest);
    Height = int32_t(Lines.size()) * fonts::Metrics(font).LineHeight();
    SyncOutline();
    // TextWidth stays: wrapped text re-wraps at the same width in the new font.
    Measure();
}

TChartElement *TChartText::Clone()
{
    auto *copy = new TChartText(Id);
    CloneBaseInto(copy);
    copy->Font = Font;
    copy->Text = Text;
    copy->Lines = Lines;
    // Lines, Corners and the origin are copied too, so the copy can be drawn without measuring
    // first.
    copy->Alignment = Alignment;
    copy->WordWrap = WordWrap;
    copy->TextWidth = TextWidth;
    copy->Rotation = Rotation;
    copy->OriginX = OriginX;
    copy->OriginY = OriginY;
    for (int i = 0; i < 4; ++i)
        copy->Corners[i] = Corners[i];
    copy->Link = Link;
    return copy;
}
