/*
 * Runs the PDF export command. It checks that pages are selected, shows the save PDF dialog seeded
 * from the remembered folder, file name, filter and passwords, and validates the page setup. It
 * then exports under a wait cursor and reports the outcome. The memory persists between calls: the
 * folder is kept even after a cancel, the other fields only after OK.
 */
#include "output/forms/PdfCommands.h"

#include "chart/ChartEditor.h"
#include "messages/HelpMessage.h"
#include "messages/MessageCatalogue.h"
#include "output/PageSetup.h"
#include "output/forms/SavePdfForm.h"

#include <QApplication>
#include <QDesktopServices>
#include <QUrl>

namespace {

void ShowExportFailed(const QString &reason)
{
    ShowHelpMessage(QStringLiteral("Could not export the PDF file."),
                    FillMessage(QStringLiteral("The reason for this failure is:\r\n%s"), reason),
                    QStringLiteral("Check that the folder exists, that you may write to it and that the disk "
                                   "has room, then export again."),
                    0, mbOK, mkError);
}

// The hourglass while the file is finished after the page loop.
struct TWaitCursor
{
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

TPdfExportResult PDFfile1Click(TPdfCommandContext &c, TPdfMemory &memory)
{
    TPdfExportResult result;
    // With no pages selected, the user is asked to select some and nothing else runs.
    if (c.Block.Empty()) {
        AskToSelectPages(MiscText[94], c.SelectPagesTool);
        result.Outcome = TPrintOutcome::NoPages;
        return result;
    }
    if (c.FinishEditing)
        c.FinishEditing();

    TSavePdfModel model;
    model.Options = *c.Options;
    model.Passwords = memory.Passwords;
    // The folder falls back to the start folder when none is remembered yet.
    model.Folder = memory.Folder.isEmpty() ? c.StartFolder : memory.Folder;
    model.FileName = memory.FileName;
    model.FilterIndex = memory.FilterIndex;
    TSavePDFForm form(c.Parent);
    const bool ok = form.Execute(model);
    memory.Folder = model.Folder;
    if (!ok) {
        result.Outcome = TPrintOutcome::Aborted;
        return result;
    }
    *c.Options = model.Options;
    memory.Passwords = model.Passwords;
    memory.FileName = model.FileName;
    memory.FilterIndex = model.FilterIndex;

    TChartEditor &ed = *c.Editor;
    // A setup that fails the check ends the command as Failed, with no export message from here.
    if (!c.Setup->SetNonPrinterDependant(ed.ScreenDpiX, ed.ScreenDpiY, true)) {
        result.Outcome = TPrintOutcome::Failed;
        return result;
    }
    // Lets the save dialog disappear before the export starts.
    QCoreApplication::processEvents();
    {
        // The cursor is restored when this scope ends, before any message or launched viewer
        // appears.
        TWaitCursor wait;
        result = ExportPdf(ed, *c.Setup, c.Block, model.Options, model.Passwords, model.FileName, c.FooterFont,
                           c.TempFolder);
    }
    switch (result.Outcome) {
    case TPrintOutcome::Printed:
        if (model.Options.Launch) {
            // A caller-supplied opener takes precedence over the desktop's default handler for the
            // file.
            if (c.OpenFile)
                c.OpenFile(model.FileName);
            else
                QDesktopServices::openUrl(QUrl::fromLocalFile(model.FileName));
        }
        break;
    case TPrintOutcome::NothingToPrint:
        ShowNothingToPrint();
        break;
    case TPrintOutcome::Failed:
        ShowExportFailed(result.Error);
        break;
    default:
        break;
    }
    return result;
}
