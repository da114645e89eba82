/*
 * Tests the helpers that keep a chart's list of linked databases. AddNewLinkDB finds a cleaned
 * path in the list or appends it, RecountLinkUses counts the linked texts per database, looking
 * inside groups, ReplaceLinkedDatabase takes an undo step before it changes a path, and
 * ActivateLinkedDatabase opens a database folder's tables while keeping the open ones if it fails.
 * TOrderEditor logs snapshots and modifications in order, so the order of those steps can be
 * checked.
 */
#include "FormatDb.h"
#include "chart/ChartEditor.h"
#include "chart/ChartGroup.h"
#include "chart/ChartState.h"
#include "chart/ChartText.h"
#include "generate/LinkedDatabases.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace {

TEST(LinkedDatabases, AddNewLinkDBFindsCleanedPathsExactly)
{
    TChartEditor ed;
    TScopedEditor scope(ed);
    auto &links = ed.DbLinks();
    // The return value is the link's index; appended links get the next free index.
    EXPECT_EQ(AddNewLinkDB(links, u"/data/family"_s), 0);
    EXPECT_EQ(AddNewLinkDB(links, u"/data/other"_s), 1);
    // "/data/./family/" cleans to "/data/family", so it finds index 0 instead of adding an entry.
    EXPECT_EQ(AddNewLinkDB(links, u"/data/./family/"_s), 0);
    EXPECT_EQ(AddNewLinkDB(links, u"/data/FAMILY"_s), 2); // Linux paths are case-sensitive
    ASSERT_EQ(links.size(), 3u);
    // A new link starts with no uses and Update off.
    EXPECT_EQ(links[1]->UseCount, 0);
    EXPECT_FALSE(links[1]->Update);
}

TEST(LinkedDatabases, RecountCountsLinkedTextsInsideGroups)
{
    TChartEditor ed;
    TScopedEditor scope(ed);
    auto &links = ed.DbLinks();
    // Both counts start at 9, so the results show that the recount replaces old counts rather than
    // adding to them.
    links.push_back(new TDBLink{u"/a"_s, 9, false});
    links.push_back(new TDBLink{u"/b"_s, 9, false});
    auto text = [](int db) {
        auto *t = new TChartText(0);
        t->Link.DbIndex = db;
        t->Link.TableName = u"People"_s;
        t->Link.RecordCode = 1;
        return t;
    };
    auto *g = new TChartGroup(0);
    ed.AddElement(g);
    g->AddChild(text(0));
    g->AddChild(text(1));
    ed.AddElement(text(0));
    // A negative index is counted nowhere.
    ed.AddElement(text(-1));
    ed.AddElement(text(7)); // beyond the list: counted nowhere
    RecountLinkUses(ed.Elements(), links);
    EXPECT_EQ(links[0]->UseCount, 2);
    EXPECT_EQ(links[1]->UseCount, 1);
}

class TOrderEditor : public TChartEditor
{
public:
    QStringList Events;
    void TakeUndoSnapshot(const QString &action) override
    {
        Events << u"snapshot "_s + action + u" "_s + DbLinks()[0]->Path;
    }
    void MarkModified() override { Events << u"modified"_s; }
};

TEST(LinkedDatabases, ReplaceTakesTheUndoStepBeforeChangingThePath)
{
    TOrderEditor ed;
    TScopedEditor scope(ed);
    ed.DbLinks().push_back(new TDBLink{u"/old"_s, 3, false});
    // Index 1 is past the one-entry list and an empty path is refused; neither takes a snapshot
    // nor marks the chart modified.
    EXPECT_FALSE(ReplaceLinkedDatabase(ed, 1, u"/new"_s));
    EXPECT_FALSE(ReplaceLinkedDatabase(ed, 0, QString()));
    EXPECT_TRUE(ed.Events.isEmpty());
    EXPECT_TRUE(ReplaceLinkedDatabase(ed, 0, u"/new"_s));
    // The snapshot still saw "/old", so the undo step holds the old path, and the use count of 3
    // is kept.
    EXPECT_EQ(ed.Events, (QStringList{u"snapshot Replace database /old"_s, u"modified"_s}));
    EXPECT_EQ(ed.DbLinks()[0]->Path, u"/new"_s);
    EXPECT_EQ(ed.DbLinks()[0]->UseCount, 3);
}

TEST(LinkedDatabases, AFailedActivationKeepsThePreviousDatabase)
{
    FormatDb first, second;
    TFamilyTables tables;
    QString message;
    ASSERT_TRUE(ActivateLinkedDatabase(tables, first.Folder, message)) << qPrintable(message);
    EXPECT_EQ(tables.DatabaseName(), QDir::cleanPath(first.Folder));
    EXPECT_TRUE(tables.PersonTable.Active());

    // A missing folder, a folder without a database and a relative path all fail with a message
    // starting with the bad path, and the first database stays open and readable.
    for (const QString &bad : {second.Dir.filePath(u"missing"_s), second.Dir.path(), u"relative/db"_s}) {
        EXPECT_FALSE(ActivateLinkedDatabase(tables, bad, message));
        EXPECT_TRUE(message.startsWith(u"Error accessing Folkwright Pro database in "_s + bad)) << qPrintable(message);
        EXPECT_EQ(tables.DatabaseName(), QDir::cleanPath(first.Folder));
        EXPECT_TRUE(tables.PersonTable.Active());
        EXPECT_TRUE(tables.PersonTable.FindKey({1}));
    }
    // A database file that is not a database.
    const QString junk = second.Dir.filePath(u"junk"_s);
    // A folder whose family.db holds 4096 bytes of text, so it exists but cannot be opened as a
    // database.
    ASSERT_TRUE(QDir().mkpath(junk));
    QFile f(junk + u"/family.db"_s);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    f.close();
    EXPECT_FALSE(ActivateLinkedDatabase(tables, junk, message));
    EXPECT_EQ(tables.DatabaseName(), QDir::cleanPath(first.Folder));
    EXPECT_TRUE(tables.PersonTable.Active());

    ASSERT_TRUE(ActivateLinkedDatabase(tables, second.Folder, message));
    EXPECT_EQ(tables.DatabaseName(), QDir::cleanPath(second.Folder));
    // A linked database is opened read-only.
    EXPECT_TRUE(tables.PersonTable.ReadOnly());
}

} // namespace
