// The full edition's pop-up menu and the Scale to fit dialog under a real X server: a right
// click on a selected box opens the pop-up and a click on Delete takes the box away; the scale
// dialog is walked with the keyboard as a user fills it in.
#include "app/DrawingArea.h"
#include "app/DrawingAreaPopup.h"
#include "chart/ChartEditor.h"
#include "chart/ChartFileIO.h"
#include "chart/ChartShape.h"
#include "chart/Outline.h"
#include "edit/forms/ScaleForm.h"
#include "xvfb/RealUser.h"
#include "xvfb/RealXFixture.h"

#include "TestElements.h"
#include <QCheckBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using namespace realuser;

void WriteTwoBoxes(const QString &path)
{
    ASSERT_TRUE(SaveTestChart(path, [](TChartEditor &ed) {
        AddTestBox(ed, 100, 100, 120, 60);
        AddTestBox(ed, 400, 100, 120, 60);
    }));
}

class EditPopupWindow : public RealX
{
protected:
    std::unique_ptr<TMainForm> Start()
    {
        const QString chart = Path(QStringLiteral("boxes.orc"));
        WriteTwoBoxes(chart);
        auto w = MakeWindow({QStringLiteral("--full"), chart});
        w->show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return w->StartupDone; }, 30000));
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        EXPECT_TRUE(WaitForKeyboard(w.get()));
        return w;
    }
};

TEST_F(EditPopupWindow, ARightClickOnASelectedBoxOpensThePopupAndDeleteTakesItAway)
{
    auto w = Start();
    QWidget *area = w->DrawingAreaWidget;
    const QPoint box(w->Draw.sx(160), w->Draw.sy(130));
    Click(area, box);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->SelectionList.size() == 1; }, 30000));
    Click(area, box, Qt::NoModifier, Qt::RightButton);
    TDrawingAreaPopup *popup = w->DrawingAreaPopup;
    ASSERT_TRUE(QTest::qWaitFor([&] { return OnScreen(popup); }, 30000));
    QAction *del = popup->Item(QStringLiteral("Delete2"));
    ASSERT_TRUE(del->isVisible());
    EXPECT_FALSE(popup->Item(QStringLiteral("Group2"))->isVisible());
    Click(popup, popup->actionGeometry(del).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->Elements().size() == 1; }, 30000));
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(w->Elements()[0]->Left, 400);
    EXPECT_EQ(w->History.UndoLabel, QStringLiteral("delete"));
}

TEST_F(EditPopupWindow, ScaleToFitIsFilledInWithTheKeyboard)
{
    auto w = Start();
    const int32_t cw = w->PageSetup.CellWidth, ch = w->PageSetup.CellHeight;
    ASSERT_GT(cw, 1);
    TUser user;
    user.Then(QStringLiteral("the window"), [] { return !Modal(); },
              [&] { w->findChild<QAction *>(QStringLiteral("Scaletofit1"))->trigger(); });
    user.Then(QStringLiteral("the scale dialog"), DialogReady<TScaleForm>, [&] {
        auto *form = Dialog<TScaleForm>();
        EXPECT_FALSE(form->SelRB->isEnabled()) << "nothing is selected";
        EXPECT_TRUE(form->AllRB->isChecked());
        EXPECT_FALSE(form->PageSelRB->isEnabled()) << "no pages are selected";
        Key(form, Qt::Key_F, Qt::AltModifier); // "&Fit into"
        EXPECT_TRUE(form->NewPageRB->isChecked());
        Key(form, Qt::Key_Tab);
        EXPECT_TRUE(form->WideSpin->hasFocus());
        Type(form->WideSpin, QStringLiteral("2"));
        Key(form, Qt::Key_Tab);
        Type(form->TallSpin, QStringLiteral("1"));
        Key(form, Qt::Key_K, Qt::AltModifier); // "&Keep aspect ratio" off
    });
    // A mnemonic clicks its button a moment later, as a user sees it go down and up.
    user.Then(QStringLiteral("the aspect ratio let go"),
              [] { return Dialog<TScaleForm>() && !Dialog<TScaleForm>()->RatioCB->isChecked(); },
              [] { Key(Dialog<TScaleForm>(), Qt::Key_Return); });
    ASSERT_TRUE(user.Finish([&] { return !Modal() && w->History.UndoLabel == QStringLiteral("scale"); }))
        << user.Failure.toStdString();
    // The boxes span 420 x 60 and now fill two pages across and one down.
    const TChartElement *first = w->Elements()[0], *last = w->Elements()[1];
    EXPECT_EQ(first->Left, 100);
    EXPECT_EQ(first->Top, 100);
    EXPECT_NEAR(last->ExtentRight() - first->ExtentLeft(), 2 * cw, 1);
    EXPECT_NEAR(last->ExtentBottom() - first->ExtentTop(), ch, 1);
    EXPECT_TRUE(w->ChartModified);
}

} // namespace
