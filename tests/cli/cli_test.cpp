// The companion driven in-process: version, help, info and render.
#include "support/ChartBytes.h"
#include "support/ChartCanvas.h"
#include "chart/ChartFile.h"
#include "chart/ChartGroup.h"
#include "chart/ChartLine.h"
#include "chart/ChartShape.h"
#include "cli/CliRun.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A chart: a filled box at (100, 50) 40 x 20 joined to a second box by a line, and a group.
QString WriteSample(const QTemporaryDir &dir)
{
    // The canvas supplies the editor whose element list WriteChart writes below.
    TChartCanvas c;
    TChartEditor &ed = c.Ed;
    auto box = [&](int l, int t) {
        auto *s = new TChartShape(0);
        s->Left = l;
        s->Top = t;
        s->Width = 40;
        s->Height = 20;
        s->SetFillColour(RGBColour(255, 0, 0));
        // The box has no pen, so only the red fill is drawn, and the render test reads pure red
        // inside the box.
        s->Pen.Style = psNoneCode;
        return s;
    };
    TChartShape *a = box(100, 50);
    TChartShape *b = box(100, 150);
    auto *line = new TChartLine(0);
    line->X1 = 120;
    line->Y1 = 70;
    line->X2 = 120;
    line->Y2 = 150;
    // The line starts at box a (true) and ends at box b (false); info reports this as one join.
    a->AttachLine(line, true);
    b->AttachLine(line, false);
    auto *g = new TChartGroup(0);
    // The group's two boxes count among info's shapes but not in its top-level total.
    g->AddChild(box(300, 300));
    g->AddChild(box(360, 300));
    // The group's bounds are recomputed once both children are in; its second box reaches (400,
    // 320), the far corner that info reports.
    g->RecalcBounds();
    for (TChartElement *e : std::initializer_list<TChartElement *>{a, b, line, g})
        ed.AddElement(e);
    // info reports this link's second field, 2, as UseCount.
    TDBLink link{QStringLiteral("/family"), 2, false};
    std::vector<TDBLink *> links{&link};
    TChartFileSettings settings;
    // SelFirstRow is left at its default, and info reports the block as first column, first row,
    // last column, last row: {1, 0, 2, 1}.
    settings.SelFirstCol = 1;
    settings.SelLastCol = 2;
    settings.SelLastRow = 1;
    QByteArray data;
    // WriteChart fills a byte array, and those same bytes are then written to the file.
    EXPECT_TRUE(WriteChart(data, ed.Elements(), links, settings, nullptr, false));
    const QString path = dir.filePath(QStringLiteral("sample.orc"));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
    return path;
}

} // namespace

TEST(Cli, VersionHelpAndUnknownCommands)
{
    TCliRun r = Cli({QStringLiteral("--version")});
    EXPECT_EQ(r.Code, 0);
    // The version line is compared exactly, trailing newline included.
    EXPECT_EQ(r.Out, QStringLiteral("Orrimber Viewer V 4.2.0\n"));
    r = Cli({QStringLiteral("--help")});
    EXPECT_EQ(r.Code, 0);
    EXPECT_TRUE(r.Out.contains(QStringLiteral("info CHART.orc")));
    EXPECT_TRUE(r.Out.contains(QStringLiteral("render CHART.orc OUT.png")));
    // An unknown command is a usage error with exit 64, and the message names the command.
    r = Cli({QStringLiteral("frobnicate")});
    EXPECT_EQ(r.Code, 64);
    EXPECT_TRUE(r.Err.contains(QStringLiteral("frobnicate")));
}

TEST(Cli, InfoCountsElementsJoinsAndSettings)
{
    QTemporaryDir dir;
    const QString path = WriteSample(dir);
    TCliRun r = Cli({QStringLiteral("info"), path});
    ASSERT_EQ(r.Code, 0) << r.Err.toStdString();
    const QJsonObject o = QJsonDocument::fromJson(r.Out.toUtf8()).object();
    EXPECT_EQ(o[QStringLiteral("version")].toInt(), 420);
    EXPECT_EQ(o[QStringLiteral("dpi")].toArray(), (QJsonArray{96, 96}));
    const QJsonObject el = o[QStringLiteral("elements")].toObject();
    // total counts the four top-level elements, while shape counts all four boxes including the
    // two inside the group, so the per-kind counts reach into groups.
    EXPECT_EQ(el[QStringLiteral("total")].toInt(), 4);
    EXPECT_EQ(el[QStringLiteral("shape")].toInt(), 4);
    EXPECT_EQ(el[QStringLiteral("line")].toInt(), 1);
    EXPECT_EQ(el[QStringLiteral("group")].toInt(), 1);
    EXPECT_EQ(el[QStringLiteral("text")].toInt(), 0);
    EXPECT_EQ(o[QStringLiteral("joins")].toInt(), 1);
    // The order is left, top, right, bottom. x runs from 100 to 400 (the last group box ends at
    // 360 + 40), and y runs from 50 to 320.
    EXPECT_EQ(o[QStringLiteral("bounds")].toArray(), (QJsonArray{100, 50, 400, 320}));
    EXPECT_EQ(o[QStringLiteral("selectedPages")].toArray(), (QJsonArray{1, 0, 2, 1}));
    EXPECT_EQ(o[QStringLiteral("links")].toArray()[0].toObject()[QStringLiteral("UseCount")].toInt(), 2);
}

TEST(Cli, InfoExitCodesSayWhyAFileWasRefused)
{
    QTemporaryDir dir;
    auto write = [&](const char *name, const QByteArray &bytes) {
        QFile f(dir.filePath(QLatin1String(name)));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return f.fileName();
    };
    const QString sample = WriteSample(dir);
    QFile s(sample);
    s.open(QIODevice::ReadOnly);
    const QByteArray good = s.readAll();
    struct Case { QString path; int code; const char *text; };
    // A cut file and a missing file both exit 1, bytes that are not a chart exit 2, and the
    // old-format header exits 3.
    const Case cases[] = {
        {write("cut.orc", good.left(good.size() - 3)), 1, "Could not open file."},
        {dir.filePath(QStringLiteral("missing.orc")), 1, "Could not open file."},
        {write("text.orc", QByteArray(1024, 'a')), 2, "Not a valid Orrimber file."},
        {write("v1.orc", QByteArray("\x11\x00##Orrimber_Data##", 19)), 3, "V1 file"},
        {QStringLiteral("/dev/zero"), 2, "Not a valid Orrimber file."}, // judged by its head alone
    };
    for (const Case &k : cases) {
        TCliRun r = Cli({QStringLiteral("info"), k.path});
        EXPECT_EQ(r.Code, k.code) << k.path.toStdString();
        // The refusal is a JSON object too.
        const QJsonObject refusal = QJsonDocument::fromJson(r.Err.toUtf8()).object();
        EXPECT_EQ(refusal[QStringLiteral("code")].toInt(), k.code) << r.Err.toStdString();
        EXPECT_TRUE(refusal[QStringLiteral("error")].toString().contains(QLatin1String(k.text))) << r.Err.toStdString();
        // A refusal writes nothing on the output stream.
        EXPECT_TRUE(r.Out.isEmpty());
    }
}

TEST(Cli, RenderMapsTheAreaToPixels)
{
    QTemporaryDir dir;
    const QString path = WriteSample(dir);
    const QString png = dir.filePath(QStringLiteral("out.png"));
    // At 50 % zoom, the 200 x 200 unit area from (100, 50) to (300, 250) becomes 100 x 100 pixels,
    // one pixel per two units.
    TCliRun r = Cli({QStringLiteral("render"), path, png, QStringLiteral("--zoom"), QStringLiteral("50"),
                 QStringLiteral("--area"), QStringLiteral("100,50,300,250")});
    ASSERT_EQ(r.Code, 0) << r.Err.toStdString();
    EXPECT_EQ(CliJson(r.Out)[QStringLiteral("width")].toInt(), 100) << r.Out.toStdString();
    QImage img(png);
    ASSERT_EQ(img.size(), QSize(100, 100));
    EXPECT_EQ(img.pixelColor(0, 0), QColor(255, 0, 0)) << "chart point (100, 50)";
    // Pixel (19, 9) is chart point (138, 68), inside the box spanning 100 to 140 by 50 to 70.
    // Pixel (21, 5) is (142, 60), just right of that box.
    EXPECT_EQ(img.pixelColor(19, 9), QColor(255, 0, 0));
    EXPECT_EQ(img.pixelColor(21, 5), QColor(255, 255, 255));
    // Pixel (10, 30) is chart point (120, 110), on the vertical line x = 120 that runs from y 70
    // to 150.
    EXPECT_EQ(img.pixelColor(10, 30), QColor(0, 0, 0)) << "the joining line";

    // Default area: the chart's extent plus 10 units at 100 %.
    r = Cli({QStringLiteral("render"), path, png});
    ASSERT_EQ(r.Code, 0);
    // The bounds 100..400 by 50..320, widened by 10 on each side, give 300 + 20 = 320 wide and 270
    // + 20 = 290 high.
    EXPECT_EQ(QImage(png).size(), QSize(320, 290));
    // A missing output path and a negative zoom are both usage errors.
    EXPECT_EQ(Cli({QStringLiteral("render"), path}).Code, 64);
    EXPECT_EQ(Cli({QStringLiteral("render"), path, png, QStringLiteral("--zoom"), QStringLiteral("-5")}).Code, 64);
}

TEST(Cli, InfoAndRenderReadAChartWrittenByAnotherProgram)
{
    QTemporaryDir dir;
    // TChartBytes builds the file field by field, so info and render are tried on a file that
    // WriteChart did not make.
    TChartBytes b;
    b.header().i32(4);
    // Two red boxes joined by a line, a text and a group holding an ellipse and a picture.
    b.common(0, 1, 0, 0, 40, 20, 0x000000FF, 0, 5).i32(1).i32(3).u8(1).u8(0);
    b.common(0, 2, 0, 100, 40, 20, 0x000000FF, 0, 5).i32(1).i32(3).u8(0).u8(0);
    b.common(1, 3, 0, 0, 0, 0, 0, 1, 0).i32(0).i32(20).i32(20).i32(20).i32(100).i32(1).i32(2);
    b.common(3, 4, 0, 0, 0, 0).i32(0).i32(3);
    b.common(0, 5, 200, 0, 30, 30).i32(0).u8(4);
    b.common(4, 6, 300, 0, 20, 20).i32(0).str("").raw(TChartBytes::Bmp());
    b.common(2, 7, 200, 50, 60, 20).i32(0).str("Hi").i32(1).str("Hi").u8(0).u8(0);
    b.i32(60).i16(0).i32(0).i32(0);
    for (int v : {0, 0, 60, 0, 0, 20, 60, 20})
        b.i32(v);
    b.font("Arial", -13, 10).i32(-1).str("").i32(0).str("").u8(1);
    const QString path = dir.filePath(QStringLiteral("foreign.orc"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(b.d);
    f.close();

    TCliRun r = Cli({QStringLiteral("info"), path});
    ASSERT_EQ(r.Code, 0) << r.Err.toStdString();
    const QJsonObject o = QJsonDocument::fromJson(r.Out.toUtf8()).object();
    const QJsonObject el = o[QStringLiteral("elements")].toObject();
    EXPECT_EQ(el[QStringLiteral("total")].toInt(), 4);
    EXPECT_EQ(el[QStringLiteral("shape")].toInt(), 3);
    EXPECT_EQ(el[QStringLiteral("line")].toInt(), 1);
    EXPECT_EQ(el[QStringLiteral("group")].toInt(), 1);
    EXPECT_EQ(el[QStringLiteral("picture")].toInt(), 1);
    EXPECT_EQ(el[QStringLiteral("text")].toInt(), 1);
    EXPECT_EQ(o[QStringLiteral("joins")].toInt(), 1);
    // The bounds are left, top, right, bottom across every element: 320 by 120 units.
    EXPECT_EQ(o[QStringLiteral("bounds")].toArray(), (QJsonArray{0, 0, 320, 120}));
    EXPECT_EQ(o[QStringLiteral("pageSettings")].toObject()[QStringLiteral("paper")].toString(), QStringLiteral("Letter"));
    EXPECT_EQ(o[QStringLiteral("selectedPages")].toArray(), (QJsonArray{0, 1, 2, 3}));

    const QString png = dir.filePath(QStringLiteral("foreign.png"));
    // At the default zoom the 400 x 130 unit area gives 400 x 130 pixels, one pixel per unit, so
    // the pixel positions below are chart coordinates.
    r = Cli({QStringLiteral("render"), path, png, QStringLiteral("--area"), QStringLiteral("0,0,400,130")});
    ASSERT_EQ(r.Code, 0) << r.Err.toStdString();
    const QImage img(png);
    ASSERT_EQ(img.size(), QSize(400, 130));
    EXPECT_EQ(img.pixelColor(10, 10), QColor(255, 0, 0));
    EXPECT_EQ(img.pixelColor(20, 60), QColor(255, 0, 0)) << "the joining line, in the pen colour";
    // The pixel one to the right of the line at x = 20 is white, so the line is one pixel wide
    // there.
    EXPECT_TRUE(img.pixelColor(21, 60) == Qt::white);
    const QColor top = img.pixelColor(305, 1), bottom = img.pixelColor(305, 18);
    EXPECT_TRUE(top.red() > 200 && top.blue() < 60) << "picture, top row red";
    EXPECT_TRUE(bottom.blue() > 200 && bottom.red() < 60) << "picture, bottom row blue";
    // The text is judged by counting dark pixels in the area from 200 to 230 by 50 to 70, rather
    // than by exact pixels.
    int dark = 0;
    for (int y = 50; y < 70; ++y)
        for (int x = 200; x < 230; ++x)
            dark += qGray(img.pixel(x, y)) < 128;
    EXPECT_GT(dark, 10) << "the text";
}

TEST(Cli, PagesGivesTheGridOfTheChartsPaper)
{
    QTemporaryDir dir;
    TChartCanvas c;
    // A single 10 x 10 box reaching (1310, 1010) sets the extent that decides the page grid.
    auto *far = new TChartShape(0);
    far->Left = 1300;
    far->Top = 1000;
    far->Width = 10;
    far->Height = 10;
    c.Ed.AddElement(far);
    TChartFileSettings s;
    s.PaperName = QStringLiteral("A4 210x297mm");
    // All four margins are 254, and pages reports them back unchanged.
    s.MarginLeft = s.MarginRight = s.MarginTop = s.MarginBottom = 254;
    s.SelFirstCol = 0;
    s.SelLastCol = 1;
    s.SelLastRow = 1;
    QByteArray data;
    ASSERT_TRUE(WriteChart(data, c.Ed.Elements(), {}, s, nullptr, false));
    const QString path = dir.filePath(QStringLiteral("a4.orc"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
    f.close();

    TCliRun r = Cli({QStringLiteral("pages"), path, QStringLiteral("--dpi"), QStringLiteral("96")});
    ASSERT_EQ(r.Code, 0) << r.Err.toStdString();
    const QJsonObject o = QJsonDocument::fromJson(r.Out.toUtf8()).object();
    EXPECT_EQ(o[QStringLiteral("paper")].toString(), QStringLiteral("A4 210x297mm"));
    EXPECT_TRUE(o[QStringLiteral("portrait")].toBool());
    EXPECT_EQ(o[QStringLiteral("margins")].toArray(), (QJsonArray{254, 254, 254, 254}));
    // At 96 dpi the printable cell of each page is 602 x 930 pixels.
    EXPECT_EQ(o[QStringLiteral("cell")].toArray(), (QJsonArray{602, 930}));
    EXPECT_EQ(o[QStringLiteral("columns")].toInt(), 3); // 1310 / 602
    EXPECT_EQ(o[QStringLiteral("rows")].toInt(), 2);    // 1010 / 930
    EXPECT_EQ(o[QStringLiteral("selected")].toArray(), (QJsonArray{0, 0, 1, 1}));

    // 1593 and 2461 scaled by 96/254 round to 602 and 930, so at 120 dpi the expected cell is the
    // same size scaled by 120/254.
    r = Cli({QStringLiteral("pages"), path, QStringLiteral("--dpi"), QStringLiteral("120")});
    EXPECT_EQ(QJsonDocument::fromJson(r.Out.toUtf8()).object()[QStringLiteral("cell")].toArray(),
              (QJsonArray{R(1593 / 254.0 * 120), R(2461 / 254.0 * 120)}));
    // A non-numeric --dpi is a usage error.
    EXPECT_EQ(Cli({QStringLiteral("pages"), path, QStringLiteral("--dpi"), QStringLiteral("x")}).Code, 64);
}
