// The Format menu under a real X server, used as a user would: Alt+R opens it, a click its
// line-style dialog, where a click picks the style and Return says OK; then the mouse opens the
// Pattern submenu and clicks "Cross". Both change the selection in one undo step each.
#include "app/MainForm.h"
#include "chart/ChartFileIO.h"
#include "chart/ChartLine.h"
#include "chart/ChartShape.h"
#include "chart/UndoHistory.h"
#include "edit/forms/FormatForms.h"
#include "xvfb/RealUser.h"
#include "xvfb/RealXFixture.h"

#include "TestElements.h"
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using namespace realuser;
using FormatMenuX = RealX;

// Writes a chart with a 120 by 60 box at (100, 100) and a line from (100, 300) to (300, 300). A
// failed ASSERT here returns only from this helper, not from the test that calls it.
void WriteBoxAndLine(const QString &path)
{
    ASSERT_TRUE(SaveTestChart(path, [](TChartEditor &ed) {
        AddTestBox(ed, 100, 100, 120, 60);
        AddTestLine(ed, 100, 300, 300, 300);
    }));
}

TEST_F(FormatMenuX, LineStyleDialogAndPatternSubmenuThroughTheMenu)
{
    const QString chart = Path(QStringLiteral("small.orc"));
    // ASSERT_NO_FATAL_FAILURE stops the test when the helper's save failed, since the helper's own
    // ASSERT cannot end the test.
    ASSERT_NO_FATAL_FAILURE(WriteBoxAndLine(chart));
    std::unique_ptr<TMainForm> w = MakeWindow({QStringLiteral("--full"), chart});
    w->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->StartupDone; }, 30000));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    ASSERT_TRUE(WaitForKeyboard(w.get()));
    // The test takes the box as element 0 and the line as element 1, the order in which the helper
    // added them.
    TChartElement *box = w->Elements()[0];
    TChartElement *line = w->Elements()[1];
    QMenu *format = w->Format1;
    auto *pattern = w->findChild<QMenu *>(QStringLiteral("Pattern1"));
    auto *cross = w->findChild<QAction *>(QStringLiteral("PatCross"));
    auto *lineStyle = w->findChild<QAction *>(QStringLiteral("Linestyle1"));
    // findChild yields null when no child has that object name, so all three lookups are checked
    // before any is used.
    ASSERT_TRUE(pattern && cross && lineStyle);
    // Kept so the end can check that the two format commands added exactly two undo steps.
    const int state = w->History.CurrentState;

    TUser user;
    // True only when no dialog is up, neither menu is shown and the main window holds the
    // keyboard, so the next key goes to the window and not to a closing menu.
    auto menuClosed = [&] { return !Modal() && !format->isVisible() && !pattern->isVisible() && TakeKeyboard(w.get()); };
    user.Then(QStringLiteral("select everything"), menuClosed, [&] { Key(w.get(), Qt::Key_A, Qt::ControlModifier); });
    user.Then(QStringLiteral("the Format menu"), [&] { return menuClosed() && w->SelectionList.size() == 2; },
              [&] { Key(w.get(), Qt::Key_R, Qt::AltModifier); });
    user.Then(QStringLiteral("Line style..."), [&] { return OnScreen(format); },
              [&] { Click(format, format->actionGeometry(lineStyle).center()); });
    // Row 1 of the list is the one the OK step waits for before Return confirms the dialog.
    user.Then(QStringLiteral("the line-style dialog"), DialogReady<TLineStyleForm>, [&] {
        auto *form = qobject_cast<TLineStyleForm *>(Modal());
        QListWidget *list = form->LineStyleList;
        Click(list->viewport(), list->visualItemRect(list->item(1)).center()); // "Dash"
    });
    user.Then(QStringLiteral("OK"), [&] {
        auto *form = Dialog<TLineStyleForm>();
        return form && form->SelectedRow() == 1;
    }, [&] { Key(Modal(), Qt::Key_Return); });
    // Reopening the menu waits until the line is dashed, which shows that the dialog's OK has been
    // applied.
    user.Then(QStringLiteral("the Format menu again"), [&] { return menuClosed() && line->Pen.Style == psDashCode; },
              [&] { Key(w.get(), Qt::Key_R, Qt::AltModifier); });
    user.Then(QStringLiteral("the Pattern submenu"), [&] { return OnScreen(format); },
              [&] { Click(format, format->actionGeometry(pattern->menuAction()).center()); });
    user.Then(QStringLiteral("Cross"), [&] { return OnScreen(pattern); },
              [&] { Click(pattern, pattern->actionGeometry(cross).center()); });
    ASSERT_TRUE(user.Finish([&] { return box->Brush.Style == bsCrossCode && menuClosed(); })) << user.Failure.toStdString();

    EXPECT_EQ(line->Pen.Style, psDashCode);
    // The box gets the dash style too, because Ctrl+A selected both elements.
    EXPECT_EQ(box->Pen.Style, psDashCode);
    EXPECT_EQ(w->History.CurrentState, state + 2);
    EXPECT_EQ(w->History.UndoLabel, QStringLiteral("pattern"));
    EXPECT_TRUE(cross->isChecked());
    // After the pattern command, the repeat item names that command as the one it would repeat.
    EXPECT_EQ(w->findChild<QAction *>(QStringLiteral("Repeatformat1"))->text(), QStringLiteral("&Repeat pattern"));
}

} // namespace
