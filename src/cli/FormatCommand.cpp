// orrimber format: expands data text formats against one person or family of a family
// database and prints each result as a JSON string, one a line.
#include "cli/CliCommand.h"
#include "data/FamilyDatabase.h"
#include "data/SqliteDatabase.h"
#include "data/TableCursor.h"
#include "generate/DataFormat.h"
#include "generate/LinkExpander.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

// Caps the NoOfReps count from a replacements file. Together with the clamp below, this means at
// most 1000 entries are read and a negative count reads none.
constexpr int MaxReplacements = 1000;

int Usage(QTextStream &err, const QString &problem)
{
    err << "orrimber format: " << problem << "\n"
        << "usage: orrimber format --db DIR (--person CODE | --family CODE) [--replacements FILE]\n"
           "                       [--privacy N] [--births-private] [--keep-blank-lines]\n"
           "                       [--date-layout N] [--date-separator C] [--date-zeros] FORMAT...\n";
    err.flush();
    return 64;
}

int Fail(QTextStream &err, const QString &message)
{
    err << "orrimber format: " << message << "\n";
    err.flush();
    return 1;
}

// Serialises a one-element array compactly and cuts off the brackets, which leaves a JSON string
// literal. For example, a"b becomes ["a\"b"], and the cut gives "a\"b" with its quotes.
QString JsonString(const QString &s)
{
    const QByteArray array = QJsonDocument(QJsonArray{s}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

// The [Replace] section of a settings file.
bool ReadReplacements(const QString &path, TReplacementList &list, QString &error)
{
    TIniFile ini;
    if (ini.Load(path, &error) != TIniFile::TLoadResult::Loaded) {
        // A failed load that gave no message gets one naming the path.
        if (error.isEmpty())
            error = QStringLiteral("cannot read %1").arg(path);
        return false;
    }
    const QString section = QStringLiteral("Replace");
    const int count = std::clamp(ini.ReadInteger(section, QStringLiteral("NoOfReps"), 0), 0, MaxReplacements);
    // Reads the keys Rep1Find, Rep1With and Rep1Case up to RepN, where N is the clamped count. A
    // missing key gives empty find or with text and a case flag of false.
    for (int i = 1; i <= count; ++i) {
        const QString n = QStringLiteral("Rep") + QString::number(i);
        list.push_back({ini.ReadString(section, n + QStringLiteral("Find"), QString()),
                        ini.ReadString(section, n + QStringLiteral("With"), QString()),
                        ini.ReadBool(section, n + QStringLiteral("Case"), false)});
    }
    return true;
}

// A format argument's lines, joined as links store them.
QString FormatFromArgument(const QString &arg)
{
    // Splits on line feeds and drops a trailing carriage return from each line, so text with CRLF
    // endings gives the same format as text with LF endings.
    QStringList lines = arg.split(u'\n');
    for (QString &l : lines)
        if (l.endsWith(u'\r'))
            l.chop(1);
    return JoinFormat(lines);
}

// Parses the arguments, checks the database and every format, and then expands each format for the
// one record, printing each result. Anything after -- is taken as a format, even if it starts with
// --.
int RunFormat(const QStringList &args, QTextStream &out, QTextStream &err)
{
    QString folder, replacementsFile;
    QString table;
    qint64 code = 0;
    TExpandSettings settings;
    QStringList formats;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == u"--db" || a == u"--replacements" || a == u"--person" || a == u"--family" || a == u"--privacy" ||
            a == u"--date-layout" || a == u"--date-separator") {
            if (!hasValue)
                return Usage(err, a + QStringLiteral(" needs a value"));
            const QString v = args[++i];
            if (a == u"--db") {
                folder = v;
            } else if (a == u"--replacements") {
                replacementsFile = v;
            } else if (a == u"--date-layout") {
                bool ok = false;
                const int n = v.toInt(&ok);
                if (!ok || n < 0 || n >= DateFormatCount)
                    return Usage(err, QStringLiteral("--date-layout needs a number from 0 to 12"));
                settings.OutputFormat.FormatIndex = uint8_t(n);
            } else if (a == u"--date-separator") {
                if (v.size() != 1)
                    return Usage(err, QStringLiteral("--date-separator needs one character"));
                settings.OutputFormat.Separator = v[0];
            } else if (a == u"--privacy") {
                bool ok = false;
                settings.PrivacyLimit = v.toInt(&ok);
                if (!ok)
                    return Usage(err, QStringLiteral("--privacy needs a whole number"));
            } else {
                // --person and --family both set table, so giving either one a second time is
                // refused.
                if (!table.isEmpty())
                    return Usage(err, QStringLiteral("give one of --person and --family"));
                bool ok = false;
                code = v.toLongLong(&ok);
                // The code is parsed as 64-bit so that values beyond the int32 range are refused
                // rather than wrapping when they are later cast to int32_t for the link.
                if (!ok || code <= 0 || code > INT32_MAX)
                    return Usage(err, a + QStringLiteral(" needs a record code above 0"));
                table = a == u"--person" ? QStringLiteral("People") : QStringLiteral("Families");
            }
        } else if (a == u"--births-private") {
            settings.KeepBirthsPrivate = true;
        } else if (a == u"--date-zeros") {
            settings.OutputFormat.LeadingZeros = 1;
        } else if (a == u"--keep-blank-lines") {
            settings.IgnoreBlankLines = false;
        } else if (a == u"--") {
            formats += args.mid(i + 1);
            break;
        } else if (a.startsWith(u"--")) {
            return Usage(err, QStringLiteral("unknown option %1").arg(a));
        } else {
            formats += a;
        }
    }
    if (folder.isEmpty())
        return Usage(err, QStringLiteral("--db is required"));
    if (table.isEmpty())
        return Usage(err, QStringLiteral("--person or --family is required"));
    if (formats.isEmpty())
        return Usage(err, QStringLiteral("no format given"));

    TLinkExpander expander;
    expander.ImportSettings = settings;
    if (!replacementsFile.isEmpty()) {
        QString error;
        if (!ReadReplacements(replacementsFile, expander.Replacements, error))
            return Fail(err, error);
    }
    const QString absolute = QDir(folder).absolutePath();
    // Checks that the folder holds a family database before the table is opened.
    if (!LinkedDatabaseUsable(absolute))
        return Fail(err, QStringLiteral("no family database in %1").arg(folder));

    // Every format is checked against the table before anything is printed.
    QStringList columns;
    try {
        // db and t live only inside this block; the column names are the only thing taken out of
        // it.
        auto db = TDatabase::Open(absolute, true, false);
        TTable t(db, table);
        if (!t.Open())
            return Fail(err, t.LastError());
        columns = t.FieldNames();
    } catch (const TDatabaseError &e) {
        return Fail(err, e.Message());
    }
    QStringList joined;
    for (const QString &f : std::as_const(formats)) {
        const QString format = FormatFromArgument(f);
        QString detail;
        TFormatProblem problem = TFormatProblem::None;
        // Only an unknown field stops the run here. Any other problem ValidateFormat reports is
        // left for the expansion step.
        if (!ValidateFormat(format, columns, detail, &problem) && problem == TFormatProblem::UnknownField)
            return Fail(err, detail);
        joined += format;
    }

    for (const QString &format : std::as_const(joined)) {
        TTreeLink link;
        // The link is built like a stored one, with database index 0 and unlocked, and the
        // expander is given the database folder alongside it.
        link.DbIndex = 0;
        link.TableName = table;
        link.RecordCode = int32_t(code);
        link.Format = format;
        link.Locked = 0;
        QString text, error;
        if (!expander.Expand(link, absolute, false, text, &error)) {
            // Results printed so far are flushed before the error, so lines from earlier formats
            // still reach out.
            out.flush();
            return Fail(err, error);
        }
        out << JsonString(text) << "\n";
    }
    out.flush();
    return 0;
}

} // namespace

// Declaring it extern gives the const definition external linkage. Without this, a const at
// namespace scope would be local to this file.
extern const TCliCommand FormatCommand;
const TCliCommand FormatCommand = {
    "format",
    "format --db DIR (--person CODE | --family CODE) [--replacements FILE] FORMAT...   expand data text formats",
    RunFormat};
