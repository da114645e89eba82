// orrimber print: a chart's selected page block into a PDF file, with its own page settings.
#include "support/ChartCanvas.h"
#include "chart/ChartFile.h"
#include "chart/ChartShape.h"
#include "cli/CliRun.h"
#include "../output/print_support.h"

#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QTemporaryDir>
#include <climits>
#include <gtest/gtest.h>

namespace {

// Runs the print subcommand through Cli, so each test passes only the arguments that follow
// "print".
TCliRun Print(const QStringList &args)
{
    return Cli(QStringList{QStringLiteral("print")} + args);
}

// A chart made at 96 dpi on A4 with one-inch margins: a one-inch black square at the origin
// and a box on each of the other three cells of the 2 x 2 block it selects.
QString WriteChart(const QTemporaryDir &dir, bool selectBlock, int lastSelected = 1)
{
    TChartCanvas c;
    // Adds a filled square of the given side with no outline, so only its fill shows as ink.
    auto box = [&](int l, int t, int size) {
        auto *s = new TChartShape(0);
        s->Left = l;
        s->Top = t;
        s->Width = size;
        s->Height = size;
        s->SetFillColour(clBlack);
        s->Pen.Style = psNoneCode;
        c.Ed.AddElement(s);
    };
    // A4 at 96 units an inch is about 794 by 1123. Less two one-inch margins, that leaves about
    // 602 by 931 per page cell. A box at x 700 or y 1000 therefore lies past the first cell, and
    // the three small boxes each land on a different cell of the 2 x 2 block.
    box(0, 0, 96);
    box(700, 100, 40);
    box(100, 1000, 40);
    box(700, 1000, 40);
    TChartFileSettings s;
    // These footer and page-number settings give the text the first test looks for on every page.
    s.IncludeRevision = true;
    s.FooterText = QStringLiteral("Rev: 7");
    s.WithDate = true;
    s.FooterPosition = 2;
    s.IncludePageNumbers = true;
    s.PageNumberText = QStringLiteral("Page");
    s.PageNumberPosition = 0;
    if (selectBlock) {
        s.SelFirstCol = 0;
        s.SelFirstRow = 0;
        // lastSelected widens the block. INT_MAX asks for far more cells than the chart covers.
        s.SelLastCol = lastSelected;
        s.SelLastRow = lastSelected;
    }
    QByteArray data;
    EXPECT_TRUE(WriteChart(data, c.Ed.Elements(), {}, s, nullptr, false));
    // Each kind of chart gets its own name, so charts written into one folder by the same test do
    // not overwrite each other.
    const QString path = dir.filePath(!selectBlock ? QStringLiteral("whole.orc")
                                      : lastSelected == 1 ? QStringLiteral("block.orc")
                                                          : QStringLiteral("wide.orc"));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
    return path;
}

// Gets each page's text from pdftotext. Whitespace is collapsed so that matches do not depend on
// layout.
QStringList PageTexts(const QString &pdf, int pages)
{
    QStringList texts;
    for (int i = 1; i <= pages; ++i) {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(i), QStringLiteral("-l"),
                                             QString::number(i), QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        p.waitForFinished(30000);
        texts << QString::fromUtf8(p.readAllStandardOutput()).simplified();
    }
    return texts;
}

} // namespace

TEST(PrintCommand, SelectedBlockOnA4GivesFourPagesWithFooters)
{
    ASSERT_TRUE(HavePoppler()) << "pdftoppm and pdfinfo are missing (poppler-utils, which scripts/test installs)";
    QTemporaryDir dir;
    const QString chart = WriteChart(dir, true);
    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
    const TCliRun r = Print({chart, QStringLiteral("--to"), pdf});
    ASSERT_EQ(r.Code, 0) << r.Err.toStdString();
    // The page count in the JSON reply must agree with the PDF itself.
    EXPECT_EQ(CliJson(r.Out)[QStringLiteral("pages")].toInt(), 4) << r.Out.toStdString();

    const TPdfInfo info = PdfInfo(pdf);
    EXPECT_EQ(info.Pages, 4);
    EXPECT_NEAR(info.WidthPt, 595.3, 1.0); // A4: 210 x 297 mm
    EXPECT_NEAR(info.HeightPt, 841.9, 1.0);

    const QStringList texts = PageTexts(pdf, 4);
    // The pages come out with the first number changing fastest: 1-1, 2-1, then 1-2, 2-2. The
    // trailing space after "Rev: 7" separates it from the date the footer also carries.
    const QStringList numbers = {QStringLiteral("Page 1-1"), QStringLiteral("Page 2-1"), QStringLiteral("Page 1-2"),
                                 QStringLiteral("Page 2-2")};
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(texts[i].contains(numbers[i])) << texts[i].toStdString();
        EXPECT_TRUE(texts[i].contains(QStringLiteral("Rev: 7 "))) << texts[i].toStdString();
    }

    // The one-inch square measures one inch on paper, one inch in from the corner.
    const std::vector<QImage> pages = RasterPdf(pdf, 96, dir.filePath(QStringLiteral("page")));
    ASSERT_EQ(pages.size(), 4u);
    // The raster is made at 96 dpi, the scale the chart was drawn at, so one inch is 96 pixels.
    // The square's ink, searched for in the top-left corner, must start 96 pixels in and measure
    // 96 each way, within a pixel.
    const QRect square = InkBounds(pages[0], QRect(0, 0, 300, 300));
    EXPECT_NEAR(square.left(), 96, 1);
    EXPECT_NEAR(square.top(), 96, 1);
    EXPECT_NEAR(square.width(), 96, 1);
    EXPECT_NEAR(square.height(), 96, 1);
    if (qEnvironmentVariableIsSet("ORRIMBER_KEEP_PRINT"))
        pages[0].save(qEnvironmentVariable("ORRIMBER_KEEP_PRINT"));
}

TEST(PrintCommand, PagesOptionAndWholeChartAndErrors)
{
    QTemporaryDir dir;
    const QString chart = WriteChart(dir, false);
    const QString pdf = dir.filePath(QStringLiteral("one.pdf"));
    // Without a selected block every cell that holds elements is printed.
    TCliRun r = Print({chart, QStringLiteral("--to"), pdf});
    ASSERT_EQ(r.Code, 0) << r.Err.toStdString();
    EXPECT_EQ(CliJson(r.Out)[QStringLiteral("pages")].toInt(), 4) << r.Out.toStdString();
    // The block covering the four cells is reported as 0,0,1,1, the same four-number form that
    // --pages takes.
    EXPECT_EQ(CliJson(r.Out)[QStringLiteral("block")].toArray(), (QJsonArray{0, 0, 1, 1}));
    EXPECT_EQ(CliJson(r.Out)[QStringLiteral("file")].toString(), pdf);

    // 1,1,1,1 selects the single cell at 1,1, giving one page.
    r = Print({chart, QStringLiteral("--to"), pdf, QStringLiteral("--pages"), QStringLiteral("1,1,1,1")});
    ASSERT_EQ(r.Code, 0) << r.Err.toStdString();
    EXPECT_EQ(CliJson(r.Out)[QStringLiteral("pages")].toInt(), 1) << r.Out.toStdString();
    if (HavePoppler()) {
        EXPECT_EQ(PdfInfo(pdf).Pages, 1);
    }

    // Blocks far larger than the chart, from the option or from the file, print the cells that
    // hold elements.
    r = Print({chart, QStringLiteral("--to"), pdf, QStringLiteral("--pages"), QStringLiteral("0,0,2147483647,2147483647")});
    ASSERT_EQ(r.Code, 0) << r.Err.toStdString();
    EXPECT_EQ(CliJson(r.Out)[QStringLiteral("pages")].toInt(), 4) << r.Out.toStdString();
    r = Print({WriteChart(dir, true, INT_MAX), QStringLiteral("--to"), pdf});
    ASSERT_EQ(r.Code, 0) << r.Err.toStdString();
    EXPECT_EQ(CliJson(r.Out)[QStringLiteral("pages")].toInt(), 4) << r.Out.toStdString();

    // A box a billion units wide lies on more cells than any run should print: refused
    // before printing, with no file left behind.
    {
        TChartCanvas c;
        auto *s = new TChartShape(0);
        s->Width = s->Height = 900000000;
        c.Ed.AddElement(s);
        QByteArray data;
        ASSERT_TRUE(::WriteChart(data, c.Ed.Elements(), {}, TChartFileSettings{}, nullptr, false));
        const QString wide = dir.filePath(QStringLiteral("billion.orc"));
        QFile f(wide);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
        f.close();
        // The run fails with exit code 1 and a message suggesting --pages to narrow the block.
        r = Print({wide, QStringLiteral("--to"), dir.filePath(QStringLiteral("billion.pdf"))});
        EXPECT_EQ(r.Code, 1);
        EXPECT_TRUE(r.Err.contains(QStringLiteral("choose fewer with --pages"))) << r.Err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("billion.pdf"))));
    }

    // A block with nothing on it is refused and leaves the earlier file alone.
    const qint64 before = QFileInfo(pdf).size();
    r = Print({chart, QStringLiteral("--to"), pdf, QStringLiteral("--pages"), QStringLiteral("5,5,6,6")});
    EXPECT_EQ(r.Code, 1);
    EXPECT_TRUE(r.Err.contains(QStringLiteral("nothing to print")));
    EXPECT_EQ(QFileInfo(pdf).size(), before);
    // No hidden .orrimber-print-* file remains in the folder, so a refused run leaves no partial
    // output behind.
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral(".orrimber-print-*")}, QDir::Files | QDir::Hidden).size(), 0);

    // Each of these is a usage error with exit code 64: no destination, both --to and --printer, a
    // block of only three numbers, and a dpi of zero.
    const QStringList bad[] = {
        {chart},
        {chart, QStringLiteral("--to"), pdf, QStringLiteral("--printer"), QStringLiteral("x")},
        {chart, QStringLiteral("--to"), pdf, QStringLiteral("--pages"), QStringLiteral("1,2,3")},
        {chart, QStringLiteral("--to"), pdf, QStringLiteral("--dpi"), QStringLiteral("0")},
    };
    for (const QStringList &args : bad)
        EXPECT_EQ(Print(args).Code, 64) << args.join(' ').toStdString();
    // A printer that does not exist is a run-time failure with exit code 1, not a usage error.
    r = Print({chart, QStringLiteral("--printer"), QStringLiteral("no-such-printer-here")});
    EXPECT_EQ(r.Code, 1);
    EXPECT_TRUE(r.Err.contains(QStringLiteral("no printer")));
    r = Print({dir.filePath(QStringLiteral("missing.orc")), QStringLiteral("--to"), pdf});
    EXPECT_NE(r.Code, 0);
}

TEST(PrintCommand, TheCompanionProgramPrints)
{
    QTemporaryDir dir;
    const QString chart = WriteChart(dir, true);
    const QString pdf = dir.filePath(QStringLiteral("bin.pdf"));
    QProcess p;
    // The real binary runs with the offscreen platform so it needs no display. Its standard error
    // must then stay empty.
    p.setProcessEnvironment([] {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return env;
    }());
    p.start(QStringLiteral(ORRIMBER_BIN_DIR "/orrimber"), {QStringLiteral("print"), chart, QStringLiteral("--to"), pdf});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString errors = QString::fromLocal8Bit(p.readAllStandardError());
    EXPECT_EQ(p.exitCode(), 0) << errors.toStdString();
    EXPECT_TRUE(errors.isEmpty()) << errors.toStdString(); // QPrinter runs without a QApplication
    EXPECT_EQ(CliJson(QString::fromUtf8(p.readAllStandardOutput()))[QStringLiteral("pages")].toInt(), 4);
    EXPECT_GT(QFileInfo(pdf).size(), 0);
}
