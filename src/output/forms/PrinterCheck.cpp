/*
 * Compares the page setup with the selected printer and records the printer's resolution and
 * unprintable margins in the setup. SetPrinterDependant first turns the printer to the chart's
 * orientation and looks for a matching paper among the printer's sizes, else tries a custom size.
 * It then checks the page against the printer's smallest and largest paper, and the margins and
 * footer distance against the unprintable area. Problems are gathered into one question whose
 * answer decides whether to go on and whether the page-setup dialog should open. Except on the PDF
 * path, which leaves the printer untouched, the printer's earlier page layout is restored before
 * returning.
 */
#include "output/forms/PrinterCheck.h"

#include "chart/ChartTypes.h"
#include "messages/HelpMessage.h"
#include "messages/MessageCatalogue.h"
#include "output/PageSetup.h"
#include "output/Units.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <cmath>

namespace {

// Converts millimetres to the tenths of a millimetre that the page setup uses.
int32_t Tenths(double mm)
{
    return R(mm * 10.0);
}

QString WithUnit(int32_t tenths, bool inches)
{
    return ToUnitsStr(tenths, inches, false) + (inches ? QStringLiteral(" In") : QStringLiteral(" mm"));
}

} // namespace

bool SetPrinterDependant(TPageSetup &setup, QPrinter &printer, bool dialogOpen, bool *openPageSetup)
{
    if (openPageSetup)
        *openPageSetup = false;
    // An empty printer name is handled like PDF output: only the resolution is recorded and no
    // check runs.
    if (printer.outputFormat() == QPrinter::PdfFormat || printer.printerName().isEmpty()) {
        setup.SetPrinterDependantPDF(printer.resolution(), printer.resolution());
        return true;
    }
    const QPageLayout remembered = printer.pageLayout();
    printer.setPageOrientation(setup.Portrait ? QPageLayout::Portrait : QPageLayout::Landscape);

    const QPrinterInfo info(printer);
    const TLocalPaperSize &paper = setup.Papers->At(setup.PaperIndex);
    const bool inches = setup.Inches;
    QString problems;
    const QString br = QStringLiteral("\r\n");

    // A paper of the printer's own that matches, else a custom size when the driver takes it.
    bool matched = false;
    for (const QPageSize &size : info.supportedPageSizes()) {
        const QSizeF mm = size.size(QPageSize::Millimeter);
        // A printer paper matches when both sides differ by less than half a millimetre; 2099
        // against 2100 matches, 2105 against 2100 does not.
        if (std::abs(Tenths(mm.width()) - paper.PaperWidth) < 5 &&
            std::abs(Tenths(mm.height()) - paper.PaperHeight) < 5) {
            printer.setPageSize(size);
            matched = true;
            break;
        }
    }
    if (!matched) {
        const QPageSize custom(QSizeF(paper.PaperWidth / 10.0, paper.PaperHeight / 10.0), QPageSize::Millimeter);
        // A custom size counts only if the printer supports custom sizes, accepts this one and
        // then reports it back within half a millimetre on each side.
        const bool taken = info.supportsCustomPageSizes() && printer.setPageSize(custom);
        const QSizeF back = printer.pageLayout().pageSize().size(QPageSize::Millimeter);
        if (!taken || std::abs(Tenths(back.width()) - paper.PaperWidth) > 5 ||
            std::abs(Tenths(back.height()) - paper.PaperHeight) > 5) {
            const QString line = FillMessage(MiscText[33], printer.printerName()) + br;
            const int answer = ShowHelpMessage(line + MiscText[34], MsgInfo[33], MsgDo[33], 0,
                                               mbYes | mbNo | (dialogOpen ? 0 : mbAction), mkWarning);
            // Any answer but Yes restores the layout and stops; the page-setup button is offered
            // only when that dialog is not already open.
            if (answer != mrYes) {
                printer.setPageLayout(remembered);
                if (openPageSetup)
                    *openPageSetup = answer == mrAction;
                return false;
            }
        }
    }

    // The printer's smallest and largest paper.
    const int32_t pageW = setup.OrientedWidth(), pageH = setup.OrientedHeight();
    const QSizeF minMm = info.minimumPhysicalPageSize().size(QPageSize::Millimeter);
    const QSizeF maxMm = info.maximumPhysicalPageSize().size(QPageSize::Millimeter);
    // Index 0 holds the smallest size and index 1 the largest; a bound of 0 or less is not
    // checked.
    const int32_t extentW[2] = {Tenths(minMm.width()), Tenths(maxMm.width())};
    const int32_t extentH[2] = {Tenths(minMm.height()), Tenths(maxMm.height())};
    auto extentCheck = [&](const QString &what, int32_t value, const int32_t extent[2]) {
        if (extent[0] > 0 && value < extent[0])
            problems += what + MiscText[31] + QStringLiteral(" (") + WithUnit(extent[0], inches) + QStringLiteral(")") + br;
        if (extent[1] > 0 && value > extent[1])
            problems += what + MiscText[32] + QStringLiteral(" (") + WithUnit(extent[1], inches) + QStringLiteral(")") + br;
    };
    // In landscape the extents are swapped, so each side of the oriented page is compared with the
    // matching side of the printer's paper.
    extentCheck(MiscText[29], pageW, setup.Portrait ? extentW : extentH);
    extentCheck(MiscText[30], pageH, setup.Portrait ? extentH : extentW);

    // Resolution and the margins the printer cannot print on.
    setup.DeviceDpiX = setup.DeviceDpiY = printer.resolution();
    const QRectF paperPx = printer.paperRect(QPrinter::DevicePixel);
    const QRectF pagePx = printer.pageRect(QPrinter::DevicePixel);
    const double rx = setup.DeviceDpiX, ry = setup.DeviceDpiY;
    setup.UnprintableLeft = R((pagePx.left() - paperPx.left()) / rx * 254);
    setup.UnprintableTop = R((pagePx.top() - paperPx.top()) / ry * 254);
    // Right and bottom are what is left of the oriented page beyond the printable area's far edge.
    // Example: a page width of 2100 and a printable area ending 2020 tenths from the paper's left
    // edge give 80.
    setup.UnprintableRight = R(pageW - (pagePx.width() + pagePx.left() - paperPx.left()) / rx * 254);
    setup.UnprintableBottom = R(pageH - (pagePx.height() + pagePx.top() - paperPx.top()) / ry * 254);
    const struct { int32_t margin, unprintable; int name; } margins[] = {
        {setup.LeftMargin, setup.UnprintableLeft, 39},
        {setup.TopMargin, setup.UnprintableTop, 37},
        {setup.RightMargin, setup.UnprintableRight, 40},
        {setup.BottomMargin, setup.UnprintableBottom, 38},
    };
    // Each margin narrower than the printer's unprintable strip on that side adds a line to the
    // problems.
    for (const auto &m : margins)
        if (m.margin < m.unprintable)
            problems += MiscText[m.name] + MiscText[36] + WithUnit(m.unprintable, inches) + QStringLiteral(").") + br;
    // With a footer or page number, its distance must lie between the unprintable bottom strip and
    // the bottom margin, both ends included.
    if ((setup.Footer || setup.Number) &&
        (setup.FooterDistance < setup.UnprintableBottom || setup.FooterDistance > setup.BottomMargin))
        problems += FillMessage(MiscText[41], {WithUnit(setup.UnprintableBottom, inches),
                                               WithUnit(setup.BottomMargin, inches)}) + br;

    bool goOn = true;
    if (!problems.isEmpty()) {
        const int answer = ShowHelpMessageAction(problems + MiscText[34], MsgInfo[33], MsgDo[33], 0,
                                                 mbYes | mbNo | (dialogOpen ? 0 : mbAction), mkWarning,
                                                 MiscText[35]);
        // With problems only Yes goes on; with none the check goes on without asking.
        goOn = answer == mrYes;
        if (openPageSetup)
            *openPageSetup = answer == mrAction;
    }
    // The check leaves the printer's layout as it found it; Print1Click sets paper and orientation
    // itself afterwards.
    printer.setPageLayout(remembered);
    return goOn;
}
