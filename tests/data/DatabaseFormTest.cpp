/*
 * Checks the database-choosing form against a temporary root folder that holds two database
 * folders and one plain folder. Prepare splits a path into the parent shown in PathEdit and the
 * folder name shown in Edit1. The list then shows every subfolder of that parent, and OK is
 * enabled only while Edit1 names a database folder there. Typing a new parent into PathEdit
 * relists the folders and checks the name again.
 */
#include "data/FamilyDatabase.h"
#include "data/forms/DatabaseForm.h"

#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A root folder with two databases ("Data" and "Kin") and a folder without one ("Empty").
class DatabaseFormTest : public ::testing::Test
{
protected:
    QTemporaryDir Root;
    void SetUp() override
    {
        ASSERT_TRUE(Root.isValid());
        CreateFamilyDatabase(Root.filePath(u"Kin"_s));
        CreateFamilyDatabase(Root.filePath(u"Data"_s));
        ASSERT_TRUE(QDir(Root.path()).mkdir(u"Empty"_s));
    }
};

TEST_F(DatabaseFormTest, StartsAtTheDatabaseAndEnablesOkOnlyForADatabaseFolderName)
{
    TDatabaseForm form;
    // The trailing slash still gives "Kin" as the name and the cleaned root as the path.
    form.Prepare(Root.filePath(u"Kin"_s) + u"/"_s);
    EXPECT_EQ(form.PathEdit->text(), QDir::cleanPath(Root.path()));
    EXPECT_EQ(form.Edit1->text(), u"Kin"_s);
    ASSERT_EQ(form.DatabaseList->count(), 3);
    EXPECT_EQ(form.DatabaseList->item(0)->text(), u"Data"_s);
    EXPECT_EQ(form.DatabaseList->currentItem()->text(), u"Kin"_s);
    EXPECT_TRUE(form.OKBtn->isEnabled());
    EXPECT_EQ(form.ChosenPath(), QDir::cleanPath(Root.filePath(u"Kin"_s)));

    const struct
    {
        QString Name;
        bool Ok;
    } cases[] = {
        {u"Data"_s, true}, {u"Empty"_s, false}, {u"Missing"_s, false}, {QString(), false},
        {u".."_s, false},  {u"."_s, false},     {u"Empty/../Kin"_s, false}, {u"kin"_s, false},
    };
    for (const auto &c : cases) {
        form.Edit1->setText(c.Name);
        EXPECT_EQ(form.OKBtn->isEnabled(), c.Ok) << qPrintable(c.Name);
    }

    // Another root folder lists its own subfolders.
    form.Edit1->setText(u"Kin"_s);
    form.PathEdit->setText(Root.filePath(u"Empty"_s));
    EXPECT_EQ(form.DatabaseList->count(), 0);
    EXPECT_FALSE(form.OKBtn->isEnabled());

    TDatabaseForm blank;
    // An empty path leaves both edits empty and OK disabled.
    blank.Prepare(QString());
    EXPECT_TRUE(blank.PathEdit->text().isEmpty());
    EXPECT_FALSE(blank.OKBtn->isEnabled());
}

} // namespace
