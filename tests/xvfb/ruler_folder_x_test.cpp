// The folder dialog and the ruler under a real X server: the folder dialog reached from the
// database dialog's Browse button, a new folder made and named with keys; the ruler shown from
// the View menu and its band dragged with the pointer.
#include "accessories/forms/RulerForm.h"
#include "app/Edition.h"
#include "app/MainForm.h"
#include "data/FamilyDatabase.h"
#include "data/forms/DatabaseForm.h"
#include "platform/forms/SelectFolderForm.h"
#include "xvfb/RealUser.h"
#include "xvfb/RealXFixture.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

using namespace realuser;
using AccessoriesX = RealX;

// Drives the folder dialog and the ruler under a real X server, each TUser step waiting for its
// condition before acting as a user would with clicks, keys and a pointer drag. The first test
// runs the database dialog modally, opens the folder dialog from Browse, makes a folder, renames
// it with keys and carries the path back. The second opens the ruler from the View menu, drags its
// vertical band, then checks the coordinate panel with the ruler on and off. Screenshot saves
// grabs for inspection.
void Screenshot(QWidget *w, const QString &name)
{
    const QString folder = qEnvironmentVariable("ORRIMBER_SCREENSHOTS");
    // Images are saved only when the variable names a folder that exists or can be made; otherwise
    // nothing is written.
    if (!folder.isEmpty() && QDir().mkpath(folder))
        w->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

TEST_F(AccessoriesX, BrowseMakesAndNamesANewFolderWithKeys)
{
    CreateFamilyDatabase(Path(QStringLiteral("Kin")));
    TDatabaseForm form;
    int result = -1;
    TUser user;
    // result stays -1 until exec returns, which the final Finish check relies on.
    user.Then(QStringLiteral("nothing shown"), [] { return !Modal(); }, [&] {
        form.Prepare(Path(QStringLiteral("Kin")));
        result = form.exec();
    });
    user.Then(QStringLiteral("the database dialog"), DialogReady<TDatabaseForm>, [&] { ClickCentre(form.BrowseBtn); });
    // Yields the folder dialog only once it reports it has started showing, so steps never act on
    // a half-shown dialog.
    auto folders = [] {
        auto *f = Dialog<TSelectFolderForm>();
        return f && f->StartShown() ? f : nullptr;
    };
    user.Then(QStringLiteral("the folder dialog at the root folder"), [&] { return folders() != nullptr; }, [&] {
        TSelectFolderForm *f = folders();
        EXPECT_EQ(f->FolderEdit->text(), QDir::cleanPath(Dir.path()));
        // The next step expects this button to create "New folder" and open an editor on its name.
        ClickCentre(f->SpeedButton1);
    });
    // The rename editor is the line edit set on the tree's current row; null while there is no
    // dialog or no edit in progress.
    auto editor = [&]() -> QLineEdit * {
        TSelectFolderForm *f = folders();
        return f ? qobject_cast<QLineEdit *>(f->TreeView->indexWidget(f->TreeView->currentIndex())) : nullptr;
    };
    user.Then(QStringLiteral("the new folder's name being edited"), [&] { return editor() && editor()->hasFocus(); }, [&] {
        EXPECT_TRUE(QFileInfo(Path(QStringLiteral("New folder"))).isDir());
        // Ctrl+A selects the default name so the typed text replaces it.
        Key(editor(), Qt::Key_A, Qt::ControlModifier);
        Type(editor(), QStringLiteral("Fresh"));
        Key(editor(), Qt::Key_Return);
    });
    // Enter ended the rename; the dialog stays until the next Enter.
    user.Then(QStringLiteral("the renamed folder"), [&] {
        TSelectFolderForm *f = folders();
        return f && !f->TreeView->Editing() && f->TreeView->hasFocus() &&
               f->FolderEdit->text() == Path(QStringLiteral("Fresh"));
    }, [&] {
        TSelectFolderForm *f = folders();
        Screenshot(f, QStringLiteral("select_folder_dialog"));
        // This second Enter accepts the dialog.
        Key(f->TreeView, Qt::Key_Return);
    });
    user.Then(QStringLiteral("back in the database dialog"), DialogReady<TDatabaseForm>, [&] {
        EXPECT_EQ(form.PathEdit->text(), Path(QStringLiteral("Fresh")));
        // Escape cancels the database dialog; exec still returns a non-negative code, so Finish
        // can succeed.
        Key(&form, Qt::Key_Escape);
    });
    ASSERT_TRUE(user.Finish([&] { return !Modal() && result >= 0; })) << user.Failure.toStdString();
    EXPECT_TRUE(QFileInfo(Path(QStringLiteral("Fresh"))).isDir());
    // The rename moved the folder, so the default name is gone.
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("New folder"))));
}

TEST_F(AccessoriesX, RulerFromTheViewMenuAndItsBandDragged)
{
    std::unique_ptr<TMainForm> w = MakeWindow({FullEditionSwitch});
    w->show();
    // Startup may take up to 30 seconds before keyboard focus can be checked.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->StartupDone; }, 30000));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    ASSERT_TRUE(WaitForKeyboard(w.get()));
    TRulerForm *ruler = w->RulerForm;
    QMenu *view = w->View1;
    TUser user;
    user.Then(QStringLiteral("the window"), [&] { return !Modal() && TakeKeyboard(w.get()); },
              [&] { Key(w.get(), Qt::Key_V, Qt::AltModifier); });
    user.Then(QStringLiteral("the View menu"), [&] { return OnScreen(view); },
              [&] { Click(view, view->actionGeometry(w->Ruler1).center()); });
    user.Then(QStringLiteral("the ruler"), [&] { return ruler->isVisible() && !view->isVisible(); }, [&] {
        EXPECT_TRUE(w->Ruler1->isChecked());
        EXPECT_EQ(ruler->Origin(), QPoint(50, 50));
        // The vertical band, well below the crossing, dragged 150 pixels right.
        const QPoint from = ruler->mapToGlobal(QPoint(42, 220));
        // Only the horizontal part counts for the vertical band: x goes 50 + 150 = 200 while the
        // 30-pixel drop leaves y at 50.
        PointerDrag(from, from + QPoint(150, 30));
    });
    ASSERT_TRUE(user.Finish([&] { return ruler->Origin() == QPoint(200, 50) && !ruler->Dragging(); }))
        << user.Failure.toStdString() << " origin " << ruler->Origin().x() << ',' << ruler->Origin().y();
    EXPECT_TRUE(ruler->isVisible());
    Screenshot(w.get(), QStringLiteral("ruler_dragged"));
    // The pointer over the view now measures from the origin: 96 pixels at 100 % is an inch.
    w->PageSetup.Inches = true;
    // Relative to origin (200, 50), point (296, 50) is 96 pixels right and 0 down, so 1.00" by
    // 0.00".
    w->UpdateStatusCoords(296, 50);
    EXPECT_EQ(w->PanelText(w->CoordPanel), QStringLiteral(" 1.00\" x 0.00\""));
    // Off again from the menu: the panel shows chart coordinates.
    w->Ruler1->trigger();
    EXPECT_FALSE(ruler->isVisible());
    w->UpdateStatusCoords(296, 50);
    EXPECT_TRUE(w->PanelText(w->CoordPanel).startsWith(QStringLiteral(" X:")));
}

} // namespace
