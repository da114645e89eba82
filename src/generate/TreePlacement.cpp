/*
 * Builds the chart elements of a generated tree's boxes: connecting lines, record pictures, the
 * framing rectangle, and the alignment of a group's members along the cross axis. The builders
 * clamp coordinates to the data-text range, snap them to the run's grid, add the element to the
 * caller's group and bound that group again, so the group's extent is current after each call.
 * AlignGroup works on a filled group and answers the cross coordinate where its lines connect.
 */
#include "generate/TreePlacement.h"

#include "chart/ChartGroup.h"
#include "chart/ChartImage.h"
#include "chart/ChartLine.h"
#include "chart/ChartShape.h"
#include "data/TableCursor.h"
#include "generate/TreeRun.h"
#include "platform/PictureFile.h"

#include <QDir>
#include <algorithm>

#include <FreeImage.h>

namespace {

// Clamping before the narrowing to 32 bits makes out-of-range values saturate rather than wrap.
int32_t Clamp32(int64_t v)
{
    return int32_t(std::clamp<int64_t>(v, MinDataTextCoordinate, MaxDataTextCoordinate));
}

bool IsLine(const TChartElement *e) { return e->Kind == ekLine; }

// Puts both ends of a line on one cross coordinate, so the line runs along the generation axis;
// its bounds are refreshed for the new ends.
void SetLineCross(TChartLine *line, int32_t c, bool vertical)
{
    if (vertical)
        line->X1 = line->X2 = c;
    else
        line->Y1 = line->Y2 = c;
    line->UpdateBounds();
}

// Bicubic resampling through FreeImage, as the pictures of generated trees have always been
// made; Qt's smooth scaling stands in when FreeImage refuses the bitmap.
QImage Rescale(const QImage &source, int w, int h)
{
    // FreeImage gets 32-bit ARGB rows with Qt's stride; the final TRUE marks the rows as top-down.
    const QImage argb = source.convertToFormat(QImage::Format_ARGB32);
    FIBITMAP *bitmap = FreeImage_ConvertFromRawBits(const_cast<BYTE *>(argb.constBits()), argb.width(), argb.height(),
                                                    int(argb.bytesPerLine()), 32, FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK,
                                                    FI_RGBA_BLUE_MASK, TRUE);
    if (bitmap) {
        FIBITMAP *scaled = FreeImage_Rescale(bitmap, w, h, FILTER_BICUBIC);
        // Each FreeImage bitmap is unloaded once it is no longer needed: the source after scaling,
        // the scaled one after copying into out.
        FreeImage_Unload(bitmap);
        if (scaled) {
            QImage out(w, h, QImage::Format_ARGB32);
            FreeImage_ConvertToRawBits(out.bits(), scaled, int(out.bytesPerLine()), 32, FI_RGBA_RED_MASK,
                                       FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK, TRUE);
            FreeImage_Unload(scaled);
            return out.convertToFormat(QImage::Format_RGB32);
        }
    }
    // Reached when either FreeImage step fails; this path keeps the source's format instead of
    // converting to RGB32.
    return source.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

TChartLine *AddLine(TTreeRun &run, TChartGroup *group, int64_t x1, int64_t y1, bool probable, bool marriage,
                    int64_t y2, int64_t x2)
{
    // Only starts beyond the maximum are rejected; every other coordinate is clamped. The end
    // point comes from the last two parameters, given in y-then-x order.
    if (x1 > MaxDataTextCoordinate || y1 > MaxDataTextCoordinate)
        return nullptr;
    int32_t ax = Clamp32(x1), ay = Clamp32(y1), bx = Clamp32(x2), by = Clamp32(y2);
    SnapPoint(run.Grid(), ax, ay);
    SnapPoint(run.Grid(), bx, by);
    auto *line = new TChartLine(0);
    line->X1 = ax;
    line->Y1 = ay;
    line->X2 = bx;
    line->Y2 = by;
    line->Brush = ImportBrush(run.Options);
    line->FillColour = run.Options.BoxColor;
    // The marriage pen wins over the probable pen when both flags are set.
    line->Pen = marriage ? run.Options.MarrLine : probable ? run.Options.ProbLine : run.Options.NormalLine;
    line->UpdateBounds();
    group->AddNewChild(line);
    group->BoundChildren();
    return line;
}

TChartElement *AddPictures(TTreeRun &run, TChartGroup *group, int64_t x, int64_t &y, bool downward,
                           int64_t &rightExtent, int64_t code, const QString &recordType, int32_t gap)
{
    // Answers null when pictures are off or the start lies beyond the range; a y below the minimum
    // is raised to it.
    if (!run.Pictures || !run.Pictures->Active() || x > MaxDataTextCoordinate || y > MaxDataTextCoordinate)
        return nullptr;
    if (y < MinDataTextCoordinate)
        y = MinDataTextCoordinate;
    TTable &pics = *run.Pictures;
    if (!pics.SetIndex(QString()) || !pics.SetRange({recordType, qlonglong(code)}, {recordType, qlonglong(code)}))
        return nullptr;
    const int maxSide = std::max(1, run.Root.PictureMax);
    TChartElement *last = nullptr;
    for (bool more = pics.First(); more && !pics.Eof(); more = pics.Next()) {
        // A row is skipped when print-only is asked and the row is not flagged, when its Image is
        // empty, or when the file named by the name part of Filename inside PicturesFolder cannot
        // be loaded.
        if (run.Root.PrintFlagOnly && !pics.AsBoolean(QStringLiteral("InPrints")))
            continue;
        if (pics.IsNull(QStringLiteral("Image")) || pics.AsBytes(QStringLiteral("Image")).isEmpty())
            continue;
        const QString path = QDir(run.PicturesFolder).filePath(FileNamePart(pics.AsString(QStringLiteral("Filename"))));
        const QImage picture = LoadPictureFile(path);
        if (picture.isNull() || picture.width() < 1 || picture.height() < 1)
            continue;
        const int w = picture.width(), h = picture.height();
        if (downward)
            y += gap;
        int32_t px = Clamp32(x), py = Clamp32(y);
        SnapPoint(run.Grid(), px, py);
        auto *image = new TChartImage(0);
        image->Left = px;
        image->Top = py;
        // s fits the longer side to maxSide; e.g. 400×200 with maxSide 100 gives s 0.25 and
        // 100×50.
        const double s = std::min(double(maxSide) / w, double(maxSide) / h);
        // A rescaled picture keeps at least one pixel a side.
        const int sw = std::max(1, int(w * s)), sh = std::max(1, int(h * s));
        if (!run.Root.FullSize) {
            image->Picture = Rescale(picture, sw, sh);
            image->Width = image->Picture.width();
            image->Height = image->Picture.height();
        } else {
            // Full size keeps the original bitmap but gives the element the fitted size, with the
            // longer side set to maxSide.
            image->Picture = picture;
            image->Width = w >= h ? maxSide : sw;
            image->Height = w >= h ? sh : maxSide;
        }
        image->FileName = path;
        rightExtent = std::max<int64_t>(rightExtent, image->ExtentRight());
        // Downward, y becomes the snapped bottom when snapping pushed it past the picture, else
        // the bottom plus gap. Upward, the picture is placed so its bottom is at y, snapped, and y
        // moves gap above it.
        if (downward) {
            int32_t bx = image->ExtentRight(), by = image->ExtentBottom();
            SnapPoint(run.Grid(), bx, by);
            y = by > image->ExtentBottom() ? by : int64_t(by) + gap;
        } else {
            int32_t bx = image->ExtentRight(), by = EdgeSum(image->Top, -image->Height);
            SnapPoint(run.Grid(), bx, by);
            image->Top = by;
            y = int64_t(by) - gap;
        }
        group->AddNewChild(image);
        group->BoundChildren();
        last = image;
    }
    pics.CancelRange();
    // Answers the last picture added, or null when none was added.
    return last;
}

void BoxAround(TTreeRun &run, TChartGroup *group, int64_t from, int64_t to, bool vertical, int32_t pad)
{
    // The cross extent covers only non-line members; with none, or with a zero extent, no box is
    // drawn.
    int32_t lo = INT32_MAX, hi = INT32_MIN;
    for (TChartElement *e : group->Children) {
        if (IsLine(e))
            continue;
        lo = std::min(lo, vertical ? e->ExtentLeft() : e->ExtentTop());
        hi = std::max(hi, vertical ? e->ExtentRight() : e->ExtentBottom());
    }
    if (lo >= hi)
        return;
    // The generation extent comes from from and to, and the cross extent is padded by pad on each
    // side; e.g. vertical, members at x 100–300, pad 20: box x 80–320.
    int32_t x1, y1, x2, y2;
    if (vertical) {
        x1 = Clamp32(int64_t(lo) - pad);
        x2 = Clamp32(int64_t(hi) + pad);
        y1 = Clamp32(from);
        y2 = Clamp32(to);
    } else {
        x1 = Clamp32(from);
        x2 = Clamp32(to);
        y1 = Clamp32(int64_t(lo) - pad);
        y2 = Clamp32(int64_t(hi) + pad);
    }
    SnapPoint(run.Grid(), x1, y1);
    SnapPoint(run.Grid(), x2, y2);
    auto *box = new TChartShape(0);
    box->ShapeKind = skRectangle;
    box->Brush = ImportBrush(run.Options);
    box->FillColour = run.Options.BoxColor;
    box->Pen = run.Options.BoxLine;
    box->Left = std::min(x1, x2);
    box->Top = std::min(y1, y2);
    // Absolute differences keep the size positive when the ends are reversed, capped at INT32_MAX.
    box->Width = int32_t(std::min<int64_t>(std::abs(int64_t(x2) - x1), INT32_MAX));
    box->Height = int32_t(std::min<int64_t>(std::abs(int64_t(y2) - y1), INT32_MAX));
    group->AddNewChild(box);
    // Drawn first, behind the texts.
    std::rotate(group->Children.begin(), group->Children.end() - 1, group->Children.end());
    group->BoundChildren();
}

int32_t AlignGroup(TTreeRun &run, TChartGroup *group, bool incoming, bool outgoing)
{
    const bool vertical = run.Vertical;
    const int32_t W = run.W, U = run.U;
    group->BoundChildren();
    const int32_t left = group->Left, top = group->Top;
    const int32_t right = EdgeSum(group->Left, group->Width);
    int32_t connection = 0;
    // On horizontal trees the connection is a Y coordinate: W below the top for descendant trees,
    // otherwise the snapped middle of the group.
    if (!vertical) {
        if (run.Descendant) {
            connection = EdgeSum(top, W);
        } else {
            int32_t cx = 0, cy = EdgeSum(top, group->Height / 2);
            SnapPoint(run.Grid(), cx, cy);
            connection = cy;
        }
    }
    const bool hasBox = std::any_of(group->Children.begin(), group->Children.end(),
                                    [](const TChartElement *e) { return e->Kind == ekShape; });
    switch (run.Options.ImpAlign) {
    case 1: { // right
        int32_t edge;
        if (vertical) {
            // Right, vertical: the connection sits W in from the right edge (2W when boxed),
            // snapped, and texts end W past it. Horizontal: texts end at the right edge, or 2U
            // short of it when there is an outgoing connection.
            int32_t cx = EdgeSum(right, run.Root.Boxed ? -2 * W : -W), cy = 0;
            SnapPoint(run.Grid(), cx, cy);
            connection = cx;
            edge = EdgeSum(connection, W);
        } else {
            edge = outgoing ? EdgeSum(right, -2 * U) : right;
        }
        // Lines move onto the connection; shapes stay put while the other members are
        // right-aligned.
        for (TChartElement *e : group->Children) {
            if (IsLine(e))
                SetLineCross(static_cast<TChartLine *>(e), connection, vertical);
            else if (e->Kind != ekShape)
                e->Left = EdgeSum(edge, -e->Width);
        }
        break;
    }
    case 2: { // centre
        int32_t centre = EdgeSum(left, group->Width / 2);
        if (vertical) {
            int32_t cx = centre, cy = 0;
            SnapPoint(run.Grid(), cx, cy);
            connection = cx;
        } else {
            // The centre shifts U right for an incoming connection and U left for an outgoing one;
            // with both, the shifts cancel.
            if (incoming)
                centre = EdgeSum(centre, U);
            if (outgoing)
                centre = EdgeSum(centre, -U);
        }
        // Unlike right alignment, shapes are centred too.
        for (TChartElement *e : group->Children) {
            if (IsLine(e))
                SetLineCross(static_cast<TChartLine *>(e), connection, vertical);
            else
                e->Left = EdgeSum(centre, -(e->Width / 2));
        }
        break;
    }
    default: // left
        if (vertical) {
            // Left, vertical: the connection is W from the left edge, or 2W when the group holds a
            // shape.
            connection = EdgeSum(left, hasBox ? 2 * W : W);
        } else {
            for (TChartElement *e : group->Children)
                if (IsLine(e))
                    SetLineCross(static_cast<TChartLine *>(e), connection, false);
        }
        break;
    }
    // Each member's outline is synced to its new place before the group is bounded again.
    for (TChartElement *e : group->Children)
        e->SyncOutline();
    group->BoundChildren();
    return connection;
}
