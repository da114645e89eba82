// The editing commands in the full edition's window: the menu items and keys reach the
// command table, and a paste waits for the mouse to place it.
#include "StartedWindow.h"
#include "app/DrawingArea.h"
#include "app/EditRouter.h"
#include "app/MainForm.h"
#include "chart/ChartEditor.h"
#include "chart/ChartFileIO.h"
#include "chart/ChartShape.h"
#include "edit/commands/EditCommands.h"
#include "support/MessageCapture.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QMouseEvent>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Writes three 120 by 60 boxes placed by the loop at left 40 + 200i and top 40 + 30i, so box 2
// starts at (440, 100); none overlaps another, and a click or an alignment can be told apart by
// position.
void WriteBoxes(const QString &path)
{
    TChartEditor ed;
    // The save below is given only the path, so the boxes are added to ed and saved while this
    // scope is in place.
    TScopedEditor scope(ed);
    for (int i = 0; i < 3; ++i) {
        auto *b = new TChartShape(-1);
        b->Left = 40 + i * 200;
        b->Top = 40 + i * 30;
        b->Width = 120;
        b->Height = 60;
        ed.AddElement(b);
        // Bounds are updated only after the box's position and size are set and it has been added.
        b->UpdateBounds();
    }
    // A fatal assertion here returns only from this helper, which is why SetUp wraps the call in
    // ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(SaveChartFile(path));
}

class EditCommandsWindow : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { QStandardPaths::setTestModeEnabled(true); }

    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        const QString chart = Dir.filePath(QStringLiteral("boxes.orc"));
        ASSERT_NO_FATAL_FAILURE(WriteBoxes(chart));
        // The window starts in the full edition on the written chart, with its settings file in
        // the temporary folder; the lambda lets the starter make the message sink.
        Form = StartMainWindow({QStringLiteral("--full"), chart}, Dir.filePath(QStringLiteral("OrrimberViewer.ini")),
                               [this] { Sink = std::make_unique<TMessageCapture>(); });
        ASSERT_TRUE(W().FullEdition);
        ASSERT_EQ(W().Elements().size(), 3u);
        // Key sends to the focus widget, so the drawing area must hold focus before any test
        // presses a key.
        W().DrawingAreaWidget->setFocus();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The window is dropped before the message sink it was made with.
        Form.reset();
        Sink.reset();
    }
    TMainForm &W() { return *Form; }
    QWidget *Area() { return W().DrawingAreaWidget; }
    // The key goes to whatever has focus, as a user's key does; processing events afterwards lets
    // the command finish before the next check.
    void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QWidget *to = QApplication::focusWidget();
        ASSERT_NE(to, nullptr);
        QTest::keyClick(to, Qt::Key(key), mods);
        QApplication::processEvents();
    }
    // A plain move with no button, with its global position mapped from the area, so the area
    // knows the pointer is at p before a click there.
    void MoveTo(QPoint p)
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(p), QPointF(Area()->mapToGlobal(p)), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(Area(), &move);
        QApplication::processEvents();
    }
    QAction *Item(const char *name) { return W().findChild<QAction *>(QLatin1String(name)); }

    QTemporaryDir Dir;
    std::unique_ptr<TMessageCapture> Sink;
    std::unique_ptr<TMainForm> Form;
};

// Ctrl+A selects all three boxes, Ctrl+Insert copies them in the chart format, and Shift+Insert
// pastes.
TEST_F(EditCommandsWindow, KeysCopyAndPasteAndTheClickPlacesThePaste)
{
    Key(Qt::Key_A, Qt::ControlModifier);
    ASSERT_EQ(W().SelectionList.size(), 3u);
    Key(Qt::Key_Insert, Qt::ControlModifier);
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    ASSERT_TRUE(data->hasFormat(QLatin1String(ChartMimeType)));

    Key(Qt::Key_Insert, Qt::ShiftModifier);
    ASSERT_TRUE(W().Router->PastePending());
    // The three copies are already in the list (3 + 3 = 6) while the paste still waits for its
    // place.
    EXPECT_EQ(W().Elements().size(), 6u);
    const QPoint to(300, 300);
    MoveTo(to);
    QTest::mousePress(Area(), Qt::LeftButton, Qt::NoModifier, to);
    QTest::mouseRelease(Area(), Qt::LeftButton, Qt::NoModifier, to);
    QApplication::processEvents();
    EXPECT_FALSE(W().Router->PastePending());
    EXPECT_FALSE(W().PastePending);
    // Index 3 is the first copy, since the boxes from the file hold 0 to 2.
    const TChartElement *first = W().Elements()[3];
    EXPECT_TRUE(first->Shown);
    // The copy's centre, mapped to screen by Draw.sx and Draw.sy, must land on the click at (300,
    // 300).
    EXPECT_EQ(W().Draw.sx(first->Left + first->Width / 2), to.x());
    EXPECT_EQ(W().Draw.sy(first->Top + first->Height / 2), to.y());
    EXPECT_TRUE(W().ChartModified);

    // Escape takes the next paste away; a key other than Escape places it.
    Key(Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(W().Router->PastePending());
    Key(Qt::Key_Escape);
    EXPECT_FALSE(W().Router->PastePending());
    EXPECT_EQ(W().Elements().size(), 6u);
    Key(Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(W().Router->PastePending());
    Key(Qt::Key_Z, Qt::ControlModifier); // places the paste, then undoes it
    EXPECT_FALSE(W().Router->PastePending());
    EXPECT_EQ(W().Elements().size(), 6u);
    for (const TChartElement *e : W().Elements())
        EXPECT_TRUE(e->Shown);
}

TEST_F(EditCommandsWindow, AlignItemsAreMadeAndFollowTheirRules)
{
    QAction *left = Item("Left2");
    ASSERT_NE(left, nullptr);
    ASSERT_NE(Item("Spacehorizontal1"), nullptr);
    ASSERT_NE(Item("Centrearcs1"), nullptr);
    EXPECT_FALSE(left->isEnabled());
    // Select is called on the elements directly, so UpdateCommandStates is needed before the
    // enabled states can be read.
    W().Elements()[2]->Select(false, true);
    W().Elements()[0]->Select(false, true);
    W().UpdateCommandStates();
    EXPECT_TRUE(left->isEnabled());
    EXPECT_FALSE(Item("Spacehorizontal1")->isEnabled()) << "spacing needs three";
    left->trigger();
    // The boxes started at 40 and 440; after Left the two selected boxes share one left edge.
    EXPECT_EQ(W().Elements()[2]->Left, W().Elements()[0]->Left);
    // Delete takes both selected boxes away, leaving 1 of 3; one Ctrl+Z brings all 3 back.
    Key(Qt::Key_Delete);
    EXPECT_EQ(W().Elements().size(), 1u);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(W().Elements().size(), 3u);
}

} // namespace
