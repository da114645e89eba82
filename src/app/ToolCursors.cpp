/*
 * Supplies the drawing area's cursors: standard shapes come from the platform, and the rest are
 * drawn here as 32 by 32 pictures. Each cursor is built on its first request and cached for the
 * life of the program.
 */
#include "app/ToolCursors.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <array>
#include <optional>

namespace {

// A 32 x 32 picture drawn black on white-edged strokes, so that it shows on any background.
QCursor Drawn(int hotX, int hotY, void (*draw)(QPainter &))
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Each picture is drawn twice, first with a wide white pen and then a narrow black one over
    // it, leaving a white outline around black strokes.
    for (const auto &[colour, width] : {std::pair(QColor(Qt::white), 4.0), std::pair(QColor(Qt::black), 1.6)}) {
        p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        draw(p);
    }
    p.end();
    return QCursor(pixmap, hotX, hotY);
}

void Page(QPainter &p)
{
    // The hotspot at (2, 2) is this arrow's tip.
    p.drawLine(2, 2, 2, 12); // the arrow's stem
    p.drawLine(2, 2, 12, 12);
    p.drawRect(12, 12, 12, 16);
    p.drawLine(15, 17, 21, 17);
    p.drawLine(15, 21, 21, 21);
}

void PageDown(QPainter &p)
{
    Page(p);
    // A second sheet, offset 3 right and 3 up, suggests several pages.
    p.drawRect(15, 9, 12, 16);
}

void Rotate(QPainter &p)
{
    // Qt measures arcs in sixteenths of a degree: this is a 300-degree arc with an arrowhead drawn
    // at its open end.
    p.drawArc(QRect(6, 6, 20, 20), 30 * 16, 300 * 16);
    p.drawLine(24, 8, 25, 13);
    p.drawLine(25, 13, 20, 13);
}

void Curve(QPainter &p)
{
    QPainterPath path(QPointF(4, 26));
    path.quadTo(QPointF(16, 0), QPointF(28, 26));
    p.drawPath(path);
    p.drawRect(14, 10, 4, 4);
}

void Join(QPainter &p)
{
    p.drawLine(2, 2, 14, 14);
    p.drawEllipse(QRect(14, 14, 8, 8));
    p.drawRect(20, 20, 10, 10);
}

} // namespace

QCursor CursorOf(TCursorShape shape)
{
    static std::array<std::optional<QCursor>, 16> made;
    // The cache is indexed by the shape's numeric value, with room for 16 shapes.
    std::optional<QCursor> &slot = made[size_t(shape)];
    if (slot)
        return *slot;
    switch (shape) {
    case TCursorShape::Default: slot = QCursor(Qt::ArrowCursor); break;
    case TCursorShape::Cross: slot = QCursor(Qt::CrossCursor); break;
    case TCursorShape::IBeam: slot = QCursor(Qt::IBeamCursor); break;
    case TCursorShape::Wait: slot = QCursor(Qt::WaitCursor); break;
    case TCursorShape::SizeAll: slot = QCursor(Qt::SizeAllCursor); break;
    case TCursorShape::SizeNWSE: slot = QCursor(Qt::SizeFDiagCursor); break;
    case TCursorShape::SizeNESW: slot = QCursor(Qt::SizeBDiagCursor); break;
    case TCursorShape::HandPoint: slot = QCursor(Qt::PointingHandCursor); break;
    case TCursorShape::PageSelect: slot = Drawn(2, 2, Page); break;
    case TCursorShape::PageSelectDown: slot = Drawn(2, 2, PageDown); break;
    case TCursorShape::Scroll: slot = QCursor(Qt::ClosedHandCursor); break;
    case TCursorShape::BArrow: slot = QCursor(Qt::ArrowCursor); break;
    case TCursorShape::Rotate: slot = Drawn(16, 16, Rotate); break;
    case TCursorShape::Curve: slot = Drawn(16, 16, Curve); break;
    case TCursorShape::Join: slot = Drawn(2, 2, Join); break;
    }
    // A shape with no case leaves its slot empty, so it gets an arrow built anew on every call.
    return slot.value_or(QCursor(Qt::ArrowCursor));
}
