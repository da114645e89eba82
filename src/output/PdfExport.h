#pragma once
// PDF export: the page loop draws the selected pages at the screen's resolution into a private
// temporary PDF, which qpdf then rewrites into the target with the document information,
// compression, page mode and encryption the user chose. The target is replaced only by a
// finished file: an aborted or failing export leaves an existing file as it was.
#include "chart/ChartTypes.h"
#include "output/PrintPages.h"
#include "platform/SettingsModel.h"

#include <QString>

class TChartEditor;
class TPageSetup;

// The passwords of one export; they are never stored with the settings.
struct TPdfPasswords
{
    QString Owner, User;
};

struct TPdfExportResult
{
    TPrintOutcome Outcome = TPrintOutcome::Failed;
    int Pages = 0;  // sheets written into the target
    QString Error;  // why it failed, for the user
};

// Exports `block` to `target`. Runs the page setup's checks for the screen (no messages) and
// sets it up for PDF output, then the page loop in the editor's busy state (abortable).
// `tempFolder` holds the intermediate file, which is removed however the export ends.
// With encryption on, an empty owner password becomes a random one, so that the permissions
// hold for everyone who opens the file with the user password.
// ASCII85 or hex encoding, thumbnails, the font mode and the JPEG quality are settings for
// other PDF writers and change nothing here.
TPdfExportResult ExportPdf(TChartEditor &editor, TPageSetup &setup, const TPageBlock &block,
                           const TPdfSettings &options, const TPdfPasswords &passwords, const QString &target,
                           const TFontSpec &footerFont, const QString &tempFolder);

// The name of a /PageMode list index (0 ... 3); other values give "UseNone".
const char *PdfPageModeName(int index);
