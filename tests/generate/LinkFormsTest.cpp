/*
 * Tests the dialogs that choose databases for updating linked texts and that replace a linked
 * database folder. TRecordingEditor records each undo step together with the first link's path at
 * that moment and counts modifications, so tests can see what the undo step captured. Linked
 * builds a chart text tied to People record 1 in the database at the given index. The LinksForm
 * fixture links two databases, the folder of a real FormatDb and a family file path, and adds two
 * texts for the first and one for the second.
 */
#include "FormatDb.h"
#include "chart/ChartEditor.h"
#include "chart/ChartState.h"
#include "chart/ChartText.h"
#include "generate/forms/LinksForm.h"
#include "generate/forms/UpdateTextForm.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

using namespace Qt::StringLiterals;

namespace {

class TRecordingEditor : public TChartEditor
{
public:
    QStringList Snapshots;
    int Modified = 0;
    // The path is read when the snapshot is taken, so the recorded label shows whether the undo
    // step came before or after the path changed.
    void TakeUndoSnapshot(const QString &action) override { Snapshots << action + u" "_s + DbLinks()[0]->Path; }
    void MarkModified() override { ++Modified; }
};

TChartText *Linked(int db)
{
    auto *t = new TChartText(0);
    t->Link.DbIndex = db;
    t->Link.TableName = u"People"_s;
    t->Link.RecordCode = 1;
    t->Link.Format = u"<Surname>"_s;
    return t;
}

TEST(UpdateTextForm, ListsTheDatabasesInUseAndAnswersTheChoice)
{
    // The second field is the use count; the link used 0 times is left out of the list, which is
    // sorted by path.
    std::vector<TDBLink *> links{new TDBLink{u"/z/kin"_s, 2, false}, new TDBLink{u"/unused"_s, 0, false},
                                 new TDBLink{u"/a/kin"_s, 1, false}};
    TUpdateTextForm form;
    // The second argument is false, so the selection choice is disabled and "All" is checked.
    form.Prepare(links, false);
    EXPECT_FALSE(form.SelectionRB->isEnabled());
    EXPECT_TRUE(form.AllRB->isChecked());
    ASSERT_EQ(form.DBList->count(), 2);
    EXPECT_EQ(form.DBList->item(0)->text(), u"/a/kin"_s);
    EXPECT_EQ(form.DBList->item(1)->text(), u"/z/kin"_s);
    EXPECT_FALSE(form.DBList->isEnabled());
    EXPECT_TRUE(form.OKBtn->isEnabled());
    EXPECT_TRUE(form.Choice().AllDatabases);

    // Without every database and with none chosen there is nothing to do.
    form.AllDBCB->setChecked(false);
    EXPECT_TRUE(form.DBList->isEnabled());
    EXPECT_FALSE(form.OKBtn->isEnabled());
    form.DBList->item(1)->setSelected(true);
    EXPECT_TRUE(form.OKBtn->isEnabled());
    TUpdateTextChoice choice = form.Choice();
    EXPECT_FALSE(choice.AllDatabases);
    EXPECT_FALSE(choice.SelectionOnly);
    // The choice holds link indexes, not list rows: row 1 shows "/z/kin", which is links[0].
    EXPECT_EQ(choice.Databases, std::vector<int>{0});

    // A selection may be chosen; showing it again for a chart without one forces "All".
    form.Prepare(links, true);
    form.SelectionRB->setChecked(true);
    EXPECT_TRUE(form.Choice().SelectionOnly);
    form.Prepare(links, false);
    EXPECT_FALSE(form.Choice().SelectionOnly);
    // The form does not take the links over, so the test deletes them.
    for (TDBLink *l : links)
        delete l;
}

class LinksFormTest : public ::testing::Test
{
protected:
    // Moved is a second real database, used as a valid folder to replace Data with.
    FormatDb Data, Moved;
    TRecordingEditor Ed;
    TScopedEditor Scope{Ed};

    void SetUp() override
    {
        Ed.DbLinks().push_back(new TDBLink{Data.Folder, 7, false});
        // The trailing space in this path is kept and shown as it is in the list below.
        Ed.DbLinks().push_back(new TDBLink{u"C:\\Family\\Smith.FDB "_s, 1, false});
        Ed.AddElement(Linked(0));
        Ed.AddElement(Linked(0));
        Ed.AddElement(Linked(1));
    }
};

TEST_F(LinksFormTest, ListsCountedUsesAndReplacesOnlyWithAnotherDatabaseFolder)
{
    TLinksForm form(Ed);
    form.Prepare();
    ASSERT_EQ(form.DBList->count(), 2);
    EXPECT_EQ(form.DBList->item(0)->text(), Data.Folder + u" (2)"_s); // counted, not the stored 7
    // The stored path's trailing space stays, so two spaces come before the count.
    EXPECT_EQ(form.DBList->item(1)->text(), u"C:\\Family\\Smith.FDB  (1)"_s);
    EXPECT_FALSE(form.NewNameEdit->isEnabled());
    EXPECT_FALSE(form.ReplaceBtn->isEnabled());

    // A Legacy family file is never replaced.
    form.DBList->setCurrentRow(1);
    EXPECT_FALSE(form.NewNameEdit->isEnabled());
    EXPECT_FALSE(form.BrowseBtn->isEnabled());
    form.NewNameEdit->setText(Moved.Folder);
    EXPECT_FALSE(form.ReplaceBtn->isEnabled());
    // Replacing is refused for this entry, even with a valid folder typed.
    EXPECT_FALSE(form.ReplaceSelected());

    form.DBList->setCurrentRow(0);
    EXPECT_TRUE(form.NewNameEdit->isEnabled());
    // Replace is enabled only for an absolute folder that holds a database and differs from the
    // current one; outer spaces are trimmed first.
    const struct
    {
        QString Name;
        bool Enabled;
    } cases[] = {
        {QString(), false},
        {Moved.Dir.path(), false},                         // a folder without a database
        {QDir(Moved.Dir.path()).relativeFilePath(Moved.Folder), false}, // not absolute
        {Data.Folder + u"/"_s, false},                     // the same folder
        {u"  "_s + Moved.Folder + u"  "_s, true},
    };
    for (const auto &c : cases) {
        form.NewNameEdit->setText(c.Name);
        EXPECT_EQ(form.ReplaceBtn->isEnabled(), c.Enabled) << qPrintable(c.Name);
    }
    EXPECT_TRUE(Ed.Snapshots.isEmpty());
    ASSERT_TRUE(form.ReplaceSelected());
    // The undo step holds the old path; the entry keeps its uses.
    EXPECT_EQ(Ed.Snapshots, QStringList{u"Replace database "_s + Data.Folder});
    EXPECT_EQ(Ed.DbLinks()[0]->Path, Moved.Folder);
    EXPECT_EQ(form.DBList->item(0)->text(), Moved.Folder + u" (2)"_s);
    EXPECT_GT(Ed.Modified, 0);
    // The list now shows the new path with the same count of 2.
    EXPECT_FALSE(form.ReplaceBtn->isEnabled()); // now the same folder
}

} // namespace
