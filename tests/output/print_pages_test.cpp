// The page loop: print order and page numbers, blank cells, copies, abort, the drawing state
// the elements see, and where a cell lands on paper (checked on the printed PDF).
#include "chart/ChartEditor.h"
#include "chart/ChartLine.h"
#include "chart/ChartShape.h"
#include "chart/ChartText.h"
#include "messages/HelpMessage.h"
#include "messages/MessageCatalogue.h"
#include "output/PageSetup.h"
#include "output/PrintPages.h"
#include "output/forms/PrintCommands.h"
#include "print_support.h"

#include <QLocale>
#include <QPdfWriter>
#include <QPrinter>
#include <QTemporaryDir>
#include <climits>
#include <gtest/gtest.h>

namespace {

// An editor that counts busy steps and can ask to abort after a number of them.
class TBusyEditor : public TChartEditor
{
public:
    int64_t Maximum = -1;
    int Steps = 0, Begun = 0, Ended = 0;
    int AbortAfter = -1;
    void BeginBusy(int64_t maximum, const QString &, bool) override
    {
        Maximum = maximum;
        ++Begun;
    }
    bool StepBusy() override { return AbortAfter < 0 || ++Steps <= AbortAfter; }
    void EndBusy() override { ++Ended; }
};

// A box that notes the drawing state it was drawn with.
class TProbeShape : public TChartShape
{
public:
    using TChartShape::TChartShape;
    struct TSeen
    {
        bool Output, Printing, Patterned, FullSize;
        int32_t SX, SY, DX;
        double SCX;
    };
    std::vector<TSeen> Seen;
    void Draw() override
    {
        const TDrawContext &d = Editor().Draw;
        Seen.push_back({d.OutputCanvas != nullptr, d.Printing, d.AlwaysPatterned, d.PrintingFullSizeImages,
                        d.Out.SX, d.Out.SY, d.Out.DX, d.Out.SCX});
        TChartShape::Draw();
    }
};

struct PrintFixture : ::testing::Test
{
    TBusyEditor Ed;
    TScopedEditor Scope{Ed};
    TPaperList Papers;
    TPageSetup Setup{Papers};
    QTemporaryDir Dir;

    void SetUp() override
    {
        LoadLanguageTable(LangEnglish);
        Setup.FooterText = QStringLiteral("Rev: 3");
        Setup.NumberText = QStringLiteral("Page");
        ASSERT_TRUE(Setup.SetNonPrinterDependant(96, 96, false));
        Setup.SetPrinterDependantPDF(96, 96);
    }

    template <typename Shape = TChartShape> Shape *Box(int32_t left, int32_t top, int32_t width, int32_t height)
    {
        auto *s = new Shape(-1);
        s->Left = left;
        s->Top = top;
        s->Width = width;
        s->Height = height;
        s->SetFillColour(clBlack);
        s->Pen.Style = psNoneCode;
        Ed.AddElement(s);
        return s;
    }

    // A box in the middle of a cell.
    TChartShape *BoxInCell(int column, int row)
    {
        return Box(column * Setup.CellWidth + 100, row * Setup.CellHeight + 100, 50, 50);
    }

    TPrintResult PrintToPdf(const TPageBlock &block, const QString &name, TPrintOptions options = {})
    {
        QPdfWriter writer(Dir.filePath(name));
        writer.setResolution(96);
        writer.setPageSize(QPageSize(QSizeF(Setup.PageWidth / 10.0, Setup.PageHeight / 10.0), QPageSize::Millimeter));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        options.ToPdf = true;
        return PrintSelectedPages(Ed, Setup, block, writer, options);
    }

    static std::vector<std::pair<int, int>> Cells(const TPrintResult &r)
    {
        std::vector<std::pair<int, int>> v;
        for (const TPrintedSheet &s : r.Sheets)
            v.push_back({s.Column, s.Row});
        return v;
    }
};

} // namespace

TEST_F(PrintFixture, PrintOrderAndPageNumbers)
{
    struct
    {
        TPageBlock Block;
        bool Across;
        std::vector<QString> Numbers;
    } cases[] = {
        {{2, 5, 4, 6}, true, {"Page 1-1", "Page 2-1", "Page 3-1", "Page 1-2", "Page 2-2", "Page 3-2"}},
        {{2, 5, 4, 6}, false, {"Page 1-1", "Page 1-2", "Page 2-1", "Page 2-2", "Page 3-1", "Page 3-2"}},
        {{0, 3, 2, 3}, true, {"Page 1", "Page 2", "Page 3"}},
        {{7, 0, 7, 2}, false, {"Page 1", "Page 2", "Page 3"}},
        {{1, 1, 1, 1}, true, {"Page 1"}},
    };
    // One box over every cell of the blocks, blank cells wanted: every cell is walked.
    Box(1, 1, 8 * Setup.CellWidth - 2, 7 * Setup.CellHeight - 2);
    for (const auto &c : cases) {
        Setup.AcrossThenDown = c.Across;
        TPageWalk walk(c.Block, Setup, Ed.Elements(), c.Across, true);
        EXPECT_EQ(walk.Count(), int64_t(c.Numbers.size()));
        std::vector<QString> numbers;
        TPageCell cell;
        std::vector<TChartElement *> onCell;
        while (walk.Next(cell, onCell))
            numbers.push_back(PageNumberText(Setup, c.Block, cell));
        EXPECT_EQ(numbers, c.Numbers);
    }
    Setup.NumberText.clear();
    EXPECT_EQ(PageNumberText(Setup, {0, 0, 1, 1}, {1, 1, 2, 2}), QStringLiteral("2-2"));
}

TEST_F(PrintFixture, TheWalkVisitsOnlyCellsThatElementsTouch)
{
    const int32_t w = Setup.CellWidth, h = Setup.CellHeight;
    Box(w + 10, 10, 20, 20);            // inside cell (1, 0)
    Box(3 * w - 10, 2 * h + 10, 20, 20); // across the border of cells (2, 2) and (3, 2)
    Box(w, 4 * h, 5, 5);                 // on the corner shared by columns 0 and 1
    const TPageBlock block{0, 0, 9, 9};
    struct
    {
        bool Across, Blank;
        std::vector<std::pair<int, int>> Cells;
    } cases[] = {
        {true, false, {{1, 0}, {2, 2}, {3, 2}, {0, 3}, {1, 3}, {0, 4}, {1, 4}}},
        {false, false, {{0, 3}, {0, 4}, {1, 0}, {1, 3}, {1, 4}, {2, 2}, {3, 2}}},
    };
    for (const auto &k : cases) {
        TPageWalk walk(block, Setup, Ed.Elements(), k.Across, k.Blank);
        EXPECT_EQ(walk.Count(), int64_t(k.Cells.size()));
        std::vector<std::pair<int, int>> seen;
        TPageCell cell;
        std::vector<TChartElement *> onCell;
        while (walk.Next(cell, onCell))
            seen.push_back({cell.Column, cell.Row});
        EXPECT_EQ(seen, k.Cells);
    }
    // With blank pages, the block is clipped to the columns and rows the elements occupy.
    TPageWalk blank(block, Setup, Ed.Elements(), true, true);
    EXPECT_EQ(blank.Clipped().FirstCol, 0);
    EXPECT_EQ(blank.Clipped().LastCol, 3);
    EXPECT_EQ(blank.Clipped().FirstRow, 0);
    EXPECT_EQ(blank.Clipped().LastRow, 4);
    EXPECT_EQ(blank.Count(), 4 * 5);
}

TEST_F(PrintFixture, BlocksFarLargerThanTheChartPrintOnlyWhatHoldsElements)
{
    // A block of 2^31 columns and a box five million units out: each prints its two sheets
    // after visiting two cells, whatever the block's size.
    BoxInCell(0, 0);
    auto *far = Box(5000000, 5000000, 50, 50);
    const int farCol = 5000000 / Setup.CellWidth, farRow = 5000000 / Setup.CellHeight;
    struct
    {
        TPageBlock Block;
        std::vector<std::pair<int, int>> Cells;
    } cases[] = {
        {{0, 0, INT_MAX, INT_MAX}, {{0, 0}, {farCol, farRow}}},
        {{0, 0, INT_MAX, 0}, {{0, 0}}},
        {BlockCoveringElements(Ed, Setup), {{0, 0}, {farCol, farRow}}},
    };
    for (const auto &k : cases) {
        const TPrintResult r = PrintToPdf(k.Block, QStringLiteral("far.pdf"));
        EXPECT_EQ(r.Outcome, TPrintOutcome::Printed);
        EXPECT_EQ(Cells(r), k.Cells);
        EXPECT_EQ(Ed.Maximum, int64_t(k.Cells.size())) << "cells visited";
    }
    EXPECT_EQ(far->Left, 5000000);

    // Blank pages wanted: only the cells between the elements' first and last rows and
    // columns, never the rest of the block.
    Ed.ClearChart();
    BoxInCell(0, 0);
    BoxInCell(2, 1);
    Setup.PrintBlank = true;
    const TPrintResult r = PrintToPdf({0, 0, INT_MAX, INT_MAX}, QStringLiteral("blank.pdf"));
    EXPECT_EQ(r.Sheets.size(), 6u);
    EXPECT_EQ(r.Sheets.back().PageNumber, QStringLiteral("Page 3-2"));
}

TEST_F(PrintFixture, FooterLine)
{
    const QDate day(2026, 12, 13);
    const QString date = QLocale::system().toString(day, QLocale::ShortFormat);
    EXPECT_EQ(FooterLineText(Setup, day), QStringLiteral("Rev: 3 ") + date);
    Setup.UseDate = false;
    EXPECT_EQ(FooterLineText(Setup, day), QStringLiteral("Rev: 3"));
    Setup.UseDate = true;
    Setup.FooterText.clear();
    EXPECT_EQ(FooterLineText(Setup, day), date);
}

TEST_F(PrintFixture, BlankCellsMakeNoSheets)
{
    BoxInCell(0, 0);
    BoxInCell(2, 0);
    const TPageBlock block{0, 0, 3, 0}; // cells 1 and 3 are empty, the last one included
    TPrintResult r = PrintToPdf(block, QStringLiteral("skip.pdf"));
    EXPECT_EQ(r.Outcome, TPrintOutcome::Printed);
    EXPECT_EQ(Cells(r), (std::vector<std::pair<int, int>>{{0, 0}, {2, 0}}));
    EXPECT_EQ(r.Sheets[1].PageNumber, QStringLiteral("Page 3")); // counters still count the skipped cell
    if (HavePoppler()) {
        EXPECT_EQ(PdfInfo(Dir.filePath(QStringLiteral("skip.pdf"))).Pages, 2);
    }

    // Blank pages wanted: the empty cell between the boxes prints; the one past the last
    // box lies outside the chart and does not.
    Setup.PrintBlank = true;
    r = PrintToPdf(block, QStringLiteral("blank.pdf"));
    EXPECT_EQ(Cells(r), (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {2, 0}}));
    if (HavePoppler()) {
        EXPECT_EQ(PdfInfo(Dir.filePath(QStringLiteral("blank.pdf"))).Pages, 3);
    }

    // Nothing on any cell: no document at all.
    Setup.PrintBlank = false;
    r = PrintToPdf({5, 5, 6, 6}, QStringLiteral("none.pdf"));
    EXPECT_EQ(r.Outcome, TPrintOutcome::NothingToPrint);
    EXPECT_TRUE(r.Sheets.empty());
    EXPECT_EQ(QFileInfo(Dir.filePath(QStringLiteral("none.pdf"))).size(), 0);
    EXPECT_EQ(PrintToPdf({}, QStringLiteral("nopages.pdf")).Outcome, TPrintOutcome::NoPages);
}

TEST_F(PrintFixture, CopiesAndCollation)
{
    BoxInCell(0, 0);
    BoxInCell(1, 0);
    const TPageBlock block{0, 0, 1, 0};
    TPrintOptions options;
    options.Copies = 2;
    options.DeviceMakesCopies = false;
    TPrintResult r = PrintToPdf(block, QStringLiteral("uncollated.pdf"), options);
    EXPECT_EQ(Cells(r), (std::vector<std::pair<int, int>>{{0, 0}, {0, 0}, {1, 0}, {1, 0}}));
    EXPECT_EQ(r.Sheets[1].PageNumber, r.Sheets[0].PageNumber);
    options.Collate = true;
    r = PrintToPdf(block, QStringLiteral("collated.pdf"), options);
    EXPECT_EQ(Cells(r), (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {0, 0}, {1, 0}}));
    // A device that makes its own copies gets one pass.
    options.Collate = false;
    options.DeviceMakesCopies = true;
    r = PrintToPdf(block, QStringLiteral("device.pdf"), options);
    EXPECT_EQ(r.Sheets.size(), 2u);
}

TEST_F(PrintFixture, AbortStopsAfterTheFirstSheetAndRestoresTheDrawingState)
{
    BoxInCell(0, 0);
    BoxInCell(1, 0);
    BoxInCell(2, 0);
    Ed.AbortAfter = 1; // the first cell
    int aborted = 0;
    TPrintOptions options;
    options.AbortDevice = [&] { ++aborted; };
    const TPrintResult r = PrintToPdf({0, 0, 2, 0}, QStringLiteral("abort.pdf"), options);
    EXPECT_EQ(r.Outcome, TPrintOutcome::Aborted);
    EXPECT_EQ(r.Sheets.size(), 1u);
    EXPECT_EQ(aborted, 1);
    EXPECT_EQ(Ed.Begun, 1);
    EXPECT_EQ(Ed.Ended, 1);
    EXPECT_EQ(Ed.Maximum, 3); // one step per cell that holds an element
    EXPECT_EQ(Ed.Draw.OutputCanvas, nullptr);
    EXPECT_FALSE(Ed.Draw.Printing);
    EXPECT_FALSE(Ed.Draw.AlwaysPatterned);
    EXPECT_TRUE(Ed.RepaintRequested);
}

TEST_F(PrintFixture, ElementsDrawWithThePrintingStateOfTheirCell)
{
    // One box across the border of cells 0 and 1: drawn on both sheets.
    auto *probe = Box<TProbeShape>(Setup.CellWidth - 20, 10, 40, 40);
    Ed.Draw.ViewCanvas = nullptr;
    TPrintOptions options;
    options.FullSizeImages = true;
    const TPrintResult r = PrintToPdf({0, 0, 1, 0}, QStringLiteral("probe.pdf"), options);
    ASSERT_EQ(r.Sheets.size(), 2u);
    ASSERT_EQ(probe->Seen.size(), 2u);
    for (const auto &seen : probe->Seen) {
        EXPECT_TRUE(seen.Output);
        EXPECT_TRUE(seen.Printing);
        EXPECT_TRUE(seen.Patterned);
        EXPECT_TRUE(seen.FullSize);
        EXPECT_EQ(seen.DX, 96); // a one-inch margin at 96 dpi
        EXPECT_DOUBLE_EQ(seen.SCX, 1.0);
    }
    EXPECT_EQ(probe->Seen[0].SX, 0);
    EXPECT_EQ(probe->Seen[1].SX, Setup.CellWidth);
    EXPECT_FALSE(Ed.Draw.PrintingFullSizeImages);
    EXPECT_EQ(Ed.Draw.OutputCanvas, nullptr);
}

TEST_F(PrintFixture, CellsLandInsideTheMarginsAtNaturalSize)
{
    ASSERT_TRUE(HavePoppler()) << "pdftoppm and pdfinfo are missing (poppler-utils, which scripts/test installs)";
    Box(0, 0, 96, 96);                                   // one inch at 96 dpi
    Box(Setup.CellWidth - 30, 200, 60, 60);              // across the border of cells 0 and 1
    // A text and a dashed line below the square, to look at.
    auto *text = new TChartText(-1);
    text->Text = QStringLiteral("Anna Smith\r\nb. 1850");
    text->Left = 20;
    text->Top = 400;
    text->Width = 200;
    text->Height = 40;
    text->TextWidth = 200;
    text->Measure();
    Ed.AddElement(text);
    auto *line = new TChartLine(-1);
    line->X1 = 20;
    line->Y1 = 480;
    line->X2 = 400;
    line->Y2 = 480;
    line->Pen.Style = 1;
    line->Pen.Width = 1;
    Ed.AddElement(line);
    Setup.Footer = true;
    Setup.Number = true;
    Setup.FooterAlign = paRight;
    Setup.NumberAlign = paLeft;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = Dir.filePath(QStringLiteral("paper.pdf"));
    printer.setOutputFileName(pdf);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setFullPage(true);
    Setup.SetPrinterDependantPDF(printer.resolution(), printer.resolution());
    TFontSpec footer;
    footer.Size = 10;
    const TPrintResult r = PrintOnPrinter(Ed, Setup, {0, 0, 1, 0}, printer, 1, false, footer, false);
    ASSERT_EQ(r.Outcome, TPrintOutcome::Printed);
    ASSERT_EQ(r.Sheets.size(), 2u);

    const std::vector<QImage> pages = RasterPdf(pdf, 96, Dir.filePath(QStringLiteral("paper")));
    ASSERT_EQ(pages.size(), 2u);
    const QImage &first = pages[0];
    // The square starts at the one-inch margins and is one inch wide.
    const QRect square = InkBounds(first, QRect(0, 0, 300, 300));
    EXPECT_NEAR(square.left(), 96, 1);
    EXPECT_NEAR(square.top(), 96, 1);
    EXPECT_NEAR(square.width(), 96, 1);
    EXPECT_NEAR(square.height(), 96, 1);

    // The border-crossing box: clipped at the printable area's right edge on the first sheet,
    // and its other part at the left margin of the second.
    const int clipRight = 96 + Setup.CellWidth;
    const QRect part1 = InkBounds(first, QRect(300, 250, first.width() - 300, 150));
    EXPECT_NEAR(part1.left(), clipRight - 30, 1);
    EXPECT_LE(part1.right(), clipRight);
    EXPECT_GE(part1.right(), clipRight - 2);
    const QRect part2 = InkBounds(pages[1], QRect(0, 250, 300, 150));
    EXPECT_NEAR(part2.left(), 96, 1);
    EXPECT_NEAR(part2.width(), 30, 2);

    // The footer line: text on the right, page number on the left, below the printable area.
    const int footerTop = R((Setup.PageHeight - Setup.FooterDistance) / 254.0 * 96);
    const QRect left = InkBounds(first, QRect(0, footerTop - 2, 300, 30));
    const QRect right = InkBounds(first, QRect(first.width() / 2, footerTop - 2, first.width() / 2, 30));
    EXPECT_NEAR(left.left(), 96, 3);
    EXPECT_NEAR(right.right(), clipRight - 1, 3);
    EXPECT_GE(left.top(), footerTop - 1);
    const QRect words = InkBounds(first, QRect(96, 96 + 390, 300, 60));
    EXPECT_NEAR(words.left(), 96 + 20, 6);
    const QRect dashes = InkBounds(first, QRect(96, 96 + 470, 420, 20));
    EXPECT_NEAR(dashes.left(), 96 + 20, 2);
    EXPECT_NEAR(dashes.right(), 96 + 400, 2);
    if (qEnvironmentVariableIsSet("ORRIMBER_KEEP_PRINT"))
        first.save(qEnvironmentVariable("ORRIMBER_KEEP_PRINT"));
}

namespace {

class TAnswerSink : public THelpMessageSink
{
public:
    int Answer = mrCancel;
    std::vector<THelpMessage> Shown;
    int Show(const THelpMessage &message) override
    {
        Shown.push_back(message);
        return Answer;
    }
};

} // namespace

TEST_F(PrintFixture, PrintingWithoutSelectedPagesOffersThePageTool)
{
    TAnswerSink sink;
    sink.Answer = mrAction;
    SetHelpMessageSink(&sink);
    QPrinter printer;
    int tool = 0;
    TPrintCommandContext context;
    context.Editor = &Ed;
    context.Setup = &Setup;
    context.Printer = &printer;
    context.SelectPagesTool = [&] { ++tool; };
    TPrintMemory memory;
    EXPECT_EQ(Print1Click(context, memory), TPrintOutcome::NoPages);
    SetHelpMessageSink(nullptr);
    ASSERT_EQ(sink.Shown.size(), 1u);
    EXPECT_EQ(sink.Shown[0].Message, QStringLiteral("You must first select the pages you want to print."));
    EXPECT_EQ(sink.Shown[0].ActionCaption, QStringLiteral("Page select"));
    EXPECT_EQ(tool, 1);
}

TEST_F(PrintFixture, PageBlockOutlineInvertsAndErases)
{
    Ed.WindowImage = QImage(400, 300, QImage::Format_RGB32);
    Ed.WindowImage.fill(Qt::white);
    const QImage blank = Ed.WindowImage;
    Ed.Draw.S = 4.0f; // a cell is about 150 x 233 pixels
    TPageOutline outline;
    outline.Start(0, 0);
    outline.CornerCol = 1;
    PaintPageOutline(Ed, Setup, outline, true, true);
    const int right = Ed.Draw.sx(2 * Setup.CellWidth);
    const int bottom = Ed.Draw.sy(Setup.CellHeight);
    EXPECT_NE(Ed.WindowImage.pixel(right / 2, 0), qRgb(255, 255, 255));
    EXPECT_NE(Ed.WindowImage.pixel(right - 1, bottom / 2), qRgb(255, 255, 255));
    EXPECT_EQ(Ed.WindowImage.pixel(right / 2, bottom / 2), qRgb(255, 255, 255));
    EXPECT_EQ(Ed.WindowImage.pixel(right + 3, bottom / 2), qRgb(255, 255, 255));

    // Moving back to the anchor cell erases the two-cell block and draws the one-cell block.
    outline.CornerCol = 0;
    PaintPageOutline(Ed, Setup, outline, true, true);
    EXPECT_EQ(Ed.WindowImage.pixel(right - 1, bottom / 2), qRgb(255, 255, 255));
    EXPECT_NE(Ed.WindowImage.pixel(Ed.Draw.sx(Setup.CellWidth) - 1, bottom / 2), qRgb(255, 255, 255));
    PaintPageOutline(Ed, Setup, outline, true, false);
    EXPECT_EQ(Ed.WindowImage, blank);
    EXPECT_EQ(outline.Block().Columns(), 1);
}
