/*
 * Gathers the source files of the chart's pictures, and optionally a copy of the chart, into one
 * folder. PrepareToSend checks the typed folder and asks for an untitled chart's name before
 * anything on disk changes. It then creates the folder and clears it unless it holds the chart or
 * its pictures, saves the chart copy through the hooks, and copies the pictures under the editor's
 * abortable busy state. Each picture is written to a temporary file beside its target and renamed
 * into place, so a name in the folder holds either the old file or a complete copy. Problems are
 * collected in the outcome and shown in one capped report at the end.
 */
#include "output/PrepareToSend.h"

#include "chart/ChartEditor.h"
#include "chart/ChartGroup.h"
#include "chart/ChartImage.h"
#include "messages/HelpMessage.h"
#include "messages/MessageCatalogue.h"
#include "platform/PictureFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The report lists at most this many files; a chart of thousands of missing pictures still
// gives a message that fits on the screen.
constexpr int MaxReportLines = 25;

// Recurses into groups, so a picture inside nested groups is found. Files are appended in element
// order, duplicates are kept, and an image with an empty FileName adds nothing.
void CollectPictureFiles(const std::vector<TChartElement *> &elements, QStringList &files)
{
    for (TChartElement *e : elements) {
        if (e->Kind == ekGroup)
            CollectPictureFiles(static_cast<TChartGroup *>(e)->Children, files);
        else if (e->Kind == ekImage && !static_cast<TChartImage *>(e)->FileName.isEmpty())
            files << static_cast<TChartImage *>(e)->FileName;
    }
}

// The canonical folder of a file and the folder its path names (they differ when a folder on
// the way is a link): clearing either would take the file away.
void AddHoldingFolders(const QString &file, QSet<QString> &folders)
{
    // A relative path is skipped here, as CopyPicture reports such a file as missing and never
    // copies it.
    if (file.isEmpty() || QDir::isRelativePath(file))
        return;
    const QFileInfo info(file);
    // For /a/pic.png that is itself a link to /b/pic.png, `named` gives the canonical /a and
    // `real` gives /b, so both folders count. canonicalFilePath is empty for a path that does not
    // exist, hence the checks.
    const QString named = QFileInfo(info.absolutePath()).canonicalFilePath();
    if (!named.isEmpty())
        folders.insert(named);
    const QString real = info.canonicalFilePath();
    if (!real.isEmpty())
        folders.insert(QFileInfo(real).absolutePath());
}

// The folder is canonicalised as well, so a folder reached through a link still matches. The set
// never holds an empty string, because of the guards above.
bool FolderHoldsChartFiles(const QString &folder, const QStringList &pictures, const QString &chartFile)
{
    QSet<QString> holding;
    for (const QString &file : pictures)
        AddHoldingFolders(file, holding);
    AddHoldingFolders(chartFile, holding);
    return holding.contains(QFileInfo(folder).canonicalFilePath());
}

// Reads errno, so it must be called straight after the failing call, before anything else can
// change errno.
QString NativeError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Takes one regular file out of the folder: to the desktop trash, or deleted where there is
// no trash to take it.
bool ClearFile(const QString &path)
{
    // Removal is only tried when moving to the trash fails.
    QFile file(path);
    return file.moveToTrash() || QFile::remove(path);
}

// Moves the folder's regular files away and removes its links to files; sub-folders, links to
// folders and special files stay. Answers false when something could not be removed.
bool ClearFolder(const QString &folder)
{
    namespace fs = std::filesystem;
    // The error_code overloads are used throughout, so a failure is reported through `ok` and
    // never thrown.
    std::error_code ec;
    fs::directory_iterator it(fs::path(QFile::encodeName(folder).toStdString()), ec);
    if (ec)
        return false;
    bool ok = true;
    // increment(ec) turns the iterator into the end iterator on an error; the `!ec` on return
    // reports a listing that stopped early.
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        const fs::path entry = it->path();
        const QString path = QFile::decodeName(QByteArray::fromStdString(entry.native()));
        std::error_code statError;
        // symlink_status looks at the entry itself, so a link is seen as a link and not as its
        // target.
        const fs::file_status own = fs::symlink_status(entry, statError);
        if (statError) {
            ok = false;
            continue;
        }
        if (fs::is_regular_file(own)) {
            // ClearFile comes first so that it still runs for every file after an earlier failure;
            // `ok && ClearFile(path)` would stop clearing at the first failure.
            ok = ClearFile(path) && ok;
        } else if (fs::is_symlink(own)) {
            // The link goes, never what it points to; a link to a folder counts as a folder.
            std::error_code targetError;
            // status follows the link. A dangling link is not a directory, so it is removed as
            // well.
            if (!fs::is_directory(fs::status(entry, targetError)))
                ok = ::unlink(entry.c_str()) == 0 && ok;
        }
    }
    return ok && !ec;
}

// Copies an open regular file into the folder under `name`: written to a temporary file beside
// it, then renamed over whatever had that name (a link there is replaced, not followed).
bool CopyInto(int sourceFd, mode_t mode, const QString &folder, const QString &name, QString &error)
{
    // The temporary file sits in the target folder so that the rename stays on one file system.
    // The leading dot hides it, and QTemporaryFile fills in the Xs. Auto-removal deletes it on
    // every early return below.
    QTemporaryFile out(folder + QStringLiteral("/.") + name + QStringLiteral(".XXXXXX"));
    if (!out.open()) {
        error = out.errorString();
        return false;
    }
    QFile in;
    // DontCloseHandle leaves the descriptor open: CopyPicture owns it and closes it.
    if (!in.open(sourceFd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) {
        error = in.errorString();
        return false;
    }
    // A 1 MiB buffer, left uninitialised because every byte that gets written has first been read
    // into it.
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 got = in.read(buffer.data(), buffer.size());
        if (got < 0) {
            error = in.errorString();
            return false;
        }
        if (got == 0)
            break;
        if (out.write(buffer.constData(), got) != got) {
            error = out.errorString();
            return false;
        }
    }
    // Qt's buffer is flushed and the data synced before the rename makes them appear under the
    // final name.
    if (!out.flush() || ::fsync(out.handle()) != 0) {
        error = out.errorString();
        return false;
    }
    // The owner always gets read and write. Read for group and others is taken from the source,
    // and no write or execute bit is ever given to them. Example: 0755 becomes 0644, and 0600
    // stays 0600.
    out.setPermissions(QFileDevice::Permissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) |
                       ((mode & S_IRGRP) ? QFileDevice::ReadGroup : QFileDevice::Permissions()) |
                       ((mode & S_IROTH) ? QFileDevice::ReadOther : QFileDevice::Permissions()));
    const QByteArray from = QFile::encodeName(out.fileName());
    const QByteArray to = QFile::encodeName(folder + u'/' + name);
    // On POSIX, rename replaces an existing target in one step, and a link at the target is
    // replaced, never followed.
    if (std::rename(from.constData(), to.constData()) != 0) {
        error = NativeError();
        return false;
    }
    // The file now lives under its final name. Auto-removal stays on only until this point, so it
    // cleans up after failures alone.
    out.setAutoRemove(false);
    return true;
}

// Checks one source picture and copies it; answers false with the problem filled in.
bool CopyPicture(const QString &file, const QString &folder, const QString &name, TPrepareProblem &problem)
{
    // File is filled in first, so every failure below carries it.
    problem.File = file;
    const QFileInfo info(file);
    // An empty name or a relative path counts as missing, like a file that does not exist.
    if (QDir::isRelativePath(file) || name.isEmpty() || !info.exists()) {
        problem.Kind = TPrepareProblemKind::Missing;
        return false;
    }
    // A FIFO or device is never opened for its header: that could wait for ever.
    if (!info.isFile()) {
        problem.Kind = TPrepareProblemKind::NotRegular;
        return false;
    }
    // Only the header is read. A file whose size cannot be read from it is refused before any
    // copying.
    const QSize size = PictureFileHeaderSize(file);
    if (!size.isValid()) {
        problem.Kind = TPrepareProblemKind::NotPicture;
        return false;
    }
    if (!PictureWithinDecodeLimit(size)) {
        problem.Kind = TPrepareProblemKind::TooLarge;
        return false;
    }
    const QFileInfo target(folder + u'/' + name);
    // When the folder is the picture's own folder, the file is already in place. It counts as
    // copied and nothing is written.
    if (target.exists() && target.canonicalFilePath() == info.canonicalFilePath())
        return true;  // already there: the folder is where the picture lives
    // O_NONBLOCK keeps the open from waiting if the path has become a FIFO since the check above.
    // The fstat below checks the descriptor that was actually opened, so the copy reads only a
    // regular file.
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        problem.Kind = TPrepareProblemKind::CopyFailed;
        problem.Detail = NativeError();
        return false;
    }
    struct stat st {};
    bool ok = false;
    if (::fstat(fd, &st) != 0) {
        problem.Kind = TPrepareProblemKind::CopyFailed;
        problem.Detail = NativeError();
    } else if (!S_ISREG(st.st_mode)) {
        problem.Kind = TPrepareProblemKind::NotRegular;
    } else {
        ok = CopyInto(fd, st.st_mode, folder, name, problem.Detail);
        // The kind is only read when `ok` is false, so setting it after a successful copy has no
        // effect.
        problem.Kind = TPrepareProblemKind::CopyFailed;
    }
    ::close(fd);
    return ok;
}

// The key under which two paths name the same file.
QString SameFileKey(const QString &file)
{
    // canonicalFilePath is empty for a path that does not exist; cleanPath still makes /a//b.png
    // and /a/b.png one key.
    const QString canonical = QFileInfo(file).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(file) : canonical;
}

// `handled` stops one source from being dealt with twice, even when it is spelt differently.
// `taken` keeps the first source that claimed a name. Example: with /x/logo.png copied,
// /y/logo.png becomes a Collision with Detail /x/logo.png. A failed copy claims no name, so a
// later file of that name is still tried.
void CopyPictures(TChartEditor &editor, const QStringList &files, const QString &folder, TPrepareOutcome &outcome)
{
    editor.BeginBusy(files.size(), MiscText[170], true);
    QSet<QString> handled;          // sources already dealt with, by SameFileKey
    QHash<QString, QString> taken;  // name in the folder -> the source copied there
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString &file = files[i];
        const QString key = SameFileKey(file);
        if (!handled.contains(key)) {
            handled.insert(key);
            const QString name = FileNamePart(file);
            TPrepareProblem problem;
            if (const auto first = taken.constFind(name); first != taken.cend()) {
                outcome.Problems.push_back({TPrepareProblemKind::Collision, file, *first});
            } else if (CopyPicture(file, folder, name, problem)) {
                taken.insert(name, file);
                outcome.Copied << name;
            } else {
                outcome.Problems.push_back(problem);
            }
        }
        // One busy step for each listed entry, duplicates included, which matches the maximum
        // given to BeginBusy. An abort during the last file is not counted, since nothing is left
        // to skip.
        if (!editor.StepBusy() && i + 1 < files.size()) {
            outcome.Status = TPrepareStatus::Aborted;
            break;
        }
    }
    // Also reached after the abort's break, so the busy state always ends.
    editor.EndBusy();
}

bool AskGoOnWithoutClearing(const QString &folder)
{
    const QString product = MsgProductName;
    // Only a "Yes" answer lets preparation go on without clearing.
    return ShowHelpMessage(
               QStringLiteral("Folder %1 will not be cleared\r\nDo you want to continue?").arg(folder),
               product + QStringLiteral(" does not clear a folder that holds the chart file or image files the "
                                        "chart uses: clearing it would take them away."),
               QStringLiteral("Click \"Yes\" to copy the files without clearing the folder first, or \"No\" "
                              "to stop and choose another folder."),
               0, mbYes | mbNo, mkConfirm) == mrYes;
}

void ShowReport(const TPrepareOutcome &outcome)
{
    if (outcome.Problems.empty())
        return;
    QStringList lines;
    for (const TPrepareProblem &p : outcome.Problems) {
        // With 30 problems, the report lists 25 lines and then "... and 5 more".
        if (lines.size() == MaxReportLines) {
            lines << QStringLiteral("... and %1 more").arg(qsizetype(outcome.Problems.size()) - MaxReportLines);
            break;
        }
        lines << PrepareProblemText(p);
    }
    ShowHelpMessage(QStringLiteral("Some files were not copied to %1").arg(outcome.Folder),
                    lines.join(QStringLiteral("\r\n")),
                    QStringLiteral("Check that the files listed exist and can be read, and give image files "
                                   "from different folders different names. Then prepare the chart again."),
                    0, mbOK, mkWarning);
}

// The chart copy: named after the chart file, or as the user answers for an untitled chart.
// Empty when the user gave no name.
QString ChartCopyPath(const TPrepareRequest &request, const QString &folder, const TPrepareHooks &hooks)
{
    // An untitled chart without an AskChartName hook gets no name, and PrepareToSend then stops
    // with NoChartName.
    const QString name = request.ChartFile.isEmpty()
                             ? (hooks.AskChartName ? ChartCopyName(hooks.AskChartName()) : QString())
                             : FileNamePart(request.ChartFile);
    return name.isEmpty() ? QString() : folder + u'/' + name;
}

} // namespace

QStringList PictureSourceFiles(const std::vector<TChartElement *> &elements)
{
    QStringList files;
    CollectPictureFiles(elements, files);
    return files;
}

QString PrepareFolderPath(const QString &text)
{
    // Only one trailing '/' is removed, and never from "/" itself. "/tmp/out/" becomes "/tmp/out",
    // while "//" becomes "/", which cleanPath shows to be the root and so is refused.
    QString folder = text.trimmed();
    if (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    if (folder.isEmpty() || QDir::isRelativePath(folder) || QDir::cleanPath(folder) == QStringLiteral("/"))
        return {};
    return folder;
}

void ShowPrepareFolderRefused(const QString &text)
{
    ShowHelpMessage(QStringLiteral("The folder \"%1\" cannot be used").arg(text.trimmed()),
                    MsgProductName + QStringLiteral(" copies the image files into a folder given by its full "
                                                    "path. An empty, relative or root folder is not accepted."),
                    QStringLiteral("Enter the full path of a folder, for example %1, or click \"Browse\" to "
                                   "choose one.")
                        .arg(QDir::homePath() + QStringLiteral("/Prepare")),
                    0, mbOK, mkWarning);
}

QString ChartCopyName(const QString &answer)
{
    // Only the file-name part of the answer is kept, so a typed path cannot steer the copy out of
    // the folder.
    QString name = FileNamePart(answer.trimmed());
    if (name.isEmpty() || name == QStringLiteral(".") || name == QStringLiteral(".."))
        return {};
    // lastIndexOf gives -1 for "notes" and 0 for ".hidden", and both get ".orc". "plan.v2" keeps
    // its name.
    if (name.lastIndexOf(u'.') <= 0)
        name += QStringLiteral(".orc");
    return name;
}

QString PrepareProblemText(const TPrepareProblem &problem)
{
    switch (problem.Kind) {
    case TPrepareProblemKind::Missing:
        return problem.File + QStringLiteral(": not found");
    case TPrepareProblemKind::NotRegular:
        return problem.File + QStringLiteral(": not a file");
    case TPrepareProblemKind::NotPicture:
        return problem.File + QStringLiteral(": not a picture file that can be read");
    case TPrepareProblemKind::TooLarge:
        return problem.File + QStringLiteral(": the picture is too large");
    case TPrepareProblemKind::CopyFailed:
        return problem.File + QStringLiteral(": could not be copied (%1)").arg(problem.Detail);
    case TPrepareProblemKind::Collision:
        return problem.File + QStringLiteral(": has the same name as %1, which was copied").arg(problem.Detail);
    case TPrepareProblemKind::ChartItself:
        return problem.File + QStringLiteral(": is the chart's own file; save the chart to bring it up to date");
    }
    // Reached only for a Kind value outside the listed cases.
    return problem.File;
}

TPrepareOutcome PrepareToSend(TChartEditor &editor, const TPrepareRequest &request, const TPrepareHooks &hooks)
{
    TPrepareOutcome outcome;
    outcome.Folder = PrepareFolderPath(request.Folder);
    if (outcome.Folder.isEmpty()) {
        ShowPrepareFolderRefused(request.Folder);
        outcome.Status = TPrepareStatus::FolderRefused;
        return outcome;
    }
    const QString folder = outcome.Folder;
    // The name is asked before anything in the folder changes, so that giving none changes nothing.
    QString chartCopy;
    // A chart copy whose name is not given stops preparation here, before the folder is created or
    // cleared.
    if (request.CopyChart) {
        chartCopy = ChartCopyPath(request, folder, hooks);
        if (chartCopy.isEmpty()) {
            outcome.Status = TPrepareStatus::NoChartName;
            return outcome;
        }
    }
    // The result of mkpath is not used. isDir then checks both a failed creation and a plain file
    // already standing at that path.
    QDir().mkpath(folder);
    if (!QFileInfo(folder).isDir()) {
        ShowHelpMessage(FillMessage(MsgText[7], folder), MsgInfo[7], MsgDo[7], 0, mbOK, mkWarning);
        outcome.Status = TPrepareStatus::FolderNotCreated;
        return outcome;
    }
    const QStringList pictures = PictureSourceFiles(editor.Elements());
    // A folder that holds the chart or its pictures is never cleared: the user may go on without
    // clearing or stop. A clearing failure leaves the choice to message 8.
    if (request.ClearFolder) {
        if (FolderHoldsChartFiles(folder, pictures, request.ChartFile)) {
            if (!AskGoOnWithoutClearing(folder)) {
                outcome.Status = TPrepareStatus::NotClearedStopped;
                return outcome;
            }
        } else if (ClearFolder(folder)) {
            outcome.Cleared = true;
        } else if (ShowHelpMessage(FillMessage(MsgText[8], folder), MsgInfo[8], MsgDo[8], 0, mbYes | mbNo,
                                   mkConfirm) != mrYes) {
            outcome.Status = TPrepareStatus::ClearStopped;
            return outcome;
        }
    }
    if (!chartCopy.isEmpty()) {
        // canonicalFilePath is empty while the copy's file does not exist yet, so only an existing
        // file that is the chart's own is caught and left unwritten.
        const QString own = QFileInfo(request.ChartFile).canonicalFilePath();
        if (!own.isEmpty() && QFileInfo(chartCopy).canonicalFilePath() == own)
            outcome.Problems.push_back({TPrepareProblemKind::ChartItself, request.ChartFile, {}});
        else if (hooks.SaveChartCopy && hooks.SaveChartCopy(chartCopy))
            outcome.ChartCopy = chartCopy;
    }
    // The pictures are copied even when no chart copy was written. After an abort, the report
    // still lists the problems found so far.
    CopyPictures(editor, pictures, folder, outcome);
    ShowReport(outcome);
    return outcome;
}
