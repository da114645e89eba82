#pragma once
// The dialogs of a GEDCOM import: the options before the first record, the request for a
// missing part of a file set, and the statistics at the end.
#include "gedcom/GedcomImport.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

// "Import GEDCOM file": header details and the import options.
class TGEDImportForm : public QDialog
{
    Q_OBJECT
public:
    explicit TGEDImportForm(QWidget *parent = nullptr);

    // Shows the options; on Continue they are copied back and true is answered.
    bool Execute(const QString &caption, const QStringList &headerList, const QString &warning, bool codePageEnabled,
                 TGedImportOptions &options);
    void SetOptions(const TGedImportOptions &options);
    TGedImportOptions Options() const;

    QRadioButton *DupTagsFirstRB, *DupTagsLastRB;
    QCheckBox *AddNotesCB, *AddErrFileCB, *InvalidDatesCB, *SpaceCONCsCB, *CapsCB, *DisplayStatsCB;
    QComboBox *IBMCodePage;
    QListWidget *HeaderList;
    QLabel *WarningLabel;

private:
    TGedImportOptions Kept;
};

// "Next GEDCOM file required": the folder of the next part of a file set.
class TNextGEDForm : public QDialog
{
    Q_OBJECT
public:
    explicit TNextGEDForm(QWidget *parent = nullptr);
    bool Execute(const QString &fileName, QString &folder);

    QLineEdit *FileNameEdit, *FolderEdit;
    QPushButton *BrowseButton;
};

// "GEDCOM import complete": submitter, counts and the way to the error file.
class TGEDStatsForm : public QDialog
{
    Q_OBJECT
public:
    explicit TGEDStatsForm(QWidget *parent = nullptr);
    void Execute(const QString &submitter, const QString &stats1, const QString &stats2, const QString &errorFile);

    QPlainTextEdit *Submitter;
    QLabel *Stats1, *Stats2;
    QPushButton *OKButton, *ErrorsButton;

private:
    QString ErrorFile;
};

// The dialogs above behind the import's interface.
class TGedImportDialogs : public TGedImportUi
{
public:
    explicit TGedImportDialogs(QWidget *parent = nullptr);
    ~TGedImportDialogs() override;
    bool ShowImportDialog(const QString &caption, const QStringList &headerList, const QString &warning,
                          bool codePageEnabled, TGedImportOptions &options) override;
    bool AskNextFile(const QString &fileName, QString &folder) override;
    void ShowStatistics(const QString &submitter, const QString &stats1, const QString &stats2,
                        const QString &errorFile) override;
    void Beep() override;

    TGEDImportForm *ImportForm;
    TNextGEDForm *NextForm;
    TGEDStatsForm *StatsForm;
};
