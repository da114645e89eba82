/*
 * Builds a chart without a window and writes it out. GenerateChartJob fills a set of family
 * tables, either by importing a GEDCOM file into a new database inside a temporary folder or by
 * opening an existing family database, then picks a root and runs the same generation as the
 * viewer, with a host that only reports progress. ChartPageCount and PrintChartToPdf both take the
 * page setup from the chart's settings at 96 dpi and cover every cell holding elements. The PDF is
 * printed into a temporary file beside the target and moved over it only once printing succeeds.
 * RenderChartToPng instead sets the editor's draw context to a scale and origin and draws each
 * shown element onto one image.
 */
#include "cli/ChartJob.h"

#include "chart/ChartEditor.h"
#include "chart/ChartElement.h"
#include "cli/CliChart.h"
#include "data/BulkLoad.h"
#include "data/FamilyDatabase.h"
#include "data/SqliteDatabase.h"
#include "gedcom/GedcomGrammar.h"
#include "gedcom/GedcomImport.h"
#include "output/PageSetup.h"
#include "output/PrintPages.h"
#include "output/forms/PrintCommands.h"
#include "output/forms/PrinterCheck.h"
#include "platform/SettingsModel.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <cmath>
#include <cstdio>
#include <exception>
#include <optional>

namespace {

// A generated chart is printed whole, however far it reaches; beyond this it is refused.
constexpr int64_t MaxPdfPages = 100000;

bool OpenLinkedTables(TFamilyTables &tables, const QString &folder, QString &error)
{
    // When the alias cannot be set, the tables' own error is preferred and a message naming the
    // folder is used only when that is empty.
    if (!tables.SetDatabaseAlias(folder, false)) {
        error = tables.LastError().isEmpty() ? QStringLiteral("cannot open the family database in ") + folder
                                             : tables.LastError();
        return false;
    }
    return true;
}

} // namespace

bool GenerateChartJob(const TChartJob &job, TChartEditor &editor, TChartJobResult &result)
{
    TScopedEditor scope(editor);
    TFamilyTables tables;
    // The GEDCOM file's database lives only as long as this run, in a private folder.
    std::optional<QTemporaryDir> temp;
    QString folder;
    // With no GEDCOM file the job names an existing database folder; RunChart lets through exactly
    // one of the two.
    const bool linked = job.GedcomFile.isEmpty();
    if (!linked) {
        // Both checks run before any temporary folder is made, so an unreadable or rejected file
        // costs nothing.
        if (!QFileInfo(job.GedcomFile).isFile()) {
            result.Error = QStringLiteral("cannot read ") + job.GedcomFile;
            return false;
        }
        if (QString why; !CheckGedcomFile(job.GedcomFile, why)) {
            result.Error = why;
            return false;
        }
        // The temporary folder and everything inside it, the database and the import's error log,
        // are removed when `temp` goes out of scope on return.
        temp.emplace();
        if (!temp->isValid()) {
            result.Error = QStringLiteral("cannot make a temporary folder: ") + temp->errorString();
            return false;
        }
        folder = temp->filePath(QStringLiteral("db"));
        try {
            const std::shared_ptr<TDatabase> db = TDatabase::Open(folder, false, true);
            try {
                // The database goes with the run: nothing needs to reach the disk safely, from
                // its tables' making on.
                db->Exec(QStringLiteral("PRAGMA synchronous = OFF"));
                // In SQLite, synchronous OFF skips waiting for writes to reach the disk and
                // journal_mode MEMORY keeps the rollback journal in memory.
                db->Exec(QStringLiteral("PRAGMA journal_mode = MEMORY"));
            } catch (const TDatabaseError &) {
            }
            CreateFamilyTables(*db);
            // Nobody browses it either: the chart reads people and families by their codes,
            // so the name, date and place orders are never built.
            DropOrderIndexes(*db, {QStringLiteral("People"), QStringLiteral("Families"), QStringLiteral("Sources")});
            // Failures while making tables, dropping indexes or attaching the database end up
            // either in LastError here or as a TDatabaseError caught below, reported by its
            // message.
            if (!tables.SetDatabase(db, true)) {
                result.Error = tables.LastError();
                return false;
            }
        } catch (const TDatabaseError &e) {
            result.Error = e.Message();
            return false;
        }
        // The tables are switched off for the import and switched on again after it; if switching
        // on fails, the run stops with the tables' error.
        tables.ActivateDatabase(false);
        // Import options are the defaults except the output date format, taken from the job so the
        // stored date texts match what the chart prints.
        TGedImportOptions importOptions = TGedImportOptions::FromSettings(TSettings());
        importOptions.OutputFormat = job.Options.OutputDate; // date texts as the chart shows them
        const TGedImportResult r = ImportGedcom(QFileInfo(job.GedcomFile).absoluteFilePath(), false, tables,
                                                temp->filePath(QStringLiteral("GedErr.txt")), importOptions, nullptr,
                                                job.Progress, TGedImportTarget::Replace);
        // An import that never started or was rolled back fails the job, with the importer's own
        // reason when it gave one.
        if (!r.Started || r.RolledBack) {
            result.Error = r.Failure.isEmpty() ? QStringLiteral("the GEDCOM file could not be imported") : r.Failure;
            return false;
        }
        if (!tables.ActivateDatabase(true)) {
            result.Error = tables.LastError();
            return false;
        }
    } else {
        // The folder is made absolute and checked for a family database first, so a wrong folder
        // gets a specific message instead of an open failure.
        folder = QDir(job.DbFolder).absolutePath();
        if (!FamilyDatabaseExists(folder)) {
            result.Error = QStringLiteral("no family database in ") + folder;
            return false;
        }
        if (!OpenLinkedTables(tables, folder, result.Error))
            return false;
    }

    result.RootCode = job.RootCode;
    // A root code of -1 means the first person: the People table is opened on its default index
    // and the first row's Code is taken. An empty table leaves -1 and fails.
    if (result.RootCode < 0) {
        TTable people(tables.Database(), QStringLiteral("People"));
        if (people.Open() && people.SetIndex(QString()) && people.First() && !people.Eof())
            result.RootCode = people.AsInteger(QStringLiteral("Code"));
        if (result.RootCode < 0) {
            result.Error = QStringLiteral("the family database holds nobody");
            return false;
        }
    }

    TGenerationRequest request;
    request.Kind = job.Kind;
    request.RootCode = result.RootCode;
    request.Linked = linked;
    request.Root = job.Root;
    request.Options = job.Options;
    request.GridOn = job.GridOn;
    request.AdjustGrid = false; // nobody to ask: the grid takes the line height
    request.SelectResult = false;
    // The source text is the folder's or the GEDCOM file's name, so the undo name reads like
    // "<kind words> from tree.ged".
    request.SourceText = QFileInfo(linked ? folder : job.GedcomFile).fileName();
    request.UndoName = ChartKindWords(job.Kind) + QStringLiteral(" from ") + request.SourceText;
    if (linked) {
        // A linked run records the database as a link on the editor and passes that link's index,
        // the last in the list, to the generation; a GEDCOM run passes -1 because its database is
        // thrown away.
        request.PicturesFolder = QDir(folder).filePath(QStringLiteral("Pictures"));
        editor.DbLinks().push_back(new TDBLink{folder, 0, false});
    }
    // The host overrides only Progress, handing on the job's progress object, which may be null.
    struct TQuietHost : TGenerationHost
    {
        TProgress *Bar = nullptr;
        TProgress *Progress() override { return Bar; }
    } host;
    host.Bar = job.Progress;
    result.Outcome = RunGeneration(editor, tables, request, linked ? int(editor.DbLinks().size()) - 1 : -1, host);
    // The tables are switched off once generation returns, whether or not it ran.
    tables.ActivateDatabase(false);
    if (!result.Outcome.Ran) {
        // A run that did not go ahead fails with its own message, or a generic one when it gave
        // none.
        result.Error = result.Outcome.Message.isEmpty() ? QStringLiteral("nothing was generated") : result.Outcome.Message;
        return false;
    }
    return true;
}

namespace {

// Fills the setup from the chart's settings and sets the cell size at 96 x 96 dpi without a
// printer; fails when the margins leave no printable room. The block is every cell that holds
// elements.
bool PrepareSetup(TChartEditor &editor, TPageSetup &setup, TPageBlock &block, QString &error)
{
    setup.FromChartSettings(editor.ChartSettings);
    if (!setup.SetNonPrinterDependant(96, 96, false)) {
        error = QStringLiteral("the chart's page settings leave no room to print on");
        return false;
    }
    block = BlockCoveringElements(editor, setup);
    return true;
}

} // namespace

// Answers 0 when the setup fails or nothing needs printing; otherwise counts cells across then
// down without blank cells.
int64_t ChartPageCount(TChartEditor &editor)
{
    TScopedEditor scope(editor);
    TPaperList papers;
    TPageSetup setup(papers);
    TPageBlock block;
    QString error;
    if (!PrepareSetup(editor, setup, block, error) || block.Empty())
        return 0;
    return TPageWalk(block, setup, editor.Elements(), setup.AcrossThenDown, false).Count();
}

int64_t PrintChartToPdf(TChartEditor &editor, const QString &path, QString &error)
{
    TScopedEditor scope(editor);
    TPaperList papers;
    TPageSetup setup(papers);
    TPageBlock block;
    if (!PrepareSetup(editor, setup, block, error))
        return -1;
    // Only the pages that hold something.
    setup.PrintBlank = false;
    if (block.Empty()) {
        error = QStringLiteral("the chart has nothing to print");
        return -1;
    }
    // The count is checked before any file is made, so a chart over MaxPdfPages pages leaves the
    // target untouched.
    const int64_t cells = TPageWalk(block, setup, editor.Elements(), setup.AcrossThenDown, false).Count();
    if (cells > MaxPdfPages) {
        error = QStringLiteral("the chart would print on %1 pages, more than %2").arg(cells).arg(MaxPdfPages);
        return -1;
    }
    // The temporary file sits in the target's own folder, so the final move stays within one file
    // system; QTemporaryFile replaces the XXXXXX, and auto-remove deletes the file on every
    // failing return.
    QTemporaryFile temp(QFileInfo(path).absoluteDir().filePath(QStringLiteral(".orrimber-chart-XXXXXX.pdf")));
    temp.setAutoRemove(true);
    if (!temp.open()) {
        error = QStringLiteral("cannot write ") + path + QStringLiteral(": ") + temp.errorString();
        return -1;
    }
    // Closed so QPrinter can write to it by name; the object still holds the name for the rename
    // and for removal.
    temp.close();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(temp.fileName());
    const TLocalPaperSize &paper = papers.At(setup.PaperIndex);
    // Paper sizes are held in tenths of a millimetre: 2100 x 2970 becomes 210 x 297 mm.
    printer.setPageSize(QPageSize(QSizeF(paper.PaperWidth / 10.0, paper.PaperHeight / 10.0), QPageSize::Millimeter,
                                  paper.PaperName, QPageSize::FuzzyOrientationMatch));
    printer.setPageOrientation(setup.Portrait ? QPageLayout::Portrait : QPageLayout::Landscape);
    // Full-page mode puts the printer's origin at the paper edge, not the printable area.
    printer.setFullPage(true);
    if (!SetPrinterDependant(setup, printer, false)) {
        error = QStringLiteral("the chart's page settings cannot be printed");
        return -1;
    }
    // The footer uses the default settings' font, not any user's.
    const TFontSpec footerFont = DefaultSettings(TSettingsDefaults{}).FooterFont;
    TPrintResult printed;
    // An exception from printing becomes an error return, and auto-remove still deletes the
    // partial file.
    try {
        printed = PrintOnPrinter(editor, setup, block, printer, 1, false, footerFont, true);
    } catch (const std::exception &e) {
        error = QStringLiteral("printing failed: ") + QString::fromLocal8Bit(e.what());
        return -1;
    }
    if (printed.Outcome != TPrintOutcome::Printed) {
        error = QStringLiteral("printing failed");
        return -1;
    }
    // The finished PDF is moved over the target only here; on failure the temporary file is still
    // removed.
    if (std::rename(QFile::encodeName(temp.fileName()).constData(), QFile::encodeName(path).constData()) != 0) {
        error = QStringLiteral("cannot write ") + path;
        return -1;
    }
    // Auto-remove is turned off because the file now lives under the target's name.
    temp.setAutoRemove(false);
    // The result is the sheets actually printed, which can differ from the cell count checked
    // above.
    return int64_t(printed.Sheets.size());
}

bool RenderChartToPng(TChartEditor &editor, const QString &path, int maxSide, QSize &size, QString &error)
{
    TScopedEditor scope(editor);
    const TRectI b = ChartExtent(editor.Elements());
    // A margin of 10 chart units on each side keeps edge lines off the picture's border.
    const TRectI area{b.left - 10, b.top - 10, b.right + 10, b.bottom + 10};
    // Subtraction in 64 bits so extents near the int limits do not overflow.
    const double w = double(int64_t(area.right) - area.left), h = double(int64_t(area.bottom) - area.top);
    // Chart units per pixel: 1 (100 %) unless that would pass the largest side.
    const double s = std::max(1.0, std::max(w, h) / std::max(1, maxSide - 1));
    TDrawContext &d = editor.Draw;
    d.S = float(s);
    d.OX = area.left;
    d.OY = area.top;
    d.DisplayThickLines = true;
    d.DisplayImages = true;
    // Each side is clamped to 1..maxSide in case rounding pushes it over.
    const int pw = std::clamp(int(std::ceil(w / d.S)), 1, maxSide), ph = std::clamp(int(std::ceil(h / d.S)), 1, maxSide);
    QImage image(pw, ph, QImage::Format_RGB32);
    // QImage comes back null when the pixel buffer cannot be allocated.
    if (image.isNull()) {
        error = QStringLiteral("not enough memory for a %1 x %2 picture").arg(pw).arg(ph);
        return false;
    }
    image.fill(Qt::white);
    d.SetClip(0, 0, pw, ph);
    {
        QPainter painter(&image);
        // The canvas points at the painter only while it exists and is cleared before the painter
        // ends at the closing brace.
        d.ViewCanvas = &painter;
        // Shown elements are drawn in list order, so later ones paint over earlier ones.
        for (TChartElement *e : editor.Elements())
            if (e->Shown)
                e->Draw();
        d.ViewCanvas = nullptr;
    }
    if (!image.save(path, "PNG")) {
        error = QStringLiteral("cannot write ") + path;
        return false;
    }
    size = image.size();
    return true;
}
