// Opening and saving chart files: what replaces the chart, what the user is told, and that a
// failed save never destroys the previous file.
#include "support/ChartCanvas.h"
#include "chart/ChartFileIO.h"
#include "chart/ChartImage.h"
#include "chart/ChartShape.h"
#include "chart/ChartState.h"
#include "messages/HelpMessage.h"
#include "support/MessageCapture.h"

#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <sys/resource.h>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Adds a 10 by 10 box at the given Left, the only thing these tests need in a chart.
void AddBox(TChartEditor &ed, int left)
{
    auto *s = new TChartShape(0);
    s->Left = left;
    s->Width = 10;
    s->Height = 10;
    ed.AddElement(s);
}

} // namespace

TEST(ChartFileIO, SaveAndOpenReplaceTheChartWithDenseIds)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("family.orc"));
    TChartCanvas c;
    TChartEditor &ed = c.Ed;
    // NextId starts at 500, but after opening, the Ids are renumbered densely from 1 and NextId is
    // 3.
    ed.NextId = 500;
    AddBox(ed, 1);
    AddBox(ed, 2);
    ed.ChartSettings.FooterText = QStringLiteral("Footer");
    ed.ChartSettings.ImageFolder = QStringLiteral("/pictures");
    // Collects every message that would be shown; an empty list afterwards means the operation
    // stayed silent.
    TMessageCapture capture;
    ASSERT_TRUE(SaveChartFile(path));

    TChartCanvas other;
    AddBox(other.Ed, 99);
    other.Ed.Elements()[0]->Select(false, false);
    // The checks read other.Ed, so the opened file replaces that chart and clears its selection.
    EXPECT_EQ(OpenChartFile(path), ocRead);
    ASSERT_EQ(other.Ed.Elements().size(), 2u);
    EXPECT_EQ(other.Ed.Elements()[0]->Id, 1);
    EXPECT_EQ(other.Ed.Elements()[1]->Left, 2);
    EXPECT_EQ(other.Ed.NextId, 3);
    EXPECT_TRUE(other.Ed.SelectionList.empty());
    EXPECT_EQ(other.Ed.ChartSettings.FooterText, QStringLiteral("Footer"));
    EXPECT_EQ(other.Ed.Draw.ImageFolder, QStringLiteral("/pictures"))
        << "printing looks for source pictures in the chart's picture folder";
    EXPECT_TRUE(capture.Shown.empty());
}

TEST(ChartFileIO, FailedOpenKeepsTheChartAndSaysWhy)
{
    QTemporaryDir dir;
    TChartCanvas c;
    AddBox(c.Ed, 7);
    TMessageCapture capture;
    const QString junk = dir.filePath(QStringLiteral("junk.orc"));
    QFile f(junk);
    f.open(QIODevice::WriteOnly);
    // One hundred 'z' bytes are not a chart file, so opening must fail.
    f.write(QByteArray(100, 'z'));
    f.close();
    EXPECT_EQ(OpenChartFile(junk), ocFailed);
    ASSERT_EQ(capture.Shown.size(), 1u);
    EXPECT_EQ(capture.Shown[0].Message, QStringLiteral("Not a valid Orrimber file."));
    EXPECT_TRUE(capture.Shown[0].Info.contains(junk));
    // After the failed open the earlier chart is still there with its box at Left 7.
    EXPECT_EQ(c.Ed.Elements().size(), 1u);
    EXPECT_EQ(c.Ed.Elements()[0]->Left, 7);
}

TEST(ChartFileIO, DecliningALaterVersionIsAnAbortWithoutMessage)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("new.orc"));
    TChartCanvas c;
    AddBox(c.Ed, 3);
    TMessageCapture capture;
    ASSERT_TRUE(SaveChartFile(path));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.seek(22);
    const char v430[4] = {char(0xAE), 1, 0, 0};
    // These four bytes make the saved file claim a later version, which the prompt text then
    // shows.
    f.write(v430, 4);
    f.close();
    // Cancelling the version prompt aborts; the prompt is the only message and no error follows.
    capture.Answer = mrCancel;
    EXPECT_EQ(OpenChartFile(path), ocAborted);
    ASSERT_EQ(capture.Shown.size(), 1u);
    EXPECT_TRUE(capture.Shown[0].Message.startsWith(
        QStringLiteral("You are about to open a V4.3.0 file.\r\nThis file may not open properly using Orrimber Viewer V4.2.0.")));
    capture.Answer = mrOk;
    // Accepting the same prompt opens the file normally.
    EXPECT_EQ(OpenChartFile(path), ocRead);
}

TEST(ChartFileIO, FailedSaveLeavesThePreviousFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("keep.orc"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write("previous contents");
    f.close();
    TChartCanvas c;
    AddBox(c.Ed, 1);
    TMessageCapture capture;
    // The disk "fills up" after a few bytes: writes beyond the limit fail (for root too).
    struct rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    struct rlimit tiny = saved;
    // Only 40 bytes may be written, so the save fails partway through.
    tiny.rlim_cur = 40;
    // Ignoring SIGXFSZ makes an oversized write return an error rather than end the process.
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
    const bool saved_ok = SaveChartFile(path);
    // The limit and handler are restored before any assertion, so a failed check cannot leave the
    // limit in place.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_FALSE(saved_ok);
    ASSERT_EQ(capture.Shown.size(), 1u);
    EXPECT_TRUE(capture.Shown[0].Message.startsWith(QStringLiteral("Could not save file.\r\n")));
    EXPECT_TRUE(capture.Shown[0].Info.contains(path));
    QFile back(path);
    back.open(QIODevice::ReadOnly);
    // The earlier contents are intact, so the failed save never touched the named file.
    EXPECT_EQ(back.readAll(), QByteArray("previous contents"));
}

TEST(ChartFileIO, SavingThroughALinkReplacesTheFileItNames)
{
    QTemporaryDir dir;
    const QString real = dir.filePath(QStringLiteral("real.orc"));
    const QString link = dir.filePath(QStringLiteral("link.orc"));
    QFile f(real);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old");
    f.close();
    ASSERT_TRUE(QFile::link(real, link));
    TChartCanvas c;
    AddBox(c.Ed, 1);
    TMessageCapture capture;
    ASSERT_TRUE(SaveChartFile(link));
    // The link itself survives the save, and reading the real file shows the saved box.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    c.Ed.ClearChart();
    EXPECT_EQ(OpenChartFile(real), ocRead);
    EXPECT_EQ(c.Ed.Elements().size(), 1u);
    EXPECT_TRUE(capture.Shown.empty());
}

// A chart file of many megabytes (here one large picture) is read whole, and one cut short
// is refused like any other.
TEST(ChartFileIO, ALargeFileOpensWholeAndCutShortIsRefused)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("large.orc"));
    TChartCanvas c;
    auto *img = new TChartImage(0);
    img->Width = 100;
    img->Height = 100;
    img->Picture = QImage(1800, 1700, QImage::Format_RGB32);
    img->Picture.fill(QColor(10, 20, 30));
    img->Picture.setPixelColor(1799, 0, QColor(200, 100, 50));
    c.Ed.AddElement(img);
    TMessageCapture capture;
    ASSERT_TRUE(SaveChartFile(path));
    // 8 << 20 is 8 MiB; an 1800 by 1700 picture guarantees the file is larger than that.
    ASSERT_GT(QFileInfo(path).size(), 8 << 20);

    TChartCanvas opened;
    TChartReadResult result;
    ASSERT_EQ(ReadChartFile(path, opened.Ed, result), rcRead);
    ASSERT_EQ(opened.Ed.Elements().size(), 1u);
    const QImage &back = static_cast<TChartImage *>(opened.Ed.Elements()[0])->Picture;
    EXPECT_EQ(back.size(), QSize(1800, 1700));
    // The corner pixels show that the whole picture was read back, not just its start.
    EXPECT_EQ(back.pixelColor(1799, 0), QColor(200, 100, 50));
    EXPECT_EQ(back.pixelColor(0, 1699), QColor(10, 20, 30));

    QFile file(path);
    // Cutting one byte from the end must make the read fail and leave the new editor empty.
    ASSERT_TRUE(file.resize(file.size() - 1));
    TChartCanvas cut;
    EXPECT_EQ(ReadChartFile(path, cut.Ed, result), rcFailed);
    EXPECT_TRUE(cut.Ed.Elements().empty());
}
