// The folder dialog: typed names stay one path component, new folders are made and renamed in
// a temporary tree, and a missing root is never made.
#include "platform/FolderName.h"
#include "platform/forms/SelectFolderForm.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Each of these is empty, a bare dot name or holds a slash; the dialog test feeds the same list to
// the model, so the refused count expected there grows with its six entries.
const char *const HostileNames[] = {"", ".", "..", "a/b", "/x", "../escaped"};

TEST(FolderName, TakesOnlyOnePathComponent)
{
    for (const char *name : HostileNames)
        EXPECT_FALSE(FolderNameUsable(QString::fromUtf8(name))) << name;
    // The NUL name is built here rather than listed above, since fromUtf8 of a C string stops at
    // the first NUL and would only see "a".
    EXPECT_FALSE(FolderNameUsable(QStringLiteral("a") + QChar(0) + QStringLiteral("b")));
    // Leading and inner dots, a leading space and non-ASCII letters must all be accepted, so a
    // rule that rejected them would fail here.
    for (const char *name : {"New folder", "..a", "a.b", " x", "Familie Müller"})
        EXPECT_TRUE(FolderNameUsable(QString::fromUtf8(name))) << name;
}

TEST(FolderName, FreeNamesCountOnAndMissingRootsAreNeverMade)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A free base name comes back unchanged; once that folder exists, the next answer appends
    // "_1".
    EXPECT_EQ(FreeFolderName(dir.path(), QStringLiteral("New folder")), QStringLiteral("New folder"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("New folder")));
    EXPECT_EQ(FreeFolderName(dir.path(), QStringLiteral("New folder")), QStringLiteral("New folder_1"));
    const QString missing = dir.filePath(QStringLiteral("gone/deeper"));
    // A missing root gives an empty answer rather than being created, and an empty root means the
    // file system root; the check two lines down makes sure that asking left no "gone" folder
    // behind.
    EXPECT_TRUE(FolderTreeRoot(missing).isEmpty());
    EXPECT_EQ(FolderTreeRoot(QString()), QDir::rootPath());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("gone"))));
    // A start folder outside the root, or missing, opens nothing.
    EXPECT_TRUE(FolderToOpen(dir.filePath(QStringLiteral("New folder")), dir.path()).isEmpty());
    EXPECT_TRUE(FolderToOpen(dir.path(), missing).isEmpty());
    EXPECT_EQ(FolderToOpen(dir.path(), dir.path() + QStringLiteral("/New folder/")), dir.filePath(QStringLiteral("New folder")));
}

class SelectFolderDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        // The start sits two levels down, so the tree has to read and expand "a" before it can
        // select "b".
        ASSERT_TRUE(QDir(Dir.path()).mkpath(QStringLiteral("a/b")));
        Start = Dir.filePath(QStringLiteral("a/b"));
    }
    // Opens the dialog at `initial` and waits until the tree has read its way down to it.
    void Open(const QString &root, const QString &initial)
    {
        Form.Prepare(root, initial);
        Form.show();
        // The model reads folders in the background, so the test polls StartShown for up to thirty
        // seconds instead of checking once.
        ASSERT_TRUE(QTest::qWaitFor([&] { return Form.StartShown(); }, 30000));
    }
    // This is null whenever no rename editor is open on the current row, which is why callers
    // assert on it before typing.
    QLineEdit *Editor() { return qobject_cast<QLineEdit *>(Form.TreeView->indexWidget(Form.TreeView->currentIndex())); }
    QTemporaryDir Dir;
    QString Start;
    TSelectFolderForm Form;
};

TEST_F(SelectFolderDialog, NewFoldersAreNamedInPlaceAndEnterStaysInTheDialog)
{
    Open(QString(), Start);
    EXPECT_EQ(Form.windowTitle(), QStringLiteral("Select folder"));
    EXPECT_EQ(Form.ChosenFolder(), Start);
    EXPECT_EQ(Form.FolderEdit->text(), Start);

    // The button makes a real "New folder" under the current folder, selects it and opens it for
    // renaming straight away.
    Form.SpeedButton1->click();
    EXPECT_TRUE(QFileInfo(Start + QStringLiteral("/New folder")).isDir());
    EXPECT_EQ(Form.ChosenFolder(), Start + QStringLiteral("/New folder"));
    ASSERT_TRUE(Form.TreeView->Editing());
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(Editor()->text(), QStringLiteral("New folder"));
    Editor()->setText(QStringLiteral("Kin"));
    QTest::keyClick(Editor(), Qt::Key_Return);
    EXPECT_FALSE(Form.TreeView->Editing());
    // Return inside the rename editor must commit the name and go no further; if it reached the
    // dialog it would accept and close it.
    EXPECT_TRUE(Form.isVisible()) << "Enter while renaming closed the dialog";
    EXPECT_TRUE(QFileInfo(Start + QStringLiteral("/Kin")).isDir());
    EXPECT_FALSE(QFileInfo::exists(Start + QStringLiteral("/New folder")));
    EXPECT_EQ(Form.ChosenFolder(), Start + QStringLiteral("/Kin"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return Form.FolderEdit->text() == Start + QStringLiteral("/Kin"); }, 5000));

    // Escape while renaming drops the typed name and leaves the dialog open.
    Form.SpeedButton1->click();
    ASSERT_NE(Editor(), nullptr);
    Editor()->setText(QStringLiteral("Dropped"));
    QTest::keyClick(Editor(), Qt::Key_Escape);
    EXPECT_FALSE(Form.TreeView->Editing());
    EXPECT_TRUE(Form.isVisible());
    EXPECT_FALSE(QFileInfo::exists(Start + QStringLiteral("/Kin/Dropped")));
    EXPECT_TRUE(QFileInfo(Start + QStringLiteral("/Kin/New folder")).isDir());

    // The tree re-reads the folder in the background and may drop the renamed row for a while;
    // it comes back selected.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Form.Model->filePath(Form.TreeView->currentIndex()) == Form.ChosenFolder(); }, 5000));

    // Two new folders in one place are told apart.
    Form.TreeView->setCurrentIndex(Form.Model->index(Start));
    Form.SpeedButton1->click();
    // FinishEditing commits the default name before the second click, so the second folder finds
    // "New folder" taken and becomes "New folder_1". The earlier "New folder" under Start was
    // renamed to Kin, which is why the first name is free again.
    Form.TreeView->FinishEditing();
    Form.TreeView->setCurrentIndex(Form.Model->index(Start));
    Form.SpeedButton1->click();
    Form.TreeView->FinishEditing();
    EXPECT_TRUE(QFileInfo(Start + QStringLiteral("/New folder")).isDir());
    EXPECT_TRUE(QFileInfo(Start + QStringLiteral("/New folder_1")).isDir());

    // The second Enter, with no name being edited, is OK.
    Form.TreeView->setCurrentIndex(Form.Model->index(Start + QStringLiteral("/Kin")));
    Form.TreeView->setFocus();
    QTest::keyClick(Form.TreeView, Qt::Key_Return);
    EXPECT_FALSE(Form.isVisible());
    // Return with no editor open accepts the dialog, so result is 1 and the selected folder is
    // chosen.
    EXPECT_EQ(Form.result(), 1);
    EXPECT_EQ(Form.ChosenFolder(), Start + QStringLiteral("/Kin"));
}

TEST_F(SelectFolderDialog, HostileOrTakenNamesAreRefusedAndNothingMoves)
{
    ASSERT_TRUE(QDir(Start).mkdir(QStringLiteral("Empty")));
    ASSERT_TRUE(QDir(Start).mkdir(QStringLiteral("Mine")));
    Open(Dir.path(), Start);
    const QModelIndex mine = Form.Model->index(Start + QStringLiteral("/Mine"));
    ASSERT_TRUE(mine.isValid());
    // No folder row can be dragged or dropped, so the tree offers no way to move folders with the
    // mouse.
    EXPECT_FALSE(Form.Model->flags(mine) & (Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled));
    QSignalSpy refused(Form.Model, &TFolderModel::NameRefused);
    for (const char *name : HostileNames) {
        EXPECT_FALSE(Form.Model->setData(mine, QString::fromUtf8(name))) << name;
        EXPECT_TRUE(QFileInfo(Start + QStringLiteral("/Mine")).isDir()) << name;
    }
    // Taking an existing name would replace that (empty) folder.
    EXPECT_FALSE(Form.Model->setData(mine, QStringLiteral("Empty")));
    EXPECT_TRUE(QFileInfo(Start + QStringLiteral("/Mine")).isDir());
    // NameRefused fires once for each of the six hostile names plus once for "Empty".
    EXPECT_EQ(refused.count(), int(std::size(HostileNames)) + 1);
    EXPECT_FALSE(QFileInfo::exists(Dir.filePath(QStringLiteral("a/escaped"))));
    // The temporary root still holds only "a", so the "../escaped" rename made nothing outside the
    // start folder.
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{QStringLiteral("a")});
    EXPECT_TRUE(Form.Model->setData(mine, QStringLiteral("Ours")));
    EXPECT_TRUE(QFileInfo(Start + QStringLiteral("/Ours")).isDir());
}

TEST_F(SelectFolderDialog, MissingRootIsNotMadeAndAMissingStartSelectsNothing)
{
    const QString missingRoot = Dir.filePath(QStringLiteral("not/there"));
    // The start lies outside a root that does not exist, so nothing is selected and the OK button
    // stays disabled.
    Open(missingRoot, Dir.filePath(QStringLiteral("nowhere")));
    EXPECT_FALSE(QFileInfo::exists(Dir.filePath(QStringLiteral("not"))));
    EXPECT_FALSE(Form.TreeView->currentIndex().isValid());
    EXPECT_TRUE(Form.FolderEdit->text().isEmpty());
    EXPECT_FALSE(Form.Button1->isEnabled());
    Form.Button2->click();
    // Button2 ends the dialog with result 2, which differs from the accept result 1 seen in the
    // other tests.
    EXPECT_EQ(Form.result(), 2);
}

TEST_F(SelectFolderDialog, DoubleClickChoosesTheFolder)
{
    Open(Dir.path(), Start);
    QTreeView *tree = Form.TreeView;
    const QRect cell = tree->visualRect(tree->currentIndex());
    ASSERT_TRUE(cell.isValid());
    QSignalSpy spy(tree, &QTreeView::doubleClicked);
    // What the window system sends: press, release, press, double click, release.
    const QPoint at = cell.center();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
    QTest::mousePress(tree->viewport(), Qt::LeftButton, {}, at);
    QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(at), tree->viewport()->mapToGlobal(QPointF(at)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // The double click is sent as a raw event between the second press and release; the spy
    // expects exactly one doubleClicked signal, and that signal accepts the dialog with the start
    // folder.
    QApplication::sendEvent(tree->viewport(), &twice);
    QTest::mouseRelease(tree->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_FALSE(Form.isVisible());
    EXPECT_EQ(Form.result(), 1);
    EXPECT_EQ(Form.ChosenFolder(), Start);
}

} // namespace
