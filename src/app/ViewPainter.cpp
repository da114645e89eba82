#include "app/ViewPainter.h"

#include "chart/ChartEditor.h"
#include "chart/ChartElement.h"
#include "chart/ChartGroup.h"
#include "chart/ChartLine.h"
#include "chart/LineClipping.h"
#include "chart/ChartShape.h"
#include "chart/ChartText.h"

#include <QPainter>
#include "platform/GdiCanvas.h"
#include <algorithm>
#include <cmath>

namespace {

// Where drawing of elements too small to show detail is simplified, and where one-pixel
// strokes wait to be drawn together. Strokes of one colour are gathered while nothing else
// draws, then drawn in one call: the painting order stays as the list says. Level and upright
// strokes go straight into the image when the painter maps pixels one to one onto it.
struct TPaintState
{
    QPainter &P;
    const TDrawContext &D;
    TRectI Visible;
    std::vector<QLineF> Strokes;
    TColour StrokeColour = clBlack;
    std::vector<std::pair<TColour, QPen>> Pens;
    bool PenKnown = false; // the painter holds the pen of PenColour
    TColour PenColour = clBlack;
    uchar *Bits = nullptr; // the image's pixels, when they may be written directly
    qsizetype Stride = 0;
    int Width = 0, Height = 0;

    TPaintState(QPainter &p, const TDrawContext &d, const TRectI &visible) : P(p), D(d), Visible(visible)
    {
        QPaintDevice *device = p.device();
        if (device && device->devType() == QInternal::Image && p.deviceTransform().isIdentity() &&
            !p.hasClipping() && p.compositionMode() == QPainter::CompositionMode_SourceOver) {
            auto *image = static_cast<QImage *>(device);
            if (image->format() == QImage::Format_RGB32 || image->format() == QImage::Format_ARGB32 ||
                image->format() == QImage::Format_ARGB32_Premultiplied) {
                Bits = image->bits();
                Stride = image->bytesPerLine();
                Width = image->width();
                Height = image->height();
            }
        }
    }

    void Stroke(TColour colour, const QLineF &line)
    {
        if (colour != StrokeColour)
            Flush();
        StrokeColour = colour;
        Strokes.push_back(line);
    }
    // Pixels x0 up to x1 - 1 of row y.
    void Span(TColour colour, int64_t x0, int64_t x1, int64_t y)
    {
        if (!Bits) {
            Stroke(colour, QLineF(double(x0), double(y), double(x1), double(y)));
            return;
        }
        if (y < 0 || y >= Height)
            return;
        x0 = std::max<int64_t>(x0, 0);
        x1 = std::min<int64_t>(x1, Width);
        if (x0 >= x1)
            return;
        Flush();
        const uint32_t argb = ToQColor(colour).rgba() | 0xff000000u;
        auto *row = reinterpret_cast<uint32_t *>(Bits + Stride * y);
        std::fill(row + x0, row + x1, argb);
    }
    // Pixels y0 up to y1 - 1 of column x.
    void Column(TColour colour, int64_t x, int64_t y0, int64_t y1)
    {
        if (!Bits) {
            Stroke(colour, QLineF(double(x), double(y0), double(x), double(y1)));
            return;
        }
        if (x < 0 || x >= Width)
            return;
        y0 = std::max<int64_t>(y0, 0);
        y1 = std::min<int64_t>(y1, Height);
        if (y0 >= y1)
            return;
        Flush();
        const uint32_t argb = ToQColor(colour).rgba() | 0xff000000u;
        for (int64_t y = y0; y < y1; ++y)
            reinterpret_cast<uint32_t *>(Bits + Stride * y)[x] = argb;
    }
    void Flush()
    {
        if (Strokes.empty())
            return;
        if (!PenKnown || PenColour != StrokeColour) {
            P.setPen(PenOf(StrokeColour));
            PenKnown = true;
            PenColour = StrokeColour;
        }
        P.drawLines(Strokes.data(), int(Strokes.size()));
        Strokes.clear();
    }
    // An element drew by itself: the painter's pen is no longer known.
    void Forget() { PenKnown = false; }
    // A chart uses few line colours; their pens are made once per paint.
    const QPen &PenOf(TColour colour)
    {
        for (const auto &[c, pen] : Pens)
            if (c == colour)
                return pen;
        if (Pens.size() >= 8)
            Pens.erase(Pens.begin());
        Pens.emplace_back(colour, gdi::MakePen(gdi::PenStyle::Solid, 0, ToQColor(colour)));
        return Pens.back().second;
    }
};

const TColour TinyTextGrey = RGBColour(160, 160, 160);

bool IsBlankLine(const QString &line)
{
    for (QChar c : line)
        if (!c.isSpace())
            return false;
    return true;
}

// A text too small to read: one grey stroke per line where the line would stand. Rotated
// texts and selected ones keep their full drawing.
bool PaintTinyText(TChartText *text, TPaintState &ps)
{
    const TDrawContext &d = ps.D;
    if (text->Rotation != 0 || text->Outline || text->Lines.isEmpty())
        return false;
    const double lineStep = double(text->Height) / text->Lines.size();
    if (lineStep / double(d.S) >= TinyTextPixels)
        return false;
    const int64_t left = int64_t(text->Left) + text->OriginX;
    const int x1 = d.sx(left), x2 = std::max(x1 + 1, int(d.sx(left + text->TextWidth)));
    int lastY = INT32_MIN;
    for (int i = 0; i < text->Lines.size(); ++i) {
        // The row first: a row already stroked needs no look at the line's characters.
        const int y = d.sy(int64_t(text->Top) + text->OriginY + int64_t((i + 0.5) * lineStep));
        if (y == lastY || IsBlankLine(text->Lines.at(i)))
            continue;
        lastY = y;
        ps.Span(TinyTextGrey, x1, x2, y);
    }
    return true;
}

// Chart to view pixels in 64 bits, rounding halves away from zero as line drawing does.
int64_t ViewPixel(int32_t v, int32_t origin, double scale)
{
    const double d = (double(v) - double(origin)) / scale;
    return static_cast<int64_t>(d >= 0 ? d + 0.5 : d - 0.5);
}

// A solid straight line one pixel wide on the view, as its own drawing paints it, but
// gathered with its neighbours into one call: the same clipping, the same pixels.
bool PaintThinLine(TChartLine *line, TPaintState &ps)
{
    const TDrawContext &d = ps.D;
    if (line->Outline || line->Pen.Style != psSolidCode || d.OutputCanvas || !(d.S > 0))
        return false;
    const double wide = line->Pen.Width / double(d.S);
    if (std::abs(wide) >= 1e6 || R(wide) > 1)
        return false;
    int64_t x1 = ViewPixel(line->X1, d.OX, d.S), y1 = ViewPixel(line->Y1, d.OY, d.S);
    int64_t x2 = ViewPixel(line->X2, d.OX, d.S), y2 = ViewPixel(line->Y2, d.OY, d.S);
    if (!ClipLine(x1, y1, x2, y2, d.ClipLeft, d.ClipTop, d.ClipRight, d.ClipBottom))
        return true;
    if (x1 == x2 && y1 == y2)
        return true; // a one-pixel pen paints nothing for a point
    // A one-pixel flat-capped line covers [low, high) of its longer axis whichever way it is
    // drawn, and (low, high] when shifted by half a pixel: the form that keeps the first pixel.
    const bool alongX = std::llabs(x2 - x1) >= std::llabs(y2 - y1);
    const bool backwards = alongX ? x1 > x2 : y1 > y2;
    if (y1 == y2) {
        if (backwards)
            ps.Span(line->Pen.Colour, x2 + 1, x1 + 1, y1);
        else
            ps.Span(line->Pen.Colour, x1, x2, y1);
        return true;
    }
    if (x1 == x2) {
        if (backwards)
            ps.Column(line->Pen.Colour, x1, y2 + 1, y1 + 1);
        else
            ps.Column(line->Pen.Colour, x1, y1, y2);
        return true;
    }
    const double o = backwards ? 0.5 : 0.0;
    ps.Stroke(line->Pen.Colour, QLineF(double(x1) + o, double(y1) + o, double(x2) + o, double(y2) + o));
    return true;
}

// A box under three pixels each way is all border: one rectangle in the pen colour.
bool PaintTinyShape(TChartShape *shape, TPaintState &ps)
{
    const TDrawContext &d = ps.D;
    if (shape->Outline || shape->Pen.Style != psSolidCode || shape->Brush.Style == bsClearCode)
        return false;
    if (shape->Width / double(d.S) >= 3.0 || shape->Height / double(d.S) >= 3.0)
        return false;
    const int x = d.sx(shape->Left), y = d.sy(shape->Top);
    const int w = std::max(1, d.sx(int64_t(shape->Left) + shape->Width) - x);
    const int h = std::max(1, d.sy(int64_t(shape->Top) + shape->Height) - y);
    ps.Flush();
    ps.P.fillRect(x, y, w, h, ToQColor(shape->Pen.Colour));
    return true;
}

// A zoomed-out view paints tens of thousands of elements lying scattered in memory, and
// each drawn by following pointers (a group to its members, a text to its lines and their
// characters). Waiting for each in turn is most of the time: what an element will need is
// asked for some elements ahead of its turn, one pointer deeper each step, so that the waits
// overlap. Only fields the painting reads anyway are followed.
void Prefetch(const void *p)
{
    __builtin_prefetch(p);
}

// What painting `e` reads, `depth` steps from the element: 0 the start of the object; then
// for a text 1 the fields further in, 2 its line list, 3 the characters of its first line;
// for a group 1 its member list, and its members two steps later than itself. Each step
// reads only what the step before asked for.
void PrefetchLevel(const TChartElement *e, int depth)
{
    if (depth == 0) {
        const char *p = reinterpret_cast<const char *>(e);
        Prefetch(p);
        Prefetch(p + 64);
        Prefetch(p + 127);
        return;
    }
    if (e->Kind == ekText) {
        const auto *text = static_cast<const TChartText *>(e);
        if (depth == 1) {
            Prefetch(&text->Lines);
            Prefetch(&text->OriginX);
        } else if (depth == 2) {
            Prefetch(text->Lines.constData());
        } else if (depth == 3 && !text->Lines.isEmpty()) {
            Prefetch(text->Lines.constFirst().constData());
        }
    } else if (e->Kind == ekGroup) {
        const auto &children = static_cast<const TChartGroup *>(e)->Children;
        if (depth == 1)
            Prefetch(children.data());
        else
            for (const TChartElement *child : children)
                PrefetchLevel(child, depth - 2);
    }
}

void PaintElement(TChartElement *e, TPaintState &ps)
{
    if (!e->Shown || !e->IntersectsRect(ps.Visible, false))
        return;
    if (e->Kind == ekGroup && !e->Outline) {
        // Unselected groups have no marks of their own: cull their children one by one.
        for (TChartElement *child : static_cast<TChartGroup *>(e)->Children)
            PaintElement(child, ps);
        return;
    }
    if (e->Kind == ekText && PaintTinyText(static_cast<TChartText *>(e), ps))
        return;
    if (e->Kind == ekLine && PaintThinLine(static_cast<TChartLine *>(e), ps))
        return;
    if (e->Kind == ekShape && PaintTinyShape(static_cast<TChartShape *>(e), ps))
        return;
    ps.Flush();
    e->Draw();
    ps.Forget();
}

} // namespace

void UpdateAllBounds(TChartEditor &editor)
{
    // Every element is visited, groups' members included: the same prefetching as painting,
    // as far down as the members' objects.
    const std::vector<TChartElement *> &list = editor.Elements();
    constexpr size_t Ahead = 2;
    constexpr int Levels = 3;
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        for (int level = 0; level < Levels; ++level)
            if (const size_t k = i + size_t(Levels - level) * Ahead; k < n)
                PrefetchLevel(list[k], level);
        list[i]->UpdateBounds();
    }
}

int32_t ViewIndexRoom(const TChartEditor &editor)
{
    return int32_t(std::min<double>(1 << 28, std::ceil(editor.HandleWidth() * double(editor.Draw.S)))) + 2;
}

void PaintElements(TChartEditor &editor, QPainter &painter, const TRectI &visible)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    TPaintState ps(painter, editor.Draw, visible);
    const std::vector<TChartElement *> &found = editor.ViewIndex.Query(editor.Elements(), visible, ViewIndexRoom(editor));
    constexpr size_t Ahead = 2; // elements between two steps of the prefetching
    constexpr int Levels = 6;   // a group member's line characters are five steps down
    const size_t n = found.size();
    for (size_t i = 0; i < n; ++i) {
        for (int level = 0; level < Levels; ++level)
            if (const size_t k = i + size_t(Levels - level) * Ahead; k < n)
                PrefetchLevel(found[k], level);
        PaintElement(found[i], ps);
    }
    ps.Flush();
    painter.restore();
}

void PaintGrid(TChartEditor &editor, QPainter &p, int width, int height, const TViewOverlay &o)
{
    const TDrawContext &d = editor.Draw;
    const int32_t gx = std::max<int32_t>(1, o.GridX), gy = std::max<int32_t>(1, o.GridY);
    int64_t x = d.OX, y = d.OY;
    if (o.GridSnap) {
        x = int64_t(R(double(x) / gx)) * gx;
        y = int64_t(R(double(y) / gy)) * gy;
    }
    const double startX = d.sx(x), startY = d.sy(y);
    const double stepX = gx / double(d.S), stepY = gy / double(d.S);
    QPen pen(ToQColor(o.GridColour));
    pen.setCosmetic(true);
    pen.setWidth(0);
    p.save();
    p.setBrush(Qt::NoBrush);
    if (o.GridLines) {
        pen.setStyle(Qt::DotLine);
        p.setPen(pen);
        for (int i = 0;; ++i) {
            const int px = R(i * stepX + startX);
            p.drawLine(px, 0, px, height);
            if (px > width)
                break;
        }
        for (int j = 0;; ++j) {
            const int py = R(j * stepY + startY);
            p.drawLine(0, py, width, py);
            if (py > height)
                break;
        }
    } else {
        p.setPen(pen);
        QVector<QPoint> dots;
        for (int i = 0;; ++i) {
            const int px = R(i * stepX + startX);
            for (int j = 0;; ++j) {
                const int py = R(j * stepY + startY);
                dots.append(QPoint(px, py));
                if (py > height)
                    break;
            }
            if (px > width)
                break;
        }
        p.drawPoints(dots.constData(), int(dots.size()));
    }
    p.restore();
}

void PaintPageBreaks(TChartEditor &editor, QPainter &p, int width, int height, const TViewOverlay &o)
{
    const TDrawContext &d = editor.Draw;
    const int64_t pw = std::max<int32_t>(1, o.CellWidth), ph = std::max<int32_t>(1, o.CellHeight);
    QPen pen(Qt::red);
    pen.setCosmetic(true);
    pen.setWidth(0);
    pen.setStyle(Qt::DotLine);
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(pen);
    const bool selected = o.SelFirstCol >= 0;
    bool leftSeen = false, rightSeen = false, topSeen = false, bottomSeen = false;
    int leftX = 0, rightX = 0, topY = 0, bottomY = 0;
    for (int64_t i = d.OX / pw;; ++i) {
        const int x = R(double(i * pw - d.OX) / double(d.S));
        p.drawLine(x, 0, x, height);
        if (selected && i == o.SelFirstCol) { leftSeen = true; leftX = x; }
        if (selected && i == int64_t(o.SelLastCol) + 1) { rightSeen = true; rightX = x; }
        if (x > width)
            break;
    }
    for (int64_t j = d.OY / ph;; ++j) {
        const int y = R(double(j * ph - d.OY) / double(d.S));
        p.drawLine(0, y, width, y);
        if (selected && j == o.SelFirstRow) { topSeen = true; topY = y; }
        if (selected && j == int64_t(o.SelLastRow) + 1) { bottomSeen = true; bottomY = y; }
        if (y > height)
            break;
    }
    if (selected) {
        const int64_t bl = o.SelFirstCol * pw, bt = o.SelFirstRow * ph;
        const int64_t br = (int64_t(o.SelLastCol) + 1) * pw, bb = (int64_t(o.SelLastRow) + 1) * ph;
        const int64_t vl = d.OX, vt = d.OY, vr = d.cx(width), vb = d.cy(height);
        if (bl <= vr && br >= vl && bt <= vb && bb >= vt) {
            pen.setStyle(Qt::SolidLine);
            p.setPen(pen);
            // Edges whose break line is off the view are left out; the rest run to the view's
            // edge where the block goes beyond it.
            const int xl = leftSeen ? leftX : -1, xr = rightSeen ? rightX : width + 1;
            const int yt = topSeen ? topY : -1, yb = bottomSeen ? bottomY : height + 1;
            if (topSeen)
                p.drawLine(xl, topY, xr, topY);
            if (rightSeen)
                p.drawLine(rightX, yt, rightX, yb);
            if (bottomSeen)
                p.drawLine(xl, bottomY, xr, bottomY);
            if (leftSeen)
                p.drawLine(leftX, yt, leftX, yb);
        }
    }
    p.restore();
}

void PaintViewImage(TChartEditor &editor, QImage &image, int width, int height, const TViewOverlay &o)
{
    TDrawContext &d = editor.Draw;
    image.fill(Qt::white);
    QPainter painter(&image);
    if (o.Grid)
        PaintGrid(editor, painter, width, height, o);
    d.ViewCanvas = &painter;
    d.SetClip(0, 0, width, height);
    const TRectI visible{d.cx(0), d.cy(0), d.cx(width), d.cy(height)};
    PaintElements(editor, painter, visible);
    d.ViewCanvas = nullptr;
    if (o.PageBreaks)
        PaintPageBreaks(editor, painter, width, height, o);
}
