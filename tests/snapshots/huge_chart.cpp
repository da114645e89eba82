// A large generated family chart painted as the view paints it, at 100 %, 25 %, 10 % and the
// zoom that shows it whole, to compare by eye (and by pixel) before and after drawing changes.
#include "app/FamilyGridChart.h"
#include "app/ViewPainter.h"
#include "chart/ChartEditor.h"
#include "snapshots/SnapshotDir.h"

#include <QImage>
#include <gtest/gtest.h>

TEST(Snapshots, FamilyGridAtFourZooms)
{
    TChartEditor ed;
    TScopedEditor scope(ed);
    familygrid::Generate(ed, 60, 60);
    const int w = 1200, h = 800;
    QImage image(w, h, QImage::Format_RGB32);
    const struct { float S; int32_t OX, OY; const char *name; } views[] = {
        {1.0f, 9000, 3000, "family_grid_100.png"},
        {4.0f, 6000, 2000, "family_grid_25.png"},
        {10.0f, 2000, 1000, "family_grid_10.png"},
        {21.5f, 0, 0, "family_grid_whole.png"},
    };
    for (const auto &v : views) {
        ed.Draw.S = v.S;
        ed.Draw.OX = v.OX;
        ed.Draw.OY = v.OY;
        for (TChartElement *e : ed.Elements())
            e->UpdateBounds();
        PaintViewImage(ed, image, w, h, TViewOverlay{});
        const QString path = SnapshotPath(QString::fromLatin1(v.name));
        ASSERT_FALSE(path.isEmpty());
        ASSERT_TRUE(image.save(path));
    }
}
