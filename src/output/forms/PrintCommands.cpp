/*
 * Carries out the print commands for the main window. Print1Click restores the remembered copy
 * count and asks for pages when none are selected. It then runs the print dialog, prepares the
 * page setup through SetNonPrinterDependant and SetPrinterDependant, and settles orientation and
 * paper on the printer. Last, it reads the printer's resolution and unprintable margins and hands
 * the job to PrintOnPrinter, which sets the copy handling and calls the shared page loop. The copy
 * count chosen in the dialog is kept in TPrintMemory for the next run. A printer in PDF mode skips
 * the orientation question and prints on the full page.
 */
#include "output/forms/PrintCommands.h"

#include "chart/ChartEditor.h"
#include "messages/HelpMessage.h"
#include "messages/MessageCatalogue.h"
#include "output/PageSetup.h"
#include "output/forms/PrinterCheck.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPageSize>
#include <QPrinter>
#include <algorithm>

TPrintResult PrintOnPrinter(TChartEditor &editor, const TPageSetup &setup, const TPageBlock &block,
                            QPrinter &printer, int copies, bool collate, const TFontSpec &footerFont,
                            bool fullSizeImages)
{
    // A copy count below one is treated as one.
    copies = std::max(copies, 1);
    const bool pdf = printer.outputFormat() == QPrinter::PdfFormat;
    // A PDF file holds one copy; a driver that cannot make copies gets them sheet by sheet.
    const bool driverCopies = !pdf && printer.supportsMultipleCopies();
    if (pdf)
        copies = 1;
    // The driver's count is the real number only when the driver makes the copies and they are not
    // collated; otherwise it prints one and the count travels in the options. Example: 3 copies
    // with driver copies give count 3 when not collated, and count 1 with options.Copies 3 when
    // collated.
    printer.setCopyCount(!driverCopies || collate ? 1 : copies);
    // The printer's own collation stays off; collation is passed to the page loop in
    // options.Collate instead.
    printer.setCollateCopies(false);
    printer.setDocName(MiscText[172]);
    if (pdf)
        printer.setFullPage(true); // the page setup's margins are the only ones

    TPrintOptions options;
    options.Copies = copies;
    options.Collate = collate && !pdf;
    options.DeviceMakesCopies = pdf || driverCopies;
    options.FullSizeImages = fullSizeImages;
    options.FooterFont = footerFont;
    // Aborting the run also aborts the printer job; the lambda holds a reference, so the printer
    // must outlive the call.
    options.AbortDevice = [&printer] { printer.abort(); };
    return PrintSelectedPages(editor, setup, block, printer, options);
}

namespace {

// The printer's resolution and the margins it cannot print on, as the page loop needs them.
void ReadDeviceValues(TPageSetup &setup, QPrinter &printer)
{
    // In PDF mode only the resolution is recorded, once for each axis, and no margins are read.
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        setup.SetPrinterDependantPDF(printer.resolution(), printer.resolution());
        return;
    }
    setup.DeviceDpiX = setup.DeviceDpiY = printer.resolution();
    const QRectF paperPx = printer.paperRect(QPrinter::DevicePixel);
    const QRectF pagePx = printer.pageRect(QPrinter::DevicePixel);
    const double rx = setup.DeviceDpiX, ry = setup.DeviceDpiY;
    // Each margin is the gap between paper and printable page in device pixels, turned into tenths
    // of a millimetre: pixels divided by dpi give inches, and times 254 give tenths. Example: 60
    // px at 600 dpi is 0.1 in, which is 254 tenths.
    setup.UnprintableLeft = R((pagePx.left() - paperPx.left()) / rx * 254);
    setup.UnprintableTop = R((pagePx.top() - paperPx.top()) / ry * 254);
    setup.UnprintableRight = R((paperPx.right() - pagePx.right()) / rx * 254);
    setup.UnprintableBottom = R((paperPx.bottom() - pagePx.bottom()) / ry * 254);
}

} // namespace

void ShowNothingToPrint()
{
    ShowHelpMessage(QStringLiteral("The selected pages have nothing to print."),
                    QStringLiteral("No chart element lies on any of the selected pages, and blank pages are not printed."),
                    QStringLiteral("Select the pages that hold the chart, or turn on \"Print blank pages\" in the page setup."),
                    0, mbOK, mkInformation);
}

void AskToSelectPages(const QString &what, const std::function<void()> &selectPagesTool)
{
    // Only Cancel and the page-select action are offered; any answer but the action leaves the
    // selection as it was.
    const int answer = ShowHelpMessageAction(FillMessage(MsgText[0], what), MsgInfo[0], MsgDo[0], 0,
                                             mbCancel | mbAction, mkInformation, MiscText[95]);
    if (answer == mrAction && selectPagesTool)
        selectPagesTool();
}

TPrintOutcome Print1Click(TPrintCommandContext &c, TPrintMemory &memory)
{
    TChartEditor &ed = *c.Editor;
    TPageSetup &setup = *c.Setup;
    QPrinter &printer = *c.Printer;
    // A remembered count of 0 means no earlier run, so the printer keeps its own count.
    if (memory.Copies > 0)
        printer.setCopyCount(memory.Copies);

    if (c.Block.Empty()) {
        AskToSelectPages(MiscText[93], c.SelectPagesTool);
        return TPrintOutcome::NoPages;
    }

    QPrintDialog dialog(&printer, c.Parent);
    // Selection, range and current-page choices are switched off because the pages to print come
    // from the selected block.
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    if (dialog.exec() != QDialog::Accepted)
        return TPrintOutcome::Aborted;
    // The dialog's count is remembered at once, even if a later check stops the run.
    const int copies = std::max(printer.copyCount(), 1);
    const bool collate = printer.collateCopies();
    memory.Copies = copies;

    if (!setup.SetNonPrinterDependant(ed.ScreenDpiX, ed.ScreenDpiY, true))
        return TPrintOutcome::Failed;
    bool openSetup = false;
    // The check sets openSetup when the user picked the page-setup button in its warning; the
    // dialog then opens after the command ends as failed.
    if (!SetPrinterDependant(setup, printer, false, &openSetup)) {
        if (openSetup && c.OpenPageSetup)
            c.OpenPageSetup();
        return TPrintOutcome::Failed;
    }

    const bool printerPortrait = printer.pageLayout().orientation() == QPageLayout::Portrait;
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        // A PDF file has no paper of its own: its sheets take the chart's orientation, as the
        // companion's print command gives them.
        printer.setPageOrientation(setup.Portrait ? QPageLayout::Portrait : QPageLayout::Landscape);
    } else if (printerPortrait != setup.Portrait) {
        // The printer's orientation differs from the chart's. Yes turns the printer to the chart's
        // orientation, No keeps the printer's, and Cancel or the page-setup button end the
        // command.
        const int answer = ShowHelpMessageAction(MsgText[34], MsgInfo[34], MsgDo[34], 8,
                                                 mbYes | mbNo | mbCancel | mbAction, mkConfirm,
                                                 MiscText[35]);
        if (answer == mrCancel)
            return TPrintOutcome::Aborted;
        if (answer == mrAction) {
            if (c.OpenPageSetup)
                c.OpenPageSetup();
            return TPrintOutcome::Aborted;
        }
        if (answer == mrYes)
            printer.setPageOrientation(setup.Portrait ? QPageLayout::Portrait : QPageLayout::Landscape);
    }
    // The printer takes the page setup's paper; its resolution and unprintable margins may
    // have changed with paper and orientation.
    const QPageLayout::Orientation orientation = printer.pageLayout().orientation();
    const TLocalPaperSize &paper = setup.Papers->At(setup.PaperIndex);
    // Paper sizes are held in tenths of a millimetre, so 2100 x 2970 becomes 210 x 297 mm; fuzzy
    // orientation matching lets a known size be found either way round.
    printer.setPageSize(QPageSize(QSizeF(paper.PaperWidth / 10.0, paper.PaperHeight / 10.0), QPageSize::Millimeter,
                                  paper.PaperName, QPageSize::FuzzyOrientationMatch));
    // Setting the page size may change the orientation, so the orientation read just before is
    // applied again.
    printer.setPageOrientation(orientation);
    ReadDeviceValues(setup, printer);

    if (c.FinishEditing)
        c.FinishEditing();
    // Pending events are handled before the run, so the closed editor and dialog are dealt with
    // before printing starts.
    QCoreApplication::processEvents();
    const TPrintResult result = PrintOnPrinter(ed, setup, c.Block, printer, copies, collate, c.FooterFont,
                                               c.FullSizeImages);
    if (result.Outcome == TPrintOutcome::NothingToPrint)
        ShowNothingToPrint();
    return result.Outcome;
}

bool Printsetup1Click(TPrintCommandContext &c)
{
    if (c.FinishEditing)
        c.FinishEditing();
    QPrintDialog dialog(c.Printer, c.Parent);
    dialog.setWindowTitle(QStringLiteral("Print setup"));
    // With every option cleared, the dialog offers no print-range choices and only sets up the
    // printer.
    dialog.setOptions(QAbstractPrintDialog::PrintDialogOptions());
    return dialog.exec() == QDialog::Accepted;
}
