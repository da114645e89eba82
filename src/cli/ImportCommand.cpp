// orrimber import: reads a GEDCOM file into a family database and prints what it loaded.
#include "cli/CliCommand.h"
#include "cli/GenerationOptions.h"
#include "data/FamilyDatabase.h"
#include "gedcom/GedcomImport.h"
#include "platform/Progress.h"
#include "platform/SettingsModel.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <utility>
#include <unistd.h>

namespace {

// A bar on the terminal while the import runs; nothing when stderr is not a terminal, so
// that logs and pipes get only the result. Nothing aborts here: an interrupted process
// leaves the database as it was before (the import is one transaction).
class TTerminalProgress final : public TProgress
{
public:
    static bool Wanted() { return isatty(STDERR_FILENO) == 1; }
    void Begin(int64_t maximum, const QString &caption, bool) override
    {
        Maximum = std::max<int64_t>(1, maximum);
        Position = 0;
        Shown = -1;
        // The end of a long caption (the file name) is what tells one stretch from another.
        Caption = caption.size() > CaptionWidth ? QStringLiteral("...") + caption.right(CaptionWidth - 3) : caption;
        Active = true;
        Draw();
    }
    bool Step() override
    {
        if (Active && Position < Maximum) {
            ++Position;
            Draw();
        }
        return true;
    }
    void End() override
    {
        if (!std::exchange(Active, false))
            return;
        std::fputs("\r\033[K", stderr);
        std::fflush(stderr);
    }
    ~TTerminalProgress() override { End(); }

private:
    static constexpr int CaptionWidth = 40, BarWidth = 30;
    void Draw()
    {
        const int percent = int(Position * 100 / Maximum);
        if (percent == Shown)
            return;
        Shown = percent;
        const int filled = percent * BarWidth / 100;
        const QByteArray line = QStringLiteral("\r%1 [%2%3] %4%")
                                    .arg(Caption, -CaptionWidth)
                                    .arg(QString(filled, u'#'), QString(BarWidth - filled, u' '))
                                    .arg(percent, 3)
                                    .toLocal8Bit();
        std::fputs(line.constData(), stderr);
        std::fflush(stderr);
    }
    int64_t Maximum = 1, Position = 0;
    int Shown = -1;
    QString Caption;
    bool Active = false;
};

bool ParseFlag(const QString &v, bool &out)
{
    const QString s = v.trimmed().toUpper();
    if (s == QLatin1String("Y") || s == QLatin1String("1") || s == QLatin1String("YES") || s == QLatin1String("TRUE"))
        out = true;
    else if (s == QLatin1String("N") || s == QLatin1String("0") || s == QLatin1String("NO") || s == QLatin1String("FALSE"))
        out = false;
    else
        return false;
    return true;
}

const char *const GedcomOptionKeys[] = {"GEDITags", "GEDINotes", "GEDIErrFile", "GEDIDates",
                                       "GEDICONC", "GEDICaps", "GEDIStats", "GEDICodePage"};

// The GEDCOM-import keys are this command's own; every other key is a chart option.
bool IsGedcomOptionKey(const QString &text)
{
    const QString key = text.left(text.indexOf(u'=')).trimmed();
    for (const char *k : GedcomOptionKeys)
        if (key.compare(QLatin1String(k), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// KEY=VALUE with the settings keys of the GEDCOM import.
bool ApplyOption(const QString &text, TGedImportOptions &o, QString &error)
{
    const qsizetype eq = text.indexOf(u'=');
    if (eq <= 0) {
        error = QStringLiteral("option must be KEY=VALUE: ") + text;
        return false;
    }
    const QString key = text.left(eq).trimmed();
    const QString value = text.mid(eq + 1);
    struct TFlag
    {
        const char *Key;
        bool TGedImportOptions::*Field;
    };
    static const TFlag flags[] = {
        {"GEDITags", &TGedImportOptions::DupTagsFirst}, {"GEDINotes", &TGedImportOptions::AddNotes},
        {"GEDIErrFile", &TGedImportOptions::AddErrFile}, {"GEDIDates", &TGedImportOptions::InvalidDates},
        {"GEDICONC", &TGedImportOptions::SpaceCONCs},   {"GEDICaps", &TGedImportOptions::Caps},
        {"GEDIStats", &TGedImportOptions::DisplayStats},
    };
    for (const TFlag &f : flags)
        if (key.compare(QLatin1String(f.Key), Qt::CaseInsensitive) == 0) {
            if (!ParseFlag(value, o.*(f.Field))) {
                error = QStringLiteral("not a yes/no value: ") + text;
                return false;
            }
            return true;
        }
    if (key.compare(QLatin1String("GEDICodePage"), Qt::CaseInsensitive) == 0) {
        bool ok = false;
        const int v = value.toInt(&ok);
        if (!ok || v < 0 || v > 4) {
            error = QStringLiteral("code page must be 0 to 4: ") + text;
            return false;
        }
        o.CodePage = v;
        return true;
    }
    error = QStringLiteral("unknown option: ") + key;
    return false;
}

int RunImport(const QStringList &args, QTextStream &out, QTextStream &err)
{
    auto usage = [&]() {
        err << "usage: orrimber import FILE.ged --db DIR [--errors FILE] [--replace] [--profile FILE.orp] "
               "[--option KEY=VALUE ...]\n";
        err.flush();
        return 64;
    };
    // A bad option or profile is told as JSON too, as any other failure of the command.
    auto badOption = [&](const QString &why) {
        QJsonObject o;
        o.insert(QStringLiteral("error"), why);
        out << QJsonDocument(o).toJson(QJsonDocument::Indented);
        out.flush();
        err << "orrimber import: " << why << "\n";
        err.flush();
        return 64;
    };
    QString file, dbDir, errorFile;
    bool replace = false;
    TGedImportOptions options = TGedImportOptions::FromSettings(TSettings());
    // The options of generated charts: here, the output date format of "~D" texts.
    TGenerationOptions chartOptions;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a == QLatin1String("--db") && i + 1 < args.size())
            dbDir = args[++i];
        else if (a == QLatin1String("--errors") && i + 1 < args.size())
            errorFile = args[++i];
        else if (a == QLatin1String("--replace"))
            replace = true;
        else if (a == QLatin1String("--option") && i + 1 < args.size()) {
            const QString &option = args[++i];
            QString why;
            const bool ok = IsGedcomOptionKey(option) ? ApplyOption(option, options, why)
                                                      : ApplyGenerationOption(option, chartOptions, why);
            if (!ok)
                return badOption(why);
        } else if (a == QLatin1String("--profile") && i + 1 < args.size()) {
            QString why;
            if (!ApplyGenerationProfile(args[++i], chartOptions, why))
                return badOption(why);
        } else if (!a.startsWith(QLatin1String("--")) && file.isEmpty())
            file = a;
        else
            return usage();
    }
    options.OutputFormat = chartOptions.Import.OutputDate;
    if (file.isEmpty() || dbDir.isEmpty())
        return usage();
    // Failures print the reason as JSON too ("error"), as the counts of a finished import.
    QJsonObject o;
    o.insert(QStringLiteral("file"), QFileInfo(file).absoluteFilePath());
    auto fail = [&](const QString &message, int code = 1) {
        o.insert(QStringLiteral("error"), message);
        out << QJsonDocument(o).toJson(QJsonDocument::Indented);
        out.flush();
        err << "orrimber import: " << message << "\n";
        err.flush();
        return code;
    };
    if (!QFileInfo(file).isFile())
        return fail(QStringLiteral("cannot read ") + file);
    // Nothing is made or changed for a file that is not GEDCOM.
    if (QString why; !CheckGedcomFile(file, why))
        return fail(why);
    const QString folder = QDir(dbDir).absolutePath();
    if (errorFile.isEmpty())
        errorFile = QDir(folder).filePath(QStringLiteral("GedErr.txt"));

    TFamilyTables tables;
    try {
        CreateFamilyDatabase(folder);
    } catch (const TDatabaseError &e) {
        return fail(e.Message());
    }
    if (!tables.SetDatabaseAlias(folder, true))
        return fail(tables.LastError());
    // A database that already holds people is emptied only on request, and then in the
    // import's own transaction: a failed import leaves it as it was.
    const bool holdsData = tables.PersonTable.RecordCount() > 0 || tables.FamilyTable.RecordCount() > 0;
    if (holdsData && !replace)
        return fail(QStringLiteral("the database in ") + folder + QStringLiteral(" is not empty (use --replace to empty it)"));
    tables.ActivateDatabase(false);

    std::optional<TTerminalProgress> bar;
    if (TTerminalProgress::Wanted())
        bar.emplace();
    const TGedImportResult r = ImportGedcom(QFileInfo(file).absoluteFilePath(), false, tables, errorFile, options, nullptr,
                                            bar ? &*bar : nullptr,
                                            replace ? TGedImportTarget::Replace : TGedImportTarget::Append);
    bar.reset();
    if (!r.Started)
        return fail(r.Failure);
    if (r.RolledBack)
        return fail(r.Failure + QStringLiteral(" (the database keeps what it held before)"));

    auto count = [&](const char *name) {
        TTable t(tables.Database(), QString::fromLatin1(name));
        return t.Open() ? t.RecordCount() : qint64(0);
    };
    QJsonObject records;
    for (const auto &[tag, n] : r.RecordCounts)
        records.insert(tag, n);
    o.insert(QStringLiteral("lines"), r.LinesRead);
    o.insert(QStringLiteral("tags"), r.TagsProcessed);
    o.insert(QStringLiteral("errors"), r.Errors);
    o.insert(QStringLiteral("records"), records);
    o.insert(QStringLiteral("people"), count("People"));
    o.insert(QStringLiteral("families"), count("Families"));
    o.insert(QStringLiteral("links"), count("Links"));
    o.insert(QStringLiteral("errorFile"), errorFile);
    // The data is loaded, but the report of its problems is missing: not a success.
    if (!r.ErrorFileFailure.isEmpty())
        return fail(QStringLiteral("cannot write the error file ") + errorFile + QStringLiteral(": ") + r.ErrorFileFailure, 2);
    out << QJsonDocument(o).toJson(QJsonDocument::Indented);
    out.flush();
    return 0;
}

} // namespace

extern const TCliCommand ImportCommand;
const TCliCommand ImportCommand = {
    "import", "import FILE.ged --db DIR [--errors FILE] [--profile FILE.orp] [--option KEY=VALUE ...] [--replace]   read a GEDCOM file into a family database",
    RunImport};
