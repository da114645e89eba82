/*
 * Picks a rectangle of page cells with the pointer. Press and each move turn the chart point into
 * a cell, and the overlay frames all cells between the first and the latest. Release hands the
 * ordered corners to SetPageBlock, and Done hides the frame.
 */
#include "edit/PageBlockTool.h"

#include "chart/ChartEditor.h"
#include "edit/EditHost.h"

#include <QPainter>
#include <QPen>
#include <algorithm>

TPointI TPageBlockTool::CellAt(TPointI point) const
{
    int32_t w = 1, h = 1;
    Host.PageCell(w, h);
    // Cell sizes below 1 are raised to 1 so the division cannot be by zero.
    w = std::max<int32_t>(1, w);
    h = std::max<int32_t>(1, h);
    // Cells left of or above the chart's origin do not exist: the block starts at cell 0.
    return TPointI{point.x < 0 ? 0 : point.x / w, point.y < 0 ? 0 : point.y / h};
}

void TPageBlockTool::Press(const TPointerEvent &event)
{
    First = Last = CellAt(event.Chart);
    Host.OverlayChanged();
}

void TPageBlockTool::Move(const TPointerEvent &event)
{
    const TPointI cell = CellAt(event.Chart);
    if (cell == Last)
        return;
    Last = cell;
    Host.OverlayChanged();
}

void TPageBlockTool::Release(const TPointerEvent &event)
{
    Last = CellAt(event.Chart);
    Done = true;
    Host.SetPageBlock(std::min(First.x, Last.x), std::min(First.y, Last.y), std::max(First.x, Last.x),
                      std::max(First.y, Last.y));
    Host.OverlayChanged();
}

void TPageBlockTool::Cancel()
{
    Done = true;
    Host.OverlayChanged();
}

void TPageBlockTool::PaintOverlay(QPainter &painter) const
{
    if (Done)
        return;
    int32_t w = 1, h = 1;
    Host.PageCell(w, h);
    const TDrawContext &d = Host.ChartEditor().Draw;
    const int64_t l = int64_t(std::min(First.x, Last.x)) * w, t = int64_t(std::min(First.y, Last.y)) * h;
    // The frame runs to the far edge of the last cell. For example, cells 1 to 2 of width 100 span
    // 100 to 300; 64 bits keep the product from overflowing.
    const int64_t r = (int64_t(std::max(First.x, Last.x)) + 1) * w;
    const int64_t b = (int64_t(std::max(First.y, Last.y)) + 1) * h;
    painter.save();
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    QPen pen(Qt::white);
    pen.setCosmetic(true);
    pen.setWidth(2);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // XOR with white inverts the pixels under the frame. One pixel is taken off because QRect
    // built from two points includes its bottom-right point.
    painter.drawRect(QRect(QPoint(d.sx(l), d.sy(t)), QPoint(d.sx(r) - 1, d.sy(b) - 1)));
    painter.restore();
}
