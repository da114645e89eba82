// Exporting the selection as a bitmap under a real X server, as a user does it: a click selects
// a box, Alt+F opens the File menu, clicks go through Export to "Bitmap...", and a name typed
// in the save dialog with Return writes the file.
#include "app/DrawingArea.h"
#include "app/MainForm.h"
#include "xvfb/RealUser.h"
#include "xvfb/RealXFixture.h"

#include "TestElements.h"
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using namespace realuser;
using ExportX = RealX;

TEST_F(ExportX, BitmapOfTheSelectedBoxThroughTheFileMenu)
{
    const QString chart = Path(QStringLiteral("small.orc"));
    ASSERT_TRUE(SaveTestChart(chart, [](TChartEditor &ed) {
        AddTestBox(ed, 100, 100, 120, 60);
        AddTestLine(ed, 100, 300, 300, 300);
    }));
    std::unique_ptr<TMainForm> w = MakeWindow({QStringLiteral("--full"), chart});
    w->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->StartupDone; }, 30000));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    ASSERT_TRUE(WaitForKeyboard(w.get()));
    // The save dialog opens where the last export went.
    w->ExportMemory.Folder = Dir.path();
    const QString expected = Path(QStringLiteral("tree.bmp"));
    QMenu *file = w->File1;
    QMenu *exportMenu = w->Export1;
    auto pixel = [&](int32_t x, int32_t y) { return QPoint(w->Draw.sx(x), w->Draw.sy(y)); };

    TUser user;
    auto menusClosed = [&] { return !Modal() && !file->isVisible() && !exportMenu->isVisible() && TakeKeyboard(w.get()); };
    user.Then(QStringLiteral("a click on the box"), menusClosed, [&] { Click(w->DrawingAreaWidget, pixel(160, 130)); });
    user.Then(QStringLiteral("the File menu"), [&] { return menusClosed() && w->SelectionList.size() == 1; },
              [&] { Key(w.get(), Qt::Key_F, Qt::AltModifier); });
    user.Then(QStringLiteral("Export"), [&] { return OnScreen(file); },
              [&] { Click(file, file->actionGeometry(w->Export1Act).center()); });
    user.Then(QStringLiteral("Bitmap..."), [&] { return OnScreen(exportMenu) && w->Bitmap1->isEnabled(); },
              [&] { Click(exportMenu, exportMenu->actionGeometry(w->Bitmap1).center()); });
    user.Then(QStringLiteral("the name in the save dialog"),
              [&] {
                  auto *dialog = Dialog<QFileDialog>();
                  return dialog && qobject_cast<QLineEdit *>(dialog->focusWidget());
              },
              [&] { Type(Modal()->focusWidget(), QStringLiteral("tree")); });
    user.Then(QStringLiteral("Return"),
              [&] {
                  auto *dialog = Dialog<QFileDialog>();
                  auto *name = dialog ? qobject_cast<QLineEdit *>(dialog->focusWidget()) : nullptr;
                  return name && name->text() == QStringLiteral("tree");
              },
              [&] { Key(Modal(), Qt::Key_Return); });
    ASSERT_TRUE(user.Finish([&] { return QFileInfo::exists(expected) && !w->Busy && menusClosed(); }))
        << user.Failure.toStdString();

    // The box alone, one pixel a chart unit, with a margin of 3.
    QImage written(expected, "BMP");
    ASSERT_FALSE(written.isNull());
    EXPECT_EQ(written.size(), QSize(126, 66));
    EXPECT_EQ(written.pixel(0, 0) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(w->ExportMemory.Folder, QFileInfo(expected).absolutePath());
}

} // namespace
