/*
 * Adds (dx, dy) to every point a line or curved line stores besides its box. With an editor, its
 * view index is touched before any coordinate changes. Other kinds are left alone, and the
 * function also runs with no editor.
 */
#include "chart/ElementPoints.h"

#include "chart/ChartArc.h"
#include "chart/ChartEditor.h"
#include "chart/ChartElement.h"

void MoveElementPoints(TChartElement *element, int32_t dx, int32_t dy)
{
    if (HasEditor())
        Editor().ViewIndex.Touch(element);
    if (element->Kind == ekLine) {
        auto *line = static_cast<TChart1D *>(element);
        line->X1 += dx;
        line->Y1 += dy;
        line->X2 += dx;
        line->Y2 += dy;
    } else if (element->Kind == ekArc) {
        auto *arc = static_cast<TChartArc *>(element);
        arc->X1 += dx;
        arc->Y1 += dy;
        arc->X2 += dx;
        arc->Y2 += dy;
        arc->ArcLeft += dx;
        arc->ArcTop += dy;
        arc->ArcRight += dx;
        arc->ArcBottom += dy;
    }
}
