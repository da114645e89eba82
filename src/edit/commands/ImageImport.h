#pragma once
// Image from file: a picture file becomes one picture element that follows the mouse as a
// pending paste until a click places it. The open dialog is the window's: the command asks
// the host for the file through TImageFilePort.
#include "edit/commands/EditCommands.h"

#include <QImage>
#include <QStringList>

// What the window lends the command: the picture open dialog. The command's host (the
// TEditHost of its context) implements it.
class TImageFilePort
{
public:
    virtual ~TImageFilePort() = default;
    // The picture file chosen with `filters` (the first is the default), or empty when the
    // user cancelled.
    virtual QString AskImageFile(const QStringList &filters) = 0;
};

// The open dialog's filters: "All supported types (...)" first, then one per type with its
// extensions.
QStringList ImageFileFilters();

// Loads a picture file to import. The size the file announces is checked against the paste
// limit before anything is decoded; FreeImage decodes, Qt's readers where it cannot. A null
// image when the file cannot be loaded or is too large.
QImage LoadImportedPicture(const QString &path);

// The body of Image from file (undo label "import image", detail "< " + the file name). A
// file that cannot be loaded shows message 59 and changes nothing.
bool ImportImageFile(TCommandContext &context);

TCommandTable ImageCommandTable();
