#pragma once
// Prepare to send: a folder that receives the source files of the chart's pictures and, when
// asked, a copy of the chart, so that the chart prints at full picture quality on another
// computer. Everything here works without a window: the questions go through the message sink
// and the hooks below.
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class TChartEditor;
class TChartElement;

// The FileName of every picture element that has one, at any group depth, depth-first in
// painting order (a file used twice is listed twice).
QStringList PictureSourceFiles(const std::vector<TChartElement *> &elements);

// The folder as typed, made ready for use: trimmed and one trailing separator removed. Empty
// when the folder may not be used: empty, relative, or the root folder.
QString PrepareFolderPath(const QString &text);
// Tells the user that `text` cannot be used as the folder.
void ShowPrepareFolderRefused(const QString &text);

// The name a chart copy gets from what the user typed: the file-name part, with ".orc" added
// when it has no extension. Empty when nothing usable was typed.
QString ChartCopyName(const QString &answer);

struct TPrepareRequest
{
    QString Folder;       // as typed
    bool CopyChart = false;
    bool ClearFolder = true;
    QString ChartFile;    // the current chart's file; empty for an untitled chart
};

struct TPrepareHooks
{
    // An untitled chart's copy needs a name: the user's answer, empty to stop.
    std::function<QString()> AskChartName;
    // Writes the chart to `path` as a save does, leaving the chart's own file name and modified
    // state alone; a failure has been shown to the user.
    std::function<bool(const QString &path)> SaveChartCopy;
};

enum class TPrepareStatus {
    Done,
    Aborted,            // the user aborted the copying
    FolderRefused,      // empty, relative or root folder
    FolderNotCreated,   // message 7
    NoChartName,        // the untitled chart's name was not given
    ClearStopped,       // clearing failed and the user chose not to go on
    NotClearedStopped,  // the folder holds the chart's files; the user chose not to go on
};

enum class TPrepareProblemKind {
    Missing,       // the file does not exist
    NotRegular,    // a directory, a device, a FIFO ...
    NotPicture,    // no picture size can be read from its header
    TooLarge,      // the header announces more pixels than a chart picture may have
    CopyFailed,
    Collision,     // another picture of the same name, from another folder, was copied
    ChartItself,   // the chart copy would have replaced the chart's own file
};

struct TPrepareProblem
{
    TPrepareProblemKind Kind;
    QString File;
    QString Detail;  // the error, or the file that took the name
};

struct TPrepareOutcome
{
    TPrepareStatus Status = TPrepareStatus::Done;
    QString Folder;             // the folder used
    bool Cleared = false;
    QString ChartCopy;          // the chart copy written, empty when none
    QStringList Copied;         // picture files now in the folder (names), in order
    std::vector<TPrepareProblem> Problems;
};

// Runs prepare-to-send on the editor's chart. Shows messages 7 and 8, the refusals, and at the
// end one message listing the files that are not in the folder (none when all went well).
TPrepareOutcome PrepareToSend(TChartEditor &editor, const TPrepareRequest &request, const TPrepareHooks &hooks);

// One line of the final report for a problem.
QString PrepareProblemText(const TPrepareProblem &problem);
