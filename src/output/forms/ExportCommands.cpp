/*
 * Runs the Export menu's metafile and bitmap commands. Each command picks a TExportKind and asks
 * for a file with a save dialog that starts in the remembered folder. ExportTo then writes the
 * selection through the kind's Write function, with the editor busy and the wait cursor showing.
 * The two ...To entry points skip the dialog and the folder memory but take the same busy, redraw
 * and failure path.
 */
#include "output/forms/ExportCommands.h"

#include "chart/ChartEditor.h"
#include "messages/HelpMessage.h"
#include "messages/MessageCatalogue.h"
#include "output/SelectionExport.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>

namespace {

// What differs between the two exports: the dialog title, filter and default suffix, the busy
// caption, the writer that fills its error text on failure, and the message shown for that
// failure.
struct TExportKind
{
    const char *Title;
    const char *Filter;
    const char *Suffix;
    int Caption; // MiscText entry of the busy caption
    bool (*Write)(TChartEditor &, const QString &, QString *);
    void (*ShowFailure)(const QString &reason);
};

void ShowMetafileFailed(const QString &reason)
{
    ShowHelpMessage(QStringLiteral("Could not export the metafile."),
                    FillMessage(QStringLiteral("The reason for this failure is:\r\n%s"), reason),
                    QStringLiteral("Check that the folder exists and that you may write to it, or choose another file."),
                    0, mbOK, mkError);
}

void ShowBitmapFailed(const QString &reason)
{
    ShowHelpMessage(MsgText[6], FillMessage(MsgInfo[6], reason), MsgDo[6], 0, mbOK, mkError);
}

const TExportKind kMetafile{"Export metafile", "Windows metafiles (*.emf);;All files (*)", "emf", 92, ExportSelectionMetafile,
                            ShowMetafileFailed};
const TExportKind kBitmap{"Export bitmap", "Bitmap files (*.bmp);;All files (*)", "bmp", 99, ExportSelectionBitmap, ShowBitmapFailed};

// The file chosen in the save dialog (which asks before replacing a file); empty when cancelled.
QString AskForFile(QWidget *parent, const TExportKind &kind, TExportMemory &memory)
{
    QFileDialog dialog(parent, QString::fromLatin1(kind.Title), memory.Folder, QString::fromLatin1(kind.Filter));
    dialog.setObjectName(QStringLiteral("SaveDialog1"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QString::fromLatin1(kind.Suffix));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    const QString path = dialog.selectedFiles().first();
    // Only an accepted choice updates the remembered folder; a cancelled dialog leaves it as it
    // was.
    memory.Folder = QFileInfo(path).absolutePath();
    return path;
}

// The export once the file is chosen: in the busy state under the hourglass; a failure is
// shown with its reason.
bool ExportTo(TChartEditor &editor, const QString &path, const TExportKind &kind)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The busy state is sized by the number of selected items. It ends before the cursor is
    // restored, so the failure message below appears with the normal cursor.
    editor.BeginBusy(int64_t(editor.SelectionList.size()), MiscText[kind.Caption], false);
    QString error;
    const bool written = kind.Write(editor, path, &error);
    editor.EndBusy();
    QApplication::restoreOverrideCursor();
    // The drawing area is repainted once the busy state is over, whether or not the write
    // succeeded.
    editor.InvalidateWindowRect(editor.DrawingArea());
    if (!written)
        kind.ShowFailure(error);
    return written;
}

bool Export(TChartEditor &editor, QWidget *parent, TExportMemory &memory, const TExportKind &kind)
{
    const QString path = AskForFile(parent, kind, memory);
    if (path.isEmpty())
        return false;
    // The dialog's window goes before the work starts.
    QApplication::processEvents();
    return ExportTo(editor, path, kind);
}

} // namespace

bool Metafile1Click(TChartEditor &editor, QWidget *parent, TExportMemory &memory)
{
    return Export(editor, parent, memory, kMetafile);
}

bool Bitmap1Click(TChartEditor &editor, QWidget *parent, TExportMemory &memory)
{
    return Export(editor, parent, memory, kBitmap);
}

bool ExportMetafileTo(TChartEditor &editor, const QString &path)
{
    return ExportTo(editor, path, kMetafile);
}

bool ExportBitmapTo(TChartEditor &editor, const QString &path)
{
    return ExportTo(editor, path, kBitmap);
}
