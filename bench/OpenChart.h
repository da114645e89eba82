#pragma once
// Opening a saved chart into an empty editor, as far as the first paint: read, adopt, and
// one paint at 100 % at the given view origin (which builds the view's index).
#include "app/ViewPainter.h"
#include "chart/ChartEditor.h"
#include "chart/ChartFileIO.h"

#include <QFile>
#include <QImage>
#include <benchmark/benchmark.h>
#include <memory>

inline void MeasureOpening(benchmark::State &state, const QString &file, int32_t originX, int32_t originY, int width,
                           int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    TViewOverlay overlay;
    for (auto _ : state) {
        auto ed = std::make_unique<TChartEditor>();
        TScopedEditor scope(*ed);
        TChartReadResult result;
        if (ReadChartFile(file, *ed, result) != rcRead) {
            state.SkipWithError("the chart did not open");
            break;
        }
        ed->Draw.S = 1.0f;
        ed->Draw.OX = originX;
        ed->Draw.OY = originY;
        PaintViewImage(*ed, image, width, height, overlay);
        state.PauseTiming();
        ed.reset();
        state.ResumeTiming();
    }
    state.counters["MB"] = double(QFile(file).size()) / 1e6;
}
