/*
 * Carries out the Preferences page's profile operations on "<name>.orp" files and tracks which
 * profile is loaded. Each operation first turns the name into a path with ProfilePath, which
 * refuses any name that fails CheckProfileName. It then works on the file and changes the loaded
 * name in TImportProfiles only when that succeeds. Failures return a TProfileOutcome carrying a
 * THelpMessage, with ListChanged set when the folder may no longer match the shown list. Questions
 * go through the `ask` callback, and a missing callback counts as No.
 */
#include "generate/ImportProfiles.h"

#include "messages/MessageCatalogue.h"
#include "platform/ProductInfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

// Builds an error message with only an OK button; Question reuses it and switches to Yes/No
// buttons and the confirm kind.
THelpMessage Error(const QString &message, const QString &info, const QString &remedy)
{
    THelpMessage m;
    m.Message = message;
    m.Info = info;
    m.Remedy = remedy;
    m.Buttons = mbOK;
    m.Kind = mkError;
    return m;
}

THelpMessage Question(const QString &message, const QString &info, const QString &remedy)
{
    THelpMessage m = Error(message, info, remedy);
    m.Buttons = mbYes | mbNo;
    m.Kind = mkConfirm;
    return m;
}

// Done and ListChanged stay false; only the message is set.
TProfileOutcome Failed(const THelpMessage &message)
{
    TProfileOutcome o;
    o.Message = message;
    return o;
}

// The path is shown with native separators, and the file layer's error text becomes the info line.
TProfileOutcome FileFailed(const QString &path, const QString &error)
{
    return Failed(Error(QStringLiteral("The import profile %1 could not be used.").arg(QDir::toNativeSeparators(path)),
                        error,
                        QStringLiteral("Check that the file and its folder exist and that you may read and write them.")));
}

} // namespace

// For example, a settings file "/home/u/app.ini" gives "/home/u/".
QString ProfileFolder(const QString &settingsFile)
{
    QString folder = QFileInfo(settingsFile).absolutePath();
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

QStringList ProfileNames(const QString &folder)
{
    QStringList names;
    const QString ext = QString::fromLatin1(ProfileExtension);
    const QFileInfoList files =
        QDir(folder).entryInfoList({QStringLiteral("*") + ext}, QDir::Files | QDir::Readable | QDir::Hidden);
    for (const QFileInfo &f : files) {
        const QString file = f.fileName();
        // endsWith compares with case, so only files ending exactly in ".orp" are kept, which is
        // the form ProfilePath builds.
        if (!file.endsWith(ext))  // the name a profile is opened by
            continue;
        const QString name = file.left(file.size() - ext.size());
        // A name with blanks at either end could never be typed (names are trimmed).
        if (CheckProfileName(name).IsOk() && name == name.trimmed())
            names.push_back(name);
    }
    // The sort ignores case, and ties are broken with case so the order is fixed; for example,
    // "ABC" comes before "abc".
    std::stable_sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

TProfileName CheckProfileName(const QString &typed)
{
    TProfileName r;
    r.Name = typed.trimmed();
    if (r.Name.isEmpty()) {
        r.Check = TProfileName::Empty;
        r.Message = Error(QStringLiteral("Profile name required."), QStringLiteral("You must enter a profile name."),
                          QStringLiteral("Enter a profile name."));
        return r;
    }
    // Because '.' is refused, no name can carry its own extension or be "..".
    static const QString forbidden = QStringLiteral("\\/:.*?\"<>|");
    const bool bad = std::any_of(r.Name.begin(), r.Name.end(), [](QChar c) { return forbidden.contains(c); });
    if (bad) {
        r.Check = TProfileName::Invalid;
        r.Message = Error(FillMessage(QStringLiteral("\"%s\" is not a valid profile name."), r.Name),
                          QStringLiteral("Profile names must not contain any of the following characters:\r\n"
                                         "\\ / : . * ? \" < > |"),
                          QStringLiteral("Try a different profile name without any of the above characters."));
        return r;
    }
    r.Check = TProfileName::Ok;
    return r;
}

// The name must already be trimmed: " Std" passes CheckProfileName once trimmed, but it gives an
// empty path here.
QString ProfilePath(const QString &folder, const QString &name)
{
    if (!CheckProfileName(name).IsOk() || name != name.trimmed())
        return QString();
    QString path = folder;
    // For example, folder "/p" with name "Std" gives "/p/Std.orp". An empty folder gives the
    // relative path "Std.orp".
    if (!path.isEmpty() && !path.endsWith(u'/'))
        path += u'/';
    return path + name + QString::fromLatin1(ProfileExtension);
}

bool ProfileExists(const QString &folder, const QString &name)
{
    const QString path = ProfilePath(folder, name);
    // isFile means that a folder named like a profile does not count as one.
    return !path.isEmpty() && QFileInfo(path).isFile();
}

void TImportProfiles::RestoreLoadedName(const QString &stored)
{
    // An empty or invalid stored name gives an empty path, so nothing is shown as loaded.
    Loaded = ProfileExists(Folder, stored) ? stored : QString();
}

void TImportProfiles::OptionsChanged()
{
    // Reading is raised by each live TReadingScope, so nested scopes are counted.
    if (Reading == 0)
        Loaded.clear();
}

TProfileOutcome LoadProfile(TImportProfiles &profiles, const QString &name, TImportOptions &options)
{
    const QString path = ProfilePath(profiles.Folder, name);
    if (path.isEmpty())
        return Failed(CheckProfileName(name).Message);
    // Reading into a copy leaves `options` unchanged when the file cannot be read.
    TImportOptions read = options;
    QString error;
    {
        // While this scope lives, any OptionsChanged call keeps the loaded name. The scope ends
        // before SetLoadedName below.
        TImportProfiles::TReadingScope reading(profiles);
        if (!ReadImportOptionsFile(path, read, &error))
            return FileFailed(path, error);
        options = read;
    }
    profiles.SetLoadedName(name);
    TProfileOutcome o;
    o.Done = true;
    return o;
}

TProfileOutcome SaveProfile(TImportProfiles &profiles, const QString &name, const TImportOptions &options)
{
    const QString path = ProfilePath(profiles.Folder, name);
    if (path.isEmpty())
        return Failed(CheckProfileName(name).Message);
    QString error;
    // On failure the loaded name stays as it was.
    if (!WriteImportOptionsFile(options, path, &error))
        return FileFailed(path, error);
    profiles.SetLoadedName(name);
    TProfileOutcome o;
    o.Done = true;
    return o;
}

TProfileOutcome SaveProfileAs(TImportProfiles &profiles, const QString &typed, const TImportOptions &options,
                              const TProfileQuestion &ask)
{
    // The name is trimmed here, so " Std " saves as "Std.orp".
    const TProfileName name = CheckProfileName(typed);
    if (!name.IsOk())
        return Failed(name.Message);
    const QString path = ProfilePath(profiles.Folder, name.Name);
    // exists is also true for a folder of that name; that case too asks before writing.
    if (QFileInfo::exists(path)) {
        const THelpMessage q = Question(
            FillMessage(QStringLiteral("File \"%s\" already exists. Do you want to overwrite it?"),
                        QDir::toNativeSeparators(path)),
            QStringLiteral("A file with the same name already exists on the disk. If you overwrite the file you will "
                           "lose all data which was in the old file."),
            QStringLiteral("Click \"Yes\" if you are sure you want to overwrite the file."));
        // No callback, or a No answer, returns an empty outcome: nothing done, no message, and the
        // list unchanged.
        if (!ask || !ask(q))
            return {};
    }
    QString error;
    if (!WriteImportOptionsFile(options, path, &error)) {
        TProfileOutcome o = FileFailed(path, error);
        o.ListChanged = true;
        return o;
    }
    profiles.SetLoadedName(name.Name);
    TProfileOutcome o;
    o.Done = true;
    o.ListChanged = true;
    return o;
}

TProfileOutcome RenameProfile(TImportProfiles &profiles, const QString &oldName, const QString &typed)
{
    const TProfileName name = CheckProfileName(typed);
    if (!name.IsOk())
        return Failed(name.Message);
    // A change of letter case only counts as the same name; for example, "Std" to "STD" is
    // refused.
    if (name.Name.compare(oldName, Qt::CaseInsensitive) == 0)
        return Failed(Error(QStringLiteral("This profile name is the same as the old one."), QString(),
                            QStringLiteral("Choose a different profile name.")));
    const QString oldPath = ProfilePath(profiles.Folder, oldName);
    const QString newPath = ProfilePath(profiles.Folder, name.Name);
    // An invalid old name gives an empty path; the message then shows the name instead of the
    // path.
    if (oldPath.isEmpty() || !QFileInfo(oldPath).isFile()) {
        TProfileOutcome o = Failed(Error(
            FillMessage(QStringLiteral("The file %s does not exist."),
                        QDir::toNativeSeparators(oldPath.isEmpty() ? oldName : oldPath)),
            QStringLiteral("The profile was in the list, but its file has gone since the list was filled. This "
                           "should not happen unless another program moved or deleted the file."),
            QStringLiteral("Look at the list of profiles again. If this keeps happening, please tell the support "
                           "of ") + ProductName() + QStringLiteral(".")));
        o.ListChanged = true;
        return o;
    }
    // QFile::rename does not overwrite an existing file, so the target is removed first.
    if (QFileInfo::exists(newPath) && !QFile::remove(newPath))
        return Failed(Error(
            FillMessage(QStringLiteral("The file %s already exists and could not be overwritten."),
                        QDir::toNativeSeparators(newPath)),
            QStringLiteral("For some reason this file could not be removed and replaced. It may be because the "
                           "file is read-only or because some other application is using the file."),
            QStringLiteral("Use Windows Explorer to check the read-only flag for this file by right-clicking on it "
                           "and choosing \"Properties\". Close down any other applications which are running.")));
    // This must be taken before the rename, because it records whether the loaded profile is the
    // file about to be replaced.
    const bool replacedLoaded = profiles.LoadedName().compare(name.Name, Qt::CaseSensitive) == 0;
    QFile file(oldPath);
    if (!file.rename(newPath)) {
        // The target may already have been removed above, so the list is refilled even on failure.
        TProfileOutcome o = FileFailed(oldPath, file.errorString());
        o.ListChanged = true;
        return o;
    }
    // The loaded profile keeps being shown under its new name; one that was replaced is gone.
    if (profiles.LoadedName() == oldName)
        profiles.SetLoadedName(name.Name);
    else if (replacedLoaded)
        profiles.SetLoadedName(QString());
    TProfileOutcome o;
    o.Done = true;
    o.ListChanged = true;
    return o;
}

TProfileOutcome DeleteProfile(TImportProfiles &profiles, const QString &name, const TProfileQuestion &ask)
{
    const QString path = ProfilePath(profiles.Folder, name);
    if (path.isEmpty())
        return Failed(CheckProfileName(name).Message);
    const THelpMessage q = Question(
        FillMessage(QStringLiteral("Are you sure you want to delete the profile %s ?"), name),
        QStringLiteral("You are about to delete this import profile and you will not be able to undo this procedure."),
        QStringLiteral("Click \"Yes\" if you are sure you want to delete the profile file."));
    if (!ask || !ask(q))
        return {};
    QFile file(path);
    // A file that is already gone counts as deleted.
    if (file.exists() && !file.remove()) {
        TProfileOutcome o = FileFailed(path, file.errorString());
        o.ListChanged = true;
        return o;
    }
    if (profiles.LoadedName() == name)
        profiles.SetLoadedName(QString());
    TProfileOutcome o;
    o.Done = true;
    o.ListChanged = true;
    return o;
}
