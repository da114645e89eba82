// orrimber-sqlite, SQLite's own shell with the family database's text order: a database that
// the companion imported can be queried, changed and checked by it.
#include "support/TestPaths.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct TRun
{
    int Code = -1;
    QString Out, Err;
};

TRun RunProgram(const QString &program, const QStringList &args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start(testpaths::binary(program), args);
    TRun r;
    if (!p.waitForFinished(60000))
        return r;
    r.Code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.Out = QString::fromUtf8(p.readAllStandardOutput());
    r.Err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

class SqliteShell : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const TRun import = RunProgram(QStringLiteral("orrimber"), {QStringLiteral("import"),
                                                             testpaths::fixture(QStringLiteral("gedcom/integrity.ged")),
                                                             QStringLiteral("--db"), Dir.path()});
        ASSERT_EQ(import.Code, 0) << import.Err.toStdString();
        Db = Dir.filePath(QStringLiteral("family.db"));
    }
    // Runs SQL through the shell; output lines as the shell prints them.
    TRun Sql(const QString &sql) { return RunProgram(QStringLiteral("orrimber-sqlite"), {Db, sql}); }

    QTemporaryDir Dir;
    QString Db;
};

TEST_F(SqliteShell, QueriesChangesAndChecksAnImportedDatabase)
{
    // The surname column compares without case, by the program's collation.
    TRun r = Sql(QStringLiteral("SELECT Code, Firstnames FROM People WHERE Surname='ASH' ORDER BY Code"));
    ASSERT_EQ(r.Code, 0) << r.Err.toStdString();
    EXPECT_EQ(r.Out, QStringLiteral("1|Adam\n4|Dora\n5|Emil\n"));

    // A change keeps the case-insensitive indexes (built on the key function) up to date.
    r = Sql(QStringLiteral("UPDATE People SET Surname='\u00c5sh' WHERE Code=4; "
                           "SELECT Code FROM People WHERE Surname='\u00e5SH';"
                           "SELECT group_concat(Code) FROM People INDEXED BY \"People.IdxSurname\" "
                           "WHERE win1252_fold(Surname)=win1252_fold('ASH');"));
    ASSERT_EQ(r.Code, 0) << r.Err.toStdString();
    EXPECT_EQ(r.Out, QStringLiteral("4\n1,5\n"));

    r = Sql(QStringLiteral("INSERT INTO People (Code, Surname, Firstnames) VALUES (7, 'Oak', 'Gus'); "
                           "SELECT count(*) FROM People WHERE Surname COLLATE WIN1252_NOCASE > 'm';"
                           "PRAGMA integrity_check;"));
    ASSERT_EQ(r.Code, 0) << r.Err.toStdString();
    EXPECT_EQ(r.Out, QStringLiteral("2\nok\n")); // Oak and Åsh

    // The program takes the file the shell changed back: it empties it and imports again.
    const TRun more = RunProgram(QStringLiteral("orrimber"), {QStringLiteral("import"),
                                                       testpaths::fixture(QStringLiteral("gedcom/notes.ged")),
                                                       QStringLiteral("--db"), Dir.path(), QStringLiteral("--replace")});
    EXPECT_EQ(more.Code, 0) << more.Err.toStdString();
    EXPECT_EQ(Sql(QStringLiteral("PRAGMA integrity_check")).Out, QStringLiteral("ok\n"));
}

} // namespace
