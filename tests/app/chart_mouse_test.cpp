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
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>

namespace {

class TQuietSink : public THelpMessageSink
{
public:
    TQuietSink() { Previous = SetHelpMessageSink(this); }
    ~TQuietSink() override { SetHelpMessageSink(Previous); }
    int Show(const THelpMessage &message) override
    {
        Shown.push_back(message);
        return mrOk;
    }
    std::vector<THelpMessage> Shown;
    THelpMessageSink *Previous = nullptr;
};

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
    TQuietSink sink;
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
                               [this] { Sink = std::make_unique<TQuietSink>(); });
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
    std::unique_ptr<TQuietSink> Sink;
};

std::array<int32_t, 4> BoxOf(const TChartElement *e)
{
    return {e->Left, e->Top, e->Width, e->Height};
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

} // namespace
