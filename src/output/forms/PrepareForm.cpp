/*
 * Builds and runs the dialog that collects the folder for the chart's picture files, whether a
 * copy of the chart goes there and whether the folder is cleared first. Execute fills the controls
 * through ShowValues, runs the dialog modally and writes the values back into the settings only on
 * OK, while the clearing-warning flag is written back in either case. OK is refused while the
 * folder text does not give a usable path. When clearing is on and the warning is enabled, the
 * user must also confirm the warning, whose check box can switch it off for later runs.
 */
#include "output/forms/PrepareForm.h"

#include "messages/HelpMessage.h"
#include "messages/MessageCatalogue.h"
#include "output/PrepareToSend.h"
#include "platform/ProductInfo.h"
#include "platform/SettingsModel.h"
#include "platform/forms/SelectFolderForm.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

TPrepareForm::TPrepareForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PrepareForm"));
    setWindowTitle(QStringLiteral("Prepare chart for sending"));
    ExplanationLabel = new QLabel(
        QStringLiteral("The pictures in this chart were imported from Folkwright Pro databases. The chart holds "
                       "smaller copies of them and records where the full-sized picture files are. To print the "
                       "chart at full picture quality on another computer, those files must travel with the "
                       "chart.\n\n%1 copies them into one folder for you. On the other computer, choose that "
                       "folder as the picture folder in Preferences.")
            .arg(ProductName()),
        this);
    ExplanationLabel->setObjectName(QStringLiteral("ExplanationLabel"));
    ExplanationLabel->setWordWrap(true);
    ExplanationLabel->setMinimumWidth(420);

    ImageCountEdit = new QLineEdit(this);
    ImageCountEdit->setObjectName(QStringLiteral("ImageCountEdit"));
    ImageCountEdit->setReadOnly(true);
    ImageCountEdit->setFixedWidth(80);
    auto *countLabel = new QLabel(QStringLiteral("Image files required:"), this);
    NotNeededLabel = new QLabel(QStringLiteral("You do not need to prepare this chart."), this);
    NotNeededLabel->setObjectName(QStringLiteral("NotNeededLabel"));

    DirEdit = new QLineEdit(this);
    DirEdit->setObjectName(QStringLiteral("DirEdit"));
    auto *dirLabel = new QLabel(QStringLiteral("&Folder to copy the required image files to"), this);
    dirLabel->setBuddy(DirEdit);
    BrowseBtn = new QPushButton(QStringLiteral("&Browse"), this);
    BrowseBtn->setObjectName(QStringLiteral("BrowseBtn"));
    BrowseBtn->setAutoDefault(false);
    CopyChartCB = new QCheckBox(QStringLiteral("Make a copy of the &chart (.ORC) file here too"), this);
    CopyChartCB->setObjectName(QStringLiteral("CopyChartCB"));
    ClearCB = new QCheckBox(QStringLiteral("Cl&ear folder first"), this);
    ClearCB->setObjectName(QStringLiteral("ClearCB"));
    // This is only the control's starting state; ShowValues replaces it from the settings before
    // the dialog is shown.
    ClearCB->setChecked(true);

    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setAutoDefault(false);

    auto *count = new QHBoxLayout;
    count->addWidget(countLabel);
    count->addWidget(ImageCountEdit);
    count->addWidget(NotNeededLabel);
    count->addStretch(1);
    auto *dir = new QHBoxLayout;
    dir->addWidget(DirEdit, 1);
    dir->addWidget(BrowseBtn);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ExplanationLabel);
    layout->addSpacing(6);
    layout->addLayout(count);
    layout->addSpacing(6);
    layout->addWidget(dirLabel);
    layout->addLayout(dir);
    layout->addWidget(CopyChartCB);
    layout->addWidget(ClearCB);
    layout->addStretch();
    layout->addLayout(buttons);

    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(BrowseBtn, &QPushButton::clicked, this, [this] { BrowseBtnClick(); });
}

void TPrepareForm::ShowValues(const TSettings &settings, int imageCount)
{
    ImageCountEdit->setText(QString::number(imageCount));
    // The note appears only for a chart with no picture files; OK is still allowed then.
    NotNeededLabel->setVisible(imageCount == 0);
    DirEdit->setText(settings.PrepDir);
    CopyChartCB->setChecked(settings.PrepCopy);
    ClearCB->setChecked(settings.PrepClear);
    // Kept in the form so that the warning's check box can switch it off during this run, before
    // Execute copies it back.
    WarnBeforeClearing = settings.ClearPrep;
    DirEdit->setFocus();
    DirEdit->selectAll();
}

bool TPrepareForm::Execute(TSettings &settings, int imageCount)
{
    ShowValues(settings, imageCount);
    const bool ok = exec() == QDialog::Accepted;
    // The warning's check box counts even when its question was cancelled.
    settings.ClearPrep = WarnBeforeClearing;
    if (ok) {
        // The folder is stored trimmed, while the check in OKBtnClick ran PrepareFolderPath on the
        // text as typed.
        settings.PrepDir = DirEdit->text().trimmed();
        settings.PrepCopy = CopyChartCB->isChecked();
        settings.PrepClear = ClearCB->isChecked();
    }
    return ok;
}

void TPrepareForm::OKBtnClick()
{
    // PrepareFolderPath answers an empty string for text it will not use as a folder. The refusal
    // shows the text as typed, and the dialog stays open with that text selected for correction.
    const QString folder = PrepareFolderPath(DirEdit->text());
    if (folder.isEmpty()) {
        ShowPrepareFolderRefused(DirEdit->text());
        DirEdit->setFocus();
        DirEdit->selectAll();
        return;
    }
    // The question is skipped when clearing is off or the warning has been switched off;
    // cancelling it leaves this dialog open.
    if (ClearCB->isChecked() && WarnBeforeClearing && !ConfirmClearing(folder))
        return;
    accept();
}

bool TPrepareForm::ConfirmClearing(const QString &folder)
{
    QMessageBox box(QMessageBox::Warning, MessageKindTitle(mkWarning), FillMessage(MiscText[179], folder),
                    QMessageBox::Ok | QMessageBox::Cancel, this);
    box.setObjectName(QStringLiteral("ClearWarning"));
    box.setDefaultButton(QMessageBox::Ok);
    // The check box belongs to the message box and is read after exec returns, whichever button
    // closed the box.
    auto *dontWarn = new QCheckBox(MiscText[180], &box);
    dontWarn->setObjectName(QStringLiteral("DontWarnCB"));
    box.setCheckBox(dontWarn);
    const bool ok = box.exec() == QMessageBox::Ok;
    // Ticking the box switches the warning off even when Cancel was pressed, and Execute then
    // saves that choice to the settings.
    if (dontWarn->isChecked())
        WarnBeforeClearing = false;
    return ok;
}

void TPrepareForm::BrowseBtnClick()
{
    // The trimmed text is the folder dialog's start; the edit changes only when SelectFolder
    // reports a choice.
    QString folder = DirEdit->text().trimmed();
    if (SelectFolder(this, folder))
        DirEdit->setText(folder);
}
