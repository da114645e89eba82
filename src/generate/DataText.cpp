/*
 * Snaps coordinates to the preferences grid and places one data text. AddDataText takes the text
 * either from the format itself or from a link to the record expanded through TLinkExpander, then
 * builds a TChartText styled from TDataTextStyle, measures it and adds it to the request's group.
 * The request is updated in place, so successive calls stack their texts one after another.
 */
#include "generate/DataText.h"

#include "chart/ChartEditor.h"
#include "chart/ChartGroup.h"
#include "chart/ChartState.h"
#include "chart/ChartText.h"
#include "chart/ChartTypes.h"
#include "generate/LinkExpander.h"

#include <cmath>

namespace {

int32_t SnapCoordinate(int32_t v, int32_t spacing)
{
    // A non-positive spacing leaves the coordinate unchanged and avoids dividing by zero.
    if (spacing <= 0)
        return v;
    // With spacing 10, 14 gives 10, 15 gives 20 and -15 gives -20.
    const double snapped = std::round(double(v) / spacing) * spacing; // halves away from zero
    return R(snapped);
}

// The check runs on the 64-bit request values before they are narrowed to int32_t.
bool InRange(int64_t v) { return v <= MaxDataTextCoordinate && v >= MinDataTextCoordinate; }

} // namespace

void SnapPoint(const TSnapGrid &grid, int32_t &x, int32_t &y)
{
    if (!grid.On)
        return;
    x = SnapCoordinate(x, grid.X);
    y = SnapCoordinate(y, grid.Y);
}

bool AddDataText(TChartEditor &editor, TLinkExpander &expander, const TDataTextStyle &style, TDataTextRequest &request)
{
    // All checks run before anything is created, so a false answer leaves the chart unchanged.
    if (!request.Group || !InRange(request.X) || !InRange(request.Y) || request.Format.isEmpty())
        return false;

    TTreeLink link;
    QString text;
    // A non-positive code shows the format text as it stands with no link. Otherwise a link is
    // filled in, with Locked cleared, and expanded into text.
    if (request.Code <= 0) {
        text = request.Format;
    } else {
        link.DbIndex = request.DbIndex;
        link.TableName = request.TableName;
        link.RecordCode = request.Code;
        link.Format = request.Format;
        link.Locked = 0;
        if (!expander.Expand(link, expander.LinkFolder(link, editor.DbLinks()), false, text))
            return false;
    }
    if (text.isEmpty())
        return false;

    int32_t left = int32_t(request.X), top = int32_t(request.Y);
    SnapPoint(style.Grid, left, top);
    auto *t = new TChartText(0);
    t->Left = left;
    t->Top = top;
    t->Brush = style.Brush;
    t->FillColour = style.Brush.Colour;
    t->Pen = style.Pen;
    t->Font = request.Font;
    t->Alignment = style.Alignment;
    t->WordWrap = style.WordWrap ? 1 : 0;
    if (style.WordWrap)
        t->TextWidth = style.WrapWidth;
    if (request.Code > 0) {
        t->Link = link;
        auto &links = editor.DbLinks();
        // The use count is raised only when DbIndex names an existing entry, so -1 changes
        // nothing.
        if (link.DbIndex >= 0 && size_t(link.DbIndex) < links.size() && links[size_t(link.DbIndex)])
            ++links[size_t(link.DbIndex)]->UseCount;
    }
    t->Text = text;
    t->Measure();

    // Width and Height are read only after Measure has run.
    const int64_t right = int64_t(t->Left) + t->Width;
    if (right > request.RightExtent)
        request.RightExtent = right;
    int32_t sx = EdgeSum(t->Left, t->Width);
    // Downward stacking leaves the text where it is and moves Y past its bottom. Upward stacking
    // moves the text itself up by its height, so its bottom sits at the requested Y. Either way
    // the new point is snapped.
    if (request.Downward) {
        int32_t sy = EdgeSum(t->Top, t->Height);
        SnapPoint(style.Grid, sx, sy);
        request.Y = sy;
    } else {
        int32_t sy = EdgeSum(t->Top, -t->Height);
        SnapPoint(style.Grid, sx, sy);
        t->Top = sy;
        request.Y = sy;
    }
    request.Group->AddNewChild(t);
    request.Group->RecalcBounds();
    return true;
}
