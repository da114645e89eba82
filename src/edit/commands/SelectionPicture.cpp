#include "edit/commands/SelectionPicture.h"

#include "chart/ChartEditor.h"
#include "chart/ChartElement.h"
#include "chart/ChartGroup.h"
#include "edit/Selection.h"

#include <QBuffer>
#include <QPainter>
#include <QSvgGenerator>
#include <cmath>
#include <optional>

namespace {

// The box of the selected top-level elements, widened on every side by the margin: the larger
// of 6 and half the widest pen of a selected element that is not a group.
struct TSelectionBox
{
    std::vector<TChartElement *> Elements;
    int64_t Left = 0, Top = 0, Margin = 6;
    int64_t Width = 0, Height = 0; // margins included
};

std::optional<TSelectionBox> SelectionBox(TChartEditor &editor)
{
    TSelectionBox box;
    box.Elements = SelectedTopLevel(editor);
    if (box.Elements.empty())
        return std::nullopt;
    int64_t left = INT64_MAX, top = INT64_MAX, right = INT64_MIN, bottom = INT64_MIN;
    for (const TChartElement *e : box.Elements) {
        left = std::min<int64_t>(left, e->ExtentLeft());
        top = std::min<int64_t>(top, e->ExtentTop());
        right = std::max<int64_t>(right, e->ExtentRight());
        bottom = std::max<int64_t>(bottom, e->ExtentBottom());
        if (e->Kind != ekGroup)
            box.Margin = std::max<int64_t>(box.Margin, e->Pen.Width / 2);
    }
    box.Left = left;
    box.Top = top;
    box.Width = right - left + 2 * box.Margin;
    box.Height = bottom - top + 2 * box.Margin;
    if (box.Width <= 0 || box.Height <= 0)
        return std::nullopt;
    return box;
}

// Draws the box's elements on `painter`, `scale` chart units to an output pixel, with the
// editor's output canvas lent for the while and given back.
void PaintSelection(TChartEditor &editor, const TSelectionBox &box, QPainter &painter, double scale, int w, int h)
{
    TDrawContext &d = editor.Draw;
    QPainter *const savedCanvas = d.OutputCanvas;
    const TOutputTransform savedOut = d.Out;
    const int32_t clip[4] = {d.ClipLeft, d.ClipTop, d.ClipRight, d.ClipBottom};
    d.OutputCanvas = &painter;
    const int32_t margin = int32_t(std::lround(double(box.Margin) / scale));
    d.Out = TOutputTransform{ClampInt32(box.Left), ClampInt32(box.Top), margin, margin, scale, scale};
    d.SetClip(0, 0, w, h);
    for (TChartElement *e : box.Elements) {
        e->Draw();
        editor.StepBusy();
    }
    d.OutputCanvas = savedCanvas;
    d.Out = savedOut;
    d.SetClip(clip[0], clip[1], clip[2], clip[3]);
}

// The elements drawn for `elements`: each, and the members of groups at every depth.
int64_t DrawnCount(const std::vector<TChartElement *> &elements)
{
    int64_t count = 0;
    for (const TChartElement *e : elements) {
        ++count;
        if (e->Kind == ekGroup)
            count += DrawnCount(static_cast<const TChartGroup *>(e)->Children);
    }
    return count;
}

} // namespace

QImage SelectionPicture(TChartEditor &editor)
{
    const std::optional<TSelectionBox> box = SelectionBox(editor);
    if (!box)
        return {};
    // A very large selection gives a smaller picture rather than a huge allocation.
    const double area = double(box->Width) * double(box->Height);
    const double scale = area > double(MaxPictureArea) ? std::sqrt(area / double(MaxPictureArea)) : 1.0;
    const int w = std::max(1, int(std::ceil(double(box->Width) / scale)));
    const int h = std::max(1, int(std::ceil(double(box->Height) / scale)));
    // Opaque: the PNG then holds three bytes a pixel, which it writes faster.
    QImage picture(w, h, QImage::Format_RGB32);
    if (picture.isNull())
        return {};
    picture.fill(Qt::white);
    QPainter painter(&picture);
    PaintSelection(editor, *box, painter, scale, w, h);
    return picture;
}

QByteArray SelectionSvg(TChartEditor &editor)
{
    const std::optional<TSelectionBox> box = SelectionBox(editor);
    if (!box || box->Width > INT32_MAX || box->Height > INT32_MAX || DrawnCount(box->Elements) > MaxSvgElements)
        return {};
    const int w = int(box->Width), h = int(box->Height);
    QByteArray svg;
    QBuffer buffer(&svg);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    // Element drawing sizes its fonts in pixels; the view's 96 dpi keeps units and pixels one.
    generator.setResolution(96);
    generator.setSize(QSize(w, h));
    generator.setViewBox(QRect(0, 0, w, h));
    QPainter painter;
    if (!painter.begin(&generator))
        return {};
    painter.fillRect(QRect(0, 0, w, h), Qt::white);
    PaintSelection(editor, *box, painter, 1.0, w, h);
    if (!painter.end())
        return {};
    return svg;
}
