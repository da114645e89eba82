/*
 * Lets the user choose which linked texts to refresh; RunUpdateText then hands the choice to
 * UpdateLinkedTexts. Prepare lists each database link that texts use, sorted by path, and each
 * item keeps its index into the links vector. UpdateControls makes the list usable only while "All
 * databases" is off, and enables OK only when something is chosen. Choice reads back the scope,
 * the all-databases flag and the stored indices of the selected items.
 */
#include "generate/forms/UpdateTextForm.h"

#include "chart/ChartEditor.h"
#include "chart/ChartState.h"
#include "generate/LinkExpander.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

TUpdateTextForm::TUpdateTextForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("UpdTxtForm"));
    setWindowTitle(QStringLiteral("Update text"));

    auto *scope = new QGroupBox(QStringLiteral("Texts"), this);
    AllRB = new QRadioButton(QStringLiteral("&All"), scope);
    AllRB->setObjectName(QStringLiteral("AllRB"));
    SelectionRB = new QRadioButton(QStringLiteral("&Selection"), scope);
    SelectionRB->setObjectName(QStringLiteral("SelectionRB"));
    auto *scopeLayout = new QHBoxLayout(scope);
    scopeLayout->addWidget(AllRB);
    scopeLayout->addWidget(SelectionRB);
    scopeLayout->addStretch();
    AllRB->setChecked(true);

    AllDBCB = new QCheckBox(QStringLiteral("All &databases"), this);
    AllDBCB->setObjectName(QStringLiteral("AllDBCB"));
    AllDBCB->setChecked(true);
    DBList = new QListWidget(this);
    DBList->setObjectName(QStringLiteral("DBList"));
    DBList->setSelectionMode(QAbstractItemView::MultiSelection);
    DBList->setMinimumSize(360, 120);

    auto *buttons = new QDialogButtonBox(this);
    OKBtn = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    // accept runs only while OK is enabled, so the rule kept by UpdateControls holds for this
    // route too.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (OKBtn->isEnabled())
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(scope);
    layout->addWidget(AllDBCB);
    layout->addWidget(DBList, 1);
    layout->addWidget(buttons);

    connect(AllDBCB, &QCheckBox::toggled, this, [this] { UpdateControls(); });
    connect(DBList, &QListWidget::itemSelectionChanged, this, [this] { UpdateControls(); });
}

void TUpdateTextForm::Prepare(const std::vector<TDBLink *> &links, bool hasSelection)
{
    // Without a selection the Selection choice is disabled and All is forced, so an earlier
    // Selection choice cannot carry over.
    SelectionRB->setEnabled(hasSelection);
    if (!hasSelection)
        AllRB->setChecked(true);
    DBList->clear();
    std::vector<std::pair<QString, int>> used;
    // Only non-null links with a positive use count are listed; i keeps their position in links,
    // so skipped entries do not shift it.
    for (size_t i = 0; i < links.size(); ++i)
        if (links[i] && links[i]->UseCount > 0)
            used.emplace_back(links[i]->Path, int(i));
    // Pairs sort by path first, then by index for equal paths.
    std::sort(used.begin(), used.end());
    for (const auto &[path, index] : used) {
        auto *item = new QListWidgetItem(path, DBList);
        // Choice answers this stored index, not the row: with links 0 and 2 in use, sorting can
        // put 2 in row 0.
        item->setData(Qt::UserRole, index);
    }
    UpdateControls();
}

void TUpdateTextForm::UpdateControls()
{
    DBList->setEnabled(!AllDBCB->isChecked());
    // With neither every database nor any one of them, OK would refresh nothing.
    OKBtn->setEnabled(AllDBCB->isChecked() || !DBList->selectedItems().isEmpty());
}

TUpdateTextChoice TUpdateTextForm::Choice() const
{
    TUpdateTextChoice choice;
    // Testing enabled as well means a checked but disabled Selection never yields SelectionOnly.
    choice.SelectionOnly = SelectionRB->isEnabled() && SelectionRB->isChecked();
    choice.AllDatabases = AllDBCB->isChecked();
    // With all databases chosen, the list selection is ignored and Databases stays empty.
    if (!choice.AllDatabases)
        for (const QListWidgetItem *item : DBList->selectedItems())
            choice.Databases.push_back(item->data(Qt::UserRole).toInt());
    return choice;
}

QStringList RunUpdateText(TUpdateTextForm &form, TChartEditor &editor, TLinkExpander &source, bool &cancelled)
{
    // The selection counts when any element or group is selected.
    form.Prepare(editor.DbLinks(), editor.SelectedElements + editor.SelectedGroups > 0);
    cancelled = form.exec() != QDialog::Accepted;
    if (cancelled)
        return {};
    return UpdateLinkedTexts(editor, source, form.Choice());
}
