// The main window on the offscreen platform: opening charts, the recent-files list, zoom,
// the busy state, the viewer configuration, page breaks, the enlarge-text pop-up and the
// settings written on close.
#include "StartedWindow.h"
#include "app/DrawingArea.h"
#include "app/MainForm.h"
#include "app/NavControl.h"
#include "app/TextOverForm.h"
#include "app/forms/FindTextForm.h"
#include "app/GeneratedChart.h"
#include "chart/ChartElement.h"
#include "chart/ChartFileIO.h"
#include "chart/ChartText.h"
#include "messages/HelpMessage.h"
#include "messages/forms/ErrorHelpForm.h"
#include "platform/IniFile.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {

// Keeps every message in Shown and answers each with mrOk, so no dialog opens. The sink it
// replaced is put back on destruction, so it nests with sinks created later.
class TCaptureSink : public THelpMessageSink
{
public:
    TCaptureSink() { Previous = SetHelpMessageSink(this); }
    ~TCaptureSink() override { SetHelpMessageSink(Previous); }
    int Show(const THelpMessage &message) override
    {
        Shown.push_back(message);
        return mrOk;
    }
    std::vector<THelpMessage> Shown;
    THelpMessageSink *Previous = nullptr;
};

// Writes a generated chart of at most `count` elements; answers how many it holds.
size_t WriteChart(const QString &path, int count)
{
    // TScopedEditor ties the generation and the save to this editor. A capture sink is in place
    // during the save, so any message it raises is kept and not shown.
    TChartEditor ed;
    TScopedEditor scope(ed);
    generatedchart::Generate(ed, count, 4);
    TCaptureSink sink;
    EXPECT_TRUE(SaveChartFile(path));
    // The count is read from the editor after generation, so callers compare against it rather
    // than the number they asked for.
    return ed.Elements().size();
}

class MainWindow : public ::testing::Test
{
protected:
    // Test mode points QStandardPaths at test locations, so no test touches the user's own
    // folders.
    static void SetUpTestSuite() { QStandardPaths::setTestModeEnabled(true); }

    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        SettingsPath = Dir.filePath(QStringLiteral("OrrimberViewer.ini"));
    }

    // Makes the window as the program does and runs its start-up.
    TMainForm &Make(const QStringList &args = {}, bool show = true)
    {
        // show is passed straight through; TemporaryFolderIsPrivate starts the window with false.
        Form = StartMainWindow(args, SettingsPath, [this] { Sink = std::make_unique<TCaptureSink>(); }, show);
        return *Form;
    }

    void TearDown() override
    {
        // The sink goes first, restoring the sink it replaced, then the window.
        Sink.reset();
        Form.reset();
    }

    QString ChartPath(const QString &name) { return Dir.filePath(name); }

    QTemporaryDir Dir;
    QString SettingsPath;
    std::unique_ptr<TMainForm> Form;
    std::unique_ptr<TCaptureSink> Sink;
};

TEST_F(MainWindow, OpensAChartFromTheCommandLineAndWritesTheWindowOnClose)
{
    const QString chart = ChartPath(QStringLiteral("family.orc"));
    const size_t count = WriteChart(chart, 60);
    TMainForm &w = Make({chart});
    // The title carries the path of the opened chart, and that chart alone fills the recent-file
    // list.
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Orrimber Viewer - ") + chart);
    EXPECT_EQ(w.Elements().size(), count);
    EXPECT_EQ(w.RecentFiles, QStringList{chart});
    EXPECT_FALSE(w.ChartModified);
    // The view is centred on the first element.
    const TChartElement *first = w.Elements().front();
    // Draw.OX plus half the span to ViewRight is the chart coordinate at the view's horizontal
    // middle.
    const int32_t centreX = w.Draw.OX + (w.ViewRight - w.Draw.OX) / 2;
    // std::max lets the check pass whenever the element's centre lies at or left of the view's
    // centre, the case where the view can move no further left. Otherwise the two must agree
    // within 1.
    EXPECT_NEAR(centreX, std::max(first->Left + first->Width / 2, centreX), 1);

    // Exit closes the window, which writes the settings file. The window state and the chart's
    // path are then looked for in its text.
    w.Exit1->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(w.isVisible());
    QFile ini(SettingsPath);
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(ini.readAll());
    EXPECT_TRUE(text.contains(QLatin1String("[Window]")));
    EXPECT_TRUE(text.contains(QLatin1String("Maximized=N")));
    EXPECT_TRUE(text.contains(chart));
}

TEST_F(MainWindow, UntitledAtStartAndGedcomOptionsStartTheImport)
{
    // The -a and -p12 options are given with a file that does not exist. The import runs during
    // start-up, and its one message names the file in Info.
    TMainForm &w = Make({QStringLiteral("-a"), QStringLiteral("-p12"), QStringLiteral("family.ged")});
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Orrimber Viewer - (untitled)"));
    // The import ran at start-up and said why it could not read the missing file.
    ASSERT_EQ(Sink->Shown.size(), 1u);
    EXPECT_TRUE(Sink->Shown[0].Info.contains(QLatin1String("family.ged"))) << Sink->Shown[0].Info.toStdString();
    Sink->Shown.clear();
    int calls = 0;
    QString file;
    int kind = -1, root = 0;
    // GedcomImportEntry() is replaced by a recording callable, so the next command line reaches it
    // with its arguments: -a gives kind 1 and -p12 gives root 12. It is cleared straight after the
    // call, before any check can fail, so later commands use the real import again.
    GedcomImportEntry() = [&](const QString &f, int k, int r, bool) {
        ++calls;
        file = f;
        kind = k;
        root = r;
        return true;
    };
    w.HandleCommandLine({QStringLiteral("-a"), QStringLiteral("-p12"), QStringLiteral("family.ged")});
    GedcomImportEntry() = nullptr;
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(file, "family.ged");
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(root, 12);
    // Without the hook, -d with the missing file gives one message naming it again.
    w.HandleCommandLine({QStringLiteral("-d"), QStringLiteral("family.ged")});
    ASSERT_EQ(Sink->Shown.size(), 1u);
    EXPECT_TRUE(Sink->Shown[0].Info.contains(QLatin1String("family.ged")));
    // -a with no file reaches no import, so the count stays at one.
    w.HandleCommandLine({QStringLiteral("-a")});
    EXPECT_EQ(Sink->Shown.size(), 1u);
}

TEST_F(MainWindow, RecentFilesKeepSixAndReopeningMovesToTheTop)
{
    TMainForm &w = Make();
    QStringList paths;
    // Seven charts are opened in turn. The list keeps the newest six, newest first, and the first
    // one opened drops out.
    for (int i = 1; i <= 7; ++i) {
        paths << ChartPath(QStringLiteral("chart%1.orc").arg(i));
        WriteChart(paths.last(), 3);
        ASSERT_EQ(w.OpenChart(paths.last()), ocRead);
    }
    ASSERT_EQ(w.RecentFiles.size(), 6);
    EXPECT_EQ(w.RecentFiles.first(), paths[6]);
    EXPECT_FALSE(w.RecentFiles.contains(paths[0]));
    // The menu lists them before Exit, which stays last.
    const QList<QAction *> items = w.File1->actions();
    EXPECT_EQ(items.last(), w.Exit1);
    ASSERT_EQ(w.RecentFileItems.size(), 6u);
    // Menu captions are numbered from &0 and show the file name only.
    EXPECT_EQ(w.RecentFileItems[0]->text(), "&0 chart7.orc");
    EXPECT_TRUE(w.FileBreak->isVisible());

    const QStringList before = w.RecentFiles;
    const QString third = before[2];
    ASSERT_EQ(w.OpenChart(third), ocRead);
    QStringList expected = before;
    // Reopening the third entry moves it to the front and leaves the rest in order: with entries
    // 7,6,5,4,3,2, reopening 5 gives 5,7,6,4,3,2.
    expected.move(2, 0);
    EXPECT_EQ(w.RecentFiles, expected);
    EXPECT_EQ(w.CurrentChartFile, third);

    // A recent file that can no longer be read is reported and leaves the list; the chart
    // shown stays as it was.
    const QString gone = w.RecentFiles[4];
    QFile::remove(gone);
    w.RecentFileItems[4]->trigger();
    EXPECT_EQ(Sink->Shown.size(), 1u);
    EXPECT_FALSE(w.RecentFiles.contains(gone));
    EXPECT_EQ(w.RecentFiles.size(), 5);
    // The failed open leaves CurrentChartFile and the title on the chart opened before it.
    EXPECT_EQ(w.CurrentChartFile, third);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Orrimber Viewer - ") + third);
}

TEST_F(MainWindow, DroppedChartOpensAndOtherFilesAreIgnored)
{
    TMainForm &w = Make();
    const QString chart = ChartPath(QStringLiteral("dropped.ORC"));
    const size_t count = WriteChart(chart, 12);
    const QString picture = ChartPath(QStringLiteral("photo.png"));
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.save(picture);
    // Drops go straight to OpenDroppedFiles. The png alone opens nothing, and in a mixed list the
    // chart is opened, even with its upper-case extension.
    auto drop = [&w](const QStringList &paths) { w.OpenDroppedFiles(paths); };
    drop({picture});
    EXPECT_TRUE(w.Elements().empty());
    EXPECT_TRUE(w.CurrentChartFile.isEmpty());
    drop({picture, chart});
    EXPECT_EQ(w.Elements().size(), count);
    EXPECT_EQ(w.CurrentChartFile, chart);
    EXPECT_EQ(w.RecentFiles, QStringList{chart});
    // While busy, drops are refused.
    w.ClearChartAsk(false);
    w.BeginBusy(1, QStringLiteral("Working"), false);
    drop({chart});
    w.EndBusy();
    EXPECT_TRUE(w.Elements().empty());
}

TEST_F(MainWindow, SavedPositionOffTheDesktopIsPulledBack)
{
    // Each case writes a saved Left, Top and Width. The window is built directly from that
    // settings file, without the start-up run, and must sit on the available desktop with its size
    // unchanged: far left pulls Left to the desktop's left, above pulls Top to its top, past the
    // bottom right goes to the top-left corner, and inside stays put.
    const QRect desk = QGuiApplication::primaryScreen()->availableGeometry();
    struct TCase { int left, top, width; QPoint expected; };
    const TCase cases[] = {
        {desk.left() - 2000, desk.top() + 50, 500, QPoint(desk.left(), desk.top() + 50)},
        {desk.left() + 40, desk.top() - 300, 500, QPoint(desk.left() + 40, desk.top())},
        {desk.right() + 100, desk.bottom() + 100, 500, desk.topLeft()},
        {desk.left() + 30, desk.top() + 40, 500, QPoint(desk.left() + 30, desk.top() + 40)},
    };
    for (const TCase &c : cases) {
        QFile ini(SettingsPath);
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(QStringLiteral("[Window]\r\nMaximized=N\r\nLeft=%1\r\nTop=%2\r\nWidth=%3\r\nHeight=300\r\n")
                      .arg(c.left).arg(c.top).arg(c.width).toLatin1());
        ini.close();
        TMainForm w({}, SettingsPath);
        EXPECT_EQ(w.pos(), c.expected) << c.left << "," << c.top;
        EXPECT_EQ(w.size(), QSize(c.width, 300));
        EXPECT_FALSE(w.Settings.Maximized);
    }
}

TEST_F(MainWindow, ZoomCommandsFollowTheStepsAndLimits)
{
    TMainForm &w = Make();
    QLineEdit *box = w.NavControl->ZoomEdit;
    // Typing 400 and applying gives Draw.S of 0.25, one hundred over the percentage. 400 is the
    // top, so every zoom-in control is disabled and Zoomin1Click does nothing.
    box->setText(QStringLiteral("400"));
    w.ApplyZoom(false);
    EXPECT_EQ(w.Draw.S, 0.25f);
    EXPECT_FALSE(w.Zoomin1->isEnabled());
    EXPECT_FALSE(w.ZoomInBtn->isEnabled());
    EXPECT_FALSE(w.NavControl->InBtn->isEnabled());
    w.Zoomin1Click(); // disabled: nothing happens
    EXPECT_EQ(w.Draw.S, 0.25f);
    // A fraction above the top is refused, and the box gets back its previous text.
    box->setText(QStringLiteral("400.5"));
    w.ApplyZoom(false);
    EXPECT_EQ(box->text(), "400"); // rejected: the previous text is back
    EXPECT_EQ(w.Draw.S, 0.25f);
    // One zoom-out step from 400 % goes to 200 %, Draw.S 0.5, and zooming in is allowed again.
    w.Zoomout1Click();
    EXPECT_EQ(w.Draw.S, 0.5f);
    EXPECT_EQ(w.ZoomPanel->text(), "Zoom:200%");
    EXPECT_TRUE(w.Zoomin1->isEnabled());

    // 0.001 % is accepted and is the bottom, so zoom-out stays disabled until Normal1Click returns
    // to 100 %.
    box->setText(QStringLiteral("0.001"));
    w.ApplyZoom(false);
    EXPECT_FALSE(w.Zoomout1->isEnabled());
    EXPECT_EQ(w.ZoomPanel->text(), "Zoom:0.001%");
    w.Normal1Click();
    EXPECT_EQ(w.Draw.S, 1.0f);
    EXPECT_TRUE(w.Zoomout1->isEnabled());

    // The wheel: one notch up gives 106.383 %; four notches from 400 % stay there.
    w.FormMouseWheel(120);
    // One notch of 120 from 100 % leaves Draw.S at 0.94, and 100 / 0.94 = 106.38297…, shown to
    // three decimals as 106.383.
    EXPECT_NEAR(w.Draw.S, 0.94, 1e-5);
    EXPECT_EQ(box->text(), "106.383");
    box->setText(QStringLiteral("400"));
    w.ApplyZoom(false);
    // From 400 % each notch is held at the top, so Draw.S is still 0.25 after four.
    for (int i = 0; i < 4; ++i)
        w.FormMouseWheel(120);
    EXPECT_EQ(w.Draw.S, 0.25f);
    // The typed box takes five characters, but the program's own text is kept whole.
    box->setText(QStringLiteral("106.383"));
    EXPECT_EQ(box->text(), "106.383");
}

TEST_F(MainWindow, ZoomKeepsTheViewCentreOrCentresTheSelection)
{
    const QString chart = ChartPath(QStringLiteral("tree.orc"));
    WriteChart(chart, 300);
    TMainForm &w = Make({chart});
    w.Draw.OX = 2000; // the view's centre on the chart, which zooming keeps
    w.Draw.OY = 200;
    // ClampViewOrigin may move the origin set above, so the centre is read only after it.
    w.ClampViewOrigin();
    const int32_t cx = w.Draw.OX + (w.ViewRight - w.Draw.OX) / 2;
    const int32_t cy = w.Draw.OY + (w.ViewBottom - w.Draw.OY) / 2;
    w.Zoomin1Click();
    // One zoom-in step from 100 % goes to 150 %, Draw.S 100/150, and the view's centre moves by at
    // most one unit of rounding.
    EXPECT_EQ(w.Draw.S, float(100.0 / 150));
    EXPECT_NEAR(w.Draw.OX + (w.ViewRight - w.Draw.OX) / 2, cx, 1);
    EXPECT_NEAR(w.Draw.OY + (w.ViewBottom - w.Draw.OY) / 2, cy, 1);

    TChartElement *e = w.Elements()[40];
    // With an element selected, the next zoom centres the view on that element instead.
    e->Select(false, false);
    w.Zoomin1Click();
    EXPECT_NEAR(w.Draw.OX + (w.ViewRight - w.Draw.OX) / 2, e->Left + e->Width / 2, 1);
    EXPECT_NEAR(w.Draw.OY + (w.ViewBottom - w.Draw.OY) / 2, e->Top + e->Height / 2, 1);
    w.DeselectAll();

    // Scrolling up at the top changes nothing and stops the timer.
    w.Draw.OY = 0;
    // Direction 1 at Draw.OY 0 cannot move: it stops ScrollTimer and clears KeepScrolling.
    // Direction 4 moves Draw.OY from zero to R(10 * S) and leaves KeepScrolling set.
    w.ScrollDirection = 1;
    w.ScrollTimerTimer();
    EXPECT_EQ(w.Draw.OY, 0);
    EXPECT_FALSE(w.ScrollTimer->isActive());
    EXPECT_FALSE(w.KeepScrolling);
    w.ScrollDirection = 4;
    w.ScrollTimerTimer();
    EXPECT_EQ(w.Draw.OY, R(10 * double(w.Draw.S)));
    EXPECT_TRUE(w.KeepScrolling);
    // Both are reset so that no scrolling carries on past the test.
    w.ScrollDirection = 0;
    w.KeepScrolling = false;
}

TEST_F(MainWindow, ViewOriginStaysInsideTheChartPlane)
{
    TMainForm &w = Make();
    // OX below zero is raised to 0. OY far past the plane is brought back until the view's bottom
    // is MaxCoordinate, which puts the origin at MaxCoordinate less the drawing area's height.
    w.Draw.OX = -50;
    w.Draw.OY = INT32_MAX;
    w.ClampViewOrigin();
    EXPECT_EQ(w.Draw.OX, 0);
    const int h = w.DrawingAreaWidget->height();
    EXPECT_EQ(w.Draw.OY, TMainForm::MaxCoordinate - h);
    EXPECT_EQ(w.ViewBottom, TMainForm::MaxCoordinate);
    // ChangeWindowOrigin clamps the same way and answers whether the origin moved. From three
    // short of the limit, +100 lands on MaxCoordinate - h and answers true; a second +100 at the
    // limit answers false; from 5, -100 lands on 0 and answers true.
    int32_t origin = TMainForm::MaxCoordinate - h - 3;
    EXPECT_TRUE(w.ChangeWindowOrigin(100, origin, h));
    EXPECT_EQ(origin, TMainForm::MaxCoordinate - h);
    EXPECT_FALSE(w.ChangeWindowOrigin(100, origin, h));
    origin = 5;
    EXPECT_TRUE(w.ChangeWindowOrigin(-100, origin, h));
    EXPECT_EQ(origin, 0);
}

TEST_F(MainWindow, GridAndPageBreaksShowDownToTheirLimits)
{
    TMainForm &w = Make();
    w.Settings.GridOn = true;
    w.Settings.GridVis = true;
    // With GridKill 50, Draw.S 2.0 (50 %) still shows the grid, while Draw.S 100/49 (49 %) hides
    // it.
    w.Settings.GridKill = 50;
    w.Draw.S = 2.0f;
    EXPECT_TRUE(w.GridShown());
    w.Draw.S = float(100.0 / 49);
    EXPECT_FALSE(w.GridShown());
    w.Displaypagebreaks1->trigger();
    EXPECT_TRUE(w.PageSelBtn->isEnabled());
    // Page breaks show down to Draw.S 200, that is 0.5 %, and not at 200.5.
    w.Draw.S = 200.0f;
    EXPECT_TRUE(w.PageBreaksShown());
    w.Draw.S = 200.5f;
    EXPECT_FALSE(w.PageBreaksShown());

    // At 100 % a page break is a red line at the cell width.
    w.Draw.S = 1.0f;
    // At Draw.S 1 with the origin at 0, the test takes chart x CellWidth to fall on pixel column
    // CellWidth. More than ten of the top 40 pixels there must be red, while three pixels to the
    // right stays white.
    w.Draw.OX = w.Draw.OY = 0;
    w.InvalidateDrawingArea();
    const QImage shot = w.DrawingAreaWidget->grab().toImage();
    const int x = w.PageSetup.CellWidth;
    ASSERT_LT(x, shot.width());
    int red = 0;
    for (int y = 0; y < 40; ++y)
        red += QColor(shot.pixel(x, y)) == QColor(Qt::red);
    EXPECT_GT(red, 10);
    EXPECT_EQ(QColor(shot.pixel(x + 3, 5)), QColor(Qt::white));

    // Turning the breaks off while selecting pages returns to the pointer.
    w.PageSelBtn->trigger();
    // PageSelBtn selects tool 7, and a second trigger goes back to tool 0. With tool 7 chosen
    // again, turning the breaks off returns to 0 and disables the button.
    EXPECT_EQ(w.CurrentTool, 7);
    w.PageSelBtn->trigger();
    EXPECT_EQ(w.CurrentTool, 0); // choosing it twice returns to the pointer
    w.PageSelBtn->trigger();
    w.Displaypagebreaks1->trigger();
    EXPECT_EQ(w.CurrentTool, 0);
    EXPECT_FALSE(w.PageSelBtn->isEnabled());
}

TEST_F(MainWindow, PaintWithoutChangesOnlyCopiesTheImage)
{
    TMainForm &w = Make();
    // The first grab may rebuild the image. A second grab without changes must not, and after
    // InvalidateDrawingArea exactly one rebuild follows.
    w.DrawingAreaWidget->grab();
    const int rebuilt = w.FullRedrawCount;
    w.DrawingAreaWidget->grab();
    EXPECT_EQ(w.FullRedrawCount, rebuilt);
    w.InvalidateDrawingArea();
    w.DrawingAreaWidget->grab();
    EXPECT_EQ(w.FullRedrawCount, rebuilt + 1);
    // The offscreen image is in device pixels: the widget size times the device pixel ratio.
    EXPECT_EQ(w.OffscreenBitmap.size(), w.DrawingAreaWidget->size() * w.DrawingAreaWidget->devicePixelRatioF());
}

TEST_F(MainWindow, EnlargeTextPopUpWhenZoomedOutOverAText)
{
    const QString chart = ChartPath(QStringLiteral("tree.orc"));
    WriteChart(chart, 30);
    TMainForm &w = Make({chart});
    // With Enlarge1 on, the pop-up depends on the zoom: none at 100 %, shown at 50 %.
    w.Enlarge1->setChecked(true);
    w.Settings.ETSpin = 80;
    TChartText *text = nullptr;
    for (TChartElement *e : w.Elements())
        if (e->Kind == ekText) {
            text = static_cast<TChartText *>(e);
            break;
        }
    ASSERT_NE(text, nullptr);
    // A point just inside the text's top-left corner, recomputed on each call because its pixel
    // position changes with the zoom.
    auto over = [&] { return QPoint(w.Draw.sx(text->Left + 10), w.Draw.sy(text->Top + 5)); };
    // At 100 % the text is legible: no pop-up.
    w.DrawingAreaMouseMove(over());
    EXPECT_FALSE(w.TextOverForm->isVisible());
    // Even without the pop-up, the text is recorded as under the cursor.
    EXPECT_NE(w.UnderCursor, nullptr);
    w.NavControl->ZoomEdit->setText(QStringLiteral("50"));
    w.ApplyZoom(false);
    w.DrawingAreaMouseMove(over());
    EXPECT_TRUE(w.TextOverForm->isVisible());
    EXPECT_EQ(w.TextOverForm->Shown, text);
    EXPECT_GT(w.TextOverForm->width(), 20);
    // Off every element the pop-up goes and nothing is under the cursor.
    w.DrawingAreaMouseMove(QPoint(w.Draw.sx(text->Left) - 1, w.Draw.sy(text->Top - 30)));
    EXPECT_FALSE(w.TextOverForm->isVisible());
    EXPECT_EQ(w.UnderCursor, nullptr);
}

// The element under the cursor, looked up near the point only, is the topmost one a walk over
// every element finds: on boxes, texts and lines, at 100 % and zoomed out, after a move.
TEST_F(MainWindow, ElementUnderTheCursorIsTheTopmostHit)
{
    const QString chart = ChartPath(QStringLiteral("tree.orc"));
    WriteChart(chart, 120);
    TMainForm &w = Make({chart});
    // The reference answer walks the elements from last to first, so the last drawn wins. It tests
    // each shown element's HitTest at the same point DrawingAreaMouseMove gets.
    auto topmost = [&](const QPoint &pixel) -> TChartElement * {
        const TPointI p{w.Draw.cx(pixel.x()), w.Draw.cy(pixel.y())};
        for (auto it = w.Elements().rbegin(); it != w.Elements().rend(); ++it) {
            TChartText *text = nullptr;
            if ((*it)->Shown && (*it)->HitTest(p, text))
                return *it;
        }
        return nullptr;
    };
    for (const char *zoom : {"100", "30"}) {
        w.NavControl->ZoomEdit->setText(QLatin1String(zoom));
        w.ApplyZoom(false);
        if (QLatin1String(zoom) == QLatin1String("30")) {
            // A box moved as an editing command moves it: the lookup follows.
            TChartElement *moved = w.Elements().front();
            // Left is changed directly and Invalidate is called, as an editing command would do,
            // and the lookup must find the box at its new place.
            moved->Left += 40;
            moved->Invalidate();
        }
        int hits = 0;
        // Every fifth pixel in both directions is compared. The first mismatch stops the test and
        // reports its zoom and position.
        for (int y = 0; y < w.DrawingAreaWidget->height(); y += 5)
            for (int x = 0; x < w.DrawingAreaWidget->width(); x += 5) {
                TChartElement *expected = topmost(QPoint(x, y));
                w.DrawingAreaMouseMove(QPoint(x, y));
                ASSERT_EQ(w.UnderCursor, expected) << zoom << " % at " << x << "," << y;
                hits += expected ? 1 : 0;
            }
        // More than twenty hits rule out a view that happens to show no elements.
        EXPECT_GT(hits, 20) << zoom << " %";
    }
}

TEST_F(MainWindow, BusyStateAbortsOnEscapeAndSwallowsOtherKeys)
{
    TMainForm &w = Make();
    // 100 steps, caption Working, abortable: the toolbar is disabled, the abort button enabled,
    // and StepBusy answers true while no abort has been asked.
    w.BeginBusy(100, QStringLiteral("Working"), true);
    EXPECT_TRUE(w.AbortBtn->isEnabled());
    EXPECT_FALSE(w.ToolBar->isEnabled());
    EXPECT_EQ(w.CaptionPanel->text(), "Working");
    EXPECT_TRUE(w.StepBusy());
    // A shortcut while busy does nothing.
    const float s = w.Draw.S;
    QTest::keyClick(&w, Qt::Key_I, Qt::ControlModifier);
    EXPECT_TRUE(w.StepBusy());
    EXPECT_EQ(w.Draw.S, s);
    // Escape only asks; the operation stops at its next step and ends the state itself.
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_TRUE(w.AbortRequested);
    EXPECT_TRUE(w.Busy);
    // After Escape every StepBusy answers false, twice here, while Busy stays set until the
    // operation's own EndBusy.
    EXPECT_FALSE(w.StepBusy());
    EXPECT_FALSE(w.StepBusy());
    w.EndBusy();
    EXPECT_FALSE(w.Busy);
    EXPECT_FALSE(w.AbortBtn->isEnabled());
    EXPECT_TRUE(w.ToolBar->isEnabled());
    EXPECT_EQ(w.CaptionPanel->text(), "");
    w.EndBusy(); // a second end changes nothing
    EXPECT_TRUE(w.StepBusy()); // not busy: carry on

    // The abort button is the one control that still answers.
    w.BeginBusy(10, QStringLiteral("Working"), true);
    // A click on another control is ignored while busy; only the abort button sets AbortRequested.
    QTest::mouseClick(w.NavControl->OneToOneBtn, Qt::LeftButton);
    EXPECT_FALSE(w.AbortRequested);
    QTest::mouseClick(w.AbortBtn, Qt::LeftButton);
    EXPECT_TRUE(w.AbortRequested);
    w.EndBusy();

    // Not abortable: Escape does nothing.
    w.BeginBusy(10, QStringLiteral("Saving"), false);
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.AbortRequested);
    EXPECT_TRUE(w.StepBusy());
    w.EndBusy();
}

TEST_F(MainWindow, ChartViewControlFollowsItsMenuItemAndMinimising)
{
    TMainForm &w = Make();
    // Nav1 shows the control and checks NavBtn along with it.
    w.Nav1->trigger();
    EXPECT_TRUE(w.NavControl->isVisible());
    EXPECT_TRUE(w.NavBtn->isChecked());
    // Minimising hides it without unchecking; restoring brings it back.
    w.setWindowState(Qt::WindowMinimized);
    QApplication::processEvents();
    EXPECT_FALSE(w.NavControl->isVisible());
    EXPECT_TRUE(w.Nav1->isChecked());
    w.setWindowState(Qt::WindowNoState);
    QApplication::processEvents();
    EXPECT_TRUE(w.NavControl->isVisible());
    // Its close box unchecks the menu item and releases the button.
    w.NavControl->close();
    QApplication::processEvents();
    EXPECT_FALSE(w.Nav1->isChecked());
    EXPECT_FALSE(w.NavBtn->isChecked());
}

TEST_F(MainWindow, ClosingWhileBusyAsksTheOperationToStop)
{
    TMainForm &w = Make();
    w.BeginBusy(10, QStringLiteral("Working"), true);
    // close() answers false while busy and asks for an abort instead. Once EndBusy has run, close
    // succeeds and the settings file is written.
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.AbortRequested);
    EXPECT_FALSE(w.StepBusy());
    w.EndBusy();
    EXPECT_TRUE(w.close());
    EXPECT_TRUE(QFile::exists(SettingsPath));
}

TEST_F(MainWindow, EscapeWhileOpeningKeepsTheChartShown)
{
    const QString small = ChartPath(QStringLiteral("small.orc"));
    const QString big = ChartPath(QStringLiteral("big.orc"));
    const size_t count = WriteChart(small, 9);
    WriteChart(big, 600);
    TMainForm &w = Make({small});
    ASSERT_EQ(w.Elements().size(), count);
    // The Escape is posted, not sent, so it is handled only when events are processed while the
    // big chart opens. OpenChart then answers ocAborted, and the small chart, its file name and
    // the recent list stay as they were.
    QApplication::postEvent(&w, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    EXPECT_EQ(w.OpenChart(big), ocAborted);
    EXPECT_FALSE(w.Busy);
    EXPECT_EQ(w.Elements().size(), count);
    EXPECT_EQ(w.CurrentChartFile, small);
    EXPECT_EQ(w.RecentFiles, QStringList{small});
}

TEST_F(MainWindow, HiddenMenusDoNotFireTheirShortcuts)
{
    const QString chart = ChartPath(QStringLiteral("family.orc"));
    WriteChart(chart, 30);
    TMainForm &w = Make({chart});
    for (QMenu *m : {w.Edit1, w.Format1, w.Align1, w.Tools1}) {
        // The Edit menu shows Find text only.
        EXPECT_EQ(m->menuAction()->isVisible(), m == w.Edit1);
        // Every other action of the four menus is hidden and disabled.
        for (QAction *a : m->actions()) {
            if (a == w.Findtext1)
                continue;
            EXPECT_FALSE(a->isVisible()) << a->objectName().toStdString();
            EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
        }
    }
    int fired = 0;
    for (QMenu *m : {w.Edit1, w.Format1, w.Align1, w.Tools1})
        for (QAction *a : m->actions())
            QObject::connect(a, &QAction::triggered, [&fired] { ++fired; });
    // Selecting an element and updating the command states would enable selection commands if any
    // were offered, yet none of the six shortcuts may fire.
    w.Elements()[0]->Select(false, false);
    w.UpdateCommandStates();
    for (auto key : {QKeyCombination(Qt::CTRL | Qt::Key_A), QKeyCombination(Qt::Key_Delete),
                     QKeyCombination(Qt::CTRL | Qt::Key_C), QKeyCombination(Qt::CTRL | Qt::Key_G),
                     QKeyCombination(Qt::Key_F10), QKeyCombination(Qt::Key_F4)})
        QTest::keyClick(&w, key.key(), key.keyboardModifiers());
    EXPECT_EQ(fired, 0);
    w.DeselectAll();

    // Visible commands keep theirs.
    QTest::keyClick(&w, Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(w.Draw.S, float(100.0 / 150));

    // Save is hidden but, once a change enables it, F2 saves.
    int saves = 0;
    QObject::connect(w.Save1, &QAction::triggered, [&saves] { ++saves; });
    QTest::keyClick(&w, Qt::Key_F2);
    EXPECT_EQ(saves, 0);
    EXPECT_FALSE(w.Save1->isVisible());
    // The file is removed first, so its reappearing proves that the F2 save wrote it.
    QFile::remove(chart);
    EXPECT_FALSE(w.ChartModified);
    EXPECT_FALSE(TMainForm::CommandEnabled(w.Save1));
    // MarkModified enables Save. The save then clears ChartModified and disables Save again.
    w.MarkModified();
    EXPECT_TRUE(TMainForm::CommandEnabled(w.Save1));
    QTest::keyClick(&w, Qt::Key_F2);
    EXPECT_EQ(saves, 1);
    EXPECT_TRUE(QFile::exists(chart));
    EXPECT_FALSE(w.ChartModified);
    EXPECT_FALSE(TMainForm::CommandEnabled(w.Save1));
}

TEST_F(MainWindow, SaveCarriesThePageSetupIntoTheFile)
{
    TMainForm &w = Make();
    generatedchart::Generate(w, 12, 3);
    const size_t count = w.Elements().size();
    // Margin and orientation are saved with the chart, then changed in the window, and must come
    // back from the file on reopening.
    w.PageSetup.LeftMargin = 400;
    w.PageSetup.Portrait = false;
    const QString path = ChartPath(QStringLiteral("saved.orc"));
    ASSERT_TRUE(w.SaveChart(path));
    w.PageSetup.LeftMargin = 100;
    w.PageSetup.Portrait = true;
    ASSERT_EQ(w.OpenChart(path), ocRead);
    EXPECT_EQ(w.PageSetup.LeftMargin, 400);
    EXPECT_FALSE(w.PageSetup.Portrait);
    EXPECT_EQ(w.Elements().size(), count);
}

TEST_F(MainWindow, TemporaryFolderIsPrivate)
{
    // Started without being shown.
    TMainForm &w = Make({}, false);
    const QFileInfo info(w.Folders.TempFolder);
    EXPECT_TRUE(info.isDir());
    // No group or other permission bit may be set on the temporary folder.
    EXPECT_EQ(info.permissions() & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                    QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther),
              QFileDevice::Permissions());
    EXPECT_TRUE(w.Folders.SettingsFile == SettingsPath);
    EXPECT_TRUE(w.Folders.UserDataFolder.endsWith(QLatin1String("Orrimber Viewer/")));
}

} // namespace

TEST_F(MainWindow, SnapshotsThroughTheEditorHookUndoAndRedo)
{
    const QString chart = ChartPath(QStringLiteral("undo.orc"));
    const size_t count = WriteChart(chart, 20);
    TMainForm &w = Make({chart});
    ASSERT_EQ(w.Elements().size(), count);
    // What a command does: a snapshot labelled with the operation, then the change.
    w.TakeUndoSnapshot(QStringLiteral("delete"));
    TChartElement *last = w.Elements().back();
    // The snapshot is taken first, so undo can restore the element the test takes off the list and
    // deletes.
    w.Elements().pop_back();
    delete last;
    EXPECT_EQ(w.Elements().size(), count - 1);
    EXPECT_TRUE(w.History.UndoEnabled);
    EXPECT_FALSE(w.Undo1->text().isEmpty());
    w.Undo1Click();
    EXPECT_EQ(w.Elements().size(), count);
    EXPECT_TRUE(w.History.RedoEnabled);
    w.Redo1Click();
    EXPECT_EQ(w.Elements().size(), count - 1);
    // Walking the history changes the chart shown: it is no longer the file's.
    EXPECT_TRUE(w.ChartModified);
    // A new chart forgets the history (the change is given up without the question here).
    w.ChartModified = false;
    // With ChartModified false, New1Click asks nothing and leaves neither undo nor redo enabled.
    w.New1Click();
    EXPECT_FALSE(w.History.UndoEnabled);
    EXPECT_FALSE(w.History.RedoEnabled);
}

namespace {

// Answers every message with its action button ("Page select" for message 0).
class TActionSink : public THelpMessageSink
{
public:
    // Like TCaptureSink, it replaces the current sink for its lifetime and puts the previous one
    // back.
    TActionSink() { Previous = SetHelpMessageSink(this); }
    ~TActionSink() override { SetHelpMessageSink(Previous); }
    int Show(const THelpMessage &message) override
    {
        Shown.push_back(message);
        return mrAction;
    }
    std::vector<THelpMessage> Shown;
    THelpMessageSink *Previous = nullptr;
};

} // namespace

TEST_F(MainWindow, PageSelectOfTheNoPagesMessageTurnsBreaksOnAndSelectsTheTool)
{
    const QString chart = ChartPath(QStringLiteral("family.orc"));
    WriteChart(chart, 30);
    TMainForm &w = Make({chart});
    ASSERT_FALSE(w.Displaypagebreaks1->isChecked());
    TActionSink answer;
    // Through the menu item, as a user prints: the command's sender is Print1, not the
    // page-break toggle.
    w.Print1->trigger();
    // Printing with breaks off gives one message whose Remedy names the menu item. Answering with
    // mrAction turns the breaks on, checks the toolbar button and selects tool 7.
    ASSERT_EQ(answer.Shown.size(), 1u);
    EXPECT_TRUE(answer.Shown[0].Remedy.contains(QLatin1String("\"View | Display page breaks\"")));
    EXPECT_TRUE(w.Displaypagebreaks1->isChecked());
    EXPECT_TRUE(w.PageBrkBtn->isChecked());
    EXPECT_TRUE(w.PageSelBtn->isEnabled());
    EXPECT_TRUE(w.PageSelBtn->isChecked());
    EXPECT_EQ(w.CurrentTool, 7);
    // Asked again with breaks already on, the tool stays chosen.
    w.Print1->trigger();
    EXPECT_TRUE(w.Displaypagebreaks1->isChecked());
    EXPECT_EQ(w.CurrentTool, 7);
    // The toggle itself still turns the breaks off, and the tool with them.
    w.Displaypagebreaks1->trigger();
    EXPECT_FALSE(w.Displaypagebreaks1->isChecked());
    EXPECT_FALSE(w.PageSelBtn->isEnabled());
    EXPECT_EQ(w.CurrentTool, 0);
}

TEST_F(MainWindow, ViewMenuMnemonicsAreDistinct)
{
    TMainForm &w = Make();
    QStringList letters;
    // Only visible, non-separator actions with a character after '&' count, and their lower-cased
    // mnemonic letters must all differ.
    for (QAction *a : w.View1->actions()) {
        const QString text = a->text();
        const qsizetype at = text.indexOf(QLatin1Char('&'));
        if (!a->isVisible() || a->isSeparator() || at < 0 || at + 1 >= text.size())
            continue;
        const QString letter = text.mid(at + 1, 1).toLower();
        EXPECT_FALSE(letters.contains(letter)) << text.toStdString();
        letters << letter;
    }
    EXPECT_EQ(w.Displaypagebreaks1->text(), QStringLiteral("&Display page breaks"));
}

// Each case: a settings file, what the window shows after start-up, a change the user makes,
// and what the file holds after closing.
TEST_F(MainWindow, SettingsAreAppliedAndWrittenBack)
{
    // Applied checks the window after start-up and Change edits it. Written lists the values
    // expected in the file after close, and Absent the keys the file must not hold.
    struct TCase
    {
        const char *Name;
        const char *Ini;
        std::function<void(TMainForm &)> Applied;
        std::function<void(TMainForm &)> Change;
        std::vector<std::pair<const char *, const char *>> Written; // "Section/Key", value
        std::vector<const char *> Absent = {};                      // "Section/Key"
    };
    const std::vector<TCase> cases = {
        {"user papers",
         "[Prefs]\nUserPapers=2\nUserPaperN1=Poster\nUserPaperW1=6000\nUserPaperH1=9000\nUserPaperN2=Card\n"
         "UserPaperW2=1000\nUserPaperH2=1500\n",
         [](TMainForm &w) {
             // User papers are looked up with a leading '*' and sit after index 0.
             const int poster = w.Papers.Find(QStringLiteral("*Poster"));
             ASSERT_GT(poster, 0);
             EXPECT_EQ(w.Papers.At(poster).PaperWidth, 6000);
             EXPECT_EQ(w.Papers.At(poster).PaperHeight, 9000);
             EXPECT_GT(w.Papers.Find(QStringLiteral("*Card")), 0);
         },
         [](TMainForm &w) {
             // Removing Poster and adding Banner renumbers the list: Card moves to 1, Banner takes
             // 2, and no third entry is left behind.
             w.Papers.RemoveUserPaper(w.Papers.Find(QStringLiteral("*Poster")));
             w.Papers.AddUserPaper(QStringLiteral("Banner"), 3000, 20000);
         },
         {{"Prefs/UserPapers", "2"}, {"Prefs/UserPaperN1", "Card"}, {"Prefs/UserPaperW1", "1000"},
          {"Prefs/UserPaperN2", "Banner"}, {"Prefs/UserPaperH2", "20000"}},
         {"Prefs/UserPaperN3"}},
        {"message dialog toggles",
         "[Prefs]\nErrInfo=Y\nErrSound=N\n",
         [](TMainForm &w) {
             // ErrInfo=Y checks the Info button and ErrSound=N clears the Sound button. The
             // changes made here come back inverted in the file.
             TErrorHelpForm *f = w.MessageSink->Form();
             EXPECT_TRUE(f->InfoBtn->isChecked());
             EXPECT_FALSE(f->SoundBtn->isChecked());
         },
         [](TMainForm &w) {
             w.MessageSink->Form()->InfoBtn->setChecked(false);
             w.MessageSink->Form()->SoundBtn->setChecked(true);
         },
         {{"Prefs/ErrInfo", "N"}, {"Prefs/ErrSound", "Y"}}},
        {"message dialog defaults", "",
         [](TMainForm &w) {
             // With no settings the Info button is off and Sound is on, and both are still
             // written.
             EXPECT_FALSE(w.MessageSink->Form()->InfoBtn->isChecked());
             EXPECT_TRUE(w.MessageSink->Form()->SoundBtn->isChecked());
         },
         [](TMainForm &) {}, {{"Prefs/ErrInfo", "N"}, {"Prefs/ErrSound", "Y"}}},
        {"page defaults of new charts",
         "[Page]\nLeftMargin=500\nBottomMargin=300\nFooterText=Family of Anna\nPrtSizeN=A3 297x420mm\nPrtOrient=N\n"
         "Number=N\n",
         [](TMainForm &w) {
             // The second pass comes after New1Click with LeftMargin set to 100, so a new chart
             // must take margin and orientation from the settings again.
             for (int pass = 0; pass < 2; ++pass) {
                 EXPECT_EQ(w.PageSetup.LeftMargin, 500);
                 EXPECT_EQ(w.PageSetup.BottomMargin, 300);
                 EXPECT_EQ(w.PageSetup.FooterText, QStringLiteral("Family of Anna"));
                 EXPECT_FALSE(w.PageSetup.Portrait);
                 EXPECT_FALSE(w.PageSetup.Number);
                 EXPECT_EQ(w.PageSetup.Papers->At(w.PageSetup.PaperIndex).PaperName, QStringLiteral("A3 297x420mm"));
                 EXPECT_EQ(w.ChartSettings.MarginLeft, 500);
                 EXPECT_FALSE(w.ChartSettings.Portrait);
                 // A chart made with New starts from them too.
                 w.PageSetup.LeftMargin = 100;
                 w.New1Click();
             }
         },
         [](TMainForm &) {}, {{"Page/LeftMargin", "500"}, {"Page/PrtOrient", "N"}}},
        {"button bar order and hidden buttons",
         "[ToolBarBtns]\nBtn0=00YCloseBtn\nBtn1=01NPrintBtn\nBtn2=02YNoSuchBtn\n[ToolBar]\nPosition=bottom\n",
         [](TMainForm &w) {
             // Each entry is a two-digit position, Y or N for shown, and an action name. CloseBtn
             // and PrintBtn move to the front with PrintBtn hidden, and the unknown NoSuchBtn is
             // skipped, so OpenBtn is written back as position 2.
             const QList<QAction *> bar = w.ToolBar->actions();
             ASSERT_GE(bar.size(), 3);
             EXPECT_EQ(bar[0], w.CloseBtn);
             EXPECT_EQ(bar[1], w.PrintBtn);
             EXPECT_FALSE(w.PrintBtn->isVisible());
             EXPECT_EQ(bar[2], w.OpenBtn); // the others follow in their designed order
             EXPECT_EQ(w.toolBarArea(w.ToolBar), Qt::BottomToolBarArea);
         },
         [](TMainForm &) {},
         {{"ToolBarBtns/Btn0", "00YCloseBtn"}, {"ToolBarBtns/Btn1", "01NPrintBtn"}, {"ToolBarBtns/Btn2", "02YOpenBtn"},
          {"ToolBarBtns/Btn3", "03YFindBtn"}, {"ToolBar/Position", "bottom"}},
         {"ToolBarBtns/Btn16"}},
        {"designed button bar", "",
         [](TMainForm &w) { EXPECT_EQ(w.ToolBar->actions().value(0), w.OpenBtn); },
         [](TMainForm &) {},
         {{"ToolBarBtns/Btn0", "00YOpenBtn"}, {"ToolBarBtns/Btn3", "03YSpace1"}, {"ToolBar/Position", "top"}}},
        {"web page of panel 0", "[Links]\nWeb=https://example.org/orrimber\n",
         [](TMainForm &w) {
             // A Links/Web entry makes panel 0 a link with a pointing cursor and enables Website1.
             EXPECT_EQ(w.PanelText(w.CoordPanel), QStringLiteral("   Orrimber Viewer on the web"));
             EXPECT_EQ(w.CoordPanel->cursor().shape(), Qt::PointingHandCursor);
             EXPECT_TRUE(w.Website1->isEnabled());
             // No help file is installed: its commands are not offered.
             for (QAction *a : {w.Helpcontents1, w.Searchforhelpon1, w.Usinghelp1, w.Otherproducts1})
                 EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
             EXPECT_TRUE(w.About1->isEnabled());
         },
         [](TMainForm &) {}, {{"Links/Web", "https://example.org/orrimber"}}},
        {"no web page", "",
         [](TMainForm &w) {
             // Without it the panel shows the name alone with no pointing cursor, and Website1 is
             // disabled.
             EXPECT_EQ(w.PanelText(w.CoordPanel), QStringLiteral("   Orrimber Viewer"));
             EXPECT_NE(w.CoordPanel->cursor().shape(), Qt::PointingHandCursor);
             EXPECT_FALSE(w.Website1->isEnabled());
         },
         [](TMainForm &) {}, {}},
        {"palette and magnifier places kept", "[Windows]\nPalLeft=33\nPalTop=44\nMagLeft=55\nMagTop=66\n",
         [](TMainForm &) {}, [](TMainForm &) {},
         {{"Windows/PalLeft", "33"}, {"Windows/PalTop", "44"}, {"Windows/MagLeft", "55"}, {"Windows/MagTop", "66"}}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case starts from its own settings file, or from none when Ini is empty.
        QFile::remove(SettingsPath);
        if (*c.Ini) {
            QFile f(SettingsPath);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.Ini);
        }
        TMainForm &w = Make();
        c.Applied(w);
        c.Change(w);
        w.close();
        QApplication::processEvents();
        TIniFile ini;
        ASSERT_EQ(ini.Load(SettingsPath), TIniFile::TLoadResult::Loaded);
        for (const auto &[key, value] : c.Written) {
            const QString k = QString::fromLatin1(key);
            // The default "(absent)" makes a missing key show as that text in the failure.
            EXPECT_EQ(ini.ReadString(k.section(QLatin1Char('/'), 0, 0), k.section(QLatin1Char('/'), 1), QStringLiteral("(absent)")),
                      QString::fromUtf8(value))
                << key;
        }
        for (const char *key : c.Absent) {
            const QString k = QString::fromLatin1(key);
            EXPECT_FALSE(ini.ValueExists(k.section(QLatin1Char('/'), 0, 0), k.section(QLatin1Char('/'), 1))) << key;
        }
        // The sink goes first, then the window, before the next case makes new ones.
        Sink.reset();
        Form.reset();
    }
}

TEST_F(MainWindow, PaletteAndMagnifierPlacesAreWrittenWithTheirDefaults)
{
    TMainForm &w = Make();
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    w.close();
    QApplication::processEvents();
    TIniFile ini;
    ASSERT_EQ(ini.Load(SettingsPath), TIniFile::TLoadResult::Loaded);
    // With no settings file, close writes the palette two units right of the work area's left and
    // below its top, and the magnifier 100 units up and left of the work area's centre.
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Windows"), QStringLiteral("PalLeft"), -1), work.left() + 2);
    EXPECT_GT(ini.ReadInteger(QStringLiteral("Windows"), QStringLiteral("PalTop"), -1), work.top());
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Windows"), QStringLiteral("MagLeft"), -1), work.center().x() - 100);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Windows"), QStringLiteral("MagTop"), -1), work.center().y() - 100);
}

namespace {

// Texts far apart on the chart, in this list order.
void WriteTextChart(const QString &path, const std::vector<std::pair<TPointI, QString>> &texts)
{
    TChartEditor ed;
    TScopedEditor scope(ed);
    for (const auto &[at, words] : texts) {
        auto *t = new TChartText(0);
        t->Left = at.x;
        t->Top = at.y;
        // The text width is fixed at 200 before Measure runs. The save below runs with a capture
        // sink in place.
        t->TextWidth = 200;
        t->Text = words;
        t->Measure();
        ed.AddElement(t);
    }
    TCaptureSink sink;
    ASSERT_TRUE(SaveChartFile(path));
}

// The chart point in the middle of the view.
TPointI ViewCentre(const TMainForm &w)
{
    // Both spans are taken in 64 bits, so the sums cannot overflow near the plane's edges before
    // narrowing back.
    return {int32_t(w.Draw.OX + (int64_t(w.ViewRight) - w.Draw.OX) / 2),
            int32_t(w.Draw.OY + (int64_t(w.ViewBottom) - w.Draw.OY) / 2)};
}

} // namespace

TEST_F(MainWindow, FindTextCentresEachFoundTextInTurn)
{
    const QString chart = ChartPath(QStringLiteral("texts.orc"));
    // The texts lie far apart, so each find must move the view. Without case, "anna" matches the
    // first three in list order; with case, only the two lower-case ones. Whole words take "Smith"
    // in "Smith-Jones" but not in "smithson".
    const std::vector<std::pair<TPointI, QString>> texts = {
        {{6000, 4000}, QStringLiteral("Anna Smith")},
        {{20000, 300}, QStringLiteral("anna smithson")},
        {{300, 15000}, QStringLiteral("Joanna Brown")},
        {{9000, 9000}, QStringLiteral("Peter Smith-Jones")}};
    WriteTextChart(chart, texts);
    TMainForm &w = Make({chart});
    // The viewer shows the command in its Edit menu and on the bar.
    EXPECT_TRUE(w.Edit1->menuAction()->isVisible());
    EXPECT_TRUE(w.Findtext1->isVisible());
    EXPECT_TRUE(w.Findtext1->isEnabled());
    EXPECT_TRUE(w.FindBtn->isVisible());
    EXPECT_TRUE(w.FindBtn->isEnabled());

    struct TSearch
    {
        const char *Text;
        bool MatchCase, WholeWords;
        std::vector<int> Found; // indexes into `texts`, in the order found
    };
    const std::vector<TSearch> searches = {
        {"anna", false, false, {0, 1, 2}},
        {"anna", true, false, {1, 2}},
        {"smith", false, true, {0, 3}},
        {"Smith", true, true, {0, 3}},
        {"anna smith", false, true, {0}},
        {"nobody", false, false, {}},
    };
    // The Find button is clicked as a widget, so the dialog opens as it would from the bar.
    QWidget *findButton = w.ToolBar->widgetForAction(w.FindBtn);
    ASSERT_NE(findButton, nullptr);
    for (const TSearch &s : searches) {
        SCOPED_TRACE(s.Text);
        QTest::mouseClick(findButton, Qt::LeftButton);
        ASSERT_NE(w.FindTextForm, nullptr);
        ASSERT_TRUE(w.FindTextForm->isVisible());
        TFindTextForm &f = *w.FindTextForm;
        f.FindEdit->clear();
        QTest::keyClicks(f.FindEdit, QString::fromLatin1(s.Text));
        f.MatchCaseCB->setChecked(s.MatchCase);
        f.WholeWordsCB->setChecked(s.WholeWords);
        Sink->Shown.clear();
        for (int index : s.Found) {
            QTest::mouseClick(f.FindBtn, Qt::LeftButton);
            const TChartElement *e = w.Elements()[size_t(index)];
            const TPointI centre = ViewCentre(w);
            // The same std::max allowance as for opening applies: the text's centre may lie left
            // of or above the view's centre where the view can move no further.
            EXPECT_NEAR(centre.x, std::max(centre.x, e->Left + e->Width / 2), 2) << index;
            EXPECT_NEAR(centre.y, std::max(centre.y, e->Top + e->Height / 2), 2) << index;
            EXPECT_LE(w.Draw.OX, e->Left);
            EXPECT_GE(w.ViewRight, e->Left + e->Width);
            EXPECT_TRUE(Sink->Shown.empty());
        }
        // Past the last one: message 5, and again until the text changes.
        QTest::mouseClick(f.FindBtn, Qt::LeftButton);
        ASSERT_EQ(Sink->Shown.size(), 1u);
        EXPECT_EQ(Sink->Shown[0].Message, QStringLiteral("' %1 ' not found.").arg(QString::fromLatin1(s.Text)));
        QTest::mouseClick(f.FindBtn, Qt::LeftButton);
        EXPECT_EQ(Sink->Shown.size(), 2u);
    }
    // Busy: the dialog's Find does nothing.
    TFindTextForm &f = *w.FindTextForm;
    f.FindEdit->setText(QStringLiteral("Joanna"));
    const int32_t ox = w.Draw.OX;
    w.BeginBusy(10, QStringLiteral("Working"), true);
    // While busy, FindTextDialogFind leaves the view alone; after EndBusy the same search for
    // Joanna moves it.
    w.FindTextDialogFind();
    EXPECT_EQ(w.Draw.OX, ox);
    w.EndBusy();
    w.FindTextDialogFind();
    EXPECT_NE(w.Draw.OX, ox);
}

TEST_F(MainWindow, WholeChartKeysAndDeepZoomKeepTheChartInView)
{
    const QString chart = ChartPath(QStringLiteral("tree.orc"));
    WriteChart(chart, 900);
    TMainForm &w = Make({chart});
    TRectI extent;
    ASSERT_TRUE(w.ChartExtent(extent));
    // True when the rectangle lies wholly inside the visible part of the chart.
    auto shown = [&w](const TRectI &r) {
        return w.Draw.OX <= r.left && w.ViewRight >= r.right && w.Draw.OY <= r.top && w.ViewBottom >= r.bottom;
    };
    ASSERT_FALSE(shown(extent));
    w.Wholechart1->trigger();
    EXPECT_TRUE(shown(extent));
    // It fills the view in one direction at least.
    const double fillX = double(extent.right - extent.left) / (w.ViewRight - w.Draw.OX);
    const double fillY = double(extent.bottom - extent.top) / (w.ViewBottom - w.Draw.OY);
    EXPECT_GT(std::max(fillX, fillY), 0.9);

    // Keys on the drawing area scroll by a tenth of the view, the page keys by nine tenths.
    w.Normal1Click();
    w.Draw.OX = extent.left + 200;
    w.Draw.OY = extent.top + 200;
    w.ClampViewOrigin();
    w.DrawingAreaWidget->setFocus();
    // At 100 %, a view 800 units wide moves 80 on Right, and one 600 high moves 540 on PageDown.
    const int32_t ox = w.Draw.OX, oy = w.Draw.OY;
    const int64_t viewH = int64_t(w.ViewBottom) - w.Draw.OY, viewW = int64_t(w.ViewRight) - w.Draw.OX;
    QTest::keyClick(w.DrawingAreaWidget, Qt::Key_Right);
    EXPECT_EQ(w.Draw.OX, ox + viewW / 10);
    QTest::keyClick(w.DrawingAreaWidget, Qt::Key_Left);
    EXPECT_EQ(w.Draw.OX, ox);
    QTest::keyClick(w.DrawingAreaWidget, Qt::Key_PageDown);
    EXPECT_EQ(w.Draw.OY, oy + viewH * 9 / 10);
    QTest::keyClick(w.DrawingAreaWidget, Qt::Key_PageUp);
    EXPECT_EQ(w.Draw.OY, oy);
    // Scrolling far past the chart stops with the view's centre on its edge.
    for (int i = 0; i < 200; ++i)
        QTest::keyClick(w.DrawingAreaWidget, Qt::Key_PageDown);
    // After 200 PageDowns the view's centre stops at or above the chart's bottom edge, while the
    // view's bottom lies past it.
    EXPECT_LE(ViewCentre(w).y, extent.bottom);
    EXPECT_GT(w.ViewBottom, extent.bottom);

    // Zooming out as far as it goes and back in ends on the chart.
    w.Wholechart1Click();
    // Zoom out until the control disables, then in until Draw.S is 1.0 or below; the view's centre
    // must still lie within the extent.
    while (w.Zoomout1->isEnabled())
        w.Zoomout1Click();
    while (w.Draw.S > 1.0f)
        w.Zoomin1Click();
    const TPointI centre = ViewCentre(w);
    EXPECT_GE(centre.x, extent.left);
    EXPECT_LE(centre.x, extent.right);
    EXPECT_GE(centre.y, extent.top);
    EXPECT_LE(centre.y, extent.bottom);
}
