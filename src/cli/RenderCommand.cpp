// orrimber render CHART.orc OUT.png [--zoom PERCENT] [--area LEFT,TOP,RIGHT,BOTTOM]
#include "chart/ChartEditor.h"
#include "chart/ChartElement.h"
#include "cli/CliChart.h"
#include "cli/CliCommand.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QPainter>
#include <cmath>

namespace {

// Upper bound on width times height of the picture, checked together with the 32767-per-side limit
// before any image memory is allocated.
constexpr qint64 MaxRenderPixels = 400LL * 1000 * 1000;

// Prints the synopsis to err and returns 64, the exit code RunRender passes back for every
// malformed argument list.
int Usage(QTextStream &err)
{
    err << "usage: orrimber render CHART.orc OUT.png [--zoom PERCENT] [--area LEFT,TOP,RIGHT,BOTTOM]\n";
    err.flush();
    return 64;
}

// Parses the options and exactly two positional files, loads the chart, maps the chosen area of
// chart units onto a white RGB32 image at the zoom, draws every shown element, saves a PNG and
// reports file, size, area and zoom as JSON on out.
int RunRender(const QStringList &args, QTextStream &out, QTextStream &err)
{
    QStringList files;
    double zoom = 100;
    bool haveArea = false;
    TRectI area;
    for (int i = 0; i < args.size(); ++i) {
        // An option given as the last argument, with no value after it, falls through to the "--"
        // branch and is refused as unknown.
        if (args[i] == QLatin1String("--zoom") && i + 1 < args.size()) {
            bool ok = false;
            zoom = args[++i].toDouble(&ok);
            // The !(zoom > 0) form also refuses NaN, which fails every comparison.
            if (!ok || !(zoom > 0) || zoom > 100000)
                return Usage(err);
        } else if (args[i] == QLatin1String("--area") && i + 1 < args.size()) {
            const QStringList parts = args[++i].split(QLatin1Char(','));
            bool ok = parts.size() == 4;
            int32_t v[4] = {0, 0, 0, 0};
            for (int k = 0; ok && k < 4; ++k)
                v[k] = parts[k].trimmed().toInt(&ok);
            // Right must exceed left and bottom must exceed top, so an empty or inverted rectangle
            // is refused.
            if (!ok || v[2] <= v[0] || v[3] <= v[1])
                return Usage(err);
            area = {v[0], v[1], v[2], v[3]};
            haveArea = true;
        } else if (args[i].startsWith(QLatin1String("--"))) {
            return Usage(err);
        } else {
            files << args[i];
        }
    }
    if (files.size() != 2)
        return Usage(err);

    TChartEditor editor;
    TScopedEditor scope(editor);
    TChartReadResult result;
    const int code = LoadChartForCli(files[0], editor, result, err);
    if (code != 0)
        return code;
    if (!haveArea) {
        const TRectI b = ChartExtent(editor.Elements());
        // Without --area the picture covers the chart's extent plus a margin of 10 units on each
        // side.
        area = {b.left - 10, b.top - 10, b.right + 10, b.bottom + 10};
    }
    TDrawContext &d = editor.Draw;
    // S is chart units per pixel: zoom 200 gives 0.5, so an area 300 units wide becomes 600
    // pixels.
    d.S = float(100.0 / zoom);
    d.OX = area.left;
    d.OY = area.top;
    d.DisplayThickLines = true;
    d.DisplayImages = true;
    // The difference is taken in 64 bits so extreme area bounds cannot overflow, and ceil keeps a
    // partial last pixel.
    const qint64 w = qint64(std::ceil((int64_t(area.right) - area.left) / double(d.S)));
    const qint64 h = qint64(std::ceil((int64_t(area.bottom) - area.top) / double(d.S)));
    // Both sides are bounded here, so the int casts below cannot truncate.
    if (w < 1 || h < 1 || w > 32767 || h > 32767 || w * h > MaxRenderPixels) {
        err << "orrimber render: the picture would be " << w << " x " << h
            << " pixels; choose a smaller zoom or area\n";
        err.flush();
        return 1;
    }
    QImage image(int(w), int(h), QImage::Format_RGB32);
    image.fill(Qt::white);
    d.SetClip(0, 0, int(w), int(h));
    {
        QPainter painter(&image);
        d.ViewCanvas = &painter;
        // Bounds are refreshed on every element, hidden ones included, before each shown one
        // draws.
        for (TChartElement *e : editor.Elements()) {
            e->UpdateBounds();
            if (e->Shown)
                e->Draw();
        }
        // ViewCanvas is cleared inside the painter's scope, so the draw context keeps no pointer
        // to a destroyed painter.
        d.ViewCanvas = nullptr;
    }
    if (!image.save(files[1], "PNG")) {
        err << "orrimber render: cannot write " << files[1] << "\n";
        err.flush();
        return 1;
    }
    WriteJson(out, QJsonObject{
                       {QStringLiteral("file"), files[1]},
                       {QStringLiteral("width"), w},
                       {QStringLiteral("height"), h},
                       {QStringLiteral("area"), QJsonArray{area.left, area.top, area.right, area.bottom}},
                       {QStringLiteral("zoom"), zoom},
                   });
    return 0;
}

} // namespace

extern const TCliCommand RenderCommand = {"render", "render CHART.orc OUT.png [--zoom PERCENT] [--area L,T,R,B]", RunRender};
