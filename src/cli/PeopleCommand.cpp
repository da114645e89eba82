// orrimber people: lists the people of a family database as the root selection grid shows
// them, one JSON object a line, so that scripts can pick a root.
#include "cli/CliCommand.h"
#include "data/FamilyDatabase.h"
#include "data/SqliteDatabase.h"
#include "generate/RecordGrid.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Prints the problem and the usage line, and returns exit code 64.
int Usage(QTextStream &err, const QString &problem)
{
    err << "orrimber people: " << problem << "\n"
        << "usage: orrimber people --db DIR [--sort surname|firstnames|date|place|code] [--find TEXT]\n";
    err.flush();
    return 64;
}

// Prints the message alone, and returns exit code 1.
int Fail(QTextStream &err, const QString &message)
{
    err << "orrimber people: " << message << "\n";
    err.flush();
    return 1;
}

// The grid column of a --sort word.
int SortColumnOf(const QString &word)
{
    // A word's position is its grid column: code 0, surname 1 (the default below), firstnames 2,
    // date 3, place 4. Words are matched with case.
    static const char *const words[] = {"code", "surname", "firstnames", "date", "place"};
    for (int i = 0; i < 5; ++i)
        if (word == QLatin1String(words[i]))
            return i;
    return -1;
}

int RunPeople(const QStringList &args, QTextStream &out, QTextStream &err)
{
    QString folder, find;
    bool finding = false;
    int column = 1;
    // Every argument must be one of the three flags, followed by a value. A repeated flag keeps
    // its last value.
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        // There are no positional arguments, so any bare word ends in the usage message.
        if (a != u"--db" && a != u"--sort" && a != u"--find")
            return Usage(err, QStringLiteral("unknown argument %1").arg(a));
        if (i + 1 >= args.size())
            return Usage(err, a + QStringLiteral(" needs a value"));
        const QString v = args[++i];
        if (a == u"--db") {
            folder = v;
        } else if (a == u"--sort") {
            column = SortColumnOf(v);
            if (column < 0)
                return Usage(err, QStringLiteral("--sort takes surname, firstnames, date, place or code"));
        } else {
            find = v;
            finding = true;
        }
    }
    if (folder.isEmpty())
        return Usage(err, QStringLiteral("--db is required"));
    const QString absolute = QDir(folder).absolutePath();
    // Checked before anything is opened, so a folder without a database is reported plainly.
    if (!LinkedDatabaseUsable(absolute))
        return Fail(err, QStringLiteral("no family database in %1").arg(folder));

    TRecordGridModel grid(TGridKind::People);
    try {
        // Both a refused database and a refused sort order are reported through the grid's
        // LastError. Exceptions thrown while opening are caught below.
        if (!grid.SetDatabase(TDatabase::Open(absolute, true, false)) || !grid.SortBy(column))
            return Fail(err, grid.LastError());
    } catch (const TDatabaseError &e) {
        return Fail(err, e.Message());
    }
    // Checked only after sorting, since whether search works depends on the chosen order; the code
    // and date orders refuse --find.
    if (finding && !grid.SearchEnabled())
        return Usage(err, QStringLiteral("--find works with the surname, firstnames and place orders"));
    // With --find the list starts at the nearest key, as the dialog positions its grid.
    const int first = finding ? std::max(grid.Search(find), 0) : 0;
    // Rows before the found one are left out. A negative answer from Search is clamped to 0, so
    // with no match the whole list is printed.
    for (int row = first; row < grid.Count(); ++row) {
        QJsonObject o;
        // The code comes from CodeAt, not from column 0. Columns 1 to 4 match the sort words
        // above.
        o.insert(QStringLiteral("code"), grid.CodeAt(row));
        o.insert(QStringLiteral("surname"), grid.Cell(row, 1));
        o.insert(QStringLiteral("firstnames"), grid.Cell(row, 2));
        o.insert(QStringLiteral("birth_date"), grid.Cell(row, 3));
        o.insert(QStringLiteral("birth_place"), grid.Cell(row, 4));
        // Compact output, one object per line, so a script can read the list line by line.
        out << QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)) << "\n";
    }
    out.flush();
    return 0;
}

} // namespace

extern const TCliCommand PeopleCommand;
const TCliCommand PeopleCommand = {
    "people", "people --db DIR [--sort surname|firstnames|date|place|code] [--find TEXT]   list the people as the root selection shows them",
    RunPeople};
