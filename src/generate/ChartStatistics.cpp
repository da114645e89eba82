/*
 * Builds the statistics box under a generated chart. MakeStatistics stacks the optional stamp and
 * the statistics lines as literal texts and measures the group. It then frames the group with
 * MakeStatisticsFrame and puts the frame first among the children. ShowSingleSelectionHandles
 * shows handles for a lone selected element.
 */
#include "generate/ChartStatistics.h"

#include "chart/ChartEditor.h"
#include "chart/ChartGroup.h"
#include "chart/ChartShape.h"
#include <algorithm>
#include "generate/AncestorTexts.h"
#include "generate/TreePlacement.h"

#include <QDate>
#include <QLocale>

TChartGroup *MakeStatistics(TAncestorTexts &texts, const TGenerationRequest &request, const TStatisticsCounts &counts,
                            int64_t x, int64_t y)
{
    auto *group = new TChartGroup(0);
    const TFontSpec &font = request.Options.DetailsFont;
    int64_t right = x;
    const QStringList &stamp = request.Options.Stamp;
    if (!stamp.isEmpty()) {
        texts.AddLiteral(group, x, y, true, right, font, stamp.join(QStringLiteral("\r\n")));
        // AddLiteral already advanced y past the stamp; this adds one more line height as a gap
        // before the statistics lines.
        y += texts.H;
    }
    const QStringList lines = StatisticsLines(request.SourceText, counts);
    for (const QString &line : lines)
        texts.AddLiteral(group, x, y, true, right, font, line);
    // The frame is sized from these bounds, so the texts must be measured before it is made.
    group->RecalcBounds();

    TChartShape *box = MakeStatisticsFrame(texts.Style.Grid, request.Options, group->Left, group->Top,
                                           group->ExtentRight(), group->ExtentBottom());
    group->AddNewChild(box);
    // The rotate moves the frame, appended last, to the first position. The bounds are then
    // recalculated to take in the frame's margin.
    std::rotate(group->Children.begin(), group->Children.end() - 1, group->Children.end());
    group->RecalcBounds();
    return group;
}

QStringList StatisticsLines(const QString &source, const TStatisticsCounts &counts)
{
    return {
        QStringLiteral("Source file: ") + source,
        QStringLiteral("Date: ") + QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat),
        QStringLiteral("People: ") + QString::number(counts.People),
        QStringLiteral("Families: ") + QString::number(counts.Families),
        QStringLiteral("Generations: ") + QString::number(counts.DeepestDepth + 1),
    };
}

TChartShape *MakeStatisticsFrame(const TSnapGrid &grid, const TImportOptions &options, int32_t left, int32_t top,
                                 int32_t right, int32_t bottom)
{
    // Without a grid, the margin is 10 on each axis.
    const int32_t stepX = grid.On ? grid.X : 10, stepY = grid.On ? grid.Y : 10;
    int32_t x1 = EdgeSum(left, -stepX), y1 = EdgeSum(top, -stepY);
    int32_t x2 = EdgeSum(right, stepX), y2 = EdgeSum(bottom, stepY);
    SnapPoint(grid, x1, y1);
    SnapPoint(grid, x2, y2);
    // After snapping, x2 is pulled in one grid step at a time while it lies more than one step
    // past right. Example: grid 10, right 103 and x2 snapped to 130 gives 130 → 120, then stops,
    // since 110 is not above 113.
    if (grid.On && grid.X > 0)
        while (int64_t(x2) - grid.X > int64_t(right) + grid.X)
            x2 -= grid.X;
    auto *frame = new TChartShape(0);
    frame->ShapeKind = skRectangle;
    frame->Brush = ImportBrush(options);
    frame->FillColour = options.BoxColor;
    frame->Pen = options.BoxLine;
    frame->Left = x1;
    frame->Top = y1;
    // A frame whose snapped edges cross gets zero width or height rather than a negative one.
    frame->Width = std::max(0, x2 - x1);
    frame->Height = std::max(0, y2 - y1);
    return frame;
}

void ShowSingleSelectionHandles(TChartEditor &editor)
{
    // Handles are placed only when exactly one element is selected and no group is.
    if (editor.SelectedElements + editor.SelectedGroups != 1 || editor.SelectedGroups != 0)
        return;
    for (TChartElement *e : editor.Elements())
        if (e->IsSelected()) {
            e->PlaceHandles();
            return;
        }
}
