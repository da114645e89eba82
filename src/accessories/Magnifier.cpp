/*
 * Keeps the magnifier's size and factor within their limits, turns letter keys into commands,
 * works out which chart rectangle the magnifier covers, and draws that rectangle into an image by
 * borrowing the editor's draw context. Size and factor change only through the clamping setters,
 * and ApplyMagnifierKey checks the matching Can test before it runs a command. The rectangle from
 * MagnifiedChartRect is what ComposeMagnifier draws. ComposeMagnifier swaps in its own canvas,
 * transform, pattern flag and clip, then puts each one back.
 */
#include "accessories/Magnifier.h"

#include "chart/ChartEditor.h"
#include "chart/ChartElement.h"

#include <QImage>
#include <QPainter>
#include <algorithm>

void TMagnifierState::SetSize(int size)
{
    // The size is held to 30 to 290 pixels, so asking for 295 gives 290.
    Size = std::clamp(size, MagMinSize, MagMaxSize);
}

// The factor is held to 0.25 to 1.0, so 1.2 becomes 1.0.
void TMagnifierState::SetFactor(double factor)
{
    // A value that is no number (a damaged settings file) keeps the factor as it was.
    if (factor == factor)
        Factor = std::clamp(factor, MagMinFactor, MagMaxFactor);
}

void TMagnifierState::ZoomToPercent(const QString &percent)
{
    bool ok = false;
    const double p = percent.toDouble(&ok);
    // A failed read or a value of zero or less changes nothing. "200" gives a factor of 0.5, while
    // "50" gives 2.0, which is clamped to 1.0.
    if (ok && p > 0)
        SetFactor(100.0 / p);
}

TMagnifierKey MagnifierKeyOf(const QString &text)
{
    if (text == QLatin1String("b"))
        return TMagnifierKey::Bigger;
    if (text == QLatin1String("s"))
        return TMagnifierKey::Smaller;
    if (text == QLatin1String("i"))
        return TMagnifierKey::ZoomIn;
    if (text == QLatin1String("o"))
        return TMagnifierKey::ZoomOut;
    return TMagnifierKey::None;
}

bool ApplyMagnifierKey(TMagnifierState &state, TMagnifierKey key,
                       const std::function<QString(bool zoomIn, float scale)> &nextPercent)
{
    // The copy lets the answer come from the actual values: a blocked command, or a clamp that
    // lands on the old value, answers false.
    const TMagnifierState before = state;
    switch (key) {
    case TMagnifierKey::Bigger:
        if (state.CanGrow())
            state.Bigger();
        break;
    case TMagnifierKey::Smaller:
        if (state.CanShrink())
            state.Smaller();
        break;
    case TMagnifierKey::ZoomIn:
    case TMagnifierKey::ZoomOut: {
        const bool in = key == TMagnifierKey::ZoomIn;
        // nextPercent is asked only when the factor can still move that way.
        if (in ? state.CanZoomIn() : state.CanZoomOut())
            state.ZoomToPercent(nextPercent(in, float(state.Factor)));
        break;
    }
    case TMagnifierKey::None: break;
    }
    return state.Size != before.Size || state.Factor != before.Factor;
}

TRectI MagnifiedChartRect(const TDrawContext &view, const QRect &window, double factor)
{
    // Centre and corners in drawing-area pixels; the bottom-right corner lies just outside.
    const double cx = window.left() + window.width() / 2, cy = window.top() + window.height() / 2;
    // The centre uses integer halving, so a window at 100 that is 201 wide has its centre at 200.
    const double lx = window.left(), ty = window.top();
    const double rx = double(window.left()) + window.width(), by = double(window.top()) + window.height();
    // Each corner's offset from the centre is divided by S and multiplied by the factor. With S =
    // 1, factor 0.5 and a window from 100 to 300, the left edge becomes 200 − 100 × 0.5 = 150.
    // view.cx and view.cy then turn these pixels into chart coordinates.
    const double S = view.S;
    return TRectI{view.cx(R(cx - (cx - lx) / S * factor)), view.cy(R(cy - (cy - ty) / S * factor)),
                  view.cx(R((rx - cx) / S * factor + cx)), view.cy(R((by - cy) / S * factor + cy))};
}

void ComposeMagnifier(TChartEditor &editor, QImage &image, const TRectI &chart, double factor)
{
    image.fill(Qt::white);
    QPainter painter(&image);
    TDrawContext &d = editor.Draw;
    // Everything the picture changes is saved first, so the view draws through its own canvas and
    // clip again afterwards.
    QPainter *const savedCanvas = d.OutputCanvas;
    const TOutputTransform savedOut = d.Out;
    const bool savedPatterned = d.AlwaysPatterned;
    const int32_t clip[4] = {d.ClipLeft, d.ClipTop, d.ClipRight, d.ClipBottom};
    d.OutputCanvas = &painter;
    // The transform is built from the rectangle's top-left and the same factor on both axes.
    d.Out = TOutputTransform{chart.left, chart.top, 0, 0, factor, factor};
    d.AlwaysPatterned = false;
    // The clip is set to the image, so drawing is limited to the magnifier's pixels.
    d.SetClip(0, 0, image.width(), image.height());
    for (TChartElement *e : editor.Elements())
        if (e->Shown && e->IntersectsRect(chart, false))
            e->Draw();
    d.OutputCanvas = savedCanvas;
    d.Out = savedOut;
    d.AlwaysPatterned = savedPatterned;
    d.SetClip(clip[0], clip[1], clip[2], clip[3]);
}

void PaintMagnifierRim(QPainter &painter, int size)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(128, 0, 0), 4));
    // The ellipse of (1, 1) to (size - 2, size - 2), right and bottom edges excluded.
    painter.drawEllipse(QRectF(1.5, 1.5, size - 4, size - 4));
    painter.restore();
}
