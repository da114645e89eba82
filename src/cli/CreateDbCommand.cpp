// orrimber createdb: makes an empty family database in a folder.
#include "cli/CliChart.h"
#include "cli/CliCommand.h"
#include "data/FamilyDatabase.h"

#include <QDir>
#include <QJsonObject>

namespace {

int RunCreateDb(const QStringList &args, QTextStream &out, QTextStream &err)
{
    // Exactly one argument, the folder; anything else exits 64.
    if (args.size() != 1) {
        err << "usage: orrimber createdb DIR\n";
        err.flush();
        return 64;
    }
    const QString folder = QDir(args[0]).absolutePath();
    try {
        // Failure comes as a TDatabaseError, reported on `err` with exit code 1.
        CreateFamilyDatabase(folder);
    } catch (const TDatabaseError &e) {
        err << "orrimber createdb: " << e.Message() << "\n";
        err.flush();
        return 1;
    }
    // Reports the database file's full path inside the folder as JSON.
    WriteJson(out, QJsonObject{{QStringLiteral("database"), QDir(folder).filePath(QLatin1String(TDatabase::FileName))}});
    return 0;
}

} // namespace

extern const TCliCommand CreateDbCommand;
const TCliCommand CreateDbCommand = {"createdb", "createdb DIR   create an empty family database in DIR", RunCreateDb};
