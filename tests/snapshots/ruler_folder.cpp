// The folder dialog opened at a small tree (select_folder.png), and the ruler over a generated
// chart at 100 % in inches and at 25 % in millimetres (ruler_100_inches.png, ruler_25_mm.png).
#include "snapshots/SnapshotDir.h"
#include "app/GeneratedChart.h"
#include "accessories/forms/RulerForm.h"
#include "app/MainForm.h"
#include "chart/ChartFileIO.h"
#include "platform/forms/SelectFolderForm.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QtCore/qtestsupport_core.h>
#include <gtest/gtest.h>

TEST(Snapshots, SelectFolderDialog)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The start folder gets exactly two folders of its own; the second wait counts them.
    for (const char *path : {"Family/Dufresne/Letters", "Family/Dufresne/Photographs", "Family/Lindqvist", "Charts"})
        ASSERT_TRUE(QDir(dir.path()).mkpath(QString::fromUtf8(path)));
    TSelectFolderForm form;
    form.Prepare(dir.path(), dir.filePath(QStringLiteral("Family/Dufresne")));
    form.show();
    // The tree fills while events run, so each wait allows up to 30 seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.StartShown(); }, 30000));
    // Wait until the start folder's own folders are listed too.
    form.TreeView->expand(form.TreeView->currentIndex());
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.Model->rowCount(form.TreeView->currentIndex()) == 2; }, 30000));
    QApplication::processEvents();
    EXPECT_TRUE(form.grab().save(SnapshotPath(QStringLiteral("select_folder.png"))));
}

TEST(Snapshots, RulerOverAGeneratedChart)
{
    QTemporaryDir dir;
    const QString chart = dir.filePath(QStringLiteral("tree.orc"));
    {
        TChartEditor ed;
        TScopedEditor scope(ed);
        // The chart is built and saved in its own block, so its editor and scope have ended before
        // the main window opens the file.
        generatedchart::Generate(ed, 120, 5);
        ASSERT_TRUE(SaveChartFile(chart));
    }
    TMainForm w({QStringLiteral("--full"), chart}, dir.filePath(QStringLiteral("settings.ini")));
    w.resize(820, 600);
    w.show();
    QApplication::processEvents();
    // Startup runs only after the window has been shown and its events handled.
    w.RunStartup();
    QApplication::processEvents();
    w.Ruler1->trigger();
    ASSERT_TRUE(w.RulerForm->isVisible());
    const struct { float S; bool Inches; const char *Name; } views[] = {
        {1.0f, true, "ruler_100_inches.png"}, {4.0f, false, "ruler_25_mm.png"}};
    for (const auto &v : views) {
        // Each view resets the origin to 0,0 and then clamps it for the new zoom. Inches switches
        // the ruler between inches and millimetres.
        w.Draw.S = v.S;
        w.Draw.OX = w.Draw.OY = 0;
        w.PageSetup.Inches = v.Inches;
        w.ClampViewOrigin();
        w.InvalidateDrawingArea();
        // Both pictures use the same pointer position, so their status coordinates can be
        // compared.
        w.UpdateStatusCoords(146, 88);
        QApplication::processEvents();
        EXPECT_TRUE(w.grab().save(SnapshotPath(QString::fromLatin1(v.Name))));
    }
    w.ChartModified = false;
}
