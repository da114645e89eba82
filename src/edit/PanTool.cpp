#include "edit/PanTool.h"

#include "chart/ChartEditor.h"
#include "edit/EditHost.h"

#include <cmath>
#include <cstdlib>

namespace {

// Pixels to chart units in single precision, rounded to nearest with halves to even.
int32_t ToChart(int pixels, float scale)
{
    const float v = float(pixels) * scale;
    return ClampInt32(int64_t(std::nearbyint(double(v))));
}

} // namespace

void TPanTool::Press(const TPointerEvent &event)
{
    DragStart = event.Pixel;
    Panned = false;
}

void TPanTool::Move(const TPointerEvent &event)
{
    const QPoint d = DragStart - event.Pixel;
    if (std::abs(d.x()) <= Threshold && std::abs(d.y()) <= Threshold)
        return;
    Panned = true;
    const float S = Host.ChartEditor().Draw.S;
    Host.ScrollView(ToChart(d.x(), S), ToChart(d.y(), S));
    DragStart = event.Pixel;
}
