// The companion's replacing import killed part way: the database keeps what it held.
#include "data/FamilyDatabase.h"
#include "support/TestPaths.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>

namespace {

void WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

int RunImport(const QStringList &args)
{
    QProcess p;
    p.start(testpaths::binary(QStringLiteral("orrimber")), QStringList{QStringLiteral("import")} + args);
    return p.waitForFinished(60000) ? p.exitCode() : -1;
}

TEST(CliImport, AReplacingImportThatIsKilledLeavesThePreviousData)
{
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("db"));
    const QString small = dir.filePath(QStringLiteral("small.ged"));
    WriteFile(small, "0 HEAD\r\n0 @I1@ INDI\r\n1 NAME Ann /Old/\r\n0 @I2@ INDI\r\n0 TRLR\r\n");
    ASSERT_EQ(RunImport({small, QStringLiteral("--db"), db}), 0);

    // Big enough that the import is still running when the journal shows its transaction.
    QByteArray big = "0 HEAD\r\n1 CHAR ANSI\r\n";
    for (int i = 1; i <= 40000; ++i)
        big += "0 @I" + QByteArray::number(i) + "@ INDI\r\n1 NAME Person" + QByteArray::number(i) +
               " /New/\r\n1 BIRT\r\n2 DATE 1 JAN 1900\r\n2 PLAC Town\r\n";
    big += "0 TRLR\r\n";
    const QString bigPath = dir.filePath(QStringLiteral("big.ged"));
    WriteFile(bigPath, big);

    QProcess p;
    p.start(testpaths::binary(QStringLiteral("orrimber")),
            {QStringLiteral("import"), bigPath, QStringLiteral("--db"), db, QStringLiteral("--replace")});
    ASSERT_TRUE(p.waitForStarted());
    // The journal holds the pages the transaction changed (the emptied tables) until it ends.
    const QString journal = QDir(db).filePath(QStringLiteral("family.db-journal"));
    QElapsedTimer waited;
    waited.start();
    while (QFileInfo(journal).size() == 0 && p.state() == QProcess::Running && waited.elapsed() < 30000)
        QThread::msleep(1);
    ASSERT_EQ(p.state(), QProcess::Running) << "the import ended before it could be killed";
    QThread::msleep(50);
    ::kill(pid_t(p.processId()), SIGKILL);
    p.waitForFinished();

    const auto database = TDatabase::Open(db, false, false); // rolls the journal back
    TTable people(database, QStringLiteral("People"));
    ASSERT_TRUE(people.Open());
    EXPECT_EQ(people.RecordCount(), 2);
}

} // namespace
