/*
 * Drives the chart command in-process against the shared royal92 sample and against small files
 * written here. It checks the JSON summary the command prints and the file it writes, whose kind
 * follows the output extension (.orc, .pdf or .png). It also checks the command's refusals. The
 * first test reads its own .orc back through `info --elements` and compares the linked people with
 * a walk of the imported database's Links table, so the chart and info commands are checked
 * against each other. Usage errors exit with 64 and failures of the run with 1, each naming its
 * cause on the error stream.
 */
#include "CliRun.h"
#include "data/FamilyDatabase.h"
#include "data/SqliteDatabase.h"
#include "gedcom/GedcomGrammar.h"
#include "generate/TreeChecks.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace {

QJsonObject Json(const QString &text) { return QJsonDocument::fromJson(text.toUtf8()).object(); }

class ChartCommand : public ::testing::Test
{
protected:
    // Each test gets a fresh temporary folder, and every output file goes into it through Out.
    QTemporaryDir Dir;
    QString Royal = gedtest::SharedFile(QStringLiteral("gedcom/samples/royal92.ged"));
    QString Out(const char *name) const { return Dir.filePath(QString::fromLatin1(name)); }
    // Runs before each test, so commands that read a GEDCOM file find the grammar.
    void SetUp() override { SetGrammarFilePath(gedtest::GrammarPath()); }
};

TEST_F(ChartCommand, SavedChartHoldsTheRootsDescendantsAndTheirSpouses)
{
    ORRIMBER_NEED_SHARED(Royal);
    // -d with -p 1 charts from person 1, and the .orc extension makes the command save a chart
    // file.
    const TCliRun r = Cli({"chart", "-d", Royal, "-p", "1", Out("royal.orc")});
    ASSERT_EQ(r.Code, 0) << qPrintable(r.Err);
    const QJsonObject o = Json(r.Out);
    EXPECT_GT(o["people"].toInt(), 400);
    EXPECT_GT(o["families"].toInt(), 100);
    EXPECT_GT(o["elements"].toInt(), 0);
    EXPECT_GT(o["pages"].toInt(), 0);
    EXPECT_TRUE(o["bounds"].isObject());
    EXPECT_TRUE(o["seconds"].isDouble());

    // The people on the saved chart, as `info --elements` lists their links, against the
    // Links table of the same file.
    const TCliRun info = Cli({"info", "--elements", Out("royal.orc")});
    ASSERT_EQ(info.Code, 0) << qPrintable(info.Err);
    std::set<int> onChart;
    // The list is flat because `info --elements` gives group children after their group, so people
    // inside groups are collected too.
    auto walk = [&](const QJsonArray &list) {
        for (const QJsonValue &v : list) {
            const QJsonObject e = v.toObject();
            const QJsonObject link = e["link"].toObject();
            // Only links into the People table with a positive code are kept; other links and
            // unlinked elements are skipped.
            if (link["table"].toString() == u"People" && link["code"].toInt() > 0)
                onChart.insert(link["code"].toInt());
        }
    };
    walk(Json(info.Out)["elements_list"].toArray());
    gedtest::TImportRun import;
    ASSERT_TRUE(import.ImportFile(Royal));
    // The expected set comes from the same file imported afresh, so any person missing from or
    // added to the chart makes the two sets differ.
    EXPECT_EQ(onChart, treetest::TLinksTable(*import.Tables->Database()).Descendants(1));
}

TEST_F(ChartCommand, PrintsThePagesHoldingTheChartAndRendersAPictureWithinItsLimit)
{
    ORRIMBER_NEED_SHARED(Royal);
    const TCliRun pdf = Cli({"chart", "-d", Royal, "-p", "1", Out("royal.pdf")});
    ASSERT_EQ(pdf.Code, 0) << qPrintable(pdf.Err);
    QFile f(Out("royal.pdf"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The file begins with %PDF, so the .pdf extension chose the PDF writer.
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_GT(Json(pdf.Out)["pages"].toInt(), 10);

    const TCliRun png = Cli({"chart", "-d", Royal, "-p", "1", Out("royal.png")});
    ASSERT_EQ(png.Code, 0) << qPrintable(png.Err);
    const QJsonObject o = Json(png.Out);
    // The picture stays within 16000 pixels a side yet is still wider than 1000, so the chart was
    // drawn within the limit rather than dropped.
    EXPECT_LE(o["width"].toInt(), 16000);
    EXPECT_LE(o["height"].toInt(), 16000);
    EXPECT_GT(o["width"].toInt(), 1000);
    EXPECT_FALSE(QImage(Out("royal.png")).isNull());
}

TEST_F(ChartCommand, RefusesWhatItCannotDoWithAReason)
{
    QFile ged(Out("one.ged"));
    ASSERT_TRUE(ged.open(QIODevice::WriteOnly));
    // A minimal GEDCOM file with CRLF line ends: one individual and no family.
    ged.write("0 HEAD\r\n1 CHAR ANSI\r\n0 @I1@ INDI\r\n1 NAME Solo /Person/\r\n0 TRLR\r\n");
    ged.close();
    struct Case
    {
        QStringList Args;
        int Code;
        const char *Says;
    };
    // Person 7 is not in the file (exit 1, and the message names 7); the input is missing (exit
    // 1); the extension is unknown, or no chart kind is given (both exit 64 with the usage text).
    const Case cases[] = {
        {{"chart", "-d", Out("one.ged"), "-p", "7", Out("p.orc")}, 1, "7"},
        {{"chart", "-d", Out("missing.ged"), Out("m.orc")}, 1, "missing.ged"},
        {{"chart", "-d", Out("one.ged"), Out("x.txt")}, 64, "usage"},
        {{"chart", Out("one.ged"), Out("n.orc")}, 64, "usage"},
    };
    for (const Case &c : cases) {
        const TCliRun r = Cli(c.Args);
        EXPECT_EQ(r.Code, c.Code) << qPrintable(c.Args.join(' '));
        EXPECT_TRUE(r.Err.contains(QString::fromLatin1(c.Says))) << qPrintable(r.Err);
    }
    // Chart options reach the run: across the page, no statistics box.
    const TCliRun across = Cli({"chart", "-d", Out("one.ged"), "--option", "PSFStats=N", Out("across.orc")});
    ASSERT_EQ(across.Code, 0) << qPrintable(across.Err);
    EXPECT_EQ(Json(across.Out)["elements"].toInt(), 1); // the person's group alone
    // An unknown option name is a usage error, and the message repeats the name.
    const TCliRun bad = Cli({"chart", "-d", Out("one.ged"), "--option", "PSFNothing=1", Out("bad.orc")});
    EXPECT_EQ(bad.Code, 64);
    EXPECT_TRUE(bad.Err.contains(u"PSFNothing"));

    // A file with one person makes a chart of one person, of every kind.
    for (const char *kind : {"-d", "-a", "-w"}) {
        // With no -p, each of -d, -a and -w succeeds on the one-person file and charts just that
        // person.
        const TCliRun one = Cli({"chart", kind, Out("one.ged"), Out("one.orc")});
        ASSERT_EQ(one.Code, 0) << kind << qPrintable(one.Err);
        EXPECT_EQ(Json(one.Out)["people"].toInt(), 1) << kind;
    }
}

// Codes of a database made by another program can be anything. Here the root's child has
// code -1 and every other code is positive, so the walks look up -1 among densely numbered
// codes.
TEST_F(ChartCommand, ANegativeCodeInTheLinksIsWalkedLikeAnyOther)
{
    const QString folder = Dir.filePath(QStringLiteral("db"));
    CreateFamilyDatabase(folder);
    {
        // The database is opened in its own scope, so it is released before the command opens the
        // same folder.
        auto db = TDatabase::Open(folder, false, false);
        db->Exec(QStringLiteral("INSERT INTO People (Code, Surname, Firstnames, Male) VALUES "
                                "(1, 'Root', 'Adam', 1), (2, 'Root', 'Eve', 0), (-1, 'Root', 'Cain', 1)"));
        db->Exec(QStringLiteral("INSERT INTO Families (Code) VALUES (1)"));
        // Persons 1 and 2 belong to family 1 through P rows, and family 1 has child -1 through an
        // F row.
        db->Exec(QStringLiteral("INSERT INTO Links (RecType, PersFam, ChildMarr, \"Order\", Definite) VALUES "
                                "('P', 1, 1, 1, 1), ('P', 2, 1, 1, 1), ('F', 1, -1, 1, 1)"));
    }
    const int people[] = {3, 1, 1}; // the son's ancestors are the root's family; -a and -w start at the root
    int i = 0;
    for (const char *kind : {"-d", "-a", "-w"}) {
        // --db reads the database folder directly instead of a GEDCOM file.
        const TCliRun r = Cli({"chart", kind, "--db", folder, "-p", "1", Out("negative.orc")});
        ASSERT_EQ(r.Code, 0) << kind << qPrintable(r.Err);
        EXPECT_EQ(Json(r.Out)["people"].toInt(), people[i++]) << kind;
    }
}

} // namespace
