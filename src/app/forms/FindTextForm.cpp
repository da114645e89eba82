/*
 * Builds the find dialog. It has a text field, two option boxes and a vertical column of buttons.
 * "Find next" is enabled only while the field holds text, and pressing it emits FindRequested. The
 * receiver then reads Text, MatchCase and WholeWords to run the search, and Close rejects the
 * dialog.
 */
#include "app/forms/FindTextForm.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFindTextForm::TFindTextForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FindTextDialog"));
    setWindowTitle(QStringLiteral("Find text"));
    // Because the dialog is modeless, the chart window stays usable between searches.
    setModal(false);

    FindEdit = new QLineEdit(this);
    FindEdit->setObjectName(QStringLiteral("FindEdit"));
    FindEdit->setMinimumWidth(220);
    auto *label = new QLabel(QStringLiteral("Fi&nd what:"), this);
    // The buddy makes the label's Alt+N mnemonic move focus to the field.
    label->setBuddy(FindEdit);
    MatchCaseCB = new QCheckBox(QStringLiteral("Match &case"), this);
    MatchCaseCB->setObjectName(QStringLiteral("MatchCaseCB"));
    WholeWordsCB = new QCheckBox(QStringLiteral("&Whole words only"), this);
    WholeWordsCB->setObjectName(QStringLiteral("WholeWordsCB"));

    auto *buttons = new QDialogButtonBox(Qt::Vertical, this);
    FindBtn = buttons->addButton(QStringLiteral("&Find next"), QDialogButtonBox::ActionRole);
    FindBtn->setObjectName(QStringLiteral("FindBtn"));
    // As the default button, Enter presses Find. It starts disabled because the field starts empty
    // and textChanged fires only on a change.
    FindBtn->setDefault(true);
    FindBtn->setEnabled(false);
    CloseBtn = buttons->addButton(QStringLiteral("Close"), QDialogButtonBox::RejectRole);
    CloseBtn->setObjectName(QStringLiteral("CloseBtn"));

    auto *row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(FindEdit, 1);
    auto *left = new QVBoxLayout;
    left->addLayout(row);
    left->addWidget(MatchCaseCB);
    left->addWidget(WholeWordsCB);
    left->addStretch(1);
    auto *all = new QHBoxLayout(this);
    all->addLayout(left, 1);
    all->addWidget(buttons);

    connect(FindEdit, &QLineEdit::textChanged, this,
            [this](const QString &text) { FindBtn->setEnabled(!text.isEmpty()); });
    connect(FindBtn, &QPushButton::clicked, this, [this] {
        // The signal carries no data, so the receiver must read the fields itself.
        if (!Text().isEmpty())
            Q_EMIT FindRequested();
    });
    // Close has RejectRole and so arrives through rejected, as does Escape in a QDialog.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

QString TFindTextForm::Text() const
{
    return FindEdit->text();
}
bool TFindTextForm::MatchCase() const
{
    return MatchCaseCB->isChecked();
}
bool TFindTextForm::WholeWords() const
{
    return WholeWordsCB->isChecked();
}
