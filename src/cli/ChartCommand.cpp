// orrimber chart -d (FILE.ged | --db DIR) [-p CODE] [--profile FILE.orp] [--option KEY=VALUE ...]
//                OUT.orc|OUT.pdf|OUT.png
// Generates a chart as the viewer would and saves it, prints it to PDF or renders it.
#include "chart/ChartEditor.h"
#include "chart/ChartFile.h"
#include "cli/ChartJob.h"
#include "cli/CliChart.h"
#include "cli/CliCommand.h"
#include "platform/AtomicFile.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// The largest side of a PNG in pixels; RenderChartToPng lowers the zoom below 100 % until the
// whole chart fits.
constexpr int MaxPictureSide = 16000;

int Usage(QTextStream &err)
{
    err << "usage: orrimber chart -d (FILE.ged | --db DIR) [-p CODE] [--profile FILE.orp] [--option KEY=VALUE ...] "
           "OUT.orc|OUT.pdf|OUT.png\n";
    err.flush();
    // 64 is the usual exit code for a usage error (EX_USAGE in sysexits), as the other subcommands
    // return.
    return 64;
}

int RunChart(const QStringList &args, QTextStream &out, QTextStream &err)
{
    QElapsedTimer clock;
    clock.start();
    TChartJob job;
    int kinds = 0;
    QString target;
    QStringList profiles, options;
    // A flag takes its value only when one follows; a value flag that comes last falls through to
    // the final else and is a usage error.
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        const bool hasValue = i + 1 < args.size();
        // Every -d, -a or -w counts, so giving two, even the same one twice, fails the kinds check
        // below.
        if (a == QLatin1String("-d") || a == QLatin1String("-a") || a == QLatin1String("-w")) {
            job.Kind = a == QLatin1String("-d") ? ckDescendant : a == QLatin1String("-a") ? ckAncestral : ckWheel;
            ++kinds;
        } else if (a == QLatin1String("--db") && hasValue && job.DbFolder.isEmpty()) {
            job.DbFolder = args[++i];
        } else if (a == QLatin1String("-p") && hasValue) {
            bool ok = false;
            // Only positive codes are accepted: "0", "-5" or "abc" end in usage.
            job.RootCode = args[++i].toLongLong(&ok);
            if (!ok || job.RootCode <= 0)
                return Usage(err);
        } else if (a == QLatin1String("--profile") && hasValue) {
            profiles << args[++i];
        } else if (a == QLatin1String("--option") && hasValue) {
            options << args[++i];
        } else if (!a.startsWith(QLatin1Char('-'))) {
            // The first positional is the input only if it ends in .ged, --db was not given and no
            // target is set yet; otherwise it is the target. "-d tree.ged out.pdf" gives input
            // tree.ged and target out.pdf, and a third positional is refused.
            if (job.GedcomFile.isEmpty() && job.DbFolder.isEmpty() && target.isEmpty() &&
                a.endsWith(QLatin1String(".ged"), Qt::CaseInsensitive))
                job.GedcomFile = a;
            else if (target.isEmpty())
                target = a;
            else
                return Usage(err);
        } else {
            return Usage(err);
        }
    }
    // The two isEmpty tests being equal means both or neither input was given, each a usage error.
    if (kinds != 1 || target.isEmpty() || job.GedcomFile.isEmpty() == job.DbFolder.isEmpty())
        return Usage(err);
    const QString suffix = QFileInfo(target).suffix().toLower();
    // The suffix is lowercased, so "OUT.PDF" also prints a PDF.
    if (suffix != u"orc" && suffix != u"pdf" && suffix != u"png")
        return Usage(err);

    QJsonObject o;
    // Reports an error as JSON on `out`, keeping any fields already put in `o`, and as plain text
    // on `err`; exits 1 unless told 2, used for features not yet available.
    auto fail = [&](const QString &message, int code = 1) {
        o.insert(QStringLiteral("error"), message);
        out << QJsonDocument(o).toJson(QJsonDocument::Indented);
        out.flush();
        err << "orrimber chart: " << message << "\n";
        err.flush();
        return code;
    };
    // Ancestral and wheel charts parse but end here with exit code 2.
    if (job.Kind != ckDescendant)
        return fail(QStringLiteral("%1s are not built yet").arg(ChartKindWords(job.Kind)), 2);
    // The import options and root options of profiles and KEY=VALUE pairs are read by the
    // generation options parser; until it is wired in, they are refused rather than ignored.
    if (!profiles.isEmpty() || !options.isEmpty())
        return fail(QStringLiteral("--profile and --option are not available yet"), 2);

    TChartEditor editor;
    TScopedEditor scope(editor);
    TChartJobResult result;
    if (!GenerateChartJob(job, editor, result))
        return fail(result.Error);

    // For a PDF the count is the sheets printed; for the other outputs it is the page cells that
    // hold elements.
    int64_t pages = 0;
    QString error;
    if (suffix == u"pdf") {
        pages = PrintChartToPdf(editor, target, error);
        if (pages < 0)
            return fail(error);
    } else {
        pages = ChartPageCount(editor);
        if (suffix == u"png") {
            QSize size;
            if (!RenderChartToPng(editor, target, MaxPictureSide, size, error))
                return fail(error);
            o.insert(QStringLiteral("width"), size.width());
            o.insert(QStringLiteral("height"), size.height());
        } else {
            QByteArray data;
            // The chart is serialised into memory first and then written atomically; the write's
            // own error is appended only when it gave one.
            if (!WriteChart(data, editor.Elements(), editor.DbLinks(), editor.ChartSettings, nullptr, false) ||
                !WriteFileAtomically(target, data, &error))
                return fail(QStringLiteral("cannot write ") + target + (error.isEmpty() ? QString() : u": "_qs + error));
        }
    }
    const TRectI b = ChartExtent(editor.Elements());
    o.insert(QStringLiteral("file"), QFileInfo(target).absoluteFilePath());
    o.insert(QStringLiteral("root"), qint64(result.RootCode));
    o.insert(QStringLiteral("people"), result.Outcome.People);
    o.insert(QStringLiteral("families"), result.Outcome.Families);
    // Reported as the deepest generation plus one: a deepest generation of 3 shows 4.
    o.insert(QStringLiteral("generations"), result.Outcome.DeepestGeneration + 1);
    o.insert(QStringLiteral("elements"), qint64(editor.Elements().size()));
    o.insert(QStringLiteral("bounds"), QJsonObject{{QStringLiteral("left"), b.left},
                                                   {QStringLiteral("top"), b.top},
                                                   {QStringLiteral("right"), b.right},
                                                   {QStringLiteral("bottom"), b.bottom}});
    o.insert(QStringLiteral("pages"), qint64(pages));
    if (!result.Outcome.Warning.isEmpty())
        o.insert(QStringLiteral("warning"), result.Outcome.Warning);
    // Wall time for the whole command, parsing included, in seconds.
    o.insert(QStringLiteral("seconds"), clock.nsecsElapsed() / 1e9);
    out << QJsonDocument(o).toJson(QJsonDocument::Indented);
    out.flush();
    return 0;
}

} // namespace

// Listed in the command table, which fixes its place in `orrimber --help`.
extern const TCliCommand ChartCommand = {
    "chart",
    "chart -d (FILE.ged | --db DIR) [-p CODE] [--profile FILE.orp] [--option KEY=VALUE ...] OUT.orc|OUT.pdf|OUT.png   "
    "generate a descendant tree",
    RunChart};
