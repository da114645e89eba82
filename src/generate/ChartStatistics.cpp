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
        y += texts.H;
    }
    const QString lines[] = {
        QStringLiteral("Source file: ") + request.SourceText,
        QStringLiteral("Date: ") + QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat),
        QStringLiteral("People: ") + QString::number(counts.People),
        QStringLiteral("Families: ") + QString::number(counts.Families),
        QStringLiteral("Generations: ") + QString::number(counts.DeepestDepth + 1),
    };
    for (const QString &line : lines)
        texts.AddLiteral(group, x, y, true, right, font, line);
    group->RecalcBounds();

    const TSnapGrid &grid = texts.Style.Grid;
    const int32_t padX = grid.On ? grid.X : 10, padY = grid.On ? grid.Y : 10;
    int32_t l = group->Left - padX, t = group->Top - padY;
    int32_t r = EdgeSum(group->Left, group->Width) + padX, b = EdgeSum(group->Top, group->Height) + padY;
    SnapPoint(grid, l, t);
    SnapPoint(grid, r, b);
    if (grid.On && grid.X > 0) {
        const int32_t textRight = EdgeSum(group->Left, group->Width);
        while (r - grid.X > textRight + grid.X)
            r -= grid.X;
    }
    auto *box = new TChartShape(0);
    box->ShapeKind = skRectangle;
    box->Brush = ImportBrush(request.Options);
    box->FillColour = request.Options.BoxColor;
    box->Pen = request.Options.BoxLine;
    box->Left = l;
    box->Top = t;
    box->Width = r - l;
    box->Height = b - t;
    group->AddChild(box);
    std::rotate(group->Children.begin(), group->Children.end() - 1, group->Children.end());
    group->RecalcBounds();
    return group;
}

void ShowSingleSelectionHandles(TChartEditor &editor)
{
    if (editor.SelectedElements + editor.SelectedGroups != 1 || editor.SelectedGroups != 0)
        return;
    for (TChartElement *e : editor.Elements())
        if (e->IsSelected()) {
            e->PlaceHandles();
            return;
        }
}
