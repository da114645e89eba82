// orrimber print CHART.orc (--to OUT.pdf | --printer NAME) [--pages C1,R1,C2,R2] [--dpi N]:
// prints a chart's page block with its own page settings, into a PDF file or on a printer.
#include "chart/ChartEditor.h"
#include "cli/CliChart.h"
#include "cli/CliCommand.h"
#include "output/PageSetup.h"
#include "output/PrintPages.h"
#include "output/forms/PrintCommands.h"
#include "output/forms/PrinterCheck.h"
#include "platform/SettingsModel.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryFile>
#include <algorithm>
#include <cstdio>
#include <exception>

namespace {

// Prints the usage line and returns exit code 64.
int Usage(QTextStream &err)
{
    err << "usage: orrimber print CHART.orc (--to OUT.pdf | --printer NAME) [--pages C1,R1,C2,R2] [--dpi N]\n";
    err.flush();
    return 64;
}

// Parses the arguments, loads the chart at the given dpi, fits its page settings, and chooses the
// page block. It then prints either to a PDF written beside the target or to a named printer. A
// PDF is renamed onto the target only after printing succeeded, and the run ends with a JSON
// summary.
int RunPrint(const QStringList &args, QTextStream &out, QTextStream &err)
{
    QString file, target, printerName;
    TPageBlock pages;
    bool havePages = false;
    int dpi = 96;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        const bool hasValue = i + 1 < args.size();
        // --to and --printer are each taken once; a second copy falls through to the usage
        // message.
        if (a == QLatin1String("--to") && hasValue && target.isEmpty()) {
            target = args[++i];
        } else if (a == QLatin1String("--printer") && hasValue && printerName.isEmpty()) {
            printerName = args[++i];
        } else if (a == QLatin1String("--pages") && hasValue) {
            // A page block that cannot be parsed is treated as a usage mistake.
            if (!ParsePageBlock(args[++i], pages))
                return Usage(err);
            havePages = true;
        } else if (a == QLatin1String("--dpi") && hasValue) {
            bool ok = false;
            dpi = args[++i].toInt(&ok);
            if (!ok || dpi < 1 || dpi > 10000)
                return Usage(err);
        } else if (file.isEmpty() && !a.startsWith(QLatin1String("--"))) {
            file = a;
        } else {
            return Usage(err);
        }
    }
    // Exactly one of --to and --printer must be given: equal emptiness means both or neither.
    if (file.isEmpty() || target.isEmpty() == printerName.isEmpty())
        return Usage(err);

    TChartEditor editor;
    TScopedEditor scope(editor);
    // The same dpi is given to the page setup below, so the editor and the setup agree.
    editor.ScreenDpiX = editor.ScreenDpiY = dpi;
    TChartReadResult read;
    const int code = LoadChartForCli(file, editor, read, err);
    if (code != 0)
        return code;

    TPaperList papers;
    TPageSetup setup(papers);
    setup.FromChartSettings(editor.ChartSettings);
    if (!setup.SetNonPrinterDependant(dpi, dpi, false)) {
        err << "the chart's page settings leave no room to print on\n";
        err.flush();
        return 1;
    }
    TPageBlock block;
    QString blockError;
    // Without --pages, ChoosePageBlock decides the block itself; its reason for refusing is
    // printed as given.
    if (!ChoosePageBlock(editor, setup, havePages ? std::optional<TPageBlock>(pages) : std::nullopt, block, blockError)) {
        err << blockError << "\n";
        err.flush();
        return 1;
    }

    QPrinter printer(QPrinter::HighResolution);
    const TLocalPaperSize &paper = papers.At(setup.PaperIndex);
    QString partial;
    // The partial file goes however the run ends, unless it was renamed into place.
    struct TRemovePartial
    {
        QString &Path;
        ~TRemovePartial()
        {
            if (!Path.isEmpty())
                QFile::remove(Path);
        }
    } removePartial{partial};
    if (!target.isEmpty()) {
        // Written beside the target and renamed into place, so a failed run leaves an
        // existing file alone.
        QTemporaryFile temp(QFileInfo(target).absoluteDir().filePath(QStringLiteral(".orrimber-print-XXXXXX.pdf")));
        // Kept after temp goes out of scope at the end of this block; deleting it is the guard's
        // job.
        temp.setAutoRemove(false);
        if (!temp.open()) {
            err << "cannot write " << target << ": " << temp.errorString() << "\n";
            err.flush();
            return 1;
        }
        partial = temp.fileName();
        // Closed so that the printer can write the file by its name.
        temp.close();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(partial);
    } else {
        // An unknown printer name is refused before any page is printed.
        const QPrinterInfo info = QPrinterInfo::printerInfo(printerName);
        if (info.isNull()) {
            err << "no printer named " << printerName << "\n";
            err.flush();
            return 1;
        }
        printer.setPrinterName(printerName);
    }
    // Paper sizes are held in tenths of a millimetre, so for example 2100 becomes 210 mm. The name
    // and fuzzy orientation match let the platform pick its matching standard size.
    printer.setPageSize(QPageSize(QSizeF(paper.PaperWidth / 10.0, paper.PaperHeight / 10.0), QPageSize::Millimeter,
                                  paper.PaperName, QPageSize::FuzzyOrientationMatch));
    printer.setPageOrientation(setup.Portrait ? QPageLayout::Portrait : QPageLayout::Landscape);
    // For a PDF, the page origin is the paper's corner, not a printable area.
    if (!target.isEmpty())
        printer.setFullPage(true);
    // Fits the setup to what this printer can do; a failure stops the run before anything is
    // printed.
    if (!SetPrinterDependant(setup, printer, false)) {
        err << "the printer cannot print the chart's page settings\n";
        err.flush();
        return 1;
    }
    if (target.isEmpty()) // the printer's own area
        printer.setPageOrientation(setup.Portrait ? QPageLayout::Portrait : QPageLayout::Landscape);

    // The footer font comes from the built-in defaults, not from a settings file.
    const TFontSpec footerFont = DefaultSettings(TSettingsDefaults{}).FooterFont;
    TPrintResult result;
    try {
        result = PrintOnPrinter(editor, setup, block, printer, 1, false, footerFont, true);
    } catch (const std::exception &e) {
        err << "printing failed: " << e.what() << "\n";
        err.flush();
        return 1;
    }
    // An empty page block is told apart from other failures of the printing.
    if (result.Outcome != TPrintOutcome::Printed) {
        err << (result.Outcome == TPrintOutcome::NothingToPrint ? "the selected pages have nothing to print\n"
                                                                 : "printing failed\n");
        err.flush();
        return 1;
    }
    // The partial file replaces the target only now. If the rename fails, partial is still set, so
    // the guard deletes it.
    if (!partial.isEmpty() && std::rename(QFile::encodeName(partial).constData(), QFile::encodeName(target).constData()) != 0) {
        err << "cannot write " << target << "\n";
        err.flush();
        return 1;
    }
    // The file now lives under the target's name, so the guard has nothing left to remove.
    partial.clear();
    // Reports the number of sheets printed, the block used, and either "file" or "printer" with
    // its name.
    WriteJson(out, QJsonObject{
                       {QStringLiteral("pages"), qint64(result.Sheets.size())},
                       {QStringLiteral("block"), QJsonArray{block.FirstCol, block.FirstRow, block.LastCol, block.LastRow}},
                       {target.isEmpty() ? QStringLiteral("printer") : QStringLiteral("file"),
                        target.isEmpty() ? printerName : target},
                   });
    return 0;
}

} // namespace

extern const TCliCommand PrintCommand = {
    "print", "print CHART.orc (--to OUT.pdf | --printer NAME) [--pages C1,R1,C2,R2] [--dpi N]", RunPrint};
