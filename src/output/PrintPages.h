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
class TPageSetup;
struct TChartFileSettings;

// A block of page cells, first to last column and row inclusive; FirstCol -1 means none.
struct TPageBlock
{
    int FirstCol = -1, FirstRow = 0, LastCol = 0, LastRow = 0;

    bool Empty() const { return FirstCol < 0 || LastCol < FirstCol || LastRow < FirstRow || FirstRow < 0; }
    int Columns() const { return Empty() ? 0 : LastCol - FirstCol + 1; }
    int Rows() const { return Empty() ? 0 : LastRow - FirstRow + 1; }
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
    int ColumnNumber = 1, RowNumber = 1;
};

// The cells of a block in print order: across then down (rows outer) or down then across
// (columns outer).
std::vector<TPageCell> PrintOrder(const TPageBlock &block, bool acrossThenDown);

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
