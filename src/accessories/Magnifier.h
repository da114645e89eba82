#pragma once
// The magnifier without its window: its size and magnification kept within their limits, the
// letter keys, which chart rectangle it shows for where it stands over the view, and the
// composing of its picture through the output canvas.
#include "chart/ChartTypes.h"
#include "chart/DrawContext.h"

#include <QRect>
#include <QString>
#include <functional>

class QImage;
class QPainter;
class TChartEditor;

inline constexpr int MagMinSize = 30, MagMaxSize = 290, MagSizeStep = 10;
inline constexpr double MagMinFactor = 0.25, MagMaxFactor = 1.0;

// Size (width and height, pixels) and factor (chart units per magnifier pixel: 0.25 shows
// 400 %, 1 shows 100 %). Every change keeps both within their limits.
struct TMagnifierState
{
    int Size = 200;
    double Factor = 0.7;

    bool CanGrow() const { return Size < MagMaxSize; }
    bool CanShrink() const { return Size > MagMinSize; }
    bool CanZoomIn() const { return Factor > MagMinFactor; }
    bool CanZoomOut() const { return Factor < MagMaxFactor; }

    void SetSize(int size);
    void SetFactor(double factor);
    // Ten pixels more or less each way.
    void Bigger() { SetSize(Size + MagSizeStep); }
    void Smaller() { SetSize(Size - MagSizeStep); }
    // One wheel movement (120 a notch): factor - delta / 2000.
    void Wheel(int delta) { SetFactor(Factor - delta / 2000.0); }
    // A zoom step of the view's table, given as the percent it shows; an empty or unreadable
    // step changes nothing.
    void ZoomToPercent(const QString &percent);
};

// What a key typed on the magnifier asks for: exactly "b", "s", "i" or "o" (as typed, so an
// upper-case letter asks for nothing).
enum class TMagnifierKey { None, Bigger, Smaller, ZoomIn, ZoomOut };
TMagnifierKey MagnifierKeyOf(const QString &text);
// Runs a key's command when its menu item would be enabled; answers whether anything changed.
// `nextPercent` gives the view's next zoom step from a scale (in or out).
bool ApplyMagnifierKey(TMagnifierState &state, TMagnifierKey key,
                       const std::function<QString(bool zoomIn, float scale)> &nextPercent);

// The chart rectangle the magnifier shows when it stands at `window` (drawing-area pixels)
// over the view `view`: its top-left is the chart point at the magnifier's top-left pixel, and
// the chart point under the window's centre stays under it.
TRectI MagnifiedChartRect(const TDrawContext &view, const QRect &window, double factor);

// Composes the picture of `chart` at `factor` on `image` (white first, then every top-level
// element that meets the rectangle, through the editor's output canvas, which is given back
// afterwards). "Display thick lines" is the view's.
void ComposeMagnifier(TChartEditor &editor, QImage &image, const TRectI &chart, double factor);

// The rim drawn round the picture: maroon, four pixels wide.
void PaintMagnifierRim(QPainter &painter, int size);
