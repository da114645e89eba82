/*
 * Builds the open dialog's filters, loads the chosen picture file within the paste limits, and
 * turns it into one picture element for a pending paste. ImportImageFile asks the host for a path,
 * then LoadImportedPicture checks the file's byte size, the header's announced size and the
 * decoded size, in that order. The undo snapshot and the paste start only after a load succeeds.
 */
#include "edit/commands/ImageImport.h"

#include "chart/ChartEditor.h"
#include "chart/ChartImage.h"
#include "edit/EditHost.h"
#include "edit/commands/PictureLimits.h"
#include "messages/HelpMessage.h"
#include "messages/MessageCatalogue.h"
#include "platform/PictureFile.h"

#include <QFileInfo>
#include <QImageReader>

namespace {

// One type of the open dialog: its shown name and its space-separated wildcard patterns.
struct TImageType
{
    const char *Name;
    const char *Patterns;
};

// The types of the open dialog, in its order.
constexpr TImageType ImageTypes[] = {
    {"Windows bitmap", "*.bmp"},  {"GIF", "*.gif"},         {"JPEG", "*.jpg *.jpeg *.jpe"},
    {"Kodak Photo CD", "*.pcd"},  {"Paintbrush", "*.pcx"},   {"PNG", "*.png"},
    {"Photoshop", "*.psd"},       {"Targa", "*.tga"},        {"TIFF", "*.tif *.tiff"},
};

void ShowNotImported(const QString &path)
{
    ShowHelpMessage(FillMessage(MsgText[59], path), MsgInfo[59], MsgDo[59], 0, mbOK, mkError);
}

// Importing is refused while the in-place text editor is open.
bool CanImportImage(const TCommandState &s) { return !s.Editing; }

const TEditCommand ImageRows[] = {
    {"Image1", "Edit1", "&Image from file...", "", "import image", CanImportImage, ImportImageFile, cfOwnSnapshot},
};

} // namespace

QStringList ImageFileFilters()
{
    QStringList all, filters;
    for (const TImageType &t : ImageTypes) {
        all << QString::fromLatin1(t.Patterns);
        filters << QStringLiteral("%1 (%2)").arg(QString::fromLatin1(t.Name), QString::fromLatin1(t.Patterns));
    }
    // The combined filter goes first so that it is the default; the first two types alone would
    // give "*.bmp *.gif".
    filters.prepend(QStringLiteral("All supported types (%1)").arg(all.join(u' ')));
    return filters;
}

QImage LoadImportedPicture(const QString &path)
{
    const QFileInfo info(path);
    // Directories, missing files and files over the byte limit are rejected before any reading.
    if (!info.isFile() || info.size() > MaxPastedImageBytes)
        return {};
    // Nothing is decoded unless the header gives a size within the limit.
    if (!PictureSizeAllowed(PictureFileHeaderSize(path)))
        return {};
    QImage image = LoadPictureFile(path);
    // When the first loader fails, Qt tries again, picking the format from the content rather than
    // the extension.
    if (image.isNull()) {
        QImageReader reader(path);
        reader.setDecideFormatFromContent(true);
        image = reader.read();
    }
    // The decoded size is checked again, as it may differ from the header's.
    if (image.isNull() || !PictureSizeAllowed(image.size()))
        return {};
    return image;
}

bool ImportImageFile(TCommandContext &context)
{
    // A host that does not lend the open dialog leaves the command doing nothing.
    auto *port = dynamic_cast<TImageFilePort *>(&context.Host);
    if (!port)
        return false;
    const QString path = port->AskImageFile(ImageFileFilters());
    if (path.isEmpty())
        return false;
    const QImage image = LoadImportedPicture(path);
    if (image.isNull()) {
        ShowNotImported(path);
        return false;
    }
    TChartEditor &ed = context.Editor();
    auto *picture = new TChartImage(-1);
    picture->Picture = image;
    picture->Width = image.width();
    picture->Height = image.height();
    picture->UpdateBounds();
    // The row's label is used, with "import image" when the context has no row.
    ed.TakeUndoSnapshotOf(QString::fromLatin1(context.Row ? context.Row->UndoLabel : "import image"),
                          QStringLiteral("< ") + FileNamePart(path));
    std::vector<TChartElement *> pasted{picture};
    BeginPasting(context.Host, pasted);
    // Placement is left to the later click.
    context.PasteStarted = true;
    return true;
}

TCommandTable ImageCommandTable()
{
    return ImageRows;
}
