#pragma once
// Reading a GEDCOM file (or a set of parts) into the family database: the reader decodes the
// character set and splits lines, the grammar decides where each line belongs, and the loader
// stores it by its action code. Pointers between records wait in working tables until the
// end, when they become family links, citations and notes; problems go to the error file.
#include "data/GenDate.h"

#include <QString>
#include <QStringList>

#include <map>
#include <memory>

class TFamilyTables;
class TProgress;
struct TSettings;

struct TGedImportOptions
{
    bool DupTagsFirst = true;   // keep the first value of a field given twice
    bool AddNotes = true;       // data without a target field becomes a note line
    bool AddErrFile = true;     // ... and is listed in the error file
    bool InvalidDates = true;   // an unparsable date is kept as a date phrase
    bool SpaceCONCs = true;     // CONC text is joined with a space
    bool Caps = false;          // surnames in capitals
    bool DisplayStats = true;   // statistics dialog at the end
    int CodePage = 0;           // index into IBMCodePages() for IBMPC and ASCII files
    DateFormat OutputFormat{1, u' ', 0};

    static TGedImportOptions FromSettings(const TSettings &settings);
    void ToSettings(TSettings &settings) const;
};

// The dialogs of an interactive import; the core calls them, the window layer shows them.
class TGedImportUi
{
public:
    virtual ~TGedImportUi() = default;
    // The options dialog before the first record; false when the user cancels.
    virtual bool ShowImportDialog(const QString &caption, const QStringList &headerList, const QString &warning,
                                  bool codePageEnabled, TGedImportOptions &options) = 0;
    // A part of the file set is missing: asks for its folder; false when the user cancels.
    virtual bool AskNextFile(const QString &fileName, QString &folder) = 0;
    virtual void ShowStatistics(const QString &submitter, const QString &stats1, const QString &stats2,
                                const QString &errorFile) = 0;
    virtual void Beep() {}
};

struct TGedImportResult
{
    bool Started = false;       // false: the grammar could not be loaded, the database opened,
                                // or the file is not a GEDCOM file (then Refused)
    bool Refused = false;       // not a GEDCOM file: nothing was changed
    bool Cancelled = false;
    bool RolledBack = false;    // a replacing import that failed or was cancelled: the data
                                // the database held before is still there
    QString Failure;            // why it did not start, or why it was rolled back
    QString ErrorFileFailure;   // why the error file could not be written; empty when it was
    int LinesRead = 0;
    int TagsProcessed = 0;
    int Errors = 0;
    // Records read, by tag, for FAM INDI OBJE NOTE REPO SOUR SUBN SUBM.
    std::map<QString, int> RecordCounts;
    QStringList HeaderList;
    QString Submitter;
    QString Stats1, Stats2;     // the texts of the statistics dialog
};

// Whether the database keeps what it holds (the rows loaded are added to it) or is emptied
// first, in the transaction of the import.
enum class TGedImportTarget { Append, Replace };

// Imports a GEDCOM file into the database the tables point at (their components closed).
// With interactive false no dialog is shown and a missing part ends the set. errorFile is
// the path of "GedErr.txt" (none when empty); it is replaced only when the import ends.
// A file that is not GEDCOM is refused before anything is changed. Emptying the tables for
// Replace and the import are one transaction: a replacing import that fails or is cancelled
// leaves the previous data; an appending one keeps the rows loaded until a cancel.
TGedImportResult ImportGedcom(const QString &path, bool interactive, TFamilyTables &tables,
                              const QString &errorFile, const TGedImportOptions &options,
                              TGedImportUi *ui = nullptr, TProgress *progress = nullptr,
                              TGedImportTarget target = TGedImportTarget::Append);

// Whether the file looks like GEDCOM: "0 HEAD" among its first lines. False with a message
// for the user when it is empty, unreadable, holds no GEDCOM line or does not start with a
// header; unreadable, when given, tells whether it could not be read at all.
bool CheckGedcomFile(const QString &path, QString &why, bool *unreadable = nullptr);

// Where "GedErr.txt" lives: the folder "Orrimber" of the user's documents folder (made when
// missing), or the program folder when there is none.
QString DefaultGedErrorFilePath();

// The order of the statistics lines.
const QStringList &GedRecordTags();
