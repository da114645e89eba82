/*
 * Scales the whole chart, or its selected top-level elements, about their common top-left corner,
 * by a percentage or to fit page cells across and down. ScaleToFit asks the host through
 * TScalePort and drops choices the dialog could not offer. ScaleElements then measures the extent
 * and derives factors with ScaleFactors. Results beyond the chart file's coordinate range are
 * refused, and only after that does it take the undo snapshot and scale each element.
 */
#include "edit/commands/ScaleCommands.h"

#include "chart/ChartEditor.h"
#include "chart/ChartElement.h"
#include "chart/ChartStream.h"
#include "chart/Outline.h"
#include "edit/EditHost.h"
#include "edit/Selection.h"
#include "output/PrintPages.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Scaling needs elements and no open in-place editor.
bool CanScale(const TCommandState &s) { return !s.Editing && s.HasElements; }

const TEditCommand ScaleRows[] = {
    {"Scaletofit1", "Edit1", "&Scale to fit...", "", "scale", CanScale, ScaleToFit, cfOwnSnapshot},
};

// An axis's factor: what it should span over what it spans, none for an empty span.
std::optional<double> Fit(int64_t target, int64_t span)
{
    // Target 2000 over span 500 gives 4.0; a zero span, such as elements on one vertical line,
    // gives no factor.
    if (span <= 0)
        return std::nullopt;
    return double(target) / double(span);
}

struct TExtent
{
    // The edges start inverted, so the first Add sets all four.
    int64_t Left = INT64_MAX, Top = INT64_MAX, Right = INT64_MIN, Bottom = INT64_MIN;
    void Add(const TChartElement &e)
    {
        Left = std::min<int64_t>(Left, e.ExtentLeft());
        Top = std::min<int64_t>(Top, e.ExtentTop());
        Right = std::max<int64_t>(Right, e.ExtentRight());
        Bottom = std::max<int64_t>(Bottom, e.ExtentBottom());
    }
};

// Where an edge lands when scaled about `origin`.
int64_t Scaled(int64_t edge, int64_t origin, float factor)
{
    // Rounds to the nearest unit: edge 300, origin 100 and factor 1.5 give 400.
    return std::llround(double(edge - origin) * double(factor)) + origin;
}

} // namespace

std::optional<TScaleFactors> ScaleFactors(const TScaleChoice &choice, int64_t width, int64_t height,
                                          int32_t cellWidth, int32_t cellHeight, const TPageBlock &block)
{
    if (choice.How == TScaleHow::ScaleTo) {
        // 150 percent gives 1.5 on both axes.
        const float f = float(choice.Percent / 100.0);
        return TScaleFactors{f, f};
    }
    int64_t columns = choice.PagesWide, rows = choice.PagesTall;
    if (choice.How == TScaleHow::PageSelection) {
        columns = block.Columns();
        rows = block.Rows();
    }
    // Cell sizes below 1 count as 1; three pages wide of 1000-unit cells over a span of 1500 gives
    // 2.0.
    const std::optional<double> fx = Fit(columns * std::max(1, cellWidth), width);
    const std::optional<double> fy = Fit(rows * std::max(1, cellHeight), height);
    if (!fx && !fy)
        return std::nullopt;
    // An extent without width (or height) scales both axes by the factor the other one gives.
    float x = float(fx.value_or(*fy)), y = float(fy.value_or(*fx));
    // The smaller factor is taken so that the result fits both ways.
    if (choice.KeepRatio)
        x = y = std::min(x, y);
    return TScaleFactors{x, y};
}

bool ScaleElements(TEditHost &host, const TScaleChoice &choice)
{
    TChartEditor &ed = host.ChartEditor();
    std::vector<TChartElement *> affected;
    if (choice.SelectionOnly)
        affected = SelectedTopLevel(ed);
    else
        affected = ed.Elements();
    if (affected.empty())
        return false;
    TExtent extent;
    for (const TChartElement *e : affected)
        extent.Add(*e);
    int32_t cellWidth = 1, cellHeight = 1;
    host.PageCell(cellWidth, cellHeight);
    const std::optional<TScaleFactors> f =
        ScaleFactors(choice, extent.Right - extent.Left, extent.Bottom - extent.Top, cellWidth, cellHeight,
                     SelectedPageBlock(ed.ChartSettings));
    // A zero, negative, NaN or infinite factor leaves the chart unchanged.
    if (!f || !(f->X > 0) || !(f->Y > 0) || !std::isfinite(f->X) || !std::isfinite(f->Y))
        return false;
    // A chart scaled beyond the coordinates a chart file may hold could not be opened again.
    const int64_t right = Scaled(extent.Right, extent.Left, f->X);
    const int64_t bottom = Scaled(extent.Bottom, extent.Top, f->Y);
    // Left and top stay fixed, so only the new right and bottom can grow past the limit.
    if (right > MaxChartCoordinate || bottom > MaxChartCoordinate || extent.Left < -MaxChartCoordinate ||
        extent.Top < -MaxChartCoordinate)
        return false;
    // Because the snapshot follows every check, a refused scale leaves no undo step.
    ed.TakeUndoSnapshot(QStringLiteral("scale"));
    const auto originX = int32_t(extent.Left), originY = int32_t(extent.Top);
    for (TChartElement *e : affected) {
        // Invalidating before and after the change redraws both the old area and the new one.
        e->Invalidate();
        e->Scale(originX, originY, f->X, f->Y);
        e->Invalidate();
    }
    // Outlines of selected and follower elements are brought into line with their scaled elements
    // before the handles are rebuilt.
    for (std::vector<TOutline *> *list : {&ed.SelectionList, &ed.FollowerList})
        for (TOutline *o : *list)
            if (o->Element)
                o->Element->SyncOutline();
    RefreshHandles(ed);
    host.SelectionChanged();
    return true;
}

bool ScaleToFit(TCommandContext &context)
{
    auto *port = dynamic_cast<TScalePort *>(&context.Host);
    if (!port)
        return false;
    TChartEditor &ed = context.Editor();
    const TScaleOffer offer{!ed.SelectionList.empty(), !SelectedPageBlock(ed.ChartSettings).Empty()};
    std::optional<TScaleChoice> choice = port->AskScale(offer);
    if (!choice)
        return false;
    // What the dialog cannot offer is not taken.
    choice->SelectionOnly = choice->SelectionOnly && offer.Selection;
    if (choice->How == TScaleHow::PageSelection && !offer.PageSelection)
        return false;
    if (choice->How == TScaleHow::ScaleTo)
        choice->KeepRatio = true;
    return ScaleElements(context.Host, *choice);
}

TCommandTable ScaleCommandTable()
{
    return ScaleRows;
}
