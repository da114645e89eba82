/*
 * Follows a press on empty chart. Press keeps the start event, and Move keeps the current one and
 * turns the gesture into a frame once it passes Threshold pixels. Release either treats the
 * gesture as a click, handing SelectByClick no element, or selects by the chart-unit rectangle
 * between the two events. While framing, PaintOverlay draws the frame as a dotted XOR rectangle.
 */
#include "edit/FrameSelectTool.h"

#include "edit/EditHost.h"
#include "edit/Selection.h"

#include <QPainter>
#include <QPen>
#include <algorithm>

void TFrameSelectTool::Press(const TPointerEvent &event)
{
    Start = Current = event;
}

void TFrameSelectTool::Move(const TPointerEvent &event)
{
    Current = event;
    if (!Framing && (Current.Pixel - Start.Pixel).manhattanLength() < Threshold)
        return;
    Framing = true;
    Host.OverlayChanged();
}

void TFrameSelectTool::Release(const TPointerEvent &event)
{
    Current = event;
    Done = true;
    if (!Framing && (Current.Pixel - Start.Pixel).manhattanLength() < Threshold) {
        SelectByClick(Host, nullptr, event.Shift);
        return;
    }
    const TRectI frame{std::min(Start.Chart.x, Current.Chart.x), std::min(Start.Chart.y, Current.Chart.y),
                       std::max(Start.Chart.x, Current.Chart.x), std::max(Start.Chart.y, Current.Chart.y)};
    // Shift held at either the press or the release adds to the selection.
    SelectInFrame(Host, frame, event.Shift || Start.Shift);
    Host.OverlayChanged();
}

void TFrameSelectTool::Cancel()
{
    Done = true;
    Host.OverlayChanged();
}

void TFrameSelectTool::PaintOverlay(QPainter &painter) const
{
    if (!Framing || Done)
        return;
    painter.save();
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    QPen pen(Qt::white);
    pen.setCosmetic(true);
    pen.setStyle(Qt::DotLine);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(Start.Pixel, Current.Pixel).normalized());
    painter.restore();
}
