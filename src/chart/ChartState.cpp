/*
 * Frees a chart state's elements and database links, swapping each list out first so the state's
 * own lists are already empty while the destructors run.
 */
#include "chart/ChartState.h"

#include "chart/ChartElement.h"

void TChartState::FreeContents()
{
    std::vector<TChartElement *> elements;
    elements.swap(Elements);
    for (TChartElement *element : elements)
        delete element;
    std::vector<TDBLink *> links;
    links.swap(DbLinks);
    for (TDBLink *link : links)
        delete link;
}
