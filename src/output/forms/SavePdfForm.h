#pragma once
// "Export PDF file": the file to write, the document information, output options and
// encryption. The rules (which file a typed name means, which controls are enabled) live in
// TSavePdfModel, which has no widgets; the form shows a model and reads it back.
#include "output/PdfExport.h"
#include "platform/SettingsModel.h"

#include <QDialog>
#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

class TSavePdfModel
{
public:
    // The file-type entries: PDF files first.
    static const QStringList Filters;
    static constexpr int PdfFilter = 0;

    TPdfSettings Options;
    TPdfPasswords Passwords;
    QString FileName = QStringLiteral("*.pdf"); // as typed: a name, or a path
    QString Folder;                             // where a bare name goes; the folder used last
    int FilterIndex = PdfFilter;

    // The file the typed name stands for, or empty when no file name was given (nothing, a
    // name with "*", a folder). With the PDF filter, a name without an extension (or ending in
    // a lone ".") gets ".pdf"; a relative name lies in Folder.
    QString TargetPath() const;
    // The security options apply only to an encrypted file.
    bool SecurityEnabled() const { return Options.Encrypt; }
};

class TSavePDFForm : public QDialog
{
    Q_OBJECT
public:
    explicit TSavePDFForm(QWidget *parent = nullptr);

    // Shows the dialog for `model`; after OK the model holds the values and FileName the
    // file to write (asked about when it exists). Folder is remembered however it closes.
    bool Execute(TSavePdfModel &model);

    void ShowModel(const TSavePdfModel &model);
    void ReadModel(TSavePdfModel &model) const;

    QTabWidget *PageControl1;
    // File
    QLineEdit *FileNameEdit;
    QPushButton *BrowseBtn;
    QComboBox *FilterComboBox1;
    QLabel *FolderLabel;
    // Info
    QLineEdit *TitleEdit, *SubjectEdit, *KeywordsEdit, *AuthorEdit;
    // Options
    QRadioButton *CompRB1, *CompRB2, *CompRB3, *CompRB4;
    QComboBox *ImageQualityList;
    QRadioButton *EncodeRB1, *EncodeRB2, *EncodeRB3;
    QComboBox *PageModeList, *FontModeList;
    QCheckBox *ThumbsCB, *BigImageCB, *LaunchCB;
    QLabel *UnusedOptionsLabel;
    // Security
    QCheckBox *EncryptCB;
    QLineEdit *OwnerPWEdit, *UserPWEdit;
    QCheckBox *HighSecurityCB, *EncryptOpt1CB, *EncryptOpt2CB, *EncryptOpt3CB;

public Q_SLOTS:
    void accept() override;

private Q_SLOTS:
    void BrowseBtnClick();
    void EncryptCBClick();
    void PageChanged(int index);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *MakeFilePage();
    QWidget *MakeInfoPage();
    QWidget *MakeOptionsPage();
    QWidget *MakeSecurityPage();
    void ShowFolder();
    void FocusFileName();

    QString Folder;
};
