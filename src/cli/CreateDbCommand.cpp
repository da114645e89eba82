// orrimber createdb: makes an empty family database in a folder.
#include "cli/CliCommand.h"
#include "data/FamilyDatabase.h"

#include <QDir>

namespace {

int RunCreateDb(const QStringList &args, QTextStream &out, QTextStream &err)
{
    if (args.size() != 1) {
        err << "usage: orrimber createdb DIR\n";
        err.flush();
        return 64;
    }
    const QString folder = QDir(args[0]).absolutePath();
    try {
        CreateFamilyDatabase(folder);
    } catch (const TDatabaseError &e) {
        err << "orrimber createdb: " << e.Message() << "\n";
        err.flush();
        return 1;
    }
    out << QDir(folder).filePath(QLatin1String(TDatabase::FileName)) << "\n";
    out.flush();
    return 0;
}

} // namespace

extern const TCliCommand CreateDbCommand;
const TCliCommand CreateDbCommand = {"createdb", "createdb DIR   create an empty family database in DIR", RunCreateDb};
