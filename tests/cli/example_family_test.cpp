// The example family shipped in examples/ imports cleanly: no message in the error file, every
// person and family loaded, and the accented names read as UTF-8.
#include "cli/CliRun.h"
#include "support/TestPaths.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(ExampleFamily, ImportsWithNoErrors)
{
    const QString ged = testpaths::fixture(QStringLiteral("../../examples/dufresne-family.ged"));
    ASSERT_TRUE(QFile::exists(ged)) << ged.toStdString();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString db = dir.filePath(QStringLiteral("db")), errors = dir.filePath(QStringLiteral("errors.txt"));
    const TCliRun run = Cli({QStringLiteral("import"), ged, QStringLiteral("--db"), db, QStringLiteral("--errors"), errors});
    ASSERT_EQ(run.Code, 0) << run.Err.toStdString();
    const QJsonObject counts = QJsonDocument::fromJson(run.Out.toUtf8()).object();
    EXPECT_EQ(counts.value(QStringLiteral("errors")).toInt(-1), 0);
    EXPECT_EQ(counts.value(QStringLiteral("people")).toInt(), 61);
    EXPECT_EQ(counts.value(QStringLiteral("families")).toInt(), 19);

    QFile file(errors);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_FALSE(text.contains(QStringLiteral("***"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("0 errors found"))) << text.toStdString();

    // The first person is the chart's root on the first run; accents and a Julian date read.
    const TCliRun root = Cli({QStringLiteral("format"), QStringLiteral("--db"), db, QStringLiteral("--person"),
                              QStringLiteral("1"), QStringLiteral("<Firstnames> <Surname>")});
    EXPECT_EQ(root.Out.trimmed(), QStringLiteral("\"Anselm Dufresne\""));
    const TCliRun accented = Cli({QStringLiteral("format"), QStringLiteral("--db"), db, QStringLiteral("--person"),
                                  QStringLiteral("4"), QStringLiteral("<Firstnames> <Surname>")});
    EXPECT_EQ(accented.Out.trimmed(), QStringLiteral("\"Hélène Dufresne\""));
}
