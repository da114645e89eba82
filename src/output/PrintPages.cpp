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
    TChartEditor &ed = const_cast<TChartEditor &>(editor);
    if (ed.Elements().empty())
        return {};
    int32_t right = INT32_MIN, bottom = INT32_MIN;
    for (const TChartElement *e : ed.Elements()) {
        right = std::max(right, e->ExtentRight());
        bottom = std::max(bottom, e->ExtentBottom());
    }
    int columns = 0, rows = 0;
    setup.GridCovering(right, bottom, columns, rows);
    if (columns < 1 || rows < 1)
        return {};
    return TPageBlock{0, 0, columns - 1, rows - 1};
}

std::vector<TPageCell> PrintOrder(const TPageBlock &block, bool acrossThenDown)
{
    std::vector<TPageCell> cells;
    if (block.Empty())
        return cells;
    cells.reserve(size_t(block.Columns()) * size_t(block.Rows()));
    if (acrossThenDown) {
        for (int r = block.FirstRow; r <= block.LastRow; ++r)
            for (int c = block.FirstCol; c <= block.LastCol; ++c)
                cells.push_back({c, r, c - block.FirstCol + 1, r - block.FirstRow + 1});
    } else {
        for (int c = block.FirstCol; c <= block.LastCol; ++c)
            for (int r = block.FirstRow; r <= block.LastRow; ++r)
                cells.push_back({c, r, c - block.FirstCol + 1, r - block.FirstRow + 1});
    }
    return cells;
}

QString PageNumberText(const TPageSetup &setup, const TPageBlock &block, const TPageCell &cell)
{
    QString text = setup.NumberText;
    if (!text.isEmpty())
        text += QLatin1Char(' ');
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
        text += QLocale::system().toString(date, QLocale::ShortFormat);
    }
    return text;
}

namespace {

// Device pixels of a length in tenths of a millimetre.
int32_t Px(int64_t tenths, int dpi)
{
    return R(double(tenths) / 254.0 * dpi);
}

// Everything a run changes in the editor's drawing state, put back however the run ends.
class TOutputScope
{
public:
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
    bool Busy = false;

private:
    TChartEditor &Ed;
    TDrawContext Saved;
};

struct TSheetGeometry
{
    int32_t DX = 0, DY = 0;
    int32_t ClipRight = 0, ClipBottom = 0;
    int32_t FooterTop = 0, FooterRight = 0;
};

void DrawAligned(QPainter &p, const QString &text, int align, const TSheetGeometry &g)
{
    const QFontMetrics fm(p.font(), p.device());
    const int width = fm.horizontalAdvance(text);
    int x = g.DX;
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
    const int resX = device.logicalDpiX() > 0 ? device.logicalDpiX() : setup.DeviceDpiX;
    const int resY = device.logicalDpiY() > 0 ? device.logicalDpiY() : setup.DeviceDpiY;

    TSheetGeometry g;
    g.DX = Px(int64_t(setup.LeftMargin) - setup.UnprintableLeft, resX);
    g.DY = Px(int64_t(setup.TopMargin) - setup.UnprintableTop, resY);
    g.FooterRight = Px(int64_t(setup.PageWidth) - setup.RightMargin - setup.UnprintableLeft, resX);
    g.ClipRight = g.FooterRight + 1;
    g.ClipBottom = Px(int64_t(setup.PageHeight) - setup.BottomMargin - setup.UnprintableTop, resY) + 1;
    g.FooterTop = Px(int64_t(setup.PageHeight) - setup.FooterDistance - setup.UnprintableTop, resY);

    const int copies = std::max(options.Copies, 1);
    const bool passesMakeCopies = options.Collate || options.DeviceMakesCopies;
    const int passes = passesMakeCopies ? ((options.DeviceMakesCopies && !options.Collate) ? 1 : copies) : 1;
    const int repeats = passesMakeCopies ? 1 : copies;
    const std::vector<TPageCell> cells = PrintOrder(block, setup.AcrossThenDown);

    TOutputScope restore(ed);
    TDrawContext &d = ed.Draw;
    QPainter painter;
    bool begun = false;
    bool aborted = false;
    const std::vector<TChartElement *> &elements = ed.Elements();

    // Progress: one step per element and cell.
    const int64_t maximum = int64_t(block.Columns()) * int64_t(elements.size()) * int64_t(block.Rows()) *
                            int64_t(passes) * int64_t(repeats);
    ed.BeginBusy(maximum, options.ToPdf ? MiscText[96] : MiscText[97], true);
    restore.Busy = true;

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
    for (int pass = 0; pass < passes && !aborted; ++pass) {
        for (const TPageCell &cell : cells) {
            const TRectI rect = setup.PageRect(cell.Column, cell.Row);
            for (int copy = 0; copy < repeats && !aborted; ++copy) {
                // What lies on the cell; the progress advances per element.
                onCell.clear();
                for (TChartElement *e : elements) {
                    if (!ed.StepBusy()) {
                        aborted = true;
                        break;
                    }
                    if (e->IntersectsRect(rect, true))
                        onCell.push_back(e);
                }
                if (aborted)
                    break;
                if (onCell.empty() && !setup.PrintBlank)
                    continue;

                // Start the sheet: the first one begins the document.
                if (!begun) {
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

                d.Out.SX = rect.left;
                d.Out.SY = rect.top;
                painter.save();
                painter.setClipRect(QRect(g.DX, g.DY, g.ClipRight - g.DX, g.ClipBottom - g.DY));
                for (TChartElement *e : onCell)
                    e->Draw();
                painter.restore();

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
            if (aborted)
                break;
        }
    }

    if (aborted) {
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
    result.Outcome = painter.end() ? TPrintOutcome::Printed : TPrintOutcome::Failed;
    return result;
}

void TPageOutline::Start(int column, int row)
{
    AnchorCol = CornerCol = column;
    AnchorRow = CornerRow = row;
    Drawn = false;
}

TPageBlock TPageOutline::Block() const
{
    return TPageBlock{std::min(AnchorCol, CornerCol), std::min(AnchorRow, CornerRow),
                      std::max(AnchorCol, CornerCol), std::max(AnchorRow, CornerRow)};
}

namespace {

void DrawBlock(QPainter &p, const TChartEditor &ed, const TPageSetup &setup, const TPageBlock &b)
{
    const TDrawContext &d = ed.Draw;
    const int32_t left = d.sx(int64_t(b.FirstCol) * setup.CellWidth);
    const int32_t top = d.sy(int64_t(b.FirstRow) * setup.CellHeight);
    const int32_t right = d.sx((int64_t(b.LastCol) + 1) * setup.CellWidth);
    const int32_t bottom = d.sy((int64_t(b.LastRow) + 1) * setup.CellHeight);
    gdi::Rectangle(p, left, top, right, bottom);
}

} // namespace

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
