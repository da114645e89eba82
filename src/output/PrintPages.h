#pragma once
// The page loop of printing and PDF export: every cell of the selected page block is drawn at
// the chart's natural size into the printable area of one sheet, clipped to it, with a footer
// line (text, revision date, page number). It draws on any paged paint device: a QPrinter for
// the printer or a PDF file, a QPdfWriter for the PDF export.
#include "chart/ChartTypes.h"

#include <QDate>
#include <QString>
#include <functional>
#include <vector>

class QPagedPaintDevice;
class QPainter;
class TChartEditor;
class TChartElement;
class TPageSetup;
struct TChartFileSettings;

// A block of page cells, first to last column and row inclusive; FirstCol -1 means none.
struct TPageBlock
{
    int FirstCol = -1, FirstRow = 0, LastCol = 0, LastRow = 0;

    bool Empty() const { return FirstCol < 0 || LastCol < FirstCol || LastRow < FirstRow || FirstRow < 0; }
    int64_t Columns() const { return Empty() ? 0 : int64_t(LastCol) - FirstCol + 1; }
    int64_t Rows() const { return Empty() ? 0 : int64_t(LastRow) - FirstRow + 1; }
};

// The block a chart file selected.
TPageBlock SelectedPageBlock(const TChartFileSettings &settings);
// The smallest block from cell (0, 0) that covers every element, or an empty block for an
// empty chart.
TPageBlock BlockCoveringElements(const TChartEditor &editor, const TPageSetup &setup);

// One cell with its counters within the block (both from 1).
struct TPageCell
{
    int Column = 0, Row = 0;
    int64_t ColumnNumber = 1, RowNumber = 1;
};

// The cells of a block that the page loop visits, in print order (across then down: rows
// outer; down then across: columns outer), one at a time and never as a list. Only cells that
// an element's box touches are visited; with blank pages wanted, every cell from the first to
// the last row and column such cells occupy. A block larger than the chart is thus clipped to
// the chart, and the work grows with the cells that hold something, not with the block.
class TPageWalk
{
public:
    TPageWalk(const TPageBlock &block, const TPageSetup &setup, const std::vector<TChartElement *> &elements,
              bool acrossThenDown, bool withBlank);

    // The next cell, with the elements drawn on it (their boxes touch the cell and they pass
    // the element's own test); false after the last cell.
    bool Next(TPageCell &cell, std::vector<TChartElement *> &onCell);
    // How many cells the walk visits in all, counted without visiting them.
    int64_t Count() const;
    // The block clipped to the cells elements lie on (empty when none does).
    TPageBlock Clipped() const { return Clip; }

private:
    struct TSpan
    {
        int64_t O0, O1, I0, I1; // outer and inner cell ranges, inclusive
        TChartElement *Element;
        size_t Order; // painting order
    };
    bool NextOuter();

    TPageBlock Block, Clip;
    const TPageSetup &Setup;
    bool Across, WithBlank;
    int64_t OuterFirst = 0, OuterLast = -1, InnerFirst = 0, InnerLast = -1;
    std::vector<TSpan> Spans; // by first outer cell
    size_t NextSpan = 0;
    std::vector<const TSpan *> Active;
    int64_t Outer = 0;
    bool Started = false;
    std::vector<std::pair<int64_t, int64_t>> Runs; // inner ranges of the current outer cell
    size_t RunIndex = 0;
    int64_t Inner = 0;
};

// "Page 2-3": the number prefix and the column counter for a single row, the row counter for
// a single column, otherwise both.
QString PageNumberText(const TPageSetup &setup, const TPageBlock &block, const TPageCell &cell);
// The footer text, with the date when asked for ("Rev: 3 13/12/2026").
QString FooterLineText(const TPageSetup &setup, const QDate &date);

struct TPrintOptions
{
    int Copies = 1;
    bool Collate = false;
    // The output makes its own copies (a PDF file, or a printer driver with that
    // capability); otherwise the loop repeats sheets.
    bool DeviceMakesCopies = true;
    bool ToPdf = false;          // the busy caption
    bool FullSizeImages = false; // pictures prefer their source files
    TFontSpec FooterFont{QStringLiteral("Arial"), -8, 6, clBlack, 0, 0, 0};
    QDate Today = QDate::currentDate();
    // Called when the run aborts while the device has begun (QPrinter::abort).
    std::function<void()> AbortDevice;
};

enum class TPrintOutcome { Printed, Aborted, NothingToPrint, NoPages, Failed };

struct TPrintedSheet
{
    int Column = 0, Row = 0;
    QString PageNumber, Footer;
};

struct TPrintResult
{
    TPrintOutcome Outcome = TPrintOutcome::Failed;
    std::vector<TPrintedSheet> Sheets; // in the order they were printed
};

// Prints the block on the device: a sheet is started only for a cell that is printed (it has
// content, or blank pages are wanted), so a block with nothing to print starts no document
// (NothingToPrint) and no blank sheet ends a run. The page setup's cell size and unprintable
// margins must be those of this device (SetNonPrinterDependant and SetPrinterDependant ran).
// Runs in the editor's busy state; the editor's output canvas and printing switches are set
// for the run and cleared after it, also when it aborts.
TPrintResult PrintSelectedPages(TChartEditor &editor, const TPageSetup &setup, const TPageBlock &block,
                                QPagedPaintDevice &device, const TPrintOptions &options);

// The outline of the page block while the user drags with the select-pages tool: drawn on the
// drawing area's window surface with an inverting pen, so drawing it twice erases it.
struct TPageOutline
{
    int AnchorCol = 0, AnchorRow = 0; // where the drag began
    int CornerCol = 0, CornerRow = 0; // the cell under the pointer now
    bool Drawn = false;
    int DrawnCol = 0, DrawnRow = 0; // the corner last drawn

    // Starts a drag at a cell; nothing is drawn yet.
    void Start(int column, int row);
    // The block between the anchor and the current corner.
    TPageBlock Block() const;
};

void PaintPageOutline(TChartEditor &editor, const TPageSetup &setup, TPageOutline &outline,
                      bool eraseOld, bool drawNew);
