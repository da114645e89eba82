// Ancestor charts to look at: the wheel of George V of royal92 at 6 and 10 generations (and of a
// generated full pedigree at 10), and his ancestral tree of 5 generations up and across the
// page, drawn whole into PNG pictures in the snapshot folder.
#include "chart/ChartEditor.h"
#include "chart/ChartElement.h"
#include "generate/AncestorChartSupport.h"
#include "generate/WheelLayout.h"
#include "snapshots/SnapshotDir.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// Draws every element of the editor's chart into a picture at most `side` pixels wide or high;
// with a part (a fraction of the chart's width and height, from its top-left), that part alone.
void SaveWhole(TChartEditor &ed, const QString &name, int side = 2400, QRectF part = QRectF(0, 0, 1, 1))
{
    // The extents of all elements are gathered, and they may reach past the element boxes. With no
    // elements, l stays above r and the assertion below fails.
    int32_t l = INT32_MAX, t = INT32_MAX, r = INT32_MIN, b = INT32_MIN;
    for (TChartElement *e : ed.Elements()) {
        l = std::min(l, e->ExtentLeft());
        t = std::min(t, e->ExtentTop());
        r = std::max(r, e->ExtentRight());
        b = std::max(b, e->ExtentBottom());
    }
    ASSERT_LT(l, r);
    const int32_t w = r - l, h = b - t;
    // The part is cut from the full extent. For an extent 1000 wide and a part at left 0.3 with
    // width 0.4, the picture covers 300 to 700.
    l += int32_t(part.left() * w);
    t += int32_t(part.top() * h);
    r = l + int32_t(part.width() * w);
    b = t + int32_t(part.height() * h);
    // s is chart units per pixel and never below 1, so a small chart is not enlarged. The 40
    // covers 20 units of margin on each side. For example, a chart 4,760 units wide at side 2400
    // gives s = (4760 + 40) / 2400 = 2, and a picture 2401 pixels wide.
    const float s = std::max(1.0f, float(std::max(r - l, b - t) + 40) / float(side));
    QImage image(int((r - l + 40) / s) + 1, int((b - t + 40) / s) + 1, QImage::Format_RGB32);
    image.fill(Qt::white);
    ed.Draw.S = s;
    // The origin is set 20 units before the extent, so the margin shows on the left and top.
    ed.Draw.OX = l - 20;
    ed.Draw.OY = t - 20;
    ed.Draw.SetClip(0, 0, image.width(), image.height());
    // Selections are cleared before drawing, so the picture shows the chart unselected.
    ed.DeselectAll();
    QPainter p(&image);
    ed.Draw.ViewCanvas = &p;
    for (TChartElement *e : ed.Elements())
        if (e->Shown)
            e->Draw();
    // The canvas pointer is cleared before the painter ends, so the editor keeps no pointer to it.
    ed.Draw.ViewCanvas = nullptr;
    p.end();
    const QString path = SnapshotPath(name);
    ASSERT_FALSE(path.isEmpty());
    ASSERT_TRUE(image.save(path)) << path.toStdString();
}

TGenerationRequest NamedRequest(int kind, int root, int generations)
{
    // This starts from the coded request and adds the name format and detailed, boxed options for
    // the root.
    TGenerationRequest r = ancestors::CodeRequest(kind, root, generations);
    r.Options.Formats[dtName] = DefaultFormat(dtName);
    r.Root.PersonDetails = true;
    r.Root.MarriageDetails = true;
    r.Root.Boxed = true;
    r.Root.Statistics = true;
    return r;
}

} // namespace

TEST(AncestorSnapshots, Wheels)
{
    gedtest::TImportRun royal;
    ASSERT_TRUE(royal.ImportFile(gedtest::SharedFile(QStringLiteral("gedcom/samples/royal92.ged"))));
    const int george = ancestors::CodeOf(royal, QStringLiteral("George_V"));
    for (int generations : {6, 10}) {
        TChartEditor ed;
        TScopedEditor scope(ed);
        TGenerationHost host;
        ASSERT_TRUE(LayOutWheel(ed, *royal.Tables, NamedRequest(ckWheel, george, generations), -1, host).Ran);
        SaveWhole(ed, QStringLiteral("wheel-royal-%1.png").arg(generations));
        // Each wheel is saved whole and then as two zoomed parts at 1600 pixels: the centre, and a
        // band on the left.
        SaveWhole(ed, QStringLiteral("wheel-royal-%1-centre.png").arg(generations), 1600, QRectF(0.3, 0.3, 0.4, 0.4));
        SaveWhole(ed, QStringLiteral("wheel-royal-%1-left.png").arg(generations), 1600, QRectF(0, 0.3, 0.3, 0.3));
    }
    gedtest::TImportRun full;
    ASSERT_TRUE(full.ImportLines(ancestors::FullPedigree(9)));
    TChartEditor ed;
    TScopedEditor scope(ed);
    TGenerationHost host;
    // The generated pedigree is laid out from its person I1.
    ASSERT_TRUE(LayOutWheel(ed, *full.Tables, NamedRequest(ckWheel, ancestors::CodeOf(full, QStringLiteral("I1")), 0), -1, host).Ran);
    SaveWhole(ed, QStringLiteral("wheel-full-10.png"));
}

TEST(AncestorSnapshots, AncestralTrees)
{
    gedtest::TImportRun royal;
    ASSERT_TRUE(royal.ImportFile(gedtest::SharedFile(QStringLiteral("gedcom/samples/royal92.ged"))));
    const int george = ancestors::CodeOf(royal, QStringLiteral("George_V"));
    for (bool vertical : {true, false}) {
        TChartEditor ed;
        TScopedEditor scope(ed);
        TGenerationHost host;
        TGenerationRequest r = NamedRequest(ckAncestral, george, 5);
        // The same request is run once down the page and once across it.
        r.Root.Vertical = vertical;
        const TGenerationOutcome out = RunGeneration(ed, *royal.Tables, r, -1, host);
        ASSERT_TRUE(out.Ran) << out.Message.toStdString();
        SaveWhole(ed, vertical ? QStringLiteral("ancestral-royal-vertical.png") : QStringLiteral("ancestral-royal-horizontal.png"));
        // Each part is chosen as a fraction of the whole tree and saved at 1600 pixels.
        SaveWhole(ed, vertical ? QStringLiteral("ancestral-royal-vertical-part.png") : QStringLiteral("ancestral-royal-horizontal-part.png"),
                  1600, vertical ? QRectF(0.35, 0.5, 0.3, 0.5) : QRectF(0, 0.3, 0.5, 0.4));
    }
}
