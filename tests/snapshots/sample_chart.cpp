// A generated chart to open in the viewer.
#include "app/GeneratedChart.h"
#include "chart/ChartEditor.h"
#include "chart/ChartFileIO.h"
#include "snapshots/SnapshotDir.h"

#include <gtest/gtest.h>

// The generated chart, with a block of pages selected, as sample.orc, for looking at the viewer
// by hand (ORRIMBER_SAMPLE_COUNT sets its size, 2000 when not given).
TEST(SampleChart, WritesWhenAsked)
{
    const QString path = SnapshotPath(QStringLiteral("sample.orc"));
    ASSERT_FALSE(path.isEmpty());
    TChartEditor ed;
    TScopedEditor scope(ed);
    ed.ChartSettings.SelFirstCol = 1;
    ed.ChartSettings.SelFirstRow = 0;
    ed.ChartSettings.SelLastCol = 3;
    ed.ChartSettings.SelLastRow = 1;
    generatedchart::Generate(ed, qEnvironmentVariableIntValue("ORRIMBER_SAMPLE_COUNT") > 0
                                     ? qEnvironmentVariableIntValue("ORRIMBER_SAMPLE_COUNT") : 2000, 7);
    ASSERT_TRUE(SaveChartFile(path)) << path.toStdString();
}
