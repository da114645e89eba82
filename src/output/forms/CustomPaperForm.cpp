/*
 * A dialog that creates or edits a user-defined paper size in a paper list. Execute records the
 * list, the index being edited (negative for a new paper) and the unit, then fills the fields and
 * runs the dialog. OK goes through Validate, which checks the name against the list and parses
 * both sides into TypedWidth and TypedHeight. Only when every check passes does the dialog close.
 * Execute then writes the values into the edited entry or adds a new paper, and returns its index,
 * or -1 when the dialog is cancelled.
 */
#include "output/forms/CustomPaperForm.h"

#include "messages/HelpMessage.h"
#include "messages/MessageCatalogue.h"
#include "output/PaperList.h"
#include "output/Units.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TCustomPaperForm::TCustomPaperForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CustomPaperForm"));
    setWindowTitle(QStringLiteral("User-defined paper size"));
    NameEdit = new QLineEdit(this);
    NameEdit->setObjectName(QStringLiteral("NameEdit"));
    WidthEdit = new QLineEdit(this);
    WidthEdit->setObjectName(QStringLiteral("WidthEdit"));
    HeightEdit = new QLineEdit(this);
    HeightEdit->setObjectName(QStringLiteral("HeightEdit"));
    UnitLabel = new QLabel(QStringLiteral("Sizes in millimetres"), this);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("&Name:"), NameEdit);
    form->addRow(QStringLiteral("&Width:"), WidthEdit);
    form->addRow(QStringLiteral("&Height:"), HeightEdit);
    form->addRow(QString(), UnitLabel);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // OK is routed through Validate, so bad input keeps the dialog open instead of closing it.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (Validate())
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

bool TCustomPaperForm::Validate()
{
    // A non-zero result is used directly as an index into the message tables. The edited index is
    // passed along with the name.
    const int problem = Papers->CheckNewName(NameEdit->text(), Editing);
    if (problem) {
        ShowHelpMessage(MsgText[problem], MsgInfo[problem], MsgDo[problem], 0, mbOK, mkError);
        NameEdit->setFocus();
        return false;
    }
    for (QLineEdit *box : {WidthEdit, HeightEdit}) {
        // v starts at -1, so text that fails to parse (ToUnits leaves v unchanged) falls into the
        // general message 12 rather than the too-large message. Width is checked before height,
        // and the first bad field stops the check.
        int32_t v = -1;
        if (!ToUnits(box->text(), Inches, v) || v < 1 || v > MaxPaperSide) {
            box->setFocus();
            box->selectAll();
            if (v > MaxPaperSide)
                ShowHelpMessage(FillMessage(MsgText[box == WidthEdit ? 29 : 30], ToUnitsStr(50810, Inches, true)),
                                MsgInfo[29], MsgDo[29], 0, mbOK, mkError);
            else
                ShowHelpMessage(MsgText[12], MsgInfo[12], MsgDo[12], 0, mbOK, mkError);
            return false;
        }
        (box == WidthEdit ? TypedWidth : TypedHeight) = v;
    }
    return true;
}

int TCustomPaperForm::Execute(TPaperList &papers, int editing, bool inches)
{
    Papers = &papers;
    Editing = editing;
    Inches = inches;
    UnitLabel->setText(inches ? QStringLiteral("Sizes in inches") : QStringLiteral("Sizes in millimetres"));
    if (editing >= 0) {
        const TLocalPaperSize &p = papers.At(editing);
        NameEdit->setText(p.PaperName);
        WidthEdit->setText(ToUnitsStr(p.PaperWidth, inches, false));
        HeightEdit->setText(ToUnitsStr(p.PaperHeight, inches, false));
    } else {
        NameEdit->clear();
        WidthEdit->clear();
        HeightEdit->clear();
    }
    NameEdit->setFocus();
    // On cancel the paper list is left unchanged.
    if (exec() != QDialog::Accepted)
        return -1;
    // An edited entry is overwritten in place and keeps its index. A new paper's index comes from
    // AddUserPaper.
    if (editing >= 0) {
        TLocalPaperSize &p = papers.Entries[size_t(editing)];
        p.PaperName = NameEdit->text();
        p.PaperWidth = uint16_t(TypedWidth);
        p.PaperHeight = uint16_t(TypedHeight);
        return editing;
    }
    return papers.AddUserPaper(NameEdit->text(), TypedWidth, TypedHeight);
}
