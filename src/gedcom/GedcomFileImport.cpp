#include "gedcom/GedcomFileImport.h"

#include "data/FamilyDatabase.h"
#include "gedcom/GedcomGrammar.h"
#include "messages/HelpMessage.h"
#include "messages/MessageCatalogue.h"

#include <QDir>
#include <QFileInfo>

TGedcomSession &GedcomSession()
{
    static TGedcomSession session;
    return session;
}

namespace {

void RecordPreviousImport(const QString &path, int treeKind)
{
    TGedcomSession &s = GedcomSession();
    s.PreviousFile = QFileInfo(path).fileName();
    s.PreviousTreeKind = treeKind;
}

bool SamePath(const QString &a, const QString &b)
{
    return !a.isEmpty() && QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

} // namespace

bool ImportGEDCOMFile(const QString &path, int treeKind, int rootCode, bool interactive, TFamilyTables &tables,
                      const QString &tempFolder, const QString &errorFile, TGedImportOptions options,
                      TGedImportUi *ui, const TExtractTree &extractTree, TGedImportResult *result)
{
    TGedcomSession &session = GedcomSession();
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
    if (exists) {
        if (SamePath(session.LastGedcomPath, path)) {
            const int answer = ShowHelpMessage(FillMessage(MsgText[3], QFileInfo(path).fileName()), MsgInfo[3], MsgDo[3], 0,
                                               mbYesNoCancel, mkConfirm);
            if (answer == mrYes) {
                if (extractTree)
                    extractTree(treeKind, rootCode);
                RecordPreviousImport(path, treeKind);
                return true;
            }
            if (answer != mrNo)
                return false;
        }
        // Emptying the database also forgets which file it held.
        session.LastGedcomPath.clear();
        if (!tables.ClearTempDatabase()) {
            ShowHelpMessage(tables.LastError(), QString(), QString(), 0, mbOK, mkError);
            return false;
        }
    }
    tables.ActivateDatabase(false);
    const TGedImportResult r = ImportGedcom(path, interactive, tables, errorFile, options, ui);
    tables.ActivateDatabase(true);
    if (result)
        *result = r;
    // A missing grammar has been reported already; any other reason not to start is shown here.
    if (!r.Started && GrammarLoaded() && interactive)
        ShowHelpMessage(r.Failure, QStringLiteral("The GEDCOM file ") + path + QStringLiteral(" could not be imported for the reason given above."),
                        QStringLiteral("Check the file name and that the file can be read, then try again."), 0, mbOK, mkError);
    if (!r.Started || r.Cancelled)
        return false;
    session.LastGedcomPath = QFileInfo(path).absoluteFilePath();
    RecordPreviousImport(path, treeKind);
    session.PicturesFolder = QDir(tempFolder).filePath(QStringLiteral("Pictures"));
    if (extractTree)
        extractTree(treeKind, rootCode);
    return true;
}
