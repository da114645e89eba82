/*
 * Builds pictures of the selected top-level elements. SelectionBox collects those elements and the
 * box around them with a margin. PaintSelection points the editor's draw context at any painter
 * for the length of one call, with a transform that puts the box's top-left corner at the margin,
 * then lets each element draw itself. The metafile, SVG and bitmap makers size their output from
 * the box, refuse outputs that are too large, and call PaintSelection. The Export functions then
 * write the result to a file and turn each failure into a message.
 */
#include "output/SelectionExport.h"

#include "chart/ChartEditor.h"
#include "chart/ChartElement.h"
#include "chart/ChartGroup.h"
#include "chart/Outline.h"
#include "output/EmfWriter.h"
#include "platform/AtomicFile.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>
#include <QSvgGenerator>
#include <algorithm>
#include <cmath>
#include <new>

std::optional<TSelectionBox> SelectionBox(const TChartEditor &editor, int64_t minMargin, int64_t extraMargin)
{
    TSelectionBox box;
    // Only outlines that carry an element that is top-level count, so a selected member of a group
    // takes no part here; its group has to be selected instead.
    for (const TOutline *o : editor.SelectionList)
        if (o->Element && o->Element->IsTopLevel())
            box.Elements.push_back(o->Element);
    if (box.Elements.empty())
        return std::nullopt;
    // The extremes start at the opposite limits, so the first element sets all four sides.
    int64_t left = INT64_MAX, top = INT64_MAX, right = INT64_MIN, bottom = INT64_MIN;
    int64_t margin = minMargin;
    for (const TChartElement *e : box.Elements) {
        left = std::min<int64_t>(left, e->ExtentLeft());
        top = std::min<int64_t>(top, e->ExtentTop());
        right = std::max<int64_t>(right, e->ExtentRight());
        bottom = std::max<int64_t>(bottom, e->ExtentBottom());
        // Groups add no pen width. Their members' pens are not looked at either, because the loop
        // only sees top-level elements. Example: an element spanning x 100..300 with a pen 10 wide
        // and minMargin 6 gives a margin of max(6, 5) = 6 and a width of 200 + 12 = 212.
        if (e->Kind != ekGroup)
            margin = std::max<int64_t>(margin, e->Pen.Width / 2);
    }
    box.Left = left;
    box.Top = top;
    box.Margin = margin + extraMargin;
    box.Width = right - left + 2 * box.Margin;
    box.Height = bottom - top + 2 * box.Margin;
    // A box with no area gives no picture, for example a line of zero extent when both margins are
    // zero.
    if (box.Width <= 0 || box.Height <= 0)
        return std::nullopt;
    return box;
}

namespace {

// Lends the editor's output canvas to a painter and gives the old state back when it ends.
class TLentOutputCanvas
{
public:
    // The canvas, the transform and the clip are saved before they are replaced. The destructor
    // restores all three, so they come back even when an element's Draw throws. The clip is set to
    // the output's w x h.
    TLentOutputCanvas(TDrawContext &draw, QPainter &painter, const TOutputTransform &out, int w, int h)
        : D(draw), SavedCanvas(draw.OutputCanvas), SavedOut(draw.Out),
          SavedClip{draw.ClipLeft, draw.ClipTop, draw.ClipRight, draw.ClipBottom}
    {
        D.OutputCanvas = &painter;
        D.Out = out;
        D.SetClip(0, 0, w, h);
    }
    ~TLentOutputCanvas()
    {
        D.OutputCanvas = SavedCanvas;
        D.Out = SavedOut;
        D.SetClip(SavedClip[0], SavedClip[1], SavedClip[2], SavedClip[3]);
    }
    TLentOutputCanvas(const TLentOutputCanvas &) = delete;
    TLentOutputCanvas &operator=(const TLentOutputCanvas &) = delete;

private:
    TDrawContext &D;
    QPainter *SavedCanvas;
    TOutputTransform SavedOut;
    int32_t SavedClip[4];
};

} // namespace

void PaintSelection(TChartEditor &editor, const TSelectionBox &box, QPainter &painter, double scale, int w, int h)
{
    // The margin is in chart units and is divided by scale to get output pixels. Example: a margin
    // of 6 at scale 2 becomes an offset of 3 pixels on both axes.
    const int32_t margin = int32_t(std::lround(double(box.Margin) / scale));
    TLentOutputCanvas lent(editor.Draw, painter,
                           TOutputTransform{ClampInt32(box.Left), ClampInt32(box.Top), margin, margin, scale, scale}, w, h);
    // Busy progress moves once for each top-level element, not once for each member of a group.
    for (TChartElement *e : box.Elements) {
        e->Draw();
        editor.StepBusy();
    }
}

// Each element counts itself, and each group also counts its children at every depth. Example: a
// group holding A and a group B, where B holds three elements, gives 1 + 1 + 1 + 3 = 6.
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

namespace {

// The box of the metafile and SVG pictures, when it can be drawn in one piece.
std::optional<TSelectionBox> VectorBox(const TChartEditor &editor, int64_t maxElements)
{
    // With no element limit (INT64_MAX), the recursive count is skipped entirely. The size check
    // keeps both sides within int for the devices below.
    std::optional<TSelectionBox> box = SelectionBox(editor, MetafileMargin);
    if (!box || box->Width > INT32_MAX || box->Height > INT32_MAX ||
        (maxElements < INT64_MAX && DrawnCount(box->Elements) > maxElements))
        return std::nullopt;
    return box;
}

} // namespace

QByteArray SelectionMetafile(TChartEditor &editor, int64_t maxElements)
{
    const std::optional<TSelectionBox> box = VectorBox(editor, maxElements);
    if (!box)
        return {};
    const int w = int(box->Width), h = int(box->Height);
    // Running out of memory while the metafile device is built or drawn on gives an empty result,
    // the same as a painter that fails to begin or end.
    try {
        TEmfDevice device(QSize(w, h));
        QPainter painter;
        if (!painter.begin(&device))
            return {};
        PaintSelection(editor, *box, painter, 1.0, w, h);
        if (!painter.end())
            return {};
        // The bytes are read only after end(), once the painter has flushed to the device.
        return device.Data();
    } catch (const std::bad_alloc &) {
        return {};
    }
}

QByteArray SelectionSvgDocument(TChartEditor &editor, int64_t maxElements)
{
    const std::optional<TSelectionBox> box = VectorBox(editor, maxElements);
    if (!box)
        return {};
    const int w = int(box->Width), h = int(box->Height);
    // The SVG text goes into memory. The caller writes it to a file or places it elsewhere.
    QByteArray svg;
    QBuffer buffer(&svg);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    // Element drawing sizes its fonts in pixels; the view's 96 dpi keeps units and pixels one.
    generator.setResolution(96);
    generator.setSize(QSize(w, h));
    // The view box equals the size, so at scale 1 one SVG unit is one chart unit.
    generator.setViewBox(QRect(0, 0, w, h));
    QPainter painter;
    if (!painter.begin(&generator))
        return {};
    // Unlike the metafile, the SVG gets a white background before the elements are drawn.
    painter.fillRect(QRect(0, 0, w, h), Qt::white);
    PaintSelection(editor, *box, painter, 1.0, w, h);
    if (!painter.end())
        return {};
    return svg;
}

namespace {

QString Mebibytes(double bytes)
{
    // Rounded to whole mebibytes. Example: 268435456 bytes shows as "256 MiB".
    return QString::number(bytes / (1024.0 * 1024.0), 'f', 0) + QStringLiteral(" MiB");
}

} // namespace

QImage SelectionBitmap(TChartEditor &editor, QString *error, int64_t budgetBytes)
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return QImage();
    };
    // The bitmap's margin is at least 2, plus 1 extra on every side.
    const std::optional<TSelectionBox> box = SelectionBox(editor, 2, 1);
    if (!box)
        return fail(QStringLiteral("Nothing is selected."));
    // Judged before anything is allocated: a picture one pixel a chart unit grows with the
    // square of the selection.
    const double bytes = double(box->Width) * double(box->Height) * 4.0;
    if (bytes > double(budgetBytes) || box->Width > INT32_MAX || box->Height > INT32_MAX)
        return fail(QStringLiteral("A bitmap of %1 x %2 pixels would need %3 of memory; at most %4 can be used.")
                        .arg(box->Width)
                        .arg(box->Height)
                        .arg(Mebibytes(bytes), Mebibytes(double(budgetBytes))));
    const int w = int(box->Width), h = int(box->Height);
    QImage bitmap(w, h, QImage::Format_RGB32);
    // A null image here means the allocation itself failed, even though the box passed the budget.
    if (bitmap.isNull())
        return fail(QStringLiteral("There is not enough memory for a bitmap of %1 x %2 pixels.").arg(w).arg(h));
    // Pixels that no element covers end up white.
    bitmap.fill(Qt::white);
    QPainter painter(&bitmap);
    PaintSelection(editor, *box, painter, 1.0, w, h);
    return bitmap;
}

bool SaveBmp(const QString &path, const QImage &image, QString *error)
{
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (image.isNull())
        return fail(QStringLiteral("The bitmap is empty."));
    // The pixels are written as they are encoded, straight into a temporary file that replaces
    // the target only once it is complete.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(path + QStringLiteral(": ") + file.errorString());
    QImageWriter writer(&file, "BMP");
    // Images in any other format are converted to RGB32 before writing.
    if (!writer.write(image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32))) {
        // If the file reports an error, that error is preferred over the encoder's. cancelWriting
        // drops the temporary file, so the target is never touched.
        const QString why = file.error() != QFileDevice::NoError ? file.errorString() : writer.errorString();
        file.cancelWriting();
        return fail(path + QStringLiteral(": ") + why);
    }
    if (!file.commit())
        return fail(path + QStringLiteral(": ") + file.errorString());
    return true;
}

namespace {

// Makes a vector picture of the selection with `make` and writes it with `write`.
bool ExportVector(TChartEditor &editor, const QString &path, QString *error,
                  QByteArray (*make)(TChartEditor &, int64_t), const QString &kind,
                  bool (*write)(const QString &, const QByteArray &, QString *))
{
    // No element limit is passed here, so an empty result means an empty selection or a failure to
    // draw.
    const QByteArray picture = make(editor, INT64_MAX);
    if (picture.isEmpty()) {
        if (error)
            *error = editor.SelectionList.empty() ? QStringLiteral("Nothing is selected.")
                                                  : QStringLiteral("The selection could not be drawn as %1.").arg(kind);
        return false;
    }
    return write(path, picture, error);
}

} // namespace

bool ExportSelectionMetafile(TChartEditor &editor, const QString &path, QString *error)
{
    return ExportVector(editor, path, error, SelectionMetafile, QStringLiteral("a metafile"), SaveEmf);
}

bool ExportSelectionBitmap(TChartEditor &editor, const QString &path, QString *error)
{
    try {
        // SelectionBitmap fills in `error` for its own refusals. SaveBmp runs only when an image
        // came back.
        const QImage bitmap = SelectionBitmap(editor, error);
        return !bitmap.isNull() && SaveBmp(path, bitmap, error);
    } catch (const std::bad_alloc &) {
        // Catches running out of memory in SelectionBitmap or in SaveBmp's format conversion.
        if (error)
            *error = QStringLiteral("There is not enough memory for the bitmap.");
        return false;
    }
}

bool ExportSelectionSvg(TChartEditor &editor, const QString &path, QString *error)
{
    return ExportVector(editor, path, error, SelectionSvgDocument, QStringLiteral("SVG"), WriteFileAtomically);
}
