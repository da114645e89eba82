// orrimber pages CHART.orc [--dpi N]: the page grid a chart prints on, as JSON.
#include "chart/ChartEditor.h"
#include "cli/CliChart.h"
#include "cli/CliCommand.h"
#include "output/PageSetup.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScreen>

namespace {

// dpi 0 stands for "not given" and -1 for a bad argument. Both are settled after the loop, so one
// usage message covers every argument mistake.
int RunPages(const QStringList &args, QTextStream &out, QTextStream &err)
{
    QString file;
    int dpi = 0;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--dpi") && i + 1 < args.size()) {
            bool ok = false;
            dpi = args[++i].toInt(&ok);
            // A bad --dpi does not stop the loop; the -1 it leaves is caught by the check after
            // it.
            if (!ok || dpi < 1 || dpi > 10000)
                dpi = -1;
        } else if (file.isEmpty() && !args[i].startsWith(QLatin1String("--"))) {
            file = args[i];
        } else {
            // A second file name, or an unknown or valueless flag, ends in the usage message.
            dpi = -1;
        }
    }
    if (file.isEmpty() || dpi < 0) {
        err << "usage: orrimber pages CHART.orc [--dpi N]\n";
        err.flush();
        return 64;
    }
    if (dpi == 0) {
        // The screen's resolution, or 96 without one.
        const QScreen *screen = QGuiApplication::primaryScreen();
        // The offscreen platform still reports a screen, but its resolution is not used; 96 is
        // used instead.
        dpi = screen && QGuiApplication::platformName() != QLatin1String("offscreen")
                  ? qRound(screen->logicalDotsPerInch())
                  : 96;
    }
    TChartEditor editor;
    TScopedEditor scope(editor);
    // The same dpi goes to the editor before loading and to the page setup below, so both work at
    // one resolution.
    editor.ScreenDpiX = editor.ScreenDpiY = dpi;
    TChartReadResult result;
    const int code = LoadChartForCli(file, editor, result, err);
    if (code != 0)
        return code;

    TPaperList papers;
    TPageSetup page(papers);
    page.FromChartSettings(editor.ChartSettings);
    // A page setup that leaves no room is reported as "valid": false rather than as an error; the
    // grid is still computed and printed.
    const bool valid = page.SetNonPrinterDependant(dpi, dpi, false);
    const TRectI extent = ChartExtent(editor.Elements());
    int columns = 0, rows = 0;
    // Only the extent's right and bottom edges decide how many columns and rows are needed.
    page.GridCovering(extent.right, extent.bottom, columns, rows);
    const TChartFileSettings &s = editor.ChartSettings;

    QJsonObject o;
    o[QStringLiteral("paper")] = papers.At(page.PaperIndex).PaperName;
    o[QStringLiteral("portrait")] = page.Portrait;
    o[QStringLiteral("margins")] = QJsonArray{page.LeftMargin, page.TopMargin, page.RightMargin, page.BottomMargin};
    o[QStringLiteral("cell")] = QJsonArray{page.CellWidth, page.CellHeight};
    o[QStringLiteral("columns")] = columns;
    o[QStringLiteral("rows")] = rows;
    o[QStringLiteral("selected")] = QJsonArray{s.SelFirstCol, s.SelFirstRow, s.SelLastCol, s.SelLastRow};
    o[QStringLiteral("valid")] = valid;
    out << QJsonDocument(o).toJson(QJsonDocument::Indented);
    out.flush();
    return 0;
}

} // namespace

extern const TCliCommand PagesCommand = {"pages", "pages CHART.orc [--dpi N]", RunPages};
