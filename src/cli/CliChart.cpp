/*
 * Helpers shared by the companion's chart commands. They load a chart file and report a failure as
 * a line of JSON, find the extent of a chart's elements, parse and choose the block of page cells
 * to print, and write results as JSON. ChoosePageBlock needs a page setup whose cell size is
 * already set, and it counts the cells with a page walk before any output is made, so an oversized
 * request is refused early.
 */
#include "cli/CliChart.h"

#include "chart/ChartEditor.h"
#include "chart/ChartElement.h"
#include "chart/ChartFileIO.h"
#include "output/PageSetup.h"
#include "output/PrintPages.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

int LoadChartForCli(const QString &path, TChartEditor &editor, TChartReadResult &result,
                    QTextStream &err)
{
    QString message;
    const int code = ReadChartFile(path, editor, result, &message);
    // Any code other than rcRead is refused as one compact JSON line on `err`, holding the message
    // and the numeric code.
    if (code != rcRead) {
        // Refusals are JSON too, for callers that parse what the command says.
        const QJsonObject refusal{{QStringLiteral("error"), message}, {QStringLiteral("code"), code}};
        err << QJsonDocument(refusal).toJson(QJsonDocument::Compact) << "\n";
        err.flush();
    }
    return code;
}

TRectI ChartExtent(const std::vector<TChartElement *> &elements)
{
    if (elements.empty())
        return {};
    // The box starts inverted so the first element sets all four sides; the empty list was
    // answered above.
    TRectI r{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (const TChartElement *e : elements) {
        r.left = std::min(r.left, e->ExtentLeft());
        r.top = std::min(r.top, e->ExtentTop());
        r.right = std::max(r.right, e->ExtentRight());
        r.bottom = std::max(r.bottom, e->ExtentBottom());
    }
    return r;
}

bool ParsePageBlock(const QString &text, TPageBlock &block)
{
    // Example: "3, 1, 0, 2" gives columns 0..3 and rows 1..2, since each pair of corners is
    // sorted. Negative numbers, non-numbers and any count of parts other than 4 are refused.
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 4)
        return false;
    int v[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        v[i] = parts[i].trimmed().toInt(&ok);
        if (!ok || v[i] < 0)
            return false;
    }
    block = TPageBlock{std::min(v[0], v[2]), std::min(v[1], v[3]), std::max(v[0], v[2]), std::max(v[1], v[3])};
    return true;
}

bool ChoosePageBlock(TChartEditor &editor, const TPageSetup &setup, const std::optional<TPageBlock> &asked,
                     TPageBlock &block, QString &error)
{
    // A box a billion units wide lies on a million million cells: a command makes what it can
    // finish, and asks for a smaller block beyond that.
    constexpr int64_t MaxPages = 10000;
    // An explicit block wins, then the chart's selected block, then every cell holding elements;
    // an empty result at the end means nothing to print.
    block = asked ? *asked : SelectedPageBlock(editor.ChartSettings);
    if (block.Empty())
        block = BlockCoveringElements(editor, setup);
    if (block.Empty()) {
        error = QStringLiteral("the chart has nothing to print");
        return false;
    }
    // Cells are counted with the setup's own PrintBlank, so blank cells count only when they would
    // be printed.
    const int64_t cells = TPageWalk(block, setup, editor.Elements(), setup.AcrossThenDown, setup.PrintBlank).Count();
    if (cells > MaxPages) {
        error = QStringLiteral("the block would need up to %1 pages (at most %2 at once); choose fewer with --pages")
                    .arg(cells)
                    .arg(MaxPages);
        return false;
    }
    return true;
}

void WriteJson(QTextStream &out, const QJsonObject &object)
{
    out << QJsonDocument(object).toJson(QJsonDocument::Indented);
    out.flush();
}
