#include "chart/ElementPoints.h"

#include "chart/ChartElement.h"

void MoveElementPoints(TChartElement *element, int32_t dx, int32_t dy)
{
    if (element->Kind == ekLine) {
        auto *line = static_cast<TChart1D *>(element);
        line->X1 += dx;
        line->Y1 += dy;
        line->X2 += dx;
        line->Y2 += dy;
    }
}
