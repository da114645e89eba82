// The magnifier and the colour palette under a real X server, used as a user would: the
// magnifier comes from the View menu over a generated chart, is dragged with the mouse and
// grows with its "b" key; a click on the palette's red swatch recolours the selected box in
// one undo step.
#include "accessories/forms/MagnifierForm.h"
#include "accessories/forms/PaletteForm.h"
#include "app/GeneratedChart.h"
#include "app/MainForm.h"
#include "chart/ChartShape.h"
#include "chart/UndoHistory.h"
#include "xvfb/RealUser.h"
#include "xvfb/RealXFixture.h"

#include "TestElements.h"
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using namespace realuser;
using MagnifierX = RealX;
using PaletteX = RealX;

TEST_F(MagnifierX, ShownFromTheViewMenuDraggedAndResizedWithItsKey)
{
    const QString chart = Path(QStringLiteral("tree.orc"));
    // Fills the chart from generatedchart::Generate, so the magnifier has a picture to compose.
    // This window starts without --full, unlike the palette test below.
    ASSERT_TRUE(SaveTestChart(chart, [](TChartEditor &ed) { generatedchart::Generate(ed, 200, 6); }));
    std::unique_ptr<TMainForm> w = MakeWindow({chart});
    w->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->StartupDone; }, 30000));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    ASSERT_TRUE(WaitForKeyboard(w.get()));
    TMagnifierForm *mag = w->MagnifierForm;
    QMenu *view = w->View1;
    // Set by the drag step and read by the next step's condition, so both are captured by
    // reference.
    QPoint before, grabbed;

    TUser user;
    auto menuClosed = [&] { return !Modal() && !view->isVisible() && TakeKeyboard(w.get()); };
    user.Then(QStringLiteral("the View menu"), menuClosed, [&] { Key(w.get(), Qt::Key_V, Qt::AltModifier); });
    user.Then(QStringLiteral("Magnifier"), [&] { return OnScreen(view); },
              [&] { Click(view, view->actionGeometry(w->Magnifier1).center()); });
    // The drag waits until the magnifier is on screen, the View menu has closed, and ComposedCount
    // is above zero.
    user.Then(QStringLiteral("drag the magnifier"), [&] { return menuClosed() && OnScreen(mag) && mag->ComposedCount > 0; },
              [&] {
                  before = mag->pos();
                  grabbed = mag->mapToGlobal(mag->rect().center());
                  // Drags from the magnifier's centre, in screen coordinates, by 80 left and 60
                  // down.
                  PointerDrag(grabbed, grabbed + QPoint(-80, 60));
              });
    user.Then(QStringLiteral("click the magnifier for the keyboard"),
              [&] { return !mag->Dragging && mag->pos() == before + QPoint(-80, 60); },
              [&] { Click(mag, mag->rect().center()); });
    user.Then(QStringLiteral("b"), [&] { return mag->hasFocus() && TakeKeyboard(mag); },
              [&] { Key(mag, Qt::Key_B); });
    // The test finishes once the "b" key has made the magnifier 210 wide. The checks below expect
    // the height and State.Size to be 210 as well.
    ASSERT_TRUE(user.Finish([&] { return mag->width() == 210; })) << user.Failure.toStdString();

    EXPECT_TRUE(w->Magnifier1->isChecked());
    EXPECT_TRUE(w->MagBtn->isChecked());
    EXPECT_EQ(mag->height(), 210);
    EXPECT_EQ(mag->State.Size, 210);
    // The picture is the chart under the magnifier's new place.
    const int composed = mag->ComposedCount;
    EXPECT_TRUE(QTest::qWaitFor([&] { return mag->ComposedCount > composed || mag->Picture().width() == 210; }, 10000));
    EXPECT_EQ(mag->Picture().width(), 210);
}

TEST_F(PaletteX, ASwatchClickRecoloursTheSelectedBoxInOneUndoStep)
{
    const QString chart = Path(QStringLiteral("box.orc"));
    ASSERT_TRUE(SaveTestChart(chart, [](TChartEditor &ed) { AddTestBox(ed, 100, 100, 120, 60); }));
    std::unique_ptr<TMainForm> w = MakeWindow({QStringLiteral("--full"), chart});
    w->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->StartupDone; }, 30000));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    ASSERT_TRUE(WaitForKeyboard(w.get()));
    // The cast relies on element 0 being the only element the chart holds, the box added above.
    auto *box = static_cast<TChartShape *>(w->Elements()[0]);
    TPalette *palette = w->Palette;
    QMenu *view = w->View1;
    const int state = w->History.CurrentState;
    const TColour red = RGBColour(255, 0, 0);

    TUser user;
    auto menuClosed = [&] { return !Modal() && !view->isVisible() && TakeKeyboard(w.get()); };
    // Ctrl+A selects the one box. The next step opens the View menu only once the selection has a
    // single element.
    user.Then(QStringLiteral("select the box"), menuClosed, [&] { Key(w.get(), Qt::Key_A, Qt::ControlModifier); });
    user.Then(QStringLiteral("the View menu"), [&] { return menuClosed() && w->SelectionList.size() == 1; },
              [&] { Key(w.get(), Qt::Key_V, Qt::AltModifier); });
    user.Then(QStringLiteral("Colour palette"), [&] { return OnScreen(view); },
              [&] { Click(view, view->actionGeometry(w->Colourpalette1).center()); });
    // Panels[4] is the swatch this test treats as red. It is clicked only after the View menu has
    // gone and the panel is on screen.
    user.Then(QStringLiteral("the red swatch"), [&] { return !view->isVisible() && OnScreen(palette->Panels[4]); },
              [&] { Click(palette->Panels[4], palette->Panels[4]->rect().center()); });
    ASSERT_TRUE(user.Finish([&] { return box->Pen.Colour == red; })) << user.Failure.toStdString();

    // The colour change is one undo step labelled "line colour", and the palette shows that it now
    // works on the selection.
    EXPECT_EQ(w->History.CurrentState, state + 1);
    EXPECT_EQ(w->History.UndoLabel, QStringLiteral("line colour"));
    EXPECT_EQ(palette->windowTitle(), QStringLiteral("Selection colours"));
    EXPECT_EQ(palette->ShownLine, red);
    EXPECT_TRUE(w->PaletteBtn->isChecked());
}

} // namespace
