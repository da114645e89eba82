/*
 * Draws every bar glyph with QPainter in a 16-unit square and renders it at 16, 24, 32 and 48
 * pixels by scaling the painter, collecting the pixmaps into one QIcon. BarIcon tries the desktop
 * theme first and falls back to those pictures. DrawGlyph dispatches on the glyph, reusing small
 * helpers for shapes several glyphs share: a magnifying glass with a custom inside, a bordered
 * page, a three-box tree and framed boxes. Many coordinates end in .5 so that at 16 pixels a
 * one-unit line sits on a pixel centre and stays sharp.
 */
#include "app/BarIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

// Outline, page and lens colours used by several glyphs.
const QColor Ink(52, 60, 72);
const QColor Paper(252, 252, 250);
const QColor Glass(200, 225, 245);

// A magnifying glass in the 16-unit grid, with what the lens shows drawn by `inside`.
template <class F> void Magnifier(QPainter &p, F inside)
{
    // Lens of radius 4.8 centred at (6.5, 6.5), spanning 1.7 to 11.3, with the handle running from
    // its lower right rim to near the corner.
    p.setPen(QPen(Ink, 1.5));
    p.setBrush(Glass);
    p.drawEllipse(QPointF(6.5, 6.5), 4.8, 4.8);
    p.setPen(QPen(Ink, 2.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(10.2, 10.2), QPointF(14.2, 14.2));
    // Left as a 1.4-unit round-capped ink pen so `inside` draws its marks without setting one;
    // Find passes a lambda that draws nothing.
    p.setPen(QPen(Ink, 1.4, Qt::SolidLine, Qt::RoundCap));
    inside(p);
}

// An ink-outlined paper rectangle; callers draw over it with the ink pen it leaves set, as Print
// and Copy do.
void Page(QPainter &p, const QRectF &r)
{
    p.setPen(QPen(Ink, 1));
    p.setBrush(Paper);
    p.drawRect(r);
}

// Three generations of small boxes: one, then two joined below (or above) it.
void Tree(QPainter &p, bool ancestors)
{
    // Example, ancestors false: the yellow box spans y 1.5 to 5.5 and the pair 10.5 to 14.5; the
    // trunk runs from 5.5 down to the bar at 8 and the legs from 8 to 10.5. With ancestors true
    // the yellow box moves to the bottom, the trunk runs from 10.5 up to 8 and the legs reach 5.5,
    // the foot of the top pair.
    const double top = ancestors ? 10.5 : 1.5, bottom = ancestors ? 1.5 : 10.5;
    // Lines go first so the filled boxes drawn after them cover their ends.
    p.setPen(QPen(Ink, 1));
    p.drawLine(QPointF(8, top + (ancestors ? 0 : 4)), QPointF(8, 8));
    p.drawLine(QPointF(3.5, 8), QPointF(12.5, 8));
    p.drawLine(QPointF(3.5, 8), QPointF(3.5, bottom + (ancestors ? 4 : 0)));
    p.drawLine(QPointF(12.5, 8), QPointF(12.5, bottom + (ancestors ? 4 : 0)));
    p.setBrush(QColor(250, 215, 120));
    p.drawRect(QRectF(5, top, 6, 4));
    p.setBrush(Paper);
    p.drawRect(QRectF(1, bottom, 5, 4));
    p.drawRect(QRectF(10, bottom, 5, 4));
}

// Two small boxes whose joining line is cut in the middle.
void UnjoinedBoxes(QPainter &p)
{
    p.setPen(QPen(Ink, 1));
    p.setBrush(Paper);
    p.drawRect(QRectF(1.5, 1.5, 5, 4));
    p.drawRect(QRectF(9.5, 10.5, 5, 4));
    // Two blue stubs leave the boxes toward each other, and a red slash crosses the gap between
    // them.
    p.setPen(QPen(QColor(40, 110, 200), 1.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(4, 5.5), QPointF(6.4, 7));
    p.drawLine(QPointF(9.6, 9), QPointF(12, 10.5));
    p.setPen(QPen(QColor(200, 40, 40), 1.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(6.5, 9.5), QPointF(9.5, 6.5));
}

// Three boxes, framed together (a group) or with the frame broken open.
void GroupedBoxes(QPainter &p, bool ungrouped)
{
    p.setPen(QPen(Ink, 1));
    p.setBrush(QColor(250, 215, 120));
    p.drawRect(QRectF(3.5, 3.5, 4, 3));
    p.setBrush(Paper);
    p.drawRect(QRectF(8.5, 5.5, 4, 3));
    p.drawRect(QRectF(4.5, 9.5, 5, 3));
    // NoBrush keeps the frame from covering the boxes inside it.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(40, 110, 200), 1, ungrouped ? Qt::DashLine : Qt::SolidLine));
    p.drawRect(QRectF(1.5, 1.5, 13, 13));
}

void DrawGlyph(QPainter &p, TBarGlyph glyph)
{
    // Every enumerator has a case; one without a case would leave its pixmaps transparent.
    switch (glyph) {
    // The back of the folder with its tab, then the front flap drawn over it.
    case TBarGlyph::Open: {
        p.setPen(QPen(QColor(140, 100, 20), 1));
        p.setBrush(QColor(236, 190, 80));
        p.drawPolygon(
            QPolygonF({{1.5, 3.5}, {6, 3.5}, {7.5, 5}, {13.5, 5}, {13.5, 13.5}, {1.5, 13.5}}));
        p.setBrush(QColor(250, 215, 120));
        p.drawPolygon(QPolygonF({{3, 7.5}, {15, 7.5}, {13.5, 13.5}, {1.5, 13.5}}));
        break;
    }
    case TBarGlyph::New:
        // A blank sheet with its corner folded.
        p.setPen(QPen(Ink, 1));
        p.setBrush(Paper);
        p.drawPolygon(QPolygonF({{3.5, 1.5}, {9.5, 1.5}, {12.5, 4.5}, {12.5, 14.5}, {3.5, 14.5}}));
        p.setBrush(QColor(220, 224, 230));
        p.drawPolygon(QPolygonF({{9.5, 1.5}, {9.5, 4.5}, {12.5, 4.5}}));
        break;
    // A dark body with a paper label at the top and a grey panel at the bottom.
    case TBarGlyph::Save:
        p.setPen(QPen(Ink, 1));
        p.setBrush(QColor(70, 110, 170));
        p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 1.5, 1.5);
        p.setBrush(Paper);
        p.drawRect(QRectF(4, 1.5, 8, 5));
        p.setBrush(QColor(200, 205, 215));
        p.drawRect(QRectF(4, 9.5, 8, 5));
        break;
    // Paper in, the printer body over it, paper out with one text line, and a green light drawn
    // without outline.
    case TBarGlyph::Print:
        Page(p, QRectF(4, 1.5, 8, 5));
        p.setBrush(QColor(150, 156, 166));
        p.drawRoundedRect(QRectF(1.5, 6, 13, 6), 1.5, 1.5);
        Page(p, QRectF(4, 9.5, 8, 5));
        p.drawLine(QPointF(5.5, 11.5), QPointF(10.5, 11.5));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(60, 190, 80));
        p.drawEllipse(QPointF(12.3, 8), 0.9, 0.9);
        break;
    case TBarGlyph::Find:
        Magnifier(p, [](QPainter &) {});
        break;
    case TBarGlyph::ZoomIn:
        Magnifier(p, [](QPainter &q) {
            q.drawLine(QPointF(4.3, 6.5), QPointF(8.7, 6.5));
            q.drawLine(QPointF(6.5, 4.3), QPointF(6.5, 8.7));
        });
        break;
    case TBarGlyph::ZoomOut:
        Magnifier(p, [](QPainter &q) { q.drawLine(QPointF(4.3, 6.5), QPointF(8.7, 6.5)); });
        break;
    // A stroke shaped like the figure one, for the 100 per cent zoom that Normal1Click sets.
    case TBarGlyph::Normal:
        Magnifier(p, [](QPainter &q) {
            q.drawLine(QPointF(5.2, 5.2), QPointF(6.6, 4.2));
            q.drawLine(QPointF(6.6, 4.2), QPointF(6.6, 9));
        });
        break;
    case TBarGlyph::WholeChart: {
        Page(p, QRectF(3.5, 3.5, 9, 9));
        p.setPen(QPen(QColor(40, 110, 200), 1.4, Qt::SolidLine, Qt::RoundCap));
        // Each corner gets two 3-unit strokes pointing inward: corner (1.5, 1.5) draws to (4.5,
        // 1.5) and (1.5, 4.5), corner (14.5, 14.5) to (11.5, 14.5) and (14.5, 11.5).
        for (const QPointF &c :
             {QPointF(1.5, 1.5), QPointF(14.5, 1.5), QPointF(1.5, 14.5), QPointF(14.5, 14.5)}) {
            const double dx = c.x() < 8 ? 3 : -3, dy = c.y() < 8 ? 3 : -3;
            p.drawLine(c, c + QPointF(dx, 0));
            p.drawLine(c, c + QPointF(0, dy));
        }
        break;
    }
    case TBarGlyph::Nav: {
        p.setPen(QPen(Ink, 1));
        p.setBrush(QColor(210, 218, 232));
        p.drawEllipse(QPointF(8, 8), 3.2, 3.2);
        p.setBrush(Ink);
        // The four arrowheads are filled without outline, one at each edge midpoint.
        p.setPen(Qt::NoPen);
        p.drawPolygon(QPolygonF({{8, 0.8}, {10.5, 3.6}, {5.5, 3.6}}));
        p.drawPolygon(QPolygonF({{8, 15.2}, {10.5, 12.4}, {5.5, 12.4}}));
        p.drawPolygon(QPolygonF({{0.8, 8}, {3.6, 5.5}, {3.6, 10.5}}));
        p.drawPolygon(QPolygonF({{15.2, 8}, {12.4, 5.5}, {12.4, 10.5}}));
        break;
    }
    case TBarGlyph::PageBreaks:
        Page(p, QRectF(1.5, 1.5, 13, 13));
        // Red dotted lines halve the page both ways.
        p.setPen(QPen(QColor(210, 40, 40), 1.2, Qt::DotLine));
        p.drawLine(QPointF(8, 1.5), QPointF(8, 14.5));
        p.drawLine(QPointF(1.5, 8), QPointF(14.5, 8));
        break;
    case TBarGlyph::SelectPages:
        Page(p, QRectF(1.5, 1.5, 13, 13));
        p.setPen(Qt::NoPen);
        // Alpha 170 lets the page and its breaks show through the selected column, which then gets
        // a red outline.
        p.setBrush(QColor(90, 150, 230, 170));
        p.drawRect(QRectF(2, 2, 6, 12));
        p.setPen(QPen(QColor(210, 40, 40), 1.2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(2, 2, 6, 12));
        p.setPen(QPen(Ink, 0.8, Qt::DotLine));
        p.drawLine(QPointF(8, 1.5), QPointF(8, 14.5));
        p.drawLine(QPointF(1.5, 8), QPointF(14.5, 8));
        break;
    case TBarGlyph::Status:
        p.setPen(QPen(Ink, 1));
        p.setBrush(Paper);
        p.drawRect(QRectF(1.5, 2.5, 13, 11));
        p.setBrush(QColor(90, 130, 190));
        p.drawRect(QRectF(1.5, 10.5, 13, 3));
        p.setPen(QPen(Paper, 1));
        p.drawLine(QPointF(6, 10.5), QPointF(6, 13.5));
        break;
    case TBarGlyph::Enlarge: {
        // The pixel size is in grid units, so after scaling the font is 13 pixels in the 16-pixel
        // icon and 39 in the 48-pixel one.
        QFont f(QStringLiteral("Sans"));
        f.setPixelSize(13);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Ink);
        p.drawText(QRectF(0, 1, 11, 15), Qt::AlignCenter, QStringLiteral("A"));
        // A blue plus at the upper right.
        p.setPen(QPen(QColor(40, 110, 200), 1.4));
        p.drawLine(QPointF(10.5, 4), QPointF(15, 4));
        p.drawLine(QPointF(12.75, 1.75), QPointF(12.75, 6.25));
        break;
    }
    case TBarGlyph::Exit:
        p.setPen(QPen(Ink, 1));
        p.setBrush(QColor(160, 110, 70));
        p.drawRect(QRectF(2.5, 1.5, 7, 13));
        // A door with a red arrow leading out of it to the right.
        p.setPen(QPen(QColor(200, 40, 40), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(QPointF(7.5, 8), QPointF(14.5, 8));
        p.drawLine(QPointF(14.5, 8), QPointF(12, 5.5));
        p.drawLine(QPointF(14.5, 8), QPointF(12, 10.5));
        break;
    case TBarGlyph::ImportDescendants:
        Tree(p, false);
        break;
    case TBarGlyph::ImportAncestors:
        Tree(p, true);
        break;
    case TBarGlyph::ImportWheel:
        p.setPen(QPen(Ink, 1));
        p.setBrush(QColor(220, 236, 255));
        p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
        p.setBrush(QColor(250, 215, 120));
        p.drawEllipse(QPointF(8, 8), 2.8, 2.8);
        // The spokes run from the outer ring at 1.5 and 14.5 to the inner disc's edge at 8 ± 2.8.
        p.drawLine(QPointF(8, 1.5), QPointF(8, 5.2));
        p.drawLine(QPointF(8, 10.8), QPointF(8, 14.5));
        p.drawLine(QPointF(1.5, 8), QPointF(5.2, 8));
        p.drawLine(QPointF(10.8, 8), QPointF(14.5, 8));
        break;
    case TBarGlyph::Cut:
        // Scissors: two blades crossing above two rings.
        p.setPen(QPen(Ink, 1.3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(5, 1.5), QPointF(10.5, 10));
        p.drawLine(QPointF(11, 1.5), QPointF(5.5, 10));
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(200, 40, 40), 1.4));
        p.drawEllipse(QPointF(4.5, 12), 2.3, 2.3);
        p.drawEllipse(QPointF(11.5, 12), 2.3, 2.3);
        break;
    case TBarGlyph::Copy:
        // The second page overlaps the first, and its two lines use the ink pen Page leaves set.
        Page(p, QRectF(1.5, 1.5, 8, 10));
        Page(p, QRectF(6.5, 4.5, 8, 10));
        p.drawLine(QPointF(8.5, 8), QPointF(12.5, 8));
        p.drawLine(QPointF(8.5, 10.5), QPointF(12.5, 10.5));
        break;
    case TBarGlyph::Paste:
        // A clipboard board, its clip, then a page over its lower right.
        p.setPen(QPen(QColor(120, 80, 30), 1));
        p.setBrush(QColor(200, 150, 80));
        p.drawRoundedRect(QRectF(1.5, 2.5, 10, 12), 1, 1);
        p.setBrush(QColor(170, 170, 180));
        p.drawRect(QRectF(4, 1.5, 5, 2.5));
        Page(p, QRectF(7.5, 6.5, 7, 8));
        break;
    case TBarGlyph::Delete:
        // Two thick red strokes crossing as an X.
        p.setPen(QPen(QColor(200, 40, 40), 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
        p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
        break;
    case TBarGlyph::SelectAll:
        p.setPen(QPen(Ink, 1));
        p.setBrush(QColor(210, 225, 245));
        p.drawRect(QRectF(4.5, 4.5, 7, 7));
        p.setBrush(Qt::NoBrush);
        // A dotted frame around a filled square.
        p.setPen(QPen(Ink, 1, Qt::DotLine));
        p.drawRect(QRectF(1.5, 1.5, 13, 13));
        break;
    case TBarGlyph::Group:
        GroupedBoxes(p, false);
        break;
    case TBarGlyph::Ungroup:
        GroupedBoxes(p, true);
        break;
    case TBarGlyph::Unjoin:
        UnjoinedBoxes(p);
        break;
    case TBarGlyph::Magnifier:
        // A round lens over a dark rim, with no handle: the magnifier window's own shape.
        p.setPen(QPen(QColor(128, 0, 0), 1.8));
        p.setBrush(Glass);
        p.drawEllipse(QPointF(8, 8), 6, 6);
        p.setPen(QPen(Ink, 1.2));
        p.drawLine(QPointF(5, 9.5), QPointF(11, 9.5));
        p.drawLine(QPointF(6, 6.5), QPointF(10, 6.5));
        break;
    case TBarGlyph::Palette: {
        const QColor colours[] = {Qt::red, Qt::yellow, QColor(0, 160, 0), Qt::blue};
        p.setPen(QPen(Ink, 0.8));
        // A 2 by 2 grid: i % 2 picks the column and i / 2 the row, 7 units apart, so i = 3 gives
        // the square at (8.5, 8.5).
        for (int i = 0; i < 4; ++i) {
            p.setBrush(colours[i]);
            p.drawRect(QRectF(1.5 + (i % 2) * 7, 1.5 + (i / 2) * 7, 6, 6));
        }
        break;
    }
    case TBarGlyph::PreviousImport:
        // The descendants tree with a green circular arrow over its lower right.
        Tree(p, false);
        p.setPen(QPen(QColor(40, 140, 60), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        // Qt angles are in sixteenths of a degree: the arc starts at the top of a circle centred
        // at (10.5, 10.5) with radius 4 and turns 270 degrees counter-clockwise; the arrowhead
        // sits at its start, (10.5, 6.5).
        p.drawArc(QRectF(6.5, 6.5, 8, 8), 90 * 16, 270 * 16);
        p.drawLine(QPointF(10.5, 6.5), QPointF(12.5, 5));
        p.drawLine(QPointF(10.5, 6.5), QPointF(12.5, 8.2));
        break;
    }
}

} // namespace

QIcon DrawnBarIcon(TBarGlyph glyph)
{
    QIcon icon;
    for (int size : {16, 24, 32, 48}) {
        QPixmap pixmap(size, size);
        // Filled transparent first, as a new QPixmap's contents are undefined.
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        // Scale size / 16 maps the grid onto each pixmap: 1.5 at 24 pixels, 3 at 48.
        p.scale(size / 16.0, size / 16.0);
        DrawGlyph(p, glyph);
        // The painter is ended before the pixmap is added to the icon.
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

QIcon BarIcon(const QString &themeName, TBarGlyph glyph)
{
    // An empty name skips the theme lookup.
    if (!themeName.isEmpty() && QIcon::hasThemeIcon(themeName))
        return QIcon::fromTheme(themeName);
    return DrawnBarIcon(glyph);
}
