// One step of dragging a selection in the chart view: 500 boxes with their texts and joined
// lines selected on a generated chart of 20,000 elements, the pointer moved, and the drawing
// area repainted as the window repaints it (the view's image kept, the outlines drawn over it).
#include "BenchMain.h"
#include "app/DrawingArea.h"
#include "app/EditRouter.h"
#include "app/MainForm.h"
#include "chart/ChartElement.h"
#include "chart/Outline.h"
#include "../tests/app/GeneratedChart.h"

#include <QMouseEvent>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void SendMouse(QWidget *target, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent event(type, QPointF(at), target->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

void BM_DragStep(benchmark::State &state)
{
    QTemporaryDir folder;
    TMainForm form({}, folder.filePath(QStringLiteral("settings.ini")));
    form.resize(1600, 900);
    form.show();
    form.RunStartup();
    QCoreApplication::processEvents();
    generatedchart::Generate(form, 20000);
    form.Router->EditingTools = true;

    // The first 500 boxes (and the texts on them) from the top left of the chart.
    int boxes = 0;
    TChartElement *first = nullptr;
    for (TChartElement *e : form.Elements()) {
        if (boxes >= 500)
            break;
        if (e->Kind == ekShape) {
            first = first ? first : e;
            ++boxes;
        }
        if (e->Kind == ekShape || e->Kind == ekText)
            e->Select(false, true);
    }
    form.Draw.S = 1.0f;
    form.Draw.OX = first->Left - 100;
    form.Draw.OY = first->Top - 100;
    QWidget *area = form.DrawingAreaWidget;
    form.InvalidateDrawingArea();
    area->repaint();

    // The view keeps to the chart's limits: the press goes where the first box is now.
    const QPoint press(form.Draw.sx(first->Left + generatedchart::BoxWidth / 2),
                       form.Draw.sy(first->Top + generatedchart::BoxHeight - 4));
    SendMouse(area, QEvent::MouseButtonPress, press, Qt::LeftButton, Qt::LeftButton);
    int step = 0;
    for (auto _ : state) {
        // Back and forth, so that every step moves the outlines.
        const QPoint at = press + QPoint(10 + (step % 2) * 7, 6 + (step % 2) * 5);
        ++step;
        SendMouse(area, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
        area->repaint();
    }
    if (form.SelectionList.size() != 999 || !form.Router->GestureRunning())
        state.SkipWithError("the press did not start a drag of the selection");
    SendMouse(area, QEvent::MouseButtonRelease, press, Qt::LeftButton, Qt::NoButton);
    state.counters["elements"] = double(form.Elements().size());
    state.counters["selected"] = double(form.SelectionList.size());
    state.counters["followers"] = double(form.FollowerList.size());
    state.counters["full_redraws"] = double(form.FullRedrawCount);
}

BENCHMARK(BM_DragStep)->Unit(benchmark::kMillisecond);

} // namespace

ORRIMBER_APPLICATION_BENCHMARK_MAIN()
