// The drawing area's pop-up menu in the window: a right click that does not move opens it with
// the items that apply to what is selected, a right drag pans without it, and the viewer never
// opens it. Its items run the same commands as the menus.
#include "StartedWindow.h"
#include "app/DrawingArea.h"
#include "app/DrawingAreaPopup.h"
#include "app/EditRouter.h"
#include "app/MainForm.h"
#include "chart/ChartEditor.h"
#include "chart/ChartFileIO.h"
#include "chart/ChartLine.h"
#include "chart/ChartShape.h"
#include "chart/ChartText.h"
#include "edit/CreateElementTool.h"
#include "chart/Outline.h"
#include "chart/forms/OrrimberEdit.h"
#include "support/MessageCapture.h"

#include "TestElements.h"
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMouseEvent>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {

// A box, a text and a free line.
void WriteChart(const QString &path)
{
    ASSERT_TRUE(SaveTestChart(path, [](TChartEditor &ed) {
        AddTestBox(ed, 40, 40, 120, 60);
        AddTestText(ed, 300, 40, QStringLiteral("Marie Dufresne"), 150);
        AddTestLine(ed, 40, 300, 300, 300);
    }));
}

class DrawingAreaPopupWindow : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { QStandardPaths::setTestModeEnabled(true); }

    void Start(bool full)
    {
        ASSERT_TRUE(Dir.isValid());
        const QString chart = Dir.filePath(QStringLiteral("popup.orc"));
        ASSERT_NO_FATAL_FAILURE(WriteChart(chart));
        QStringList args{chart};
        if (full)
            args.prepend(QStringLiteral("--full"));
        Form = StartMainWindow(args, Dir.filePath(QStringLiteral("OrrimberViewer.ini")),
                               [this] { Sink = std::make_unique<TMessageCapture>(); });
        ASSERT_EQ(W().Elements().size(), 3u);
        QGuiApplication::clipboard()->clear();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        if (Form)
            Popup()->hide();
        Form.reset();
        Sink.reset();
    }
    TMainForm &W() { return *Form; }
    QWidget *Area() { return W().DrawingAreaWidget; }
    TDrawingAreaPopup *Popup() { return W().DrawingAreaPopup; }
    QPoint Pixel(int32_t x, int32_t y) { return QPoint(W().Draw.sx(x), W().Draw.sy(y)); }
    // Right button down at one chart point and up at another (the same: a click).
    void RightClick(int32_t x, int32_t y, QPoint drag = QPoint())
    {
        Popup()->hide();
        const QPoint from = Pixel(x, y), to = from + drag;
        QTest::mousePress(Area(), Qt::RightButton, Qt::NoModifier, from);
        if (!drag.isNull()) {
            QMouseEvent move(QEvent::MouseMove, QPointF(to), QPointF(Area()->mapToGlobal(to)), Qt::NoButton,
                             Qt::RightButton, Qt::NoModifier);
            QApplication::sendEvent(Area(), &move);
        }
        QTest::mouseRelease(Area(), Qt::RightButton, Qt::NoModifier, to);
        QApplication::processEvents();
    }
    // The names of the pop-up's items that show, submenus included.
    QStringList Shown()
    {
        QStringList names;
        for (QAction *a : Popup()->findChildren<QAction *>())
            if (!a->objectName().isEmpty() && a->isVisible() && !names.contains(a->objectName()))
                names << a->objectName();
        names.sort();
        return names;
    }
    QAction *Item(const char *name) { return Popup()->Item(QLatin1String(name)); }

    QTemporaryDir Dir;
    std::unique_ptr<TMessageCapture> Sink;
    std::unique_ptr<TMainForm> Form;
};

TEST_F(DrawingAreaPopupWindow, ARightClickOpensItWithTheItemsForWhatIsSelected)
{
    ASSERT_NO_FATAL_FAILURE(Start(true));
    // Nothing under the pointer, nothing selected: only what needs no selection.
    RightClick(600, 500);
    ASSERT_TRUE(Popup()->isVisible());
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("Selectall2")});

    // A box: the commands for one element, its line style and pattern; no text formats.
    RightClick(100, 70);
    ASSERT_TRUE(Popup()->isVisible());
    ASSERT_EQ(W().SelectionList.size(), 1u) << "the right click selects what it is on";
    EXPECT_EQ(W().SelectionList[0]->Element, W().Elements()[0]);
    const QStringList box = Shown();
    for (const char *name : {"Cut2", "Copy2", "Delete2", "Selectall2", "Bringtofront2", "Sendtoback2", "Format2",
                             "Linestyle2", "Pattern2", "PatSolid2", "PatCross2"})
        EXPECT_TRUE(box.contains(QLatin1String(name))) << name;
    for (const char *name : {"Edittext1", "Font2", "Left4", "Wordwrap2", "Textrotation2", "Group2", "Alignment2",
                             "Left3", "Paste2", "Undo2", "Repeatformat2"})
        EXPECT_FALSE(box.contains(QLatin1String(name))) << name;
    EXPECT_TRUE(Item("Format2")->isEnabled());

    // A text: editing it and the text formats; no pattern, no line style.
    RightClick(310, 45);
    ASSERT_TRUE(Popup()->isVisible());
    EXPECT_EQ(W().SelectionList[0]->Element, W().Elements()[1]);
    const QStringList text = Shown();
    for (const char *name : {"Edittext1", "Font2", "Left4", "Centre4", "Right4", "Wordwrap2", "Textrotation2", "Cut2"})
        EXPECT_TRUE(text.contains(QLatin1String(name))) << name;
    for (const char *name : {"Linestyle2", "Pattern2", "PatSolid2", "Group2"})
        EXPECT_FALSE(text.contains(QLatin1String(name))) << name;

    // Two elements selected: grouping and aligning show.
    W().Elements()[0]->Select(false, true);
    W().UpdateCommandStates();
    RightClick(600, 500);
    const QStringList two = Shown();
    for (const char *name : {"Group2", "Alignment2", "Left3", "Top2", "Linestyle2"})
        EXPECT_TRUE(two.contains(QLatin1String(name))) << name;
    EXPECT_FALSE(two.contains(QStringLiteral("Spacehorizontal2"))) << "spacing needs three";
}

TEST_F(DrawingAreaPopupWindow, ItsItemsRunTheCommandsAndUndoComesBackInIt)
{
    ASSERT_NO_FATAL_FAILURE(Start(true));
    RightClick(100, 70);
    ASSERT_TRUE(Item("Delete2")->isVisible());
    Item("Delete2")->trigger();
    Popup()->hide();
    QApplication::processEvents();
    ASSERT_EQ(W().Elements().size(), 2u);

    RightClick(600, 500);
    ASSERT_TRUE(Item("Undo2")->isVisible());
    EXPECT_EQ(Item("Undo2")->text(), W().Undo1->text()) << "it names the step";
    EXPECT_FALSE(Item("Redo2")->isVisible());
    Item("Undo2")->trigger();
    Popup()->hide();
    EXPECT_EQ(W().Elements().size(), 3u);

    // Edit text opens the in-place editor on the text.
    RightClick(310, 45);
    Item("Edittext1")->trigger();
    Popup()->hide();
    EXPECT_TRUE(W().InPlaceEditor->IsEditing());
}

TEST_F(DrawingAreaPopupWindow, ARightDragPansWithoutItAndTheViewerNeverOpensIt)
{
    ASSERT_NO_FATAL_FAILURE(Start(true));
    RightClick(600, 500, QPoint(-60, 0));
    EXPECT_FALSE(Popup()->isVisible());
    // A small wobble does not pan, and is no click either.
    RightClick(600, 500, QPoint(10, 0));
    EXPECT_FALSE(Popup()->isVisible());
    // With a drawing tool, a right click only goes back to the pointer.
    W().Rectangle1->trigger();
    ASSERT_EQ(W().CurrentTool, ttRectangle);
    RightClick(600, 500);
    EXPECT_EQ(W().CurrentTool, ttPointer);
    EXPECT_FALSE(Popup()->isVisible());
    RightClick(600, 500);
    EXPECT_TRUE(Popup()->isVisible()) << "with the pointer, the next right click opens it";
    Popup()->close();
    Form.reset();

    ASSERT_NO_FATAL_FAILURE(Start(false));
    RightClick(100, 70);
    EXPECT_FALSE(Popup()->isVisible());
    EXPECT_TRUE(W().SelectionList.empty());
}

TEST_F(DrawingAreaPopupWindow, TheFullEditionsBarHasTheEditButtonsEnabledAsTheirCommands)
{
    ASSERT_NO_FATAL_FAILURE(Start(true));
    const char *names[] = {"CutBtn", "CopyBtn", "PasteBtn", "DelBtn", "SelAllBtn", "GroupBtn", "UngroupBtn", "UnjoinBtn"};
    for (const char *name : names) {
        QAction *b = W().findChild<QAction *>(QLatin1String(name));
        ASSERT_NE(b, nullptr) << name;
        EXPECT_TRUE(W().ToolBar->actions().contains(b)) << name;
        EXPECT_FALSE(b->icon().isNull()) << name;
    }
    auto btn = [&](const char *name) { return W().findChild<QAction *>(QLatin1String(name)); };
    EXPECT_FALSE(btn("DelBtn")->isEnabled());
    EXPECT_TRUE(btn("SelAllBtn")->isEnabled());
    btn("SelAllBtn")->trigger();
    EXPECT_EQ(W().SelectionList.size(), 3u);
    EXPECT_TRUE(btn("GroupBtn")->isEnabled());
    EXPECT_FALSE(btn("UngroupBtn")->isEnabled());
    btn("GroupBtn")->trigger();
    EXPECT_EQ(W().Elements().size(), 1u);
    EXPECT_TRUE(btn("UngroupBtn")->isEnabled());
    btn("DelBtn")->trigger();
    EXPECT_TRUE(W().Elements().empty());
    EXPECT_FALSE(btn("SelAllBtn")->isEnabled());
    Form.reset();

    ASSERT_NO_FATAL_FAILURE(Start(false));
    for (const char *name : names) {
        QAction *b = W().findChild<QAction *>(QLatin1String(name));
        EXPECT_TRUE(!b || !W().ToolBar->actions().contains(b)) << name << " is not on the viewer's bar";
    }
}

} // namespace
