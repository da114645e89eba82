// The chart view's mouse gestures in the main window, driven by real mouse and key events sent
// to the drawing area: panning, selecting pages, dragging each kind of handle, editing a text by
// double-click, selecting by click and frame, dragging and nudging the selection. Every edit is
// one undo step that undoes to the same chart file bytes and redoes to the edited ones.
#include "StartedWindow.h"
#include "app/DrawingArea.h"
#include "app/EditRouter.h"
#include "app/MainForm.h"
#include "app/NavControl.h"
#include "chart/ChartArc.h"
#include "chart/ChartEditor.h"
#include "chart/ChartElement.h"
#include "chart/ChartFileIO.h"
#include "chart/ChartLine.h"
#include "chart/ChartShape.h"
#include "chart/ChartText.h"
#include "chart/Outline.h"
#include "chart/forms/OrrimberEdit.h"
#include "edit/HandleDragTool.h"
#include "messages/HelpMessage.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include "support/MessageCapture.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>

namespace {

// The chart every test starts from, in file order.
enum TPiece : size_t { BoxA, BoxB, BoxC, LineAC, FreeLine, TextT, TextU, Curve, PieceCount };

void WriteSmallChart(const QString &path)
{
    TChartEditor ed;
    TScopedEditor scope(ed);
    auto box = [&](int32_t left, int32_t top) {
        auto *b = new TChartShape(-1);
        b->Left = left;
        b->Top = top;
        b->Width = 120;
        b->Height = 60;
        b->Pen.Width = 1;
        b->SetFillColour(RGBColour(255, 255, 230));
        ed.AddElement(b);
        b->UpdateBounds();
        return b;
    };
    auto line = [&](int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
        auto *l = new TChartLine(-1);
        l->X1 = x1, l->Y1 = y1, l->X2 = x2, l->Y2 = y2;
        l->Pen.Width = 1;
        ed.AddElement(l);
        l->UpdateBounds();
        return l;
    };
    auto text = [&](int32_t left, int32_t top, const QString &s) {
        auto *t = new TChartText(-1);
        t->Left = left;
        t->Top = top;
        t->TextWidth = 150;
        t->Text = s;
        ed.AddElement(t);
        t->Measure();
        t->UpdateBounds();
    };
    TChartShape *a = box(40, 40);
    box(300, 40);
    TChartShape *c = box(160, 250);
    TChartLine *ac = line(100, 100, 220, 250);
    a->AttachLine(ac, true);
    c->AttachLine(ac, false);
    line(320, 360, 470, 400);
    text(480, 60, QStringLiteral("Alphonse Dufresne"));
    text(20, 340, QStringLiteral("Marie Leblanc"));
    // A shallow arc over the chord from (440, 230) to (640, 230).
    auto *arc = new TChartArc(-1);
    arc->X1 = 640, arc->Y1 = 230, arc->X2 = 440, arc->Y2 = 230;
    arc->ArcLeft = 360, arc->ArcTop = 200, arc->ArcRight = 720, arc->ArcBottom = 560;
    arc->Pen.Width = 1;
    ed.AddElement(arc);
    arc->UpdateBounds();
    TMessageCapture sink;
    ASSERT_TRUE(SaveChartFile(path));
}

class ChartMouse : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { QStandardPaths::setTestModeEnabled(true); }

    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        ChartFile = Dir.filePath(QStringLiteral("small.orc"));
        WriteSmallChart(ChartFile);
        Form = StartMainWindow({ChartFile}, Dir.filePath(QStringLiteral("OrrimberViewer.ini")),
                               [this] { Sink = std::make_unique<TMessageCapture>(); });
        ASSERT_EQ(W().Elements().size(), size_t(PieceCount));
        // Saving to compare bytes must not forget the steps to undo.
        W().History.SaveClearsHistory = false;
        W().Router->EditingTools = true;
        ASSERT_EQ(W().Draw.S, 1.0f);
        ASSERT_EQ(W().Draw.OX, 0);
        ASSERT_EQ(W().Draw.OY, 0);
    }

    void TearDown() override
    {
        Form.reset();
        Sink.reset();
    }

    TMainForm &W() { return *Form; }
    QWidget *Area() { return W().DrawingAreaWidget; }

    // Undo makes other copies live: elements are looked up afresh each time.
    template <class T = TChartElement>
    T *El(TPiece piece)
    {
        return static_cast<T *>(W().Elements().at(piece));
    }

    QPoint Px(int32_t x, int32_t y) { return QPoint(W().Draw.sx(x), W().Draw.sy(y)); }
    QPoint CentreOf(TPiece piece)
    {
        const TChartElement *e = El(piece);
        return Px(e->Left + e->Width / 2, e->Top + e->Height / 2);
    }
    QPoint HandlePx(int tag)
    {
        const THandleControl &h = W().Handle(tag);
        EXPECT_TRUE(h.Visible) << "handle " << tag;
        return h.Geometry().center() - W().DrawingArea().topLeft();
    }

    // QTest::mouseMove carries no held button in Qt 6: moves are sent as the window system
    // would send them.
    void MoveTo(QPoint p, Qt::MouseButtons held = Qt::NoButton, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(p), QPointF(Area()->mapToGlobal(p)), Qt::NoButton, held, mods);
        QApplication::sendEvent(Area(), &move);
        QApplication::processEvents();
    }
    void Press(QPoint p, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        EXPECT_TRUE(Area()->rect().contains(p)) << p.x() << "," << p.y();
        QTest::mousePress(Area(), button, mods, p);
        QApplication::processEvents();
    }
    void Release(QPoint p, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::mouseRelease(Area(), button, mods, p);
        QApplication::processEvents();
    }
    // Press, a few moves on the way, release where the last move ended.
    void Drag(QPoint from, QPoint to, Qt::MouseButton button = Qt::LeftButton,
              Qt::KeyboardModifiers mods = Qt::NoModifier, int steps = 3)
    {
        MoveTo(from, Qt::NoButton, mods);
        Press(from, button, mods);
        for (int i = 1; i <= steps; ++i)
            MoveTo(from + (to - from) * i / steps, button, mods);
        Release(to, button, mods);
    }
    void Click(QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        MoveTo(p, Qt::NoButton, mods);
        Press(p, Qt::LeftButton, mods);
        Release(p, Qt::LeftButton, mods);
    }
    // As the window system sends a double-click: press, release, double-click, release.
    void DoubleClick(QPoint p)
    {
        MoveTo(p);
        Press(p);
        Release(p);
        QTest::mouseDClick(Area(), Qt::LeftButton, Qt::NoModifier, p);
        QApplication::processEvents();
        Release(p);
    }
    // A key goes where the focus is.
    void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QWidget *to = QApplication::focusWidget();
        ASSERT_NE(to, nullptr);
        QTest::keyClick(to, Qt::Key(key), mods);
        QApplication::processEvents();
    }
    void Type(const QString &text)
    {
        QWidget *to = QApplication::focusWidget();
        ASSERT_NE(to, nullptr);
        QTest::keyClicks(to, text);
        QApplication::processEvents();
    }

    void Zoom(const char *percent)
    {
        W().NavControl->ZoomEdit->setText(QString::fromLatin1(percent));
        W().ApplyZoom(false);
        QApplication::processEvents();
    }

    std::vector<TChartElement *> Selected()
    {
        std::vector<TChartElement *> out;
        for (TOutline *o : W().SelectionList)
            out.push_back(o->Element);
        return out;
    }

    // The chart as File > Save writes it.
    QByteArray Saved()
    {
        const QString path = Dir.filePath(QStringLiteral("saved%1.orc").arg(++Saves));
        EXPECT_TRUE(W().SaveChart(path));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }

    // The last change was one undo step labelled `label`: undo gives back `before`, redo the
    // edited chart.
    void ExpectOneUndoStep(const QByteArray &before, int stateBefore, const char *label)
    {
        const QByteArray after = Saved();
        ASSERT_NE(after, before);
        EXPECT_EQ(W().History.CurrentState, stateBefore + 1);
        EXPECT_EQ(W().History.UndoLabel, QString::fromLatin1(label));
        W().Undo1Click();
        EXPECT_EQ(Saved(), before);
        W().Redo1Click();
        EXPECT_EQ(Saved(), after);
    }

    QTemporaryDir Dir;
    QString ChartFile;
    int Saves = 0;
    std::unique_ptr<TMainForm> Form;
    std::unique_ptr<TMessageCapture> Sink;
};

std::array<int32_t, 4> BoxOf(const TChartElement *e)
{
    return {e->Left, e->Top, e->Width, e->Height};
}

TEST_F(ChartMouse, RightDragPansOnlyPastTwentyPixelsAndAClickLeavesTheTool)
{
    // The view moves by the drag times the scale, rounded halves to even (62.5 gives 62); once
    // one direction passes 20 pixels, both move.
    struct Case { const char *zoom; QPoint drag; int32_t dx, dy; };
    const Case cases[] = {
        {"100", {-15, -15}, 0, 0},
        {"100", {20, -20}, 0, 0},
        {"100", {-25, 0}, 25, 0},
        {"40", {0, -25}, 0, 62},
        {"40", {-21, -10}, 52, 25},
        {"200", {-25, -25}, 12, 12},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.zoom << "% drag " << c.drag.x() << "," << c.drag.y());
        Zoom(c.zoom);
        W().SelectPagesTool();
        ASSERT_EQ(W().CurrentTool, 7);
        const int32_t ox = W().Draw.OX, oy = W().Draw.OY;
        const QPoint from = Area()->rect().center();
        Drag(from, from + c.drag, Qt::RightButton, Qt::NoModifier, 1);
        EXPECT_EQ(W().Draw.OX - ox, c.dx);
        EXPECT_EQ(W().Draw.OY - oy, c.dy);
        const bool panned = c.dx != 0 || c.dy != 0;
        // Only a right click that did not pan goes back to the pointer.
        EXPECT_EQ(W().CurrentTool, panned ? 7 : 0);
        EXPECT_FALSE(W().Router->RightDown);
        EXPECT_FALSE(W().Router->GestureRunning());
    }
    EXPECT_FALSE(W().ChartModified);
}

TEST_F(ChartMouse, HandlesFollowThePannedView)
{
    Click(CentreOf(BoxA));
    const QPoint handle = HandlePx(htBR);
    const QPoint from = Area()->rect().center();
    Drag(from, from + QPoint(-30, -25), Qt::RightButton, Qt::NoModifier, 1);
    ASSERT_EQ(W().Draw.OX, 30);
    ASSERT_EQ(W().Draw.OY, 25);
    EXPECT_EQ(HandlePx(htBR), handle - QPoint(30, 25));
    EXPECT_EQ(Selected(), std::vector<TChartElement *>{El(BoxA)});
    Drag(HandlePx(htBR), HandlePx(htBR) + QPoint(10, 10));
    EXPECT_EQ(BoxOf(El(BoxA)), (std::array<int32_t, 4>{40, 40, 130, 70}));
}

TEST_F(ChartMouse, PageBlockIsTheSameEitherWayAndIsSavedWithTheChart)
{
    for (const bool upwards : {true, false}) {
        SCOPED_TRACE(upwards ? "from the lower right" : "from the upper left");
        ASSERT_EQ(W().OpenChart(ChartFile, false), int(ocRead));
        Zoom("10");
        W().SelectPagesTool();
        ASSERT_FALSE(W().ChartModified);
        const int32_t cw = W().PageSetup.CellWidth, ch = W().PageSetup.CellHeight;
        ASSERT_GT(cw, 0);
        ASSERT_GT(ch, 0);
        const QPoint upperLeft = Px(cw / 2, ch / 2);
        const QPoint lowerRight = Px(2 * cw + cw / 2, ch + ch / 2);
        ASSERT_TRUE(Area()->rect().contains(lowerRight)) << "cells too large for the view";
        const QByteArray before = Saved();
        Drag(upwards ? lowerRight : upperLeft, upwards ? upperLeft : lowerRight);
        const TChartFileSettings &s = W().ChartSettings;
        EXPECT_EQ((std::array<int32_t, 4>{s.SelFirstCol, s.SelFirstRow, s.SelLastCol, s.SelLastRow}),
                  (std::array<int32_t, 4>{0, 0, 2, 1}));
        EXPECT_TRUE(W().ChartModified);
        EXPECT_EQ(W().CurrentTool, 7);
        // The block goes into the file.
        const QString path = Dir.filePath(QStringLiteral("block.orc"));
        ASSERT_TRUE(W().SaveChart(path));
        TChartEditor reread;
        {
            TScopedEditor scope(reread);
            TChartReadResult result;
            ASSERT_EQ(ReadChartFile(path, reread, result), int(rcRead));
        }
        const TChartFileSettings &r = reread.ChartSettings;
        EXPECT_EQ((std::array<int32_t, 4>{r.SelFirstCol, r.SelFirstRow, r.SelLastCol, r.SelLastRow}),
                  (std::array<int32_t, 4>{0, 0, 2, 1}));
        EXPECT_EQ(reread.Elements().size(), size_t(PieceCount));
        EXPECT_NE(Saved(), before);
    }
}

TEST_F(ChartMouse, BoxCornersResizeThroughTheirHandles)
{
    // Wherever the handle is gripped, its corner moves with the pointer (on the grid when it is
    // on); at 200 % a pixel is half a chart unit. The right button makes a shape square.
    struct Case { const char *zoom; bool grid; int tag; Qt::MouseButton button; QPoint grip, by; std::array<int32_t, 4> box; };
    const Case cases[] = {
        {"100", false, htBR, Qt::LeftButton, {0, 0}, {33, 17}, {40, 40, 153, 77}},
        {"100", false, htBR, Qt::LeftButton, {-3, -3}, {33, 17}, {40, 40, 153, 77}},
        {"100", false, htTL, Qt::LeftButton, {2, 3}, {-11, -23}, {29, 17, 131, 83}},
        {"200", false, htBR, Qt::LeftButton, {0, 0}, {30, 22}, {40, 40, 135, 71}},
        {"200", true, htBR, Qt::LeftButton, {0, 0}, {30, 22}, {40, 40, 140, 70}},
        {"100", true, htBR, Qt::LeftButton, {1, -2}, {33, 17}, {40, 40, 150, 80}},
        {"100", false, htBR, Qt::RightButton, {0, 0}, {33, 17}, {40, 40, 77, 77}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.zoom << "% grid " << c.grid << " handle " << c.tag << " button " << int(c.button) << " grip "
                                        << c.grip.x() << "," << c.grip.y());
        Click(CentreOf(BoxA));
        ASSERT_EQ(Selected(), std::vector<TChartElement *>{El(BoxA)});
        Zoom(c.zoom); // centred on the selected box
        W().Settings.GridOn = c.grid; // Preferences: snap to grid
        const QByteArray before = Saved();
        const int state = W().History.CurrentState;
        const QPoint from = HandlePx(c.tag) + c.grip;
        Drag(from, from + c.by, c.button);
        EXPECT_EQ(BoxOf(El(BoxA)), c.box);
        EXPECT_FALSE(W().Router->GestureRunning());
        ExpectOneUndoStep(before, state, "size");
        W().Undo1Click();
    }
}

TEST_F(ChartMouse, ACornerGrippedAndPutBackLeavesTheElementAsItWas)
{
    // The pixel a corner handle stands for is the element's corner: a drag that ends where it
    // began changes nothing, at any zoom and wherever the handle was gripped.
    W().Settings.GridOn = false;
    struct Case { TPiece piece; const char *zoom; int tag; QPoint grip; };
    const Case cases[] = {
        {BoxA, "100", htTL, {0, 0}},  {BoxA, "100", htTR, {0, 0}}, {BoxA, "100", htBL, {0, 0}},
        {BoxA, "100", htBR, {0, 0}},  {BoxA, "100", htBR, {3, -2}}, {BoxA, "25", htTL, {0, 0}},
        {BoxA, "25", htTR, {-3, 3}},  {BoxA, "25", htBL, {2, 0}},  {BoxA, "25", htBR, {0, 0}},
        {TextT, "100", htTR, {0, 0}}, {TextT, "100", htBR, {-2, 1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "element " << c.piece << " at " << c.zoom << "% handle " << c.tag
                                        << " grip " << c.grip.x() << "," << c.grip.y());
        Click(CentreOf(c.piece));
        ASSERT_EQ(Selected(), std::vector<TChartElement *>{El(c.piece)});
        Zoom(c.zoom);
        const std::array<int32_t, 4> box = BoxOf(El(c.piece));
        const QPoint at = HandlePx(c.tag) + c.grip;
        ASSERT_EQ(HandleAt(W(), at), c.tag);
        Press(at);
        MoveTo(at + QPoint(6, 4), Qt::LeftButton);
        MoveTo(at, Qt::LeftButton);
        Release(at);
        EXPECT_EQ(BoxOf(El(c.piece)), box);
        Zoom("100");
    }
}

TEST_F(ChartMouse, RightDragOnATextCornerTurnsItAndShowsTheAngle)
{
    Click(CentreOf(TextT));
    ASSERT_EQ(Selected(), std::vector<TChartElement *>{El(TextT)});
    const QByteArray before = Saved();
    const int state = W().History.CurrentState;
    // The top-right corner goes 30 degrees up around the bottom-left one.
    const QPoint corner = HandlePx(htTR), pivot = HandlePx(htBL);
    const double a = -30 * M_PI / 180;
    const QPointF d = corner - pivot;
    const QPoint to = pivot + QPointF(d.x() * std::cos(a) - d.y() * std::sin(a), d.x() * std::sin(a) + d.y() * std::cos(a)).toPoint();
    MoveTo(corner);
    Press(corner, Qt::RightButton);
    for (int i = 1; i <= 3; ++i)
        MoveTo(corner + (to - corner) * i / 3, Qt::RightButton);
    const QString shown = W().PanelText(W().CoordPanel);
    Release(to, Qt::RightButton);

    const int16_t rotation = El<TChartText>(TextT)->Rotation;
    EXPECT_NEAR(rotation, 300, 20); // counter-clockwise, tenths of a degree
    EXPECT_EQ(shown, QStringLiteral(" Rotation:%1°").arg((360 - std::lround(rotation / 10.0)) % 360));
    ExpectOneUndoStep(before, state, "rotate");
}

TEST_F(ChartMouse, LineEndAndCurvedLineHandles)
{
    // A straight line's end follows the pointer; its start stays.
    const TChartLine *line = El<TChartLine>(FreeLine);
    Click(Px((line->X1 + line->X2) / 2, (line->Y1 + line->Y2) / 2));
    ASSERT_EQ(Selected(), std::vector<TChartElement *>{El(FreeLine)});
    QByteArray before = Saved();
    int state = W().History.CurrentState;
    QPoint from = HandlePx(htLnE);
    Drag(from, from + QPoint(40, -30));
    line = El<TChartLine>(FreeLine);
    EXPECT_EQ((std::array<int32_t, 4>{line->X1, line->Y1, line->X2, line->Y2}),
              (std::array<int32_t, 4>{320, 360, 510, 370}));
    ExpectOneUndoStep(before, state, "size");

    // Pulling the middle of a curved line away from its chord bends it further; the ends stay.
    const TChartArc *arc = El<TChartArc>(Curve);
    const TPointI middle = arc->MiddlePoint();
    const double radius = arc->Radius();
    Click(Px(middle.x, middle.y));
    ASSERT_EQ(Selected(), std::vector<TChartElement *>{El(Curve)});
    before = Saved();
    state = W().History.CurrentState;
    from = HandlePx(htTL);
    const int away = middle.y < 230 ? -20 : 20;
    Drag(from, from + QPoint(0, away));
    arc = El<TChartArc>(Curve);
    EXPECT_EQ(arc->Straight, 0);
    EXPECT_NEAR(std::abs(arc->MiddlePoint().y - middle.y), 20, 2);
    EXPECT_LT(arc->Radius(), radius);
    const std::set<std::pair<int32_t, int32_t>> ends{{arc->X1, arc->Y1}, {arc->X2, arc->Y2}};
    EXPECT_EQ(ends, (std::set<std::pair<int32_t, int32_t>>{{440, 230}, {640, 230}}));
    ExpectOneUndoStep(before, state, "size");
}

TEST_F(ChartMouse, CtrlDragOnALineEndJoinsItToABoxAndOffAgain)
{
    auto selectLine = [&] {
        const TChartLine *line = El<TChartLine>(FreeLine);
        Click(Px((line->X1 + line->X2) / 2, (line->Y1 + line->Y2) / 2));
        ASSERT_EQ(Selected(), std::vector<TChartElement *>{El(FreeLine)});
    };
    selectLine();
    QByteArray before = Saved();
    int state = W().History.CurrentState;
    Drag(HandlePx(htLnE), CentreOf(BoxB), Qt::LeftButton, Qt::ControlModifier);
    const TChartLine *line = El<TChartLine>(FreeLine);
    ASSERT_EQ(line->EndBox, El(BoxB));
    ASSERT_EQ(El(BoxB)->Joins.size(), 1u);
    EXPECT_EQ(El(BoxB)->Joins[0]->Line, line);
    EXPECT_EQ(El(BoxB)->Joins[0]->AtStart, 0);
    // A join drag does not move the end itself; its handle turns round.
    EXPECT_EQ((std::array<int32_t, 4>{line->X1, line->Y1, line->X2, line->Y2}),
              (std::array<int32_t, 4>{320, 360, 470, 400}));
    EXPECT_TRUE(W().Handle(htLnE).Round);
    EXPECT_FALSE(W().Handle(htLnS).Round);
    ExpectOneUndoStep(before, state, "join");

    // Released over empty chart, the join goes.
    selectLine();
    before = Saved();
    state = W().History.CurrentState;
    Drag(HandlePx(htLnE), Px(740, 440), Qt::LeftButton, Qt::ControlModifier);
    line = El<TChartLine>(FreeLine);
    EXPECT_EQ(line->EndBox, nullptr);
    EXPECT_TRUE(El(BoxB)->Joins.empty());
    EXPECT_EQ(line->X2, 470);
    EXPECT_EQ(line->Y2, 400);
    EXPECT_FALSE(W().Handle(htLnE).Round);
    ExpectOneUndoStep(before, state, "unjoin");
}

TEST_F(ChartMouse, DoubleClickEditsATextReturnKeepsEscapeCancels)
{
    TOrrimberEdit *editor = W().InPlaceEditor;
    auto open = [&] {
        DoubleClick(CentreOf(TextU));
        ASSERT_TRUE(editor->IsEditing());
        ASSERT_EQ(editor->EditedText(), El(TextU));
        EXPECT_EQ(QApplication::focusWidget(), editor);
        // The release that ended the double-click started nothing.
        EXPECT_FALSE(W().Router->EditByDoubleClick);
        EXPECT_FALSE(W().Router->LeftDown);
        EXPECT_FALSE(W().Router->GestureRunning());
    };
    // The viewer, and the full edition where the double-click's first press selects the text.
    for (const bool tools : {false, true}) {
        SCOPED_TRACE(tools ? "editing tools" : "viewer");
        ASSERT_EQ(W().OpenChart(ChartFile, false), int(ocRead));
        W().Router->EditingTools = tools;
        const QByteArray original = Saved();
        const int state = W().History.CurrentState;

        open();
        Type(QStringLiteral("xyz"));
        Key(Qt::Key_Escape);
        EXPECT_FALSE(editor->IsEditing());
        EXPECT_EQ(El<TChartText>(TextU)->Text, QStringLiteral("Marie Leblanc"));
        EXPECT_TRUE(El(TextU)->Shown);
        EXPECT_EQ(W().History.CurrentState, state);
        EXPECT_FALSE(W().ChartModified);
        EXPECT_EQ(Saved(), original);

        open();
        Key(Qt::Key_A, Qt::ControlModifier);
        Type(QStringLiteral("Jean Dufresne"));
        Key(Qt::Key_Return);
        EXPECT_FALSE(editor->IsEditing());
        EXPECT_EQ(El<TChartText>(TextU)->Text, QStringLiteral("Jean Dufresne"));
        EXPECT_TRUE(El(TextU)->IsSelected());
        EXPECT_TRUE(W().ChartModified);
        ExpectOneUndoStep(original, state, "edit");

        // The next press is an ordinary one: a press elsewhere finishes an open edit.
        open();
        Key(Qt::Key_End);
        Type(QStringLiteral(" Jr"));
        Click(Px(740, 440));
        EXPECT_FALSE(editor->IsEditing());
        EXPECT_EQ(El<TChartText>(TextU)->Text, QStringLiteral("Jean Dufresne Jr"));
        EXPECT_EQ(W().History.CurrentState, state + 2);
    }

    // Another tool than the pointer: a double-click edits nothing.
    W().SelectPagesTool();
    DoubleClick(CentreOf(TextT));
    EXPECT_FALSE(editor->IsEditing());
}

TEST_F(ChartMouse, ClickShiftClickAndFrameSelect)
{
    Click(CentreOf(BoxA));
    EXPECT_EQ(Selected(), std::vector<TChartElement *>{El(BoxA)});
    EXPECT_TRUE(W().Handle(htBR).Visible);
    Click(CentreOf(TextT), Qt::ShiftModifier);
    EXPECT_EQ(Selected(), (std::vector<TChartElement *>{El(BoxA), El(TextT)}));
    EXPECT_FALSE(W().Handle(htBR).Visible);
    Click(CentreOf(BoxA), Qt::ShiftModifier);
    EXPECT_EQ(Selected(), std::vector<TChartElement *>{El(TextT)});
    Click(Px(740, 440));
    EXPECT_TRUE(Selected().empty());

    // A frame takes what lies wholly inside it, drawn either way.
    for (const auto &[from, to] : {std::pair{Px(290, 20), Px(440, 120)}, std::pair{Px(440, 120), Px(290, 20)}}) {
        Drag(from, to);
        EXPECT_EQ(Selected(), std::vector<TChartElement *>{El(BoxB)});
        Click(Px(740, 440));
    }
    // Shift adds a frame's elements.
    Click(CentreOf(BoxA));
    Drag(Px(290, 20), Px(440, 120), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(Selected(), (std::vector<TChartElement *>{El(BoxA), El(BoxB)}));
    EXPECT_FALSE(W().ChartModified);
    EXPECT_EQ(W().History.CurrentState, 0);

    // The viewer selects nothing by clicking or framing.
    Click(Px(740, 440));
    W().Router->EditingTools = false;
    Click(CentreOf(BoxA));
    EXPECT_TRUE(Selected().empty());
    Drag(Px(290, 20), Px(440, 120));
    EXPECT_TRUE(Selected().empty());
    EXPECT_FALSE(W().Handle(htBR).Visible);
}

TEST_F(ChartMouse, DraggingABoxTakesItsLinesAndArrowKeysNudge)
{
    Click(CentreOf(BoxA));
    QByteArray before = Saved();
    int state = W().History.CurrentState;
    Drag(CentreOf(BoxA), CentreOf(BoxA) + QPoint(40, 30));
    EXPECT_EQ(BoxOf(El(BoxA)), (std::array<int32_t, 4>{80, 70, 120, 60}));
    // The joined end goes with the box, the other end stays on its box.
    const TChartLine *line = El<TChartLine>(LineAC);
    EXPECT_EQ((std::array<int32_t, 4>{line->X1, line->Y1, line->X2, line->Y2}),
              (std::array<int32_t, 4>{140, 130, 220, 250}));
    EXPECT_EQ(BoxOf(El(BoxC)), (std::array<int32_t, 4>{160, 250, 120, 60}));
    ExpectOneUndoStep(before, state, "move");

    // Escape during a drag puts everything back; the release that follows does nothing.
    Click(CentreOf(BoxC));
    ASSERT_EQ(Selected(), std::vector<TChartElement *>{El(BoxC)});
    before = Saved();
    state = W().History.CurrentState;
    MoveTo(CentreOf(BoxC));
    Press(CentreOf(BoxC));
    MoveTo(CentreOf(BoxC) + QPoint(50, 50), Qt::LeftButton);
    EXPECT_TRUE(W().Router->GestureRunning());
    Key(Qt::Key_Escape);
    EXPECT_FALSE(W().Router->GestureRunning());
    Release(CentreOf(BoxC) + QPoint(50, 50));
    EXPECT_EQ(Saved(), before);
    EXPECT_EQ(W().History.CurrentState, state);

    // Arrows move by the grid spacing, with Shift by one unit.
    ASSERT_EQ(Selected(), std::vector<TChartElement *>{El(BoxC)});
    EXPECT_EQ(QApplication::focusWidget(), Area()); // the click gave the drawing area the keys
    const int32_t gridX = W().ChartSettings.GridX;
    Key(Qt::Key_Right);
    EXPECT_EQ(BoxOf(El(BoxC)), (std::array<int32_t, 4>{160 + gridX, 250, 120, 60}));
    before = Saved();
    state = W().History.CurrentState;
    Key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(BoxOf(El(BoxC)), (std::array<int32_t, 4>{160 + gridX, 251, 120, 60}));
    line = El<TChartLine>(LineAC);
    EXPECT_EQ((std::array<int32_t, 4>{line->X1, line->Y1, line->X2, line->Y2}),
              (std::array<int32_t, 4>{140, 130, 220 + gridX, 251}));
    EXPECT_EQ(W().Draw.OX, 0); // the arrows moved the selection, not the view
    ExpectOneUndoStep(before, state, "move");
}

} // namespace
