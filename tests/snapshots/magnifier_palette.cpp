// Pictures of the magnifier and the colour palette over a generated chart in the full
// edition's window.
#include "accessories/forms/MagnifierForm.h"
#include "accessories/forms/PaletteForm.h"
#include "app/DrawingArea.h"
#include "app/GeneratedChart.h"
#include "app/MainForm.h"
#include "chart/ChartFileIO.h"
#include "snapshots/SnapshotDir.h"

#include <QApplication>
#include <QPainter>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

// magnifier_over_chart.png: the window with the magnifier at 200 % over the view at 50 %;
// palette.png: the palette with the selection's colours.
TEST(Accessories, Snapshots)
{
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString chart = dir.filePath(QStringLiteral("tree.orc"));
    {
        TChartEditor ed;
        TScopedEditor scope(ed);
        generatedchart::Generate(ed, 300, 6);
        ASSERT_TRUE(SaveChartFile(chart));
    }
    TMainForm w({QStringLiteral("--full"), chart}, dir.filePath(QStringLiteral("OrrimberViewer.ini")));
    w.resize(1000, 700);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.RunStartup();
    w.Draw.S = 2.0f;
    w.Draw.OX = 0;
    w.Draw.OY = 0;
    w.FullRedraw = true;
    w.InvalidateDrawingArea();
    w.Magnifier1->trigger();
    w.MagnifierForm->SetState(240, 0.5);
    w.MagnifierForm->move(260, 40);
    QApplication::processEvents();
    const QString magPath = SnapshotPath(QStringLiteral("magnifier_over_chart.png"));
    ASSERT_FALSE(magPath.isEmpty());
    EXPECT_TRUE(w.grab().save(magPath));

    // The first box's colours as the palette shows them for a selection.
    w.Elements()[0]->Select(false, true);
    w.UpdateCommandStates();
    w.Colourpalette1->trigger();
    w.Palette->SetCustomSwatch(16, RGBColour(200, 120, 40));
    w.ApplyPalettePick({true, 6, RGBColour(255, 255, 0)});
    QApplication::processEvents();
    const QString palPath = SnapshotPath(QStringLiteral("palette.png"));
    ASSERT_FALSE(palPath.isEmpty());
    EXPECT_TRUE(w.Palette->grab().save(palPath));
}
