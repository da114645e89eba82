#pragma once
// The statistics box under a generated chart, and the selection a finished run leaves.
#include "generate/GenerationRun.h"

class TAncestorTexts;
class TChartEditor;
class TChartGroup;

struct TStatisticsCounts
{
    int People = 0, Families = 0, DeepestDepth = 0;
};

// The box text of the import options, then "Source file: ", "Date: ", "People: ",
// "Families: " and "Generations: " lines in the details font, stacked downward from (x, y),
// with a rectangle around them drawn behind; the caller hands the group to the chart.
TChartGroup *MakeStatistics(TAncestorTexts &texts, const TGenerationRequest &request, const TStatisticsCounts &counts,
                            int64_t x, int64_t y);

// When a run leaves exactly one element selected and it is not a group, its handles are shown.
void ShowSingleSelectionHandles(TChartEditor &editor);
