#pragma once
// One chart document: the top-level elements in painting order, the Id counter saved with a
// snapshot, the chart's database links, and the label and time of an undo step.
#include "chart/ChartTypes.h"

#include <QString>
#include <vector>

class TChartElement;

// One family database the chart's texts are linked to.
struct TDBLink
{
    QString Path;
    int32_t UseCount = 0;
    bool Update = false;
};

class TChartState
{
public:
    TChartState() = default;
    ~TChartState() { FreeContents(); }
    TChartState(const TChartState &) = delete;
    TChartState &operator=(const TChartState &) = delete;

    std::vector<TChartElement *> Elements;
    int32_t NextId = -1;
    std::vector<TDBLink *> DbLinks;
    QString Action;
    QString Detail;
    double TakenAt = 0;

    // Frees every element and link.
    void FreeContents();
};
