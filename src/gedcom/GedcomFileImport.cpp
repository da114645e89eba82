/*
 * Runs the main window's GEDCOM import against a temporary database and keeps one session record
 * for the whole run. ImportGEDCOMFile checks the file, then creates or opens the database. When
 * the database already holds the same file, it asks whether to reuse it. Otherwise it deactivates
 * the tables, runs ImportGedcom and reactivates them. On success it records the path, the previous
 * import and the pictures folder in the session before calling the tree extractor. LastGedcomPath
 * in the session decides reuse, so it is set only after a finished import.
 */
#include "gedcom/GedcomFileImport.h"

#include "data/FamilyDatabase.h"
#include "gedcom/GedcomGrammar.h"
#include "messages/HelpMessage.h"
#include "messages/MessageCatalogue.h"

#include <QDir>
#include <QFileInfo>

// One session record for the run, made on the first call; every import here reads and updates the
// same one.
TGedcomSession &GedcomSession()
{
    static TGedcomSession session;
    return session;
}

namespace {

// Keeps only the file name, not its folder, together with the tree kind of that import.
void RecordPreviousImport(const QString &path, int treeKind)
{
    TGedcomSession &s = GedcomSession();
    s.PreviousFile = QFileInfo(path).fileName();
    s.PreviousTreeKind = treeKind;
}

bool SamePath(const QString &a, const QString &b)
{
    // An empty remembered path matches nothing, so the first import of a run never offers to reuse
    // the database.
    return !a.isEmpty() && QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

} // namespace

bool ImportGEDCOMFile(const QString &path, int treeKind, int rootCode, bool interactive, TFamilyTables &tables,
                      const QString &tempFolder, const QString &errorFile, TGedImportOptions options,
                      TGedImportUi *ui, const TExtractTree &extractTree, TGedImportResult *result, TProgress *progress)
{
    TGedcomSession &session = GedcomSession();
    // A file that is not GEDCOM changes nothing, not even which file the database holds.
    QString why;
    bool unreadable = false;
    if (!CheckGedcomFile(path, why, &unreadable)) {
        if (result) {
            *result = {};
            result->Refused = true;
            result->Failure = why;
        }
        ShowHelpMessage(why, QStringLiteral("The GEDCOM file ") + path + QStringLiteral(" could not be imported for the reason given above."),
                        unreadable ? QStringLiteral("Check the file name and that the file can be read, then try again.")
                                   : QStringLiteral("Only GEDCOM files, which begin with the line \"0 HEAD\", can be imported. "
                                                    "Choose a GEDCOM file (.ged) and try again."),
                        0, mbOK, mkError);
        return false;
    }
    // Taken before the database is created: an existing database is replaced by the import, a new
    // one is appended to, and only an existing one can be reused.
    const bool exists = FamilyDatabaseExists(tempFolder);
    if (!exists) {
        try {
            CreateFamilyDatabase(tempFolder);
        } catch (const TDatabaseError &e) {
            ShowHelpMessage(e.Message(), QString(), QString(), 0, mbOK, mkError);
            return false;
        }
    }
    if (!tables.SetDatabaseAlias(tempFolder, true)) {
        ShowHelpMessage(tables.LastError(), QString(), QString(), 0, mbOK, mkError);
        return false;
    }
    if (exists && SamePath(session.LastGedcomPath, path)) {
        const int answer = ShowHelpMessage(FillMessage(MsgText[3], QFileInfo(path).fileName()), MsgInfo[3], MsgDo[3], 0,
                                           mbYesNoCancel, mkConfirm);
        if (answer == mrYes) {
            if (extractTree)
                extractTree(treeKind, rootCode);
            RecordPreviousImport(path, treeKind);
            return true;
        }
        // No falls through to a fresh import of the same file; Cancel, or any other answer, stops
        // with nothing changed.
        if (answer != mrNo)
            return false;
    }
    // The database is emptied in the import's transaction: an import that fails or is
    // cancelled leaves the data (and the file it came from) as they were.
    tables.ActivateDatabase(false);
    const TGedImportResult r = ImportGedcom(path, interactive, tables, errorFile, options, ui, progress,
                                            exists ? TGedImportTarget::Replace : TGedImportTarget::Append);
    tables.ActivateDatabase(true);
    if (result)
        *result = r;
    // Cleared before the failure returns below, so an import that started, was not rolled back but
    // was cancelled leaves no path to reuse; the path is set again only after a finished import.
    if (r.Started && !r.RolledBack)
        session.LastGedcomPath.clear(); // the database holds (some of) this file now
    if (!r.ErrorFileFailure.isEmpty())
        ShowHelpMessage(QStringLiteral("The GEDCOM error file could not be written."),
                        QStringLiteral("The import report ") + errorFile + QStringLiteral(" could not be written: ") +
                            r.ErrorFileFailure,
                        QStringLiteral("Check that the folder exists and that the file may be written, then import again "
                                       "to see the report."),
                        0, mbOK, mkWarning);
    // A missing grammar has been reported already; any other reason not to start is shown
    // here, as is a replacing import that failed.
    if ((r.Refused || (!r.Started && GrammarLoaded() && interactive)) || (r.RolledBack && !r.Cancelled))
        ShowHelpMessage(r.Failure, QStringLiteral("The GEDCOM file ") + path + QStringLiteral(" could not be imported for the reason given above."),
                        QStringLiteral("Check the file name and that the file can be read, then try again."), 0, mbOK, mkError);
    if (!r.Started || r.Cancelled || r.RolledBack)
        return false;
    session.LastGedcomPath = QFileInfo(path).absoluteFilePath();
    RecordPreviousImport(path, treeKind);
    // The Pictures folder inside the temporary database folder, set only after a finished import.
    session.PicturesFolder = QDir(tempFolder).filePath(QStringLiteral("Pictures"));
    if (extractTree)
        extractTree(treeKind, rootCode);
    return true;
}
