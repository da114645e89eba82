// The companion's format command and the element list of `info --elements`.
#include "generate/FormatDb.h"
#include "support/ChartCanvas.h"
#include "chart/ChartFile.h"
#include "chart/ChartGroup.h"
#include "chart/ChartLine.h"
#include "chart/ChartShape.h"
#include "chart/ChartState.h"
#include "chart/ChartText.h"
#include "cli/CliRun.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace {

TEST(FormatCommand, PrintsEachFormatAsAJsonLine)
{
    FormatDb data;
    // Rule 1 turns street into St., then rule 2, with Rep2Case=Y, turns St. into Street.
    const QString reps = data.Dir.filePath(u"reps.ini"_s);
    QFile f(reps);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Replace]\nNoOfReps=2\nRep1Find=street\nRep1With=St.\nRep2Find=St.\nRep2With=Street\nRep2Case=Y\n");
    f.close();

    // Each format after the options is applied to person 1 and printed as one quoted JSON string
    // per line. A format with no fields, such as m., prints as given.
    TCliRun r = Cli({u"format"_s, u"--db"_s, data.Folder, u"--person"_s, u"1"_s, u"[P<Code>] <Firstnames> <Surname>"_s,
                  u"b. <Birth date> <Birth place>\nc. <Christening date>\nd. <Death date>"_s, u"m."_s, u"\"<~Notes>\""_s});
    ASSERT_EQ(r.Code, 0) << qPrintable(r.Err);
    // Line breaks inside a format come out as an escaped \r\n. The christening line is absent from
    // the output, while the birth and death lines remain.
    EXPECT_EQ(r.Out, u"\"[P1] Åsa Öberg\"\n\"b. 12 March 1850 Street\\r\\nd. BEF 1900\"\n\"m.\"\n\"\\\"First note\\\"\"\n"_s);

    r = Cli({u"format"_s, u"--db"_s, data.Folder, u"--family"_s, u"1"_s, u"--replacements"_s, reps,
             u"<Marriage place>"_s});
    ASSERT_EQ(r.Code, 0) << qPrintable(r.Err);
    EXPECT_EQ(r.Out, u"\"High Street\"\n"_s); // both rules, in order

    // For person 2 with --births-private and --privacy 9, the birth date comes out empty.
    // --keep-blank-lines keeps the line anyway, leaving two spaces before the place.
    r = Cli({u"format"_s, u"--db"_s, data.Folder, u"--person"_s, u"2"_s, u"--births-private"_s, u"--privacy"_s, u"9"_s,
             u"--keep-blank-lines"_s, u"b. <Birth date> <Birth place>\nx <Firstnames>"_s});
    ASSERT_EQ(r.Code, 0) << qPrintable(r.Err);
    EXPECT_EQ(r.Out, u"\"b.  Oslo\\r\\nx Jörg\"\n"_s);

    // Layout 0 with separator . and --date-zeros prints the day and month with leading zeros:
    // 01.01.1990.
    r = Cli({u"format"_s, u"--db"_s, data.Folder, u"--person"_s, u"2"_s, u"--date-layout"_s, u"0"_s,
             u"--date-separator"_s, u"."_s, u"--date-zeros"_s, u"<Birth date>"_s});
    ASSERT_EQ(r.Code, 0) << qPrintable(r.Err);
    EXPECT_EQ(r.Out, u"\"01.01.1990\"\n"_s);
}

TEST(FormatCommand, RefusesUnknownFieldsMissingRecordsAndBadArguments)
{
    FormatDb data;
    // A field of another table: the validation message, nothing printed.
    TCliRun r = Cli({u"format"_s, u"--db"_s, data.Folder, u"--family"_s, u"1"_s, u"m."_s, u"<Surname>"_s});
    EXPECT_EQ(r.Code, 1);
    EXPECT_TRUE(r.Out.isEmpty());
    EXPECT_TRUE(r.Err.contains(u"Unknown field \"<Surname>\""_s)) << qPrintable(r.Err);
    // A stray bracket is not an unknown field: the text up to it is printed.
    r = Cli({u"format"_s, u"--db"_s, data.Folder, u"--person"_s, u"1"_s, u"<Code>\na > b"_s});
    EXPECT_EQ(r.Code, 0);
    EXPECT_EQ(r.Out, u"\"1\"\n"_s);

    // A code absent from the database fails with exit 1, and the message names the code.
    r = Cli({u"format"_s, u"--db"_s, data.Folder, u"--person"_s, u"99"_s, u"<Code>"_s});
    EXPECT_EQ(r.Code, 1);
    EXPECT_TRUE(r.Err.contains(u"99"_s));
    // A database folder that does not exist also fails with exit 1.
    r = Cli({u"format"_s, u"--db"_s, data.Dir.filePath(u"none"_s), u"--person"_s, u"1"_s, u"<Code>"_s});
    EXPECT_EQ(r.Code, 1);
    // Each of these is a usage error with exit 64: no --db; no record; no format; both --person
    // and --family; person 0; date layout 13.
    for (const QStringList &bad : {QStringList{u"format"_s, u"--person"_s, u"1"_s, u"x"_s},
                                   QStringList{u"format"_s, u"--db"_s, data.Folder, u"x"_s},
                                   QStringList{u"format"_s, u"--db"_s, data.Folder, u"--person"_s, u"1"_s},
                                   QStringList{u"format"_s, u"--db"_s, data.Folder, u"--person"_s, u"1"_s,
                                               u"--family"_s, u"1"_s, u"x"_s},
                                   QStringList{u"format"_s, u"--db"_s, data.Folder, u"--person"_s, u"0"_s, u"x"_s},
                                   QStringList{u"format"_s, u"--db"_s, data.Folder, u"--person"_s, u"1"_s,
                                               u"--date-layout"_s, u"13"_s, u"x"_s}}) {
        r = Cli(bad);
        EXPECT_EQ(r.Code, 64) << qPrintable(bad.join(u' '));
        EXPECT_TRUE(r.Err.contains(u"usage:"_s));
    }
    r = Cli({u"--help"_s});
    EXPECT_TRUE(r.Out.contains(u"format --db DIR"_s));
    EXPECT_TRUE(r.Out.contains(u"info CHART.orc [--elements]"_s));
}

TEST(InfoElements, ListsEveryElementDepthFirst)
{
    QTemporaryDir dir;
    TChartCanvas c;
    TChartEditor &ed = c.Ed;
    // Only place and size are set on these boxes; they are here to appear in the element list.
    auto box = [](int l, int t) {
        auto *s = new TChartShape(0);
        s->Left = l;
        s->Top = t;
        s->Width = 40;
        s->Height = 20;
        return s;
    };
    TChartShape *a = box(100, 50);
    auto *line = new TChartLine(0);
    line->X1 = 120;
    line->Y1 = 70;
    line->X2 = 120;
    line->Y2 = 150;
    // The line is attached as a start only, so the list gives start 1 and a null end.
    a->AttachLine(line, true);
    auto *g = new TChartGroup(0);
    auto *text = new TChartText(0);
    text->Font.Name = u"Arial"_s;
    text->Font.Height = -13;
    text->Text = u"Åsa\r\nb. 1850"_s;
    text->Left = 300;
    text->Top = 300;
    text->Rotation = 900;
    // The link's five fields come back in the list as db, table, code, format and locked.
    text->Link = TTreeLink{0, u"People"_s, 7, u"<Firstnames>\r\nb. <Birth date>"_s, 0};
    text->Measure();
    g->AddChild(text);
    g->AddChild(box(360, 300));
    g->RecalcBounds();
    auto *plain = new TChartText(0);
    plain->Font.Name = u"Arial"_s;
    plain->Font.Height = -13;
    plain->Text = u"plain"_s;
    plain->Measure();
    // Four elements go in at the top level. The list shows six, because the group's text and box
    // follow the group.
    for (TChartElement *e : std::initializer_list<TChartElement *>{a, line, g, plain})
        ed.AddElement(e);
    TDBLink link{u"/family"_s, 1, false};
    std::vector<TDBLink *> links{&link};
    QByteArray bytes;
    ASSERT_TRUE(WriteChart(bytes, ed.Elements(), links, TChartFileSettings{}, nullptr, false));
    const QString path = dir.filePath(u"c.orc"_s);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();

    TCliRun r = Cli({u"info"_s, path});
    ASSERT_EQ(r.Code, 0) << qPrintable(r.Err);
    // Without --elements, the summary has no elements_list key.
    EXPECT_FALSE(QJsonDocument::fromJson(r.Out.toUtf8()).object().contains(u"elements_list"_s));
    r = Cli({u"info"_s, path, u"--elements"_s});
    ASSERT_EQ(r.Code, 0) << qPrintable(r.Err);
    const QJsonArray list = QJsonDocument::fromJson(r.Out.toUtf8()).object()[u"elements_list"_s].toArray();
    ASSERT_EQ(list.size(), 6);
    QStringList kinds;
    QList<int> ids;
    for (const QJsonValue &v : list) {
        kinds += v[u"kind"_s].toString();
        ids += v[u"id"_s].toInt();
    }
    EXPECT_EQ(kinds, (QStringList{u"shape"_s, u"line"_s, u"group"_s, u"text"_s, u"shape"_s, u"text"_s}));
    EXPECT_EQ(ids, (QList<int>{1, 2, 3, 4, 5, 6})); // file order, a group before its children
    EXPECT_EQ(list[0][u"box"_s].toArray(), (QJsonArray{100, 50, 40, 20}));
    // The line's start names element 1, the box it was attached to with true.
    EXPECT_EQ(list[1][u"start"_s].toInt(), 1);
    EXPECT_TRUE(list[1][u"end"_s].isNull());
    // The group lists its children by their ids.
    EXPECT_EQ(list[2][u"children"_s].toArray(), (QJsonArray{4, 5}));
    const QJsonObject t = list[3].toObject();
    EXPECT_EQ(t[u"text"_s].toString(), u"Åsa\r\nb. 1850"_s);
    EXPECT_EQ(t[u"rotation"_s].toInt(), 900);
    EXPECT_EQ(t[u"link"_s].toObject(),
              (QJsonObject{{u"db"_s, 0}, {u"table"_s, u"People"_s}, {u"code"_s, 7},
                           {u"format"_s, u"<Firstnames>\r\nb. <Birth date>"_s}, {u"locked"_s, false}}));
    // An unlinked text has no link key at all, and a shape has no text key.
    EXPECT_FALSE(list[5].toObject().contains(u"link"_s));
    EXPECT_EQ(list[5][u"text"_s].toString(), u"plain"_s);
    EXPECT_FALSE(list[0].toObject().contains(u"text"_s));
}

} // namespace
