#pragma once
// The statistics box under a generated chart, and the selection a finished run leaves.
#include "generate/GenerationRun.h"

#include <QStringList>

class TAncestorTexts;
class TChartEditor;
class TChartGroup;
class TChartShape;
struct TSnapGrid;

struct TStatisticsCounts
{
    int People = 0, Families = 0, DeepestDepth = 0;
};

// The box text of the import options, then "Source file: ", "Date: ", "People: ",
// "Families: " and "Generations: " lines in the details font, stacked downward from (x, y),
// with a rectangle around them drawn behind; the caller hands the group to the chart.
TChartGroup *MakeStatistics(TAncestorTexts &texts, const TGenerationRequest &request, const TStatisticsCounts &counts,
                            int64_t x, int64_t y);

// The "Source file: ", "Date: ", "People: ", "Families: " and "Generations: " lines.
QStringList StatisticsLines(const QString &source, const TStatisticsCounts &counts);

// The rectangle of a statistics box around texts spanning (left, top) to (right, bottom): a
// grid step out on every side (10 without a grid), snapped, its right edge drawn in to at most
// one step past the texts, in the box colours of the import options.
TChartShape *MakeStatisticsFrame(const TSnapGrid &grid, const TImportOptions &options, int32_t left, int32_t top,
                                 int32_t right, int32_t bottom);

// When a run leaves exactly one element selected and it is not a group, its handles are shown.
void ShowSingleSelectionHandles(TChartEditor &editor);
