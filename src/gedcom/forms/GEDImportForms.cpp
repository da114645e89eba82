/*
 * Builds the three modal dialogs of a GEDCOM import and puts them behind TGedImportUi:
 * TGedImportDialogs creates one of each and forwards every call to that form's Execute. Each
 * Execute fills its dialog from the arguments and runs exec(). The two that ask something copy the
 * answer back only when the user accepts. The options dialog keeps the options it was given, so
 * fields without a control pass through unchanged, and every form is reused from one import call
 * to the next.
 */
#include "gedcom/forms/GEDImportForms.h"

#include "gedcom/GedcomCharset.h"
#include "messages/MessageCatalogue.h"
#include "platform/forms/SelectFolderForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Sets the object name and gives the widget back, so a control can be made, named and stored in
// one expression.
template <class T> T *Named(T *w, const char *name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

} // namespace

// ---------------------------------------------------------------------------------------------

TGEDImportForm::TGEDImportForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("GEDImportForm"));
    setWindowTitle(MiscText[120]);
    DupTagsFirstRB = Named(new QRadioButton(QStringLiteral("Use &first occurrence"), this), "DupTagsFirstRB");
    DupTagsLastRB = Named(new QRadioButton(QStringLiteral("Use &last occurrence"), this), "DupTagsLastRB");
    AddNotesCB = Named(new QCheckBox(QStringLiteral("Put additional data in &notes"), this), "AddNotesCB");
    AddErrFileCB = Named(new QCheckBox(QStringLiteral("List additional data in &GEDERR.TXT"), this), "AddErrFileCB");
    InvalidDatesCB = Named(new QCheckBox(QStringLiteral("Convert invalid &dates to text"), this), "InvalidDatesCB");
    SpaceCONCsCB = Named(new QCheckBox(QStringLiteral("Space out &CONCed data for notes"), this), "SpaceCONCsCB");
    CapsCB = Named(new QCheckBox(QStringLiteral("C&apitalise surnames"), this), "CapsCB");
    DisplayStatsCB = Named(new QCheckBox(QStringLiteral("Display &submitter/statistics when finished"), this), "DisplayStatsCB");
    IBMCodePage = Named(new QComboBox(this), "IBMCodePage");
    // The entries of IBMCodePageItems(); the index of the chosen one is the CodePage option.
    IBMCodePage->addItems(IBMCodePageItems());
    HeaderList = Named(new QListWidget(this), "HeaderList");
    WarningLabel = Named(new QLabel(this), "WarningLabel");
    WarningLabel->setTextFormat(Qt::PlainText);
    WarningLabel->setWordWrap(true);
    // Plain text, so a warning built from the file's content is shown as written, never as markup.
    WarningLabel->setStyleSheet(QStringLiteral("color: red"));

    // The header list and warning fill the left side and take the extra width; the option controls
    // stack on the right.
    auto *header = new QGroupBox(QStringLiteral("File header details"), this);
    auto *hl = new QVBoxLayout(header);
    hl->addWidget(HeaderList);
    hl->addWidget(WarningLabel);
    auto *dup = new QGroupBox(this);
    auto *dl = new QVBoxLayout(dup);
    // Both radio buttons end up in the same group box, which makes them exclusive; SetOptions
    // checks one and clears the other.
    dl->addWidget(DupTagsFirstRB);
    dl->addWidget(DupTagsLastRB);
    auto *options = new QVBoxLayout;
    options->addWidget(dup);
    for (QWidget *w : std::initializer_list<QWidget *>{AddNotesCB, AddErrFileCB, InvalidDatesCB, SpaceCONCsCB, CapsCB,
                                                       DisplayStatsCB, IBMCodePage})
        options->addWidget(w);
    options->addStretch();
    auto *buttons = new QDialogButtonBox(this);
    // Continue accepts and Cancel rejects, through the box's accepted and rejected signals.
    buttons->addButton(QStringLiteral("Continue"), QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("OKButton"));
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("CancelButton"));
    buttons->addButton(QStringLiteral("&Help"), QDialogButtonBox::HelpRole)->setObjectName(QStringLiteral("HelpButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *top = new QHBoxLayout;
    top->addWidget(header, 1);
    top->addLayout(options);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);
    // The controls show the default options until Execute fills them from the caller's.
    SetOptions(TGedImportOptions());
}

void TGEDImportForm::SetOptions(const TGedImportOptions &o)
{
    Kept = o;
    DupTagsFirstRB->setChecked(o.DupTagsFirst);
    DupTagsLastRB->setChecked(!o.DupTagsFirst);
    AddNotesCB->setChecked(o.AddNotes);
    AddErrFileCB->setChecked(o.AddErrFile);
    InvalidDatesCB->setChecked(o.InvalidDates);
    SpaceCONCsCB->setChecked(o.SpaceCONCs);
    CapsCB->setChecked(o.Caps);
    DisplayStatsCB->setChecked(o.DisplayStats);
    // A code page outside the list, such as -1 or IBMCodePageCount, shows the first entry instead.
    IBMCodePage->setCurrentIndex(o.CodePage >= 0 && o.CodePage < IBMCodePageCount ? o.CodePage : 0);
}

TGedImportOptions TGEDImportForm::Options() const
{
    // Starting from Kept carries the fields that have no control, such as OutputFormat, into the
    // answer.
    TGedImportOptions o = Kept;
    o.DupTagsFirst = DupTagsFirstRB->isChecked();
    o.AddNotes = AddNotesCB->isChecked();
    o.AddErrFile = AddErrFileCB->isChecked();
    o.InvalidDates = InvalidDatesCB->isChecked();
    o.SpaceCONCs = SpaceCONCsCB->isChecked();
    o.Caps = CapsCB->isChecked();
    o.DisplayStats = DisplayStatsCB->isChecked();
    // Read even when the combo box is disabled, so the code page last chosen travels with the
    // options.
    o.CodePage = IBMCodePage->currentIndex();
    return o;
}

bool TGEDImportForm::Execute(const QString &caption, const QStringList &headerList, const QString &warning,
                             bool codePageEnabled, TGedImportOptions &options)
{
    setWindowTitle(caption);
    HeaderList->clear();
    HeaderList->addItems(headerList);
    WarningLabel->setText(warning);
    // The code page can be changed only when the caller enables it; the header list and warning
    // are replaced on every call, since the dialog is reused.
    IBMCodePage->setEnabled(codePageEnabled);
    SetOptions(options);
    // Cancel leaves the caller's options untouched.
    if (exec() != QDialog::Accepted)
        return false;
    options = Options();
    return true;
}

// ---------------------------------------------------------------------------------------------

TNextGEDForm::TNextGEDForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("NextGEDForm"));
    setWindowTitle(QStringLiteral("Next GEDCOM file required"));
    auto *label = new QLabel(QStringLiteral("Unable to find this file in current drive/folder."), this);
    FileNameEdit = Named(new QLineEdit(this), "FileNameEdit");
    // The file name is only shown; the user answers with its folder.
    FileNameEdit->setReadOnly(true);
    FolderEdit = Named(new QLineEdit(this), "FolderEdit");
    BrowseButton = Named(new QPushButton(QStringLiteral("&Browse"), this), "BrowseButton");
    // The folder field changes only when SelectFolder answers true.
    connect(BrowseButton, &QPushButton::clicked, this, [this] {
        QString dir = QDir::fromNativeSeparators(FolderEdit->text());
        if (SelectFolder(this, dir))
            FolderEdit->setText(QDir::toNativeSeparators(dir));
    });
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *folderRow = new QHBoxLayout;
    folderRow->addWidget(FolderEdit, 1);
    folderRow->addWidget(BrowseButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(FileNameEdit);
    layout->addLayout(folderRow);
    layout->addWidget(buttons);
}

bool TNextGEDForm::Execute(const QString &fileName, QString &folder)
{
    FileNameEdit->setText(fileName);
    // The folder is shown with native separators and given back with '/' ones, whatever the user
    // typed.
    FolderEdit->setText(QDir::toNativeSeparators(folder));
    // On Cancel, folder keeps the value it came with.
    if (exec() != QDialog::Accepted)
        return false;
    folder = QDir::fromNativeSeparators(FolderEdit->text());
    return true;
}

// ---------------------------------------------------------------------------------------------

TGEDStatsForm::TGEDStatsForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("GEDStatsForm"));
    setWindowTitle(QStringLiteral("GEDCOM import complete"));
    // Read-only: the submitter text can be selected and copied but not changed.
    Submitter = Named(new QPlainTextEdit(this), "Submitter");
    Submitter->setReadOnly(true);
    Stats1 = Named(new QLabel(this), "Stats1");
    Stats2 = Named(new QLabel(this), "Stats2");
    Stats1->setTextFormat(Qt::PlainText);
    Stats2->setTextFormat(Qt::PlainText);
    OKButton = Named(new QPushButton(QStringLiteral("OK"), this), "OKButton");
    ErrorsButton = Named(new QPushButton(QStringLiteral("&Errors"), this), "ErrorsButton");
    // OK is the default button, so Enter closes the dialog without opening the error file.
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    // The error file opens in the user's text viewer, never through a command line.
    connect(ErrorsButton, &QPushButton::clicked, this, [this] {
        QDesktopServices::openUrl(QUrl::fromLocalFile(ErrorFile));
        // Opening the error file also closes the dialog.
        accept();
    });
    auto *counts = new QHBoxLayout;
    counts->addWidget(Stats1);
    counts->addWidget(Stats2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addWidget(ErrorsButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Submitter, 1);
    layout->addLayout(counts);
    layout->addLayout(buttons);
}

void TGEDStatsForm::Execute(const QString &submitter, const QString &stats1, const QString &stats2,
                            const QString &errorFile)
{
    ErrorFile = errorFile;
    // CR LF line ends become single LF for the edit and the labels; the counts are also trimmed of
    // surrounding blank lines and spaces.
    Submitter->setPlainText(QString(submitter).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    Stats1->setText(QString(stats1).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).trimmed());
    Stats2->setText(QString(stats2).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).trimmed());
    // Without an error file there is nothing to open, so the Errors button is disabled.
    ErrorsButton->setEnabled(!errorFile.isEmpty());
    // Both buttons accept, so the result of exec() carries nothing.
    exec();
}

// ---------------------------------------------------------------------------------------------

TGedImportDialogs::TGedImportDialogs(QWidget *parent)
    : ImportForm(new TGEDImportForm(parent)), NextForm(new TNextGEDForm(parent)), StatsForm(new TGEDStatsForm(parent))
{
}

// A form made with a parent is deleted with that parent; only a form without one is deleted here.
TGedImportDialogs::~TGedImportDialogs()
{
    if (!ImportForm->parent())
        delete ImportForm;
    if (!NextForm->parent())
        delete NextForm;
    if (!StatsForm->parent())
        delete StatsForm;
}

bool TGedImportDialogs::ShowImportDialog(const QString &caption, const QStringList &headerList, const QString &warning,
                                         bool codePageEnabled, TGedImportOptions &options)
{
    // Each method forwards to the matching form, which is reused from one call to the next.
    return ImportForm->Execute(caption, headerList, warning, codePageEnabled, options);
}

bool TGedImportDialogs::AskNextFile(const QString &fileName, QString &folder)
{
    return NextForm->Execute(fileName, folder);
}

void TGedImportDialogs::ShowStatistics(const QString &submitter, const QString &stats1, const QString &stats2,
                                       const QString &errorFile)
{
    StatsForm->Execute(submitter, stats1, stats2, errorFile);
}

// The platform's beep; the default in TGedImportUi does nothing.
void TGedImportDialogs::Beep() { QApplication::beep(); }
