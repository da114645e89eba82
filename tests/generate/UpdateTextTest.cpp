/*
 * Tests for updating chart texts linked to database records. The fixture saves a chart of six
 * texts to bytes and to a file; ChangeDatabase then renames person 1, deletes person 3 and changes
 * family 1's marriage place. The tests read the chart back, run manual and automatic updates, and
 * check the texts, the undo snapshots, the modified count and the list of unreadable databases.
 * Further tests expand single links under stored run settings, one format after another, and check
 * which folders count as usable linked databases.
 */
#include "FormatDb.h"
#include "chart/ChartEditor.h"
#include "chart/ChartFileIO.h"
#include "chart/ChartGroup.h"
#include "chart/ChartState.h"
#include "chart/ChartText.h"
#include "data/FamilyDatabase.h"
#include "generate/LinkExpander.h"
#include "generate/UpdateText.h"

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

namespace {

// Records the action name of every undo snapshot and counts MarkModified calls, so a test can see
// whether and how often an update changed the chart.
class TSnapshotEditor : public TChartEditor
{
public:
    QStringList Snapshots;
    int Modified = 0;
    void TakeUndoSnapshot(const QString &action) override { Snapshots << action; }
    void MarkModified() override { ++Modified; }
};

// The top is 10 + 30 * code, so texts for records 1 and 3 sit apart. An empty table name leaves
// the link unset, and the locked flag is stored as 1 or 0. Measure runs after text and font are
// set.
TChartText *LinkedText(const QString &text, const QString &table, int code, const QString &format, bool locked = false)
{
    auto *t = new TChartText(0);
    t->Font.Name = u"Arial"_s;
    t->Font.Height = -13;
    t->Font.Size = 10;
    t->Text = text;
    t->Left = 10;
    t->Top = 10 + 30 * code;
    if (!table.isEmpty()) {
        t->Link.DbIndex = 0;
        t->Link.TableName = table;
        t->Link.RecordCode = code;
        t->Link.Format = format;
        t->Link.Locked = locked ? 1 : 0;
    }
    t->Measure();
    return t;
}

// Collects texts depth first, putting a group's texts where the group stands, so the marriage text
// inside the group is item 1; other kinds of element add nothing.
QStringList Texts(const std::vector<TChartElement *> &list)
{
    QStringList out;
    for (TChartElement *e : list) {
        if (e->Kind == ekText)
            out += static_cast<TChartText *>(e)->Text;
        else if (e->Kind == ekGroup)
            out += Texts(static_cast<TChartGroup *>(e)->Children);
    }
    return out;
}

// A saved chart with texts linked to the database: a name, a marriage inside a group, a locked
// name, the name of person 3, a private field, and a text without a link.
class UpdateTextTest : public ::testing::Test
{
protected:
    FormatDb Data;
    QString ChartPath;
    QByteArray Saved;

    // Built in a local editor; the saved bytes stay in Saved so a later test can compare a rewrite
    // byte for byte.
    void SetUp() override
    {
        TSnapshotEditor ed;
        TScopedEditor scope(ed);
        // The only link, index 0, points at the test database; every linked text uses DbIndex 0.
        ed.DbLinks().push_back(new TDBLink{Data.Folder, 0, false});
        ed.AddElement(LinkedText(u"old A"_s, u"People"_s, 1, u"<Firstnames> <Surname>"_s));
        auto *group = new TChartGroup(0);
        ed.AddElement(group);
        group->AddChild(LinkedText(u"old B"_s, u"Families"_s, 1, u"m. <Marriage place>"_s));
        group->RecalcBounds();
        ed.AddElement(LinkedText(u"old C"_s, u"People"_s, 1, u"<Surname>"_s, true));
        ed.AddElement(LinkedText(u"old D"_s, u"People"_s, 3, u"<Firstnames>"_s));
        ed.AddElement(LinkedText(u"old E"_s, u"People"_s, 1, u"<Occupation>"_s));
        ed.AddElement(LinkedText(u"plain"_s, QString(), 0, QString()));
        ed.DbLinks()[0]->UseCount = 5;
        ASSERT_TRUE(WriteChart(Saved, ed.Elements(), ed.DbLinks(), ed.ChartSettings, nullptr, false));
        ChartPath = Data.Dir.filePath(u"chart.orc"_s);
        QFile f(ChartPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Saved);
    }

    void ChangeDatabase()
    {
        TTable p(Data.Db, u"People"_s), f(Data.Db, u"Families"_s);
        ASSERT_TRUE(p.Open() && f.Open());
        // Person 1's surname becomes Nyberg.
        ASSERT_TRUE(p.FindKey({1}));
        p.Edit();
        p.SetValue(u"Surname"_s, u"Nyberg"_s);
        ASSERT_TRUE(p.Post());
        ASSERT_TRUE(p.FindKey({3}));
        // Person 3 is deleted, so text D can no longer be read.
        ASSERT_TRUE(p.Delete());
        ASSERT_TRUE(f.FindKey({1}));
        f.Edit();
        // The replacement Road to Rd turns this into "Low Rd" when replacing on update.
        f.SetValue(u"Marriage place"_s, u"Low Road"_s);
        ASSERT_TRUE(f.Post());
    }
};

TEST_F(UpdateTextTest, SavedChartShowsTheNewValuesAndKeepsTextsItCannotRead)
{
    ChangeDatabase();
    TSnapshotEditor ed;
    TScopedEditor scope(ed);
    TChartReadResult result;
    ASSERT_EQ(ReadChartFile(ChartPath, ed, result), rcRead);
    TLinkExpander source;
    source.Replacements = {{u"Road"_s, u"Rd"_s, false}};
    source.ReplaceOnUpdate = true;
    source.UpdateSettings.PrivacyLimit = 4; // the linked run's privacy, not the last generation's
    source.ImportSettings.PrivacyLimit = 0;

    // No database chosen: nothing changes.
    TUpdateTextChoice none;
    none.AllDatabases = false;
    EXPECT_TRUE(UpdateLinkedTexts(ed, source, none).isEmpty());
    EXPECT_EQ(Texts(ed.Elements()), (QStringList{u"old A"_s, u"old B"_s, u"old C"_s, u"old D"_s, u"old E"_s, u"plain"_s}));

    // The default choice updates every database: A and B take the new values, C is locked and
    // stays, D's record is gone, E shows the occupation at privacy 4.
    const QStringList unreadable = UpdateLinkedTexts(ed, source, TUpdateTextChoice{});
    EXPECT_EQ(Texts(ed.Elements()),
              (QStringList{u"Åsa Nyberg"_s, u"m. Low Rd"_s, u"old C"_s, u"old D"_s, u"Weaver"_s, u"plain"_s}));
    // Person 3 is gone: its text stays and the database is reported once.
    EXPECT_EQ(unreadable, QStringList{Data.Folder});
    // Two "Update text" snapshots are expected.
    EXPECT_EQ(ed.Snapshots, (QStringList{u"Update text"_s, u"Update text"_s}));
    EXPECT_GT(ed.Modified, 0);
    EXPECT_TRUE(UnreadableDatabasesText(unreadable).contains(Data.Folder));

    // The selection only.
    TUpdateTextChoice selected;
    selected.SelectionOnly = true;
    source.ReplaceOnUpdate = false;
    EXPECT_TRUE(UpdateLinkedTexts(ed, source, selected).isEmpty());
    // B still reads "m. Low Rd": with replacement now off, a rewrite would have given "m. Low
    // Road", so the text was not updated again.
    EXPECT_EQ(Texts(ed.Elements())[1], u"m. Low Rd"_s);
}

TEST_F(UpdateTextTest, ChartWhoseDatabaseIsGoneOpensAndSaysSoLosingNothing)
{
    // The database is closed before its folder is removed.
    Data.Db.reset();
    ASSERT_TRUE(QDir(Data.Folder).removeRecursively());
    TSnapshotEditor ed;
    TScopedEditor scope(ed);
    TChartReadResult result;
    ASSERT_EQ(ReadChartFile(ChartPath, ed, result), rcRead);
    TLinkExpander source;
    const QStringList unreadable = AutoUpdateLinkedTexts(ed, source);
    EXPECT_EQ(unreadable, QStringList{Data.Folder});
    EXPECT_TRUE(ed.Snapshots.isEmpty());
    EXPECT_EQ(Texts(ed.Elements()), (QStringList{u"old A"_s, u"old B"_s, u"old C"_s, u"old D"_s, u"old E"_s, u"plain"_s}));
    // With every link's Update flag cleared, the rewritten chart must match the saved bytes, so
    // reading and the failed update lost nothing.
    for (TDBLink *l : ed.DbLinks())
        l->Update = false;
    QByteArray again;
    ASSERT_TRUE(WriteChart(again, ed.Elements(), ed.DbLinks(), ed.ChartSettings, nullptr, false));
    EXPECT_EQ(again, Saved);
}

TEST_F(UpdateTextTest, UpdatesUseTheStoredRunSettingsNotTheLastGeneration)
{
    // Stored settings of privacy 4, a replacement of weaver by Spinner and no replacing on update;
    // ApplyStoredSettings moves them into the expander.
    TSettings stored;
    stored.PSFPriv = 4;
    stored.PSFPrivate = true;
    stored.Replacements = {{u"weaver"_s, u"Spinner"_s, false}};
    stored.RepUpdCB = false;
    TLinkExpander source;
    ApplyStoredSettings(source, stored);
    source.ImportSettings.PrivacyLimit = 0; // what the last generation left behind
    TTreeLink link{0, u"People"_s, 1, u"<Occupation>"_s, 0};
    QString text;
    ASSERT_TRUE(source.Expand(link, Data.Folder, true, text));
    EXPECT_EQ(text, u"Weaver"_s); // level 4 from the stored settings, no replacement on update
    // With the update flag false the occupation comes out empty.
    ASSERT_TRUE(source.Expand(link, Data.Folder, false, text));
    EXPECT_EQ(text, u""_s);
    link = TTreeLink{0, u"People"_s, 2, u"<Birth date>|<Birth place>"_s, 0};
    ASSERT_TRUE(source.Expand(link, Data.Folder, true, text));
    // Person 2 has no birth date, so only the separator and the place remain.
    EXPECT_EQ(text, u"|Oslo"_s);
}

// One expander reads records for format after format: each text gets its own format's fields,
// whether the record is read again or is still the current one.
TEST_F(UpdateTextTest, FormatAfterFormatEachTextHasItsOwnFields)
{
    // Person 1 is asked for in several formats in a row, then family 1, then person 1 again, so a
    // record that is already current must still give each format its own fields.
    const struct
    {
        const char *Table;
        int Code;
        QString Format, Expected;
    } cases[] = {
        {"People", 1, u"<Surname>"_s, u"\u00d6berg"_s},
        {"People", 1, u"<Firstnames>|<Birth place>"_s, u"\u00c5sa|Street"_s},
        {"People", 1, u"<Surname>, <Firstnames>"_s, u"\u00d6berg, \u00c5sa"_s},
        {"Families", 1, u"<Marriage place>"_s, u"High STREET"_s},
        {"People", 1, u"<Surname>"_s, u"\u00d6berg"_s},
        {"People", 2, u"<Birth place>"_s, u"Oslo"_s},
        {"People", 2, u"<Surname> <Firstnames>"_s, u"\u00d1\u00fa\u00f1ez J\u00f6rg"_s},
        {"People", 3, u"<Birth place>|<Surname>"_s, u"|Ash"_s},
    };
    // Read again for each text, and (as in a generation run) found once for the texts of a
    // record in a row.
    for (const bool steady : {false, true}) {
        TLinkExpander source;
        source.RecordsSteady = steady;
        for (const auto &c : cases) {
            TTreeLink link{0, QString::fromLatin1(c.Table), c.Code, c.Format, 0};
            QString text;
            ASSERT_TRUE(source.Expand(link, Data.Folder, false, text)) << qPrintable(c.Format);
            EXPECT_EQ(text, c.Expected) << qPrintable(c.Format) << " steady " << steady;
        }
    }
}

TEST_F(UpdateTextTest, LinkedDatabasesMustBeAbsoluteFoldersWithADatabase)
{
    // Only the absolute folder that holds the database passes; a relative path, a folder without a
    // database file, the database file itself and an empty path are refused.
    EXPECT_TRUE(LinkedDatabaseUsable(Data.Folder));
    EXPECT_FALSE(LinkedDatabaseUsable(QDir(Data.Dir.path()).relativeFilePath(Data.Folder)));
    EXPECT_FALSE(LinkedDatabaseUsable(Data.Dir.path())); // no database file
    EXPECT_FALSE(LinkedDatabaseUsable(Data.Folder + u"/family.db"_s));
    EXPECT_FALSE(LinkedDatabaseUsable(QString()));

    TLinkExpander source;
    TTreeLink link;
    link.DbIndex = 0;
    link.RecordCode = 1;
    link.Format = u"<Surname>"_s;
    link.Locked = 0;
    // The text starts as "kept", and failing expansions, from the Sources table or a relative
    // folder, must leave it so.
    QString text = u"kept"_s, error;
    link.TableName = u"Sources"_s;
    EXPECT_FALSE(source.Expand(link, Data.Folder, false, text, &error));
    link.TableName = u"People"_s;
    EXPECT_FALSE(source.Expand(link, u"relative/db"_s, false, text, &error));
    EXPECT_EQ(text, u"kept"_s);
    EXPECT_TRUE(source.Expand(link, Data.Folder, false, text, &error)) << qPrintable(error);
    EXPECT_EQ(text, u"Öberg"_s);
}

} // namespace
