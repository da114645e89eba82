// orrimber export CHART.orc OUT.pdf|OUT.emf|OUT.bmp|OUT.svg [--pages C1,R1,C2,R2]
//     [--elements ID,...] [--option KEY=VALUE ...] [--user-password-file F] [--owner-password-file F]
// The viewer's exports without a window, through the same code: the PDF of a page block, or
// the metafile, bitmap or SVG drawing of chosen elements (the whole chart when none are
// chosen; a chart file keeps no selection).
#include "chart/ChartEditor.h"
#include "chart/ChartElement.h"
#include "cli/CliChart.h"
#include "cli/CliCommand.h"
#include "cli/PdfOptions.h"
#include "output/PageSetup.h"
#include "output/PaperList.h"
#include "output/PdfExport.h"
#include "output/PrintPages.h"
#include "output/SelectionExport.h"
#include "platform/SettingsModel.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <exception>
#include <optional>

namespace {

// The same text serves the usage message and the command table entry.
constexpr const char *Synopsis =
    "export CHART.orc OUT.pdf|OUT.emf|OUT.bmp|OUT.svg [--pages C1,R1,C2,R2] [--elements ID,...] "
    "[--option KEY=VALUE ...] [--user-password-file F] [--owner-password-file F]";

// Prints the reason, if one is given, and then the synopsis. Returns 64 for bad arguments, which
// keeps it apart from the 1 that runtime failures return.
int Usage(QTextStream &err, const QString &why = {})
{
    if (!why.isEmpty())
        err << "orrimber export: " << why << "\n";
    err << "usage: orrimber " << Synopsis << "\n";
    err.flush();
    return 64;
}

// Pages stays empty unless --pages was given. PdfOptions records whether any --option was seen, so
// that a picture export can refuse it.
struct TExportArgs
{
    QString Chart, Target;
    std::optional<TPageBlock> Pages;
    std::vector<int32_t> Elements;
    TPdfSettings Pdf;
    bool PdfOptions = false;
    TPdfPasswords Passwords;
};

// One kind of file: the PDF takes pages, the pictures take elements. `Write` answers an empty
// text when the file was written, else the reason, and adds what it made to `result`.
struct TExportKind
{
    const char *Extension;
    bool PageBased;
    QString (*Write)(TChartEditor &editor, const TExportArgs &args, QJsonObject &result);
};

// Builds a page setup from the chart's own settings without a printer, picks the page block
// (either the one from --pages or the one ChoosePageBlock settles on), and exports. The footer
// font comes from the defaults, not from the chart. On success, result gains the page count, the
// block as [C1,R1,C2,R2] and the encryption flag.
QString WritePdf(TChartEditor &editor, const TExportArgs &args, QJsonObject &result)
{
    TPaperList papers;
    TPageSetup setup(papers);
    setup.FromChartSettings(editor.ChartSettings);
    if (!setup.SetNonPrinterDependant(editor.ScreenDpiX, editor.ScreenDpiY, false))
        return QStringLiteral("the chart's page settings leave no room to print on");
    TPageBlock block;
    QString error;
    if (!ChoosePageBlock(editor, setup, args.Pages, block, error))
        return error;
    const TFontSpec footerFont = DefaultSettings(TSettingsDefaults{}).FooterFont;
    const TPdfExportResult r = ExportPdf(editor, setup, block, args.Pdf, args.Passwords, args.Target, footerFont,
                                         QDir::tempPath());
    if (r.Outcome == TPrintOutcome::NothingToPrint)
        return QStringLiteral("the selected pages have nothing to print");
    // A failure that carries no message still gets a reason, because the caller treats an empty
    // text as success.
    if (r.Outcome != TPrintOutcome::Printed)
        return r.Error.isEmpty() ? QStringLiteral("the export failed") : r.Error;
    result.insert(QStringLiteral("pages"), r.Pages);
    result.insert(QStringLiteral("block"), QJsonArray{block.FirstCol, block.FirstRow, block.LastCol, block.LastRow});
    result.insert(QStringLiteral("encrypted"), args.Pdf.Encrypt);
    return {};
}

// One writer serves all three picture kinds, with the exporter fixed at compile time. The count it
// reports is the editor's selected elements plus its selected groups.
template <bool (*Export)(TChartEditor &, const QString &, QString *)>
QString WritePicture(TChartEditor &editor, const TExportArgs &args, QJsonObject &result)
{
    QString error;
    if (!Export(editor, args.Target, &error))
        return error.isEmpty() ? QStringLiteral("the export failed") : error;
    result.insert(QStringLiteral("elements"), editor.SelectedElements + editor.SelectedGroups);
    return {};
}

// The output's extension picks a row from this table; only the pdf row is page based.
const TExportKind Kinds[] = {
    {"pdf", true, WritePdf},
    {"emf", false, WritePicture<ExportSelectionMetafile>},
    {"bmp", false, WritePicture<ExportSelectionBitmap>},
    {"svg", false, WritePicture<ExportSelectionSvg>},
};

// Appends comma-separated integers to ids. Any part that does not convert makes the whole call
// fail, so "1,,2" is refused because of its empty part. Ids already in the vector are kept, so
// repeated --elements options add up.
bool ParseIds(const QString &text, std::vector<int32_t> &ids)
{
    for (const QString &part : text.split(u',')) {
        bool ok = false;
        const int id = part.trimmed().toInt(&ok);
        if (!ok)
            return false;
        ids.push_back(id);
    }
    return !ids.empty();
}

// Selects the chosen top-level elements, or all of them; false with `error` for an id that
// names none.
bool SelectElements(TChartEditor &editor, const std::vector<int32_t> &ids, QString &error)
{
    // Clears whatever selection the load left behind. With no ids given, it then selects every
    // top-level element.
    editor.DeselectAll();
    for (TChartElement *e : editor.Elements())
        if (ids.empty())
            e->Select(false, true);
    // Only top-level elements are searched, so the id of an element inside a group is reported as
    // not found. A repeated id selects the same element again.
    for (int32_t id : ids) {
        const auto &all = editor.Elements();
        const auto it = std::find_if(all.begin(), all.end(), [id](const TChartElement *e) { return e->Id == id; });
        if (it == all.end()) {
            error = QStringLiteral("no top-level element has the id %1").arg(id);
            return false;
        }
        (*it)->Select(false, true);
    }
    return true;
}

int RunExport(const QStringList &argList, QTextStream &out, QTextStream &err)
{
    TExportArgs args;
    QString userFile, ownerFile;
    QStringList files;
    // An option that takes a value consumes the next argument. If such an option is the last
    // argument, or a password file option is given a second time, it falls through to the
    // unknown-argument error.
    for (int i = 0; i < argList.size(); ++i) {
        const QString &a = argList[i];
        const bool hasValue = i + 1 < argList.size();
        QString error;
        if (a == QLatin1String("--pages") && hasValue) {
            TPageBlock block;
            if (!ParsePageBlock(argList[++i], block))
                return Usage(err, QStringLiteral("--pages takes four cell numbers C1,R1,C2,R2"));
            args.Pages = block;
        } else if (a == QLatin1String("--elements") && hasValue) {
            if (!ParseIds(argList[++i], args.Elements))
                return Usage(err, QStringLiteral("--elements takes element ids separated by commas"));
        } else if (a == QLatin1String("--option") && hasValue) {
            if (!ApplyPdfOption(argList[++i], args.Pdf, error))
                return Usage(err, error);
            args.PdfOptions = true;
        } else if (a == QLatin1String("--user-password-file") && hasValue && userFile.isEmpty()) {
            userFile = argList[++i];
        } else if (a == QLatin1String("--owner-password-file") && hasValue && ownerFile.isEmpty()) {
            ownerFile = argList[++i];
        } else if (a.startsWith(QLatin1String("--"))) {
            return Usage(err, QStringLiteral("unknown argument %1").arg(a));
        } else {
            files << a;
        }
    }
    // Exactly two plain arguments are needed: the chart and the output file.
    if (files.size() != 2)
        return Usage(err);
    args.Chart = files[0];
    args.Target = files[1];

    // The suffix is lowercased before comparing, so OUT.PDF still picks the PDF writer.
    const QString extension = QFileInfo(args.Target).suffix().toLower();
    const TExportKind *kind = nullptr;
    for (const TExportKind &k : Kinds)
        if (extension == QLatin1String(k.Extension))
            kind = &k;
    if (!kind)
        return Usage(err, QStringLiteral("the output's extension chooses the kind of file: .pdf, .emf, .bmp or .svg"));
    const bool pdfArgs = args.Pages || args.PdfOptions || !userFile.isEmpty() || !ownerFile.isEmpty();
    // Arguments meant for the other kind of file are refused before the chart is loaded:
    // --elements with a PDF, or any page, option or password argument with a picture.
    if (kind->PageBased ? !args.Elements.empty() : pdfArgs)
        return Usage(err, kind->PageBased ? QStringLiteral("a PDF holds pages: --elements is for .emf, .bmp and .svg")
                                          : QStringLiteral("--pages, --option and the password files are for .pdf"));

    QString error;
    // The password files are read before the encryption check, so an unreadable file is reported
    // first, with exit code 1.
    if ((!userFile.isEmpty() && !ReadPasswordFile(userFile, args.Passwords.User, error)) ||
        (!ownerFile.isEmpty() && !ReadPasswordFile(ownerFile, args.Passwords.Owner, error))) {
        err << "orrimber export: " << error << "\n";
        err.flush();
        return 1;
    }
    // Passwords without --option Encrypt=Y are a usage error rather than being silently ignored.
    if ((!userFile.isEmpty() || !ownerFile.isEmpty()) && !args.Pdf.Encrypt)
        return Usage(err, QStringLiteral("passwords need --option Encrypt=Y"));

    TChartEditor editor;
    TScopedEditor scope(editor);
    editor.ScreenDpiX = editor.ScreenDpiY = 96; // one device pixel a chart unit
    TChartReadResult read;
    // A non-zero code from loading is passed on unchanged as the exit code.
    if (const int code = LoadChartForCli(args.Chart, editor, read, err); code != 0)
        return code;
    if (!kind->PageBased && !SelectElements(editor, args.Elements, error)) {
        err << "orrimber export: " << error << "\n";
        err.flush();
        return 1;
    }

    QJsonObject result{{QStringLiteral("file"), args.Target}, {QStringLiteral("format"), QLatin1String(kind->Extension)}};
    // Exceptions thrown by a writer become the error text, so the command still prints a single
    // message and exits with 1.
    try {
        error = kind->Write(editor, args, result);
    } catch (const std::exception &e) {
        error = QString::fromLocal8Bit(e.what());
    }
    if (!error.isEmpty()) {
        err << "orrimber export: " << error << "\n";
        err.flush();
        return 1;
    }
    // The size is read from the written file only after the export succeeded, and only then is the
    // JSON result printed to out.
    result.insert(QStringLiteral("bytes"), QFileInfo(args.Target).size());
    WriteJson(out, result);
    return 0;
}

} // namespace

extern const TCliCommand ExportCommand = {"export", Synopsis, RunExport};
