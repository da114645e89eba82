/*
 * Splits the chart into a grid of page cells and prints the cells of a block. SelectedPageBlock
 * and BlockCoveringElements choose the block. TPageWalk turns each element's extent into a span of
 * cells and visits the cells row by row or column by column, passing over empty cells unless blank
 * pages are wanted; Count gives the number of visits for the progress bar. PrintSelectedPages
 * points the editor's draw context at a QPainter on the device, then draws each cell's elements,
 * the footer and the page number, while TOutputScope puts the drawing state back on every exit.
 * TPageOutline and PaintPageOutline show a block being chosen as an inverting rectangle on the
 * window.
 */
#include "output/PrintPages.h"

#include "chart/ChartEditor.h"
#include "chart/ChartElement.h"
#include "chart/ChartFileSettings.h"
#include "chart/FontMapping.h"
#include "messages/MessageCatalogue.h"
#include "output/PageSetup.h"
#include "platform/GdiCanvas.h"

#include <QFontMetrics>
#include <QLocale>
#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>
#include <climits>

// A negative SelFirstCol means there is no selection. The corners are put in order, so a selection
// dragged in any direction gives the same block, and a negative row or column left after ordering
// gives the empty block.
TPageBlock SelectedPageBlock(const TChartFileSettings &s)
{
    TPageBlock b;
    if (s.SelFirstCol < 0)
        return b;
    b.FirstCol = std::min(s.SelFirstCol, s.SelLastCol);
    b.LastCol = std::max(s.SelFirstCol, s.SelLastCol);
    b.FirstRow = std::min(s.SelFirstRow, s.SelLastRow);
    b.LastRow = std::max(s.SelFirstRow, s.SelLastRow);
    if (b.FirstCol < 0 || b.FirstRow < 0)
        return TPageBlock{};
    return b;
}

TPageBlock BlockCoveringElements(const TChartEditor &editor, const TPageSetup &setup)
{
    // Elements() is called through a non-const reference, hence the cast; the editor is only read.
    TChartEditor &ed = const_cast<TChartEditor &>(editor);
    if (ed.Elements().empty())
        return {};
    int32_t right = INT32_MIN, bottom = INT32_MIN;
    for (const TChartElement *e : ed.Elements()) {
        right = std::max(right, e->ExtentRight());
        bottom = std::max(bottom, e->ExtentBottom());
    }
    int columns = 0, rows = 0;
    // The block always starts at cell 0,0 and reaches as far as GridCovering says the furthest
    // right and bottom extents need. Fewer than one column or row gives the empty block.
    setup.GridCovering(right, bottom, columns, rows);
    if (columns < 1 || rows < 1)
        return {};
    return TPageBlock{0, 0, columns - 1, rows - 1};
}

namespace {

// Rounds toward negative infinity, where C++ division rounds toward zero: FloorDiv(-1, 100) is -1,
// not 0, and FloorDiv(-100, 100) is -1. The divisor must be positive; the callers pass cell sizes
// of at least 1.
int64_t FloorDiv(int64_t a, int64_t b)
{
    const int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

} // namespace

TPageWalk::TPageWalk(const TPageBlock &block, const TPageSetup &setup, const std::vector<TChartElement *> &elements,
                     bool acrossThenDown, bool withBlank)
    : Block(block), Setup(setup), Across(acrossThenDown), WithBlank(withBlank)
{
    // Without a block or a cell size no spans are built, so the walk yields nothing and Count
    // gives 0.
    if (block.Empty() || setup.CellWidth < 1 || setup.CellHeight < 1)
        return;
    int64_t firstCol = INT64_MAX, lastCol = INT64_MIN, firstRow = INT64_MAX, lastRow = INT64_MIN;
    for (TChartElement *e : elements) {
        // A cell's rectangle holds both its edges, as the elements' own test does: a box
        // from a to b touches cells floor((a - 1) / w) to floor(b / w).
        const int64_t x1 = e->Left, x2 = int64_t(e->Left) + e->Width;
        const int64_t y1 = e->Top, y2 = int64_t(e->Top) + e->Height;
        // Example with cell width 100: Left 100 and Width 50 give c0 = FloorDiv(99, 100) = 0 and
        // c1 = 1, because x = 100 is also the right edge of cell 0. Each range is clipped to the
        // block.
        const int64_t c0 = std::max<int64_t>(FloorDiv(std::min(x1, x2) - 1, setup.CellWidth), block.FirstCol);
        const int64_t c1 = std::min<int64_t>(FloorDiv(std::max(x1, x2), setup.CellWidth), block.LastCol);
        const int64_t r0 = std::max<int64_t>(FloorDiv(std::min(y1, y2) - 1, setup.CellHeight), block.FirstRow);
        const int64_t r1 = std::min<int64_t>(FloorDiv(std::max(y1, y2), setup.CellHeight), block.LastRow);
        if (c0 > c1 || r0 > r1)
            continue;
        firstCol = std::min(firstCol, c0);
        lastCol = std::max(lastCol, c1);
        firstRow = std::min(firstRow, r0);
        lastRow = std::max(lastRow, r1);
        const size_t order = Spans.size();
        // Spans are stored as outer and inner ranges: across-then-down makes the row the outer
        // one. Order keeps each element's painting position.
        Spans.push_back(Across ? TSpan{r0, r1, c0, c1, e, order} : TSpan{c0, c1, r0, r1, e, order});
    }
    if (Spans.empty())
        return;
    // Clip is the tightest block that holds every span, so even blank cells are only visited
    // inside it.
    Clip = TPageBlock{int(firstCol), int(firstRow), int(lastCol), int(lastRow)};
    OuterFirst = Across ? firstRow : firstCol;
    OuterLast = Across ? lastRow : lastCol;
    InnerFirst = Across ? firstCol : firstRow;
    InnerLast = Across ? lastCol : lastRow;
    // Stable, so elements on a cell keep their painting order.
    std::stable_sort(Spans.begin(), Spans.end(), [](const TSpan &a, const TSpan &b) { return a.O0 < b.O0; });
}

// Moves to the next row (or column), drops the spans that have ended and adds those that begin,
// then builds the inner runs. Without blank pages, overlapping or touching ranges merge: [2,4] and
// [5,7] give [2,7], while [2,4] and [6,7] stay apart, so cell 5 is passed over. With blank pages
// there is one run over the clip's full width.
bool TPageWalk::NextOuter()
{
    Outer = Started ? Outer + 1 : OuterFirst;
    Started = true;
    Active.erase(std::remove_if(Active.begin(), Active.end(), [&](const TSpan *s) { return s->O1 < Outer; }),
                 Active.end());
    if (Active.empty() && !WithBlank) {
        // Nothing lies on this row (or column): go straight to the next one that holds some.
        if (NextSpan >= Spans.size())
            return false;
        // Jumps past rows that no span touches. At least one span then starts at or before Outer,
        // so Active cannot be empty below.
        Outer = std::max(Outer, Spans[NextSpan].O0);
    }
    if (Outer > OuterLast)
        return false;
    // Active stays in painting order: spans join by their first cell, so order it again.
    bool joined = false;
    while (NextSpan < Spans.size() && Spans[NextSpan].O0 <= Outer) {
        Active.push_back(&Spans[NextSpan++]);
        joined = true;
    }
    if (joined)
        std::sort(Active.begin(), Active.end(), [](const TSpan *a, const TSpan *b) { return a->Order < b->Order; });
    Runs.clear();
    if (WithBlank) {
        Runs.push_back({InnerFirst, InnerLast});
    } else {
        for (const TSpan *s : Active)
            Runs.push_back({s->I0, s->I1});
        std::sort(Runs.begin(), Runs.end());
        size_t n = 0;
        for (const auto &r : Runs) {
            if (n > 0 && r.first <= Runs[n - 1].second + 1)
                Runs[n - 1].second = std::max(Runs[n - 1].second, r.second);
            else
                Runs[n++] = r;
        }
        Runs.resize(n);
    }
    RunIndex = 0;
    // Runs is never empty here: with blank pages it holds one run, and otherwise at least one span
    // is active.
    Inner = Runs.front().first;
    return true;
}

// The spans only narrow the search. Each element is kept for a cell only if its own IntersectsRect
// test, with edges included, finds the page rectangle.
bool TPageWalk::Next(TPageCell &cell, std::vector<TChartElement *> &onCell)
{
    if (Spans.empty())
        return false;
    if (!Started || RunIndex >= Runs.size()) {
        if (!NextOuter())
            return false;
    }
    const int64_t column = Across ? Inner : Outer;
    const int64_t row = Across ? Outer : Inner;
    // The numbers count from 1 within the block: with FirstCol 3, column 5 has ColumnNumber 3.
    cell = TPageCell{int(column), int(row), column - Block.FirstCol + 1, row - Block.FirstRow + 1};
    onCell.clear();
    const TRectI rect = Setup.PageRect(cell.Column, cell.Row);
    for (const TSpan *s : Active)
        if (s->I0 <= Inner && Inner <= s->I1 && s->Element->IntersectsRect(rect, true))
            onCell.push_back(s->Element);
    // When the last run is used up, RunIndex passes the end and the next call starts the next row.
    if (++Inner > Runs[RunIndex].second && ++RunIndex < Runs.size())
        Inner = Runs[RunIndex].first;
    return true;
}

// Between two consecutive span starts or ends the active set does not change, so the cells of one
// line are multiplied by the length of the stretch. Example across-then-down: A on rows 0-4 and
// columns 0-1, B on row 2 and columns 1-3. The events are 0, 2, 3 and 5, giving 2×2 + 4×1 + 2×2 =
// 12 cells, the same as Next visits.
int64_t TPageWalk::Count() const
{
    if (Spans.empty())
        return 0;
    if (WithBlank)
        return (OuterLast - OuterFirst + 1) * (InnerLast - InnerFirst + 1);
    // The inner cells only change where a span begins or ends: count stretch by stretch.
    std::vector<int64_t> events;
    events.reserve(Spans.size() * 2);
    for (const TSpan &s : Spans) {
        events.push_back(s.O0);
        events.push_back(s.O1 + 1);
    }
    std::sort(events.begin(), events.end());
    events.erase(std::unique(events.begin(), events.end()), events.end());
    int64_t total = 0;
    std::vector<const TSpan *> active;
    std::vector<std::pair<int64_t, int64_t>> runs;
    size_t next = 0;
    for (size_t k = 0; k + 1 < events.size(); ++k) {
        const int64_t at = events[k];
        active.erase(std::remove_if(active.begin(), active.end(), [&](const TSpan *s) { return s->O1 < at; }),
                     active.end());
        while (next < Spans.size() && Spans[next].O0 <= at)
            active.push_back(&Spans[next++]);
        if (active.empty())
            continue;
        runs.clear();
        for (const TSpan *s : active)
            runs.push_back({s->I0, s->I1});
        std::sort(runs.begin(), runs.end());
        int64_t cells = 0, end = INT64_MIN;
        for (const auto &r : runs) {
            // Starts after the cells already counted, so overlapping runs count each cell once.
            const int64_t from = std::max(r.first, end + 1);
            if (r.second >= from)
                cells += r.second - from + 1;
            end = std::max(end, r.second);
        }
        total += cells * (events[k + 1] - at);
    }
    return total;
}

QString PageNumberText(const TPageSetup &setup, const TPageBlock &block, const TPageCell &cell)
{
    QString text = setup.NumberText;
    if (!text.isEmpty())
        text += QLatin1Char(' ');
    // A single row numbers by column and a single column by row; a 1×1 block shows its column
    // number, "1". Otherwise the text is, for example, "Page 2-3" when NumberText is "Page".
    if (block.Rows() == 1)
        text += QString::number(cell.ColumnNumber);
    else if (block.Columns() == 1)
        text += QString::number(cell.RowNumber);
    else
        text += QString::number(cell.ColumnNumber) + QLatin1Char('-') + QString::number(cell.RowNumber);
    return text;
}

QString FooterLineText(const TPageSetup &setup, const QDate &date)
{
    QString text = setup.FooterText;
    if (setup.UseDate) {
        if (!text.isEmpty())
            text += QLatin1Char(' ');
        // The date uses the system locale's short format.
        text += QLocale::system().toString(date, QLocale::ShortFormat);
    }
    return text;
}

namespace {

// Device pixels of a length in tenths of a millimetre.
int32_t Px(int64_t tenths, int dpi)
{
    // 254 tenths of a millimetre make one inch, so 254 at 300 dpi gives 300.0 before R is applied.
    return R(double(tenths) / 254.0 * dpi);
}

// Everything a run changes in the editor's drawing state, put back however the run ends.
class TOutputScope
{
public:
    // The whole draw context is copied now. The destructor restores Out and the clip from that
    // copy but sets the flags to false, ends the busy state only when Busy is set, and repaints
    // the whole drawing area.
    explicit TOutputScope(TChartEditor &ed) : Ed(ed), Saved(ed.Draw) {}
    ~TOutputScope()
    {
        TDrawContext &d = Ed.Draw;
        d.OutputCanvas = nullptr;
        d.Out = Saved.Out;
        d.Printing = false;
        d.AlwaysPatterned = false;
        d.PrintingFullSizeImages = false;
        d.SetClip(Saved.ClipLeft, Saved.ClipTop, Saved.ClipRight, Saved.ClipBottom);
        if (Busy)
            Ed.EndBusy();
        // The view comes back in full.
        Ed.InvalidateWindowRect(Ed.DrawingArea());
    }
    // Set once BeginBusy has run, so EndBusy is only called to match it.
    bool Busy = false;

private:
    TChartEditor &Ed;
    TDrawContext Saved;
};

// Device pixels measured from the printable area's origin; the clip's right and bottom are one
// pixel past the margin box.
struct TSheetGeometry
{
    int32_t DX = 0, DY = 0;
    int32_t ClipRight = 0, ClipBottom = 0;
    int32_t FooterTop = 0, FooterRight = 0;
};

void DrawAligned(QPainter &p, const QString &text, int align, const TSheetGeometry &g)
{
    // Metrics for the painter's device, so the width matches the device's resolution and not the
    // screen's.
    const QFontMetrics fm(p.font(), p.device());
    const int width = fm.horizontalAdvance(text);
    int x = g.DX;
    // Left alignment starts at DX, right alignment ends at FooterRight, and centring puts the
    // text's middle halfway between the two.
    if (align == paCentre)
        x = R((g.FooterRight - g.DX) / 2.0 + g.DX - width / 2.0);
    else if (align == paRight)
        x = g.FooterRight - width;
    // The footer line's top is given; Qt places text on its baseline.
    p.drawText(x, g.FooterTop + fm.ascent(), text);
}

} // namespace

TPrintResult PrintSelectedPages(TChartEditor &editor, const TPageSetup &setup, const TPageBlock &block,
                                QPagedPaintDevice &device, const TPrintOptions &options)
{
    TPrintResult result;
    if (block.Empty()) {
        result.Outcome = TPrintOutcome::NoPages;
        return result;
    }
    TScopedEditor scope(editor);
    TChartEditor &ed = editor;
    // A device that reports no logical resolution falls back to the page setup's resolution.
    const int resX = device.logicalDpiX() > 0 ? device.logicalDpiX() : setup.DeviceDpiX;
    const int resY = device.logicalDpiY() > 0 ? device.logicalDpiY() : setup.DeviceDpiY;

    TSheetGeometry g;
    // Margins are measured from the paper's edge, but the device draws from the printable area,
    // hence the unprintable offsets.
    g.DX = Px(int64_t(setup.LeftMargin) - setup.UnprintableLeft, resX);
    g.DY = Px(int64_t(setup.TopMargin) - setup.UnprintableTop, resY);
    g.FooterRight = Px(int64_t(setup.PageWidth) - setup.RightMargin - setup.UnprintableLeft, resX);
    g.ClipRight = g.FooterRight + 1;
    g.ClipBottom = Px(int64_t(setup.PageHeight) - setup.BottomMargin - setup.UnprintableTop, resY) + 1;
    g.FooterTop = Px(int64_t(setup.PageHeight) - setup.FooterDistance - setup.UnprintableTop, resY);

    // Collate prints the whole set `copies` times. A device that makes its own copies, without
    // collation, gets a single pass. With neither, each sheet is repeated in place: three copies
    // print sheet 1 three times, then sheet 2 three times.
    const int copies = std::max(options.Copies, 1);
    const bool passesMakeCopies = options.Collate || options.DeviceMakesCopies;
    const int passes = passesMakeCopies ? ((options.DeviceMakesCopies && !options.Collate) ? 1 : copies) : 1;
    const int repeats = passesMakeCopies ? 1 : copies;

    TOutputScope restore(ed);
    TDrawContext &d = ed.Draw;
    QPainter painter;
    bool begun = false;
    bool aborted = false;
    const std::vector<TChartElement *> &elements = ed.Elements();
    const TPageWalk walk(block, setup, elements, setup.AcrossThenDown, setup.PrintBlank);

    // Progress: one step per cell visited (a block of billions of cells stops at the 64-bit
    // range).
    const int64_t runs = int64_t(passes) * repeats;
    const int64_t cellCount = walk.Count();
    // runs is at least 1; the product is held at INT64_MAX instead of overflowing.
    const int64_t maximum = cellCount > INT64_MAX / runs ? INT64_MAX : cellCount * runs;
    ed.BeginBusy(maximum, options.ToPdf ? MiscText[96] : MiscText[97], true);
    restore.Busy = true;

    // Chart drawing is scaled from screen resolution to the device's: 96 dpi on screen and 600 on
    // the device give 0.16.
    d.Out.SCX = double(ed.ScreenDpiX) / resX;
    d.Out.SCY = double(ed.ScreenDpiY) / resY;
    d.Out.DX = g.DX;
    d.Out.DY = g.DY;
    d.SetClip(g.DX, g.DY, g.ClipRight, g.ClipBottom);
    d.Printing = true;
    d.AlwaysPatterned = true;
    d.PrintingFullSizeImages = options.FullSizeImages;

    const QFont footerFont = fonts::MakePointFont(options.FooterFont);
    const QColor footerColour = ToQColor(options.FooterFont.Colour);
    const QString footerLine = FooterLineText(setup, options.Today);

    std::vector<TChartElement *> onCell;
    TPageCell cell;
    for (int pass = 0; pass < passes && !aborted; ++pass) {
        // Next changes the walk, so each pass needs a fresh copy.
        TPageWalk cells = walk;
        while (!aborted && cells.Next(cell, onCell)) {
            const TRectI rect = setup.PageRect(cell.Column, cell.Row);
            for (int copy = 0; copy < repeats; ++copy) {
                // A step for every visit and copy, empty cells included, so the progress reaches
                // the maximum taken from Count.
                if (!ed.StepBusy()) {
                    aborted = true;
                    break;
                }
                // The walk can still visit cells where no element passes the exact test, and these
                // are only printed with blank pages on.
                if (onCell.empty() && !setup.PrintBlank)
                    continue;

                // Start the sheet: the first one begins the document.
                if (!begun) {
                    // The document begins only with the first sheet to print, so a block with
                    // nothing to print never starts one and ends as NothingToPrint. TOutputScope
                    // restores the drawing state on these early returns too.
                    if (!painter.begin(&device)) {
                        result.Outcome = TPrintOutcome::Failed;
                        return result;
                    }
                    begun = true;
                    d.OutputCanvas = &painter;
                } else if (!device.newPage()) {
                    painter.end();
                    result.Outcome = TPrintOutcome::Failed;
                    return result;
                }

                // The page rectangle's top-left in chart units, which the draw context then maps
                // to the sheet.
                d.Out.SX = rect.left;
                d.Out.SY = rect.top;
                painter.save();
                // The elements are clipped to the margin box, leaving the footer line free.
                painter.setClipRect(QRect(g.DX, g.DY, g.ClipRight - g.DX, g.ClipBottom - g.DY));
                for (TChartElement *e : onCell)
                    e->Draw();
                painter.restore();

                // Records the cell and the footer and number texts actually drawn on each sheet.
                TPrintedSheet sheet{cell.Column, cell.Row, QString(), QString()};
                painter.save();
                painter.setFont(footerFont);
                painter.setPen(footerColour);
                if (setup.Footer) {
                    sheet.Footer = footerLine;
                    DrawAligned(painter, footerLine, setup.FooterAlign, g);
                }
                if (setup.Number) {
                    sheet.PageNumber = PageNumberText(setup, block, cell);
                    DrawAligned(painter, sheet.PageNumber, setup.NumberAlign, g);
                }
                painter.restore();
                result.Sheets.push_back(sheet);
            }
        }
    }

    if (aborted) {
        // AbortDevice is only called once a document has begun, and only then is the painter
        // ended.
        if (begun && options.AbortDevice)
            options.AbortDevice();
        if (begun)
            painter.end();
        result.Outcome = TPrintOutcome::Aborted;
        return result;
    }
    if (!begun) {
        result.Outcome = TPrintOutcome::NothingToPrint;
        return result;
    }
    // Ending the painter finishes the document; a failure there turns the whole run into Failed.
    result.Outcome = painter.end() ? TPrintOutcome::Printed : TPrintOutcome::Failed;
    return result;
}

void TPageOutline::Start(int column, int row)
{
    // Anchor and corner start on the same cell. Nothing of the new outline is on the screen yet.
    AnchorCol = CornerCol = column;
    AnchorRow = CornerRow = row;
    Drawn = false;
}

TPageBlock TPageOutline::Block() const
{
    // The corners are put in order, so a drag in any direction gives a proper block.
    return TPageBlock{std::min(AnchorCol, CornerCol), std::min(AnchorRow, CornerRow),
                      std::max(AnchorCol, CornerCol), std::max(AnchorRow, CornerRow)};
}

namespace {

void DrawBlock(QPainter &p, const TChartEditor &ed, const TPageSetup &setup, const TPageBlock &b)
{
    const TDrawContext &d = ed.Draw;
    // Cell edges in chart units are computed in 64 bits; LastCol + 1 puts the right and bottom
    // edges beyond the last cell.
    const int32_t left = d.sx(int64_t(b.FirstCol) * setup.CellWidth);
    const int32_t top = d.sy(int64_t(b.FirstRow) * setup.CellHeight);
    const int32_t right = d.sx((int64_t(b.LastCol) + 1) * setup.CellWidth);
    const int32_t bottom = d.sy((int64_t(b.LastRow) + 1) * setup.CellHeight);
    gdi::Rectangle(p, left, top, right, bottom);
}

} // namespace

// Erases the outline at the corner where it was last drawn (DrawnCol, DrawnRow) by drawing it
// again, then draws the current block and records its corner. When painting cannot begin, an erase
// still clears Drawn, but nothing new is marked as drawn.
void PaintPageOutline(TChartEditor &editor, const TPageSetup &setup, TPageOutline &outline,
                      bool eraseOld, bool drawNew)
{
    QPaintDevice *surface = editor.WindowSurface();
    QPainter p;
    const bool painting = surface && p.begin(surface);
    if (painting) {
        // Inverting: the second drawing of the same block takes it away again.
        p.setCompositionMode(QPainter::RasterOp_NotDestination);
        p.setBrush(Qt::NoBrush);
        p.setPen(gdi::MakePen(gdi::PenStyle::Solid, 2, Qt::red));
    }
    if (painting && eraseOld && outline.Drawn) {
        TPageOutline previous = outline;
        previous.CornerCol = outline.DrawnCol;
        previous.CornerRow = outline.DrawnRow;
        DrawBlock(p, editor, setup, previous.Block());
    }
    if (eraseOld)
        outline.Drawn = false;
    outline.DrawnCol = outline.CornerCol;
    outline.DrawnRow = outline.CornerRow;
    if (painting && drawNew) {
        DrawBlock(p, editor, setup, outline.Block());
        outline.Drawn = true;
    }
}
