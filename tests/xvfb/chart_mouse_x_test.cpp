// The chart view under a real X server: the pointer moved by the X server (xdotool) drags boxes,
// handles, line ends and frames, a double-click edits a text in place, and F2 saves what the
// mouse did. The full edition is switched on with --full, as a user would start it.
#include "chart/ChartEditor.h"
#include "chart/ChartFile.h"
#include "chart/ChartFileIO.h"
#include "chart/ChartLine.h"
#include "chart/ChartShape.h"
#include "chart/ChartText.h"
#include "chart/Outline.h"
#include "chart/UndoHistory.h"
#include "chart/forms/OrrimberEdit.h"
#include "app/DrawingArea.h"
#include "xvfb/RealUser.h"
#include "xvfb/RealXFixture.h"

#include "TestElements.h"
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using namespace realuser;
using ChartMouse = RealX;

// Two boxes, a free line under them and a text, all on the grid's 20-unit lines.
void WriteSmallChart(const QString &path)
{
    ASSERT_TRUE(SaveTestChart(path, [](TChartEditor &ed) {
        AddTestBox(ed, 100, 100, 120, 60);
        AddTestBox(ed, 400, 100, 120, 60);
        AddTestLine(ed, 100, 300, 300, 300);
        AddTestText(ed, 100, 400, QStringLiteral("Old name"));
    }));
}

// The first box's left and top as the file holds them.
std::pair<int32_t, int32_t> SavedBoxCorner(const QString &path)
{
    TChartEditor ed;
    TScopedEditor scope(ed);
    TChartReadResult result;
    if (ReadChartFile(path, ed, result) != 0 || ed.Elements().empty())
        return {INT32_MIN, INT32_MIN};
    return {ed.Elements()[0]->Left, ed.Elements()[0]->Top};
}

struct TStarted
{
    std::unique_ptr<TMainForm> Window;
    QWidget *Area = nullptr;

    // A drawing-area pixel of a chart point.
    QPoint Pixel(int32_t x, int32_t y) const { return QPoint(Window->Draw.sx(x), Window->Draw.sy(y)); }
    QPoint Global(int32_t x, int32_t y) const { return Area->mapToGlobal(Pixel(x, y)); }
    // The centre of a handle on the screen.
    QPoint HandleCentre(int tag) const
    {
        return Window->mapToGlobal(Window->Handle(tag).Geometry().center());
    }
};

} // namespace

class ChartMouseWindow : public ChartMouse
{
protected:
    TStarted Start(bool full = true)
    {
        const QString chart = Path(QStringLiteral("small.orc"));
        WriteSmallChart(chart);
        ChartFile = chart;
        QStringList args{chart};
        if (full)
            args.prepend(QStringLiteral("--full"));
        // Saving keeps the undo history here, so that an undo after F2 can be saved again.
        QFile settings(Path(QStringLiteral("OrrimberViewer.ini")));
        EXPECT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write("[Prefs]\r\nClearUndo=N\r\n");
        settings.close();
        TStarted s;
        s.Window = MakeWindow(args);
        s.Window->show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return s.Window->StartupDone; }, 30000));
        EXPECT_TRUE(QTest::qWaitForWindowExposed(s.Window.get()));
        EXPECT_TRUE(WaitForKeyboard(s.Window.get()));
        s.Area = s.Window->DrawingAreaWidget;
        // The drags below count on 100 % and on the grid's 20 units.
        s.Window->Settings.GridOn = true;
        s.Window->ChartSettings.GridX = s.Window->ChartSettings.GridY = 20;
        EXPECT_FLOAT_EQ(s.Window->Draw.S, 1.0f);
        return s;
    }
    QString ChartFile;
};

TEST_F(ChartMouseWindow, ABoxDraggedWithThePointerIsSavedByF2AndCtrlZPutsItBack)
{
    TStarted s = Start();
    ASSERT_EQ(SavedBoxCorner(ChartFile), std::pair(100, 100));
    ASSERT_TRUE(PointerDrag(s.Global(160, 130), s.Global(220, 170)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.Window->Elements()[0]->Left != 100; }, 30000));
    EXPECT_EQ(s.Window->Elements()[0]->Left, 160);
    EXPECT_EQ(s.Window->Elements()[0]->Top, 140);
    EXPECT_TRUE(s.Window->ChartModified);

    Key(s.Window.get(), Qt::Key_F2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !s.Window->ChartModified; }, 30000));
    EXPECT_EQ(SavedBoxCorner(ChartFile), std::pair(160, 140));

    Key(s.Window.get(), Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.Window->Elements()[0]->Left == 100; }, 30000));
    Key(s.Window.get(), Qt::Key_F2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !s.Window->ChartModified; }, 30000));
    EXPECT_EQ(SavedBoxCorner(ChartFile), std::pair(100, 100));
}

TEST_F(ChartMouseWindow, ADoubleClickEditsATextAndReturnKeepsTheEdit)
{
    TStarted s = Start(false); // the viewer edits texts too
    DoubleClick(s.Area, s.Pixel(130, 405));
    TOrrimberEdit *editor = s.Window->InPlaceEditor;
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->IsEditing() && editor->hasFocus() && HasKeyboard(editor); },
                                30000));
    Key(editor, Qt::Key_A, Qt::ControlModifier);
    Type(editor, QStringLiteral("New name"));
    Key(editor, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !editor->IsEditing(); }, 30000));
    auto *text = static_cast<TChartText *>(s.Window->Elements().back());
    EXPECT_EQ(text->Text, QStringLiteral("New name"));
    EXPECT_EQ(s.Window->History.UndoLabel, QStringLiteral("edit"));
}

TEST_F(ChartMouseWindow, ACornerHandleDraggedWithThePointerResizesTheBox)
{
    TStarted s = Start();
    Click(s.Area, s.Pixel(160, 130));
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.Window->Handle(htBR).Visible; }, 30000));
    const QPoint from = s.HandleCentre(htBR);
    ASSERT_TRUE(PointerDrag(from, from + QPoint(40, 20)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.Window->Elements()[0]->Width != 120; }, 30000));
    EXPECT_EQ(s.Window->Elements()[0]->Width, 160);
    EXPECT_EQ(s.Window->Elements()[0]->Height, 80);
    EXPECT_EQ(s.Window->History.UndoLabel, QStringLiteral("size"));
}

TEST_F(ChartMouseWindow, ALineEndDraggedWithCtrlOntoABoxIsJoinedWithoutMoving)
{
    TStarted s = Start();
    Click(s.Area, s.Pixel(200, 300));
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.Window->Handle(htLnE).Visible; }, 30000));
    auto *line = static_cast<TChartLine *>(s.Window->Elements()[2]);
    ASSERT_TRUE(PointerDrag(s.HandleCentre(htLnE), s.Global(460, 130), {.Ctrl = true}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return line->EndBox != nullptr; }, 30000));
    EXPECT_EQ(line->EndBox, s.Window->Elements()[1]);
    EXPECT_EQ(std::pair(line->X2, line->Y2), std::pair(300, 300));
    EXPECT_EQ(s.Window->History.UndoLabel, QStringLiteral("join"));
    EXPECT_TRUE(s.Window->Handle(htLnE).Round);
}

TEST_F(ChartMouseWindow, AFrameDrawnWithThePointerSelectsTheBoxesInsideIt)
{
    TStarted s = Start();
    ASSERT_TRUE(PointerDrag(s.Global(60, 60), s.Global(560, 200)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.Window->SelectionList.size() == 2; }, 30000));
    EXPECT_EQ(s.Window->SelectionList[0]->Element, s.Window->Elements()[0]);
    EXPECT_EQ(s.Window->SelectionList[1]->Element, s.Window->Elements()[1]);
}
