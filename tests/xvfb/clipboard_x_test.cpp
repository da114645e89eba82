// Copy and paste between two viewers: two programs of the full edition, each with its own home
// folder, on one X server. The keys and clicks go through the X server (xdotool), and what the
// clipboard offers is read by another program (xclip), as a user's desktop would see it.
#include "chart/ChartEditor.h"
#include "chart/ChartFile.h"
#include "chart/ChartFileIO.h"
#include "chart/ChartLine.h"
#include "chart/ChartShape.h"
#include "chart/ChartText.h"
#include "edit/commands/EditCommands.h"
#include "support/TestPaths.h"
#include "xvfb/RealXFixture.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>
#include <set>

namespace {

using ClipboardX = RealX;

// Runs a program to its end and answers whether it succeeded, with what it printed. This
// program's event loop runs meanwhile: it may own the clipboard, and the viewers ask it for it.
bool Run(const QString &program, const QStringList &args, QString *output = nullptr)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForStarted(10000)) {
        ADD_FAILURE() << program.toStdString() << " could not be started";
        return false;
    }
    p.closeWriteChannel();
    if (!QTest::qWaitFor([&] { return p.state() == QProcess::NotRunning; }, 60000)) {
        p.kill();
        p.waitForFinished(10000);
        return false;
    }
    if (output)
        *output = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

QString Output(const QString &program, const QStringList &args)
{
    QString out;
    return Run(program, args, &out) ? out : QString();
}

bool Xdotool(const QStringList &args)
{
    return Run(QStringLiteral("xdotool"), args);
}

// The types the clipboard's owner offers now.
QStringList ClipboardTargets()
{
    return Output(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-t"),
                                            QStringLiteral("TARGETS"), QStringLiteral("-o")})
        .split(u'\n', Qt::SkipEmptyParts);
}

// A viewer started as a program of its own, with its own home folder.
class TViewer
{
public:
    TViewer(const QString &home, const QString &chart)
    {
        QDir().mkpath(home);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home);
        for (const char *name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
            env.remove(QString::fromLatin1(name));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        Process.setProcessEnvironment(env);
        Process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        Process.start(testpaths::binary(QStringLiteral("orrimber-viewer")), {QStringLiteral("--full"), chart});
        Chart = QFileInfo(chart).fileName();
    }
    ~TViewer()
    {
        Process.kill();
        Process.waitForFinished(10000);
    }

    // Waits until the main window is on screen with its chart open (its title names the chart),
    // then puts it at (x, y) with the given size. False when it does not come.
    bool Place(int x, int y, int width, int height)
    {
        if (!Process.waitForStarted(30000))
            return false;
        // xdotool asks the X server again and again until such a window is there.
        const QString pattern = QRegularExpression::escape(Chart) + u'$';
        Window = Output(QStringLiteral("xdotool"),
                        {QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--all"),
                         QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                         QString::number(Process.processId()), QStringLiteral("--name"), pattern})
                     .section(u'\n', 0, 0);
        return !Window.isEmpty() &&
               Xdotool({QStringLiteral("windowmove"), QStringLiteral("--sync"), Window, QString::number(x),
                        QString::number(y)}) &&
               Xdotool({QStringLiteral("windowsize"), QStringLiteral("--sync"), Window, QString::number(width),
                        QString::number(height)});
    }

    // Gives the window the keyboard and waits until the X server reports it has it; keys sent
    // after that reach the window after its focus event.
    bool TakeKeyboard()
    {
        return Xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), Window}) &&
               Output(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus")}) == Window;
    }

    bool Keys(const QStringList &keys)
    {
        return TakeKeyboard() && Xdotool(QStringList{QStringLiteral("key"), QStringLiteral("--clearmodifiers")} + keys);
    }

    // A left click at (x, y) of the window, the pointer moved there first.
    bool Click(int x, int y)
    {
        return TakeKeyboard() && Xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), Window,
                                          QString::number(x), QString::number(y), QStringLiteral("click"),
                                          QStringLiteral("1")});
    }

    QProcess Process;
    QString Chart, Window;
};

// Three boxes joined by two lines, and a text of two lines in a large font under them; the first box is
// near the chart's corner so that the view opens at the corner.
void WriteFirstChart(const QString &path)
{
    TChartEditor ed;
    TScopedEditor scope(ed);
    std::vector<TChartShape *> boxes;
    for (int32_t left : {20, 240, 460}) {
        auto *box = new TChartShape(-1);
        box->Left = left;
        box->Top = 20;
        box->Width = 100;
        box->Height = 60;
        ed.AddElement(box);
        boxes.push_back(box);
    }
    for (size_t i = 0; i < 2; ++i) {
        auto *line = new TChartLine(-1);
        line->X1 = boxes[i]->Left + 100, line->Y1 = 50, line->X2 = boxes[i + 1]->Left, line->Y2 = 50;
        ed.AddElement(line);
        boxes[i]->AttachLine(line, true);
        boxes[i + 1]->AttachLine(line, false);
    }
    auto *text = new TChartText(-1);
    text->Left = 20;
    text->Top = 200;
    text->Width = text->TextWidth = 540;
    text->Font.Size = 72;
    text->Font.Height = -96;
    text->Text = QStringLiteral("Marie\r\nDufresne");
    text->Measure();
    ed.AddElement(text);
    for (TChartElement *e : ed.Elements())
        e->UpdateBounds();
    ASSERT_TRUE(SaveChartFile(path));
}

struct TSaved
{
    struct TElement
    {
        int Kind = -1;
        int32_t Id = 0, Left = 0, Top = 0, Width = 0, Height = 0;
        int StartBox = -1, EndBox = -1; // list positions of a line's boxes
        QString Text;
    };
    std::vector<TElement> Elements;
};

// The elements as the file holds them, with their stored Ids.
TSaved ReadSaved(const QString &path)
{
    TSaved saved;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return saved;
    TChartEditor ed;
    TScopedEditor scope(ed);
    TChartReadResult result;
    std::vector<TChartElement *> all;
    if (ReadChart(file.readAll(), all, false, result) != rcRead)
        return saved;
    auto position = [&](const TChartElement *e) {
        const auto it = std::find(all.begin(), all.end(), e);
        return it == all.end() ? -1 : int(it - all.begin());
    };
    for (const TChartElement *e : all) {
        TSaved::TElement s;
        s.Kind = e->Kind;
        s.Id = e->Id;
        s.Left = e->Left, s.Top = e->Top, s.Width = e->Width, s.Height = e->Height;
        if (e->Kind == ekLine) {
            s.StartBox = position(static_cast<const TChartLine *>(e)->StartBox);
            s.EndBox = position(static_cast<const TChartLine *>(e)->EndBox);
        } else if (e->Kind == ekText) {
            s.Text = static_cast<const TChartText *>(e)->Text;
        }
        saved.Elements.push_back(s);
    }
    for (TChartElement *e : all)
        delete e;
    return saved;
}

// Waits until the chart file holds `count` elements (the viewer has saved it).
TSaved WaitForSaved(const QString &path, size_t count)
{
    TSaved saved;
    const bool saw = QTest::qWaitFor(
        [&] {
            saved = ReadSaved(path);
            return saved.Elements.size() == count;
        },
        60000);
    EXPECT_TRUE(saw) << "the chart file did not come to hold " << count << " elements";
    return saved;
}

bool WaitForTarget(const QString &target)
{
    return QTest::qWaitFor([&] { return ClipboardTargets().contains(target); }, 60000);
}

} // namespace

TEST_F(ClipboardX, WhatOneViewerCopiesAnotherPastesAndSaves)
{
    const QString first = Path(QStringLiteral("first.orc")), second = Path(QStringLiteral("second.orc"));
    WriteFirstChart(first);
    {
        TChartEditor empty;
        TScopedEditor scope(empty);
        ASSERT_TRUE(SaveChartFile(second));
    }
    const TSaved original = ReadSaved(first);
    ASSERT_EQ(original.Elements.size(), 6u);

    TViewer one(Path(QStringLiteral("home1")), first), two(Path(QStringLiteral("home2")), second);
    ASSERT_TRUE(one.Place(0, 0, 620, 900)) << "the first viewer did not show its chart";
    ASSERT_TRUE(two.Place(650, 0, 620, 900)) << "the second viewer did not show its chart";

    // Everything copied: the chart data and the pictures; no plain text for several elements.
    ASSERT_TRUE(one.Keys({QStringLiteral("ctrl+a"), QStringLiteral("ctrl+c")}));
    ASSERT_TRUE(WaitForTarget(QLatin1String(ChartMimeType))) << ClipboardTargets().join(u' ').toStdString();
    const QStringList targets = ClipboardTargets();
    EXPECT_TRUE(targets.contains(QStringLiteral("image/png"))) << targets.join(u' ').toStdString();
    EXPECT_TRUE(targets.contains(QStringLiteral("image/svg+xml"))) << targets.join(u' ').toStdString();
    EXPECT_TRUE(targets.contains(QStringLiteral("image/emf"))) << targets.join(u' ').toStdString();
    EXPECT_FALSE(targets.contains(QStringLiteral("text/plain"))) << targets.join(u' ').toStdString();

    // Pasted in the second viewer, placed with a click and saved with F2.
    ASSERT_TRUE(two.Keys({QStringLiteral("ctrl+v")}));
    ASSERT_TRUE(two.Click(300, 400));
    ASSERT_TRUE(two.Keys({QStringLiteral("F2")}));
    const TSaved pasted = WaitForSaved(second, original.Elements.size());
    ASSERT_EQ(pasted.Elements.size(), original.Elements.size()) << "the second viewer did not save the paste";
    const int32_t dx = pasted.Elements[0].Left - original.Elements[0].Left;
    const int32_t dy = pasted.Elements[0].Top - original.Elements[0].Top;
    std::set<int32_t> ids;
    for (size_t i = 0; i < original.Elements.size(); ++i) {
        SCOPED_TRACE(i);
        const TSaved::TElement &a = original.Elements[i], &b = pasted.Elements[i];
        EXPECT_EQ(b.Kind, a.Kind);
        EXPECT_NE(b.Id, a.Id) << "a pasted element keeps its Id";
        EXPECT_TRUE(ids.insert(b.Id).second) << "two pasted elements share an Id";
        EXPECT_EQ(b.Left - a.Left, dx);
        EXPECT_EQ(b.Top - a.Top, dy);
        EXPECT_EQ(b.Width, a.Width);
        EXPECT_EQ(b.Height, a.Height);
        EXPECT_EQ(b.StartBox, a.StartBox) << "a line keeps its joins";
        EXPECT_EQ(b.EndBox, a.EndBox);
        EXPECT_EQ(b.Text, a.Text);
    }

    // One text selected with a click (after a click on empty chart clears the selection) and
    // copied: its plain text is offered too.
    ASSERT_TRUE(one.Click(300, 800));
    ASSERT_TRUE(one.Click(300, 340));
    ASSERT_TRUE(one.Keys({QStringLiteral("ctrl+c")}));
    ASSERT_TRUE(WaitForTarget(QStringLiteral("text/plain"))) << ClipboardTargets().join(u' ').toStdString();
    EXPECT_TRUE(ClipboardTargets().contains(QLatin1String(ChartMimeType)));
    EXPECT_EQ(Output(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-o")}),
              QStringLiteral("Marie\r\nDufresne"));

    // Text put on the clipboard by another program (this one) pastes as a text element.
    const QString words = QStringLiteral("Élise Dufresne, 1872");
    QGuiApplication::clipboard()->setText(words);
    ASSERT_TRUE(WaitForTarget(QStringLiteral("UTF8_STRING")));
    ASSERT_TRUE(two.Keys({QStringLiteral("ctrl+v")}));
    ASSERT_TRUE(two.Click(300, 600));
    ASSERT_TRUE(two.Keys({QStringLiteral("F2")}));
    const TSaved withText = WaitForSaved(second, original.Elements.size() + 1);
    ASSERT_EQ(withText.Elements.size(), original.Elements.size() + 1);
    EXPECT_EQ(withText.Elements.back().Kind, int(ekText));
    EXPECT_EQ(withText.Elements.back().Text, words);
}
