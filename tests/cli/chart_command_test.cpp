#include "CliRun.h"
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
    QTemporaryDir Dir;
    QString Royal = gedtest::SharedFile(QStringLiteral("gedcom/samples/royal92.ged"));
    QString Out(const char *name) const { return Dir.filePath(QString::fromLatin1(name)); }
    void SetUp() override { SetGrammarFilePath(gedtest::GrammarPath()); }
};

TEST_F(ChartCommand, SavedChartHoldsTheRootsDescendantsAndTheirSpouses)
{
    ORRIMBER_NEED_SHARED(Royal);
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
    auto walk = [&](const QJsonArray &list) {
        for (const QJsonValue &v : list) {
            const QJsonObject e = v.toObject();
            const QJsonObject link = e["link"].toObject();
            if (link["table"].toString() == u"People" && link["code"].toInt() > 0)
                onChart.insert(link["code"].toInt());
        }
    };
    walk(Json(info.Out)["elements_list"].toArray());
    gedtest::TImportRun import;
    ASSERT_TRUE(import.ImportFile(Royal));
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
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_GT(Json(pdf.Out)["pages"].toInt(), 10);

    const TCliRun png = Cli({"chart", "-d", Royal, "-p", "1", Out("royal.png")});
    ASSERT_EQ(png.Code, 0) << qPrintable(png.Err);
    const QJsonObject o = Json(png.Out);
    EXPECT_LE(o["width"].toInt(), 16000);
    EXPECT_LE(o["height"].toInt(), 16000);
    EXPECT_GT(o["width"].toInt(), 1000);
    EXPECT_FALSE(QImage(Out("royal.png")).isNull());
}

TEST_F(ChartCommand, RefusesWhatItCannotDoWithAReason)
{
    QFile ged(Out("one.ged"));
    ASSERT_TRUE(ged.open(QIODevice::WriteOnly));
    ged.write("0 HEAD\r\n1 CHAR ANSI\r\n0 @I1@ INDI\r\n1 NAME Solo /Person/\r\n0 TRLR\r\n");
    ged.close();
    struct Case
    {
        QStringList Args;
        int Code;
        const char *Says;
    };
    const Case cases[] = {
        {{"chart", "-a", Out("one.ged"), Out("a.orc")}, 2, "not built yet"},
        {{"chart", "-w", Out("one.ged"), Out("w.orc")}, 2, "not built yet"},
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
    // A file with one person makes a chart of one person.
    const TCliRun one = Cli({"chart", "-d", Out("one.ged"), Out("one.orc")});
    ASSERT_EQ(one.Code, 0) << qPrintable(one.Err);
    EXPECT_EQ(Json(one.Out)["people"].toInt(), 1);
}

} // namespace
