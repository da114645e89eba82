/*
 * A dialog that lists the chart's linked databases with their element counts and replaces the path
 * of the selected one. Each showing recounts the uses and refills the list with no row current.
 * Row i mirrors DbLinks()[i], with an empty row for an empty slot, so the current row indexes the
 * link list directly. Selection and text changes rerun UpdateControls, which enables the replace
 * controls only for a link whose path does not end in ".fdb". ReplaceSelected runs the same checks
 * again before it calls ReplaceLinkedDatabase.
 */
#include "generate/forms/LinksForm.h"

#include "chart/ChartEditor.h"
#include "chart/ChartState.h"
#include "data/FamilyDatabase.h"
#include "generate/LinkedDatabases.h"
#include "platform/forms/SelectFolderForm.h"

#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TLinksForm::TLinksForm(TChartEditor &editor, QWidget *parent) : QDialog(parent), Editor(editor)
{
    setObjectName(QStringLiteral("LinksForm"));
    setWindowTitle(QStringLiteral("Linked Folkwright Pro databases"));
    setMinimumSize(440, 270);

    DBLabel = new QLabel(QStringLiteral("&Databases linked to the current chart  (and number of linked elements)"), this);
    DBList = new QListWidget(this);
    DBList->setObjectName(QStringLiteral("DBList"));
    DBList->setSelectionMode(QAbstractItemView::SingleSelection);
    DBLabel->setBuddy(DBList);

    ReplaceLabel = new QLabel(QStringLiteral("Replace selected database &with..."), this);
    NewNameEdit = new QLineEdit(this);
    NewNameEdit->setObjectName(QStringLiteral("NewNameEdit"));
    ReplaceLabel->setBuddy(NewNameEdit);
    BrowseBtn = new QPushButton(QStringLiteral("&Browse"), this);
    BrowseBtn->setObjectName(QStringLiteral("BrowseBtn"));
    BrowseBtn->setAutoDefault(false);
    ReplaceBtn = new QPushButton(QStringLiteral("&Replace"), this);
    ReplaceBtn->setObjectName(QStringLiteral("ReplaceBtn"));
    // Neither button takes Enter; the default Close does.
    ReplaceBtn->setAutoDefault(false);
    CloseBtn = new QPushButton(QStringLiteral("&Close"), this);
    CloseBtn->setObjectName(QStringLiteral("CloseBtn"));
    CloseBtn->setDefault(true);

    auto *replaceRow = new QHBoxLayout;
    replaceRow->addWidget(NewNameEdit, 1);
    replaceRow->addWidget(BrowseBtn);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ReplaceBtn);
    buttons->addWidget(CloseBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(DBLabel);
    layout->addWidget(DBList, 1);
    layout->addWidget(ReplaceLabel);
    layout->addLayout(replaceRow);
    layout->addLayout(buttons);

    connect(DBList, &QListWidget::currentRowChanged, this, [this] { UpdateControls(); });
    connect(NewNameEdit, &QLineEdit::textChanged, this, [this] { UpdateControls(); });
    connect(BrowseBtn, &QPushButton::clicked, this, [this] { Browse(); });
    connect(ReplaceBtn, &QPushButton::clicked, this, [this] { ReplaceSelected(); });
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::accept);
}

QString TLinksForm::LineText(const QString &path, int uses)
{
    // For example, "family.db" with 3 uses gives "family.db (3)".
    return path + QStringLiteral(" (") + QString::number(uses) + QLatin1Char(')');
}

void TLinksForm::Prepare()
{
    auto &links = Editor.DbLinks();
    // Counts come from the elements as they are now, so they are fresh on each showing.
    RecountLinkUses(Editor.Elements(), links);
    DBList->clear();
    for (const TDBLink *link : links)
        DBList->addItem(link ? LineText(link->Path, link->UseCount) : QString());
    // With no current row, the replace controls start disabled.
    DBList->setCurrentRow(-1);
    NewNameEdit->clear();
    UpdateControls();
}

void TLinksForm::showEvent(QShowEvent *event)
{
    // The dialog is refilled before the base show, so it reflects any links changed since it was
    // last open.
    Prepare();
    QDialog::showEvent(event);
}

bool TLinksForm::SelectedIsLegacy() const
{
    const int row = DBList->currentRow();
    const auto &links = Editor.DbLinks();
    // No row, a row out of range, or an empty slot counts as ".fdb", which keeps the replace
    // controls off and keeps later code from reading a null link.
    if (row < 0 || size_t(row) >= links.size() || !links[size_t(row)])
        return true;
    // Case and surrounding spaces are ignored, so " Old.FDB " matches.
    return links[size_t(row)]->Path.trimmed().toLower().endsWith(QStringLiteral(".fdb"));
}

bool TLinksForm::CanReplace() const
{
    if (DBList->currentRow() < 0 || SelectedIsLegacy())
        return false;
    const QString name = NewNameEdit->text().trimmed();
    if (!LinkedDatabaseUsable(name))
        return false;
    const QString current = Editor.DbLinks()[size_t(DBList->currentRow())]->Path;
    // Paths are compared after cleaning, so "a//b.db" equals "a/b.db" and cannot replace it.
    return QDir::cleanPath(name) != QDir::cleanPath(current.trimmed());
}

void TLinksForm::UpdateControls()
{
    // The label, edit and Browse follow the selection; Replace also needs a name that is usable
    // and different.
    const bool open = DBList->currentRow() >= 0 && !SelectedIsLegacy();
    ReplaceLabel->setEnabled(open);
    NewNameEdit->setEnabled(open);
    BrowseBtn->setEnabled(open);
    ReplaceBtn->setEnabled(CanReplace());
}

bool TLinksForm::ReplaceSelected()
{
    // The button's enabled state is not relied on; the checks run again before anything changes.
    if (!CanReplace())
        return false;
    const int row = DBList->currentRow();
    // The cleaned path is what is stored; when the replacement fails, the list is left unchanged.
    if (!ReplaceLinkedDatabase(Editor, row, QDir::cleanPath(NewNameEdit->text().trimmed())))
        return false;
    const TDBLink *link = Editor.DbLinks()[size_t(row)];
    // Only this row is rewritten, from the link as it stands after the replacement.
    DBList->item(row)->setText(LineText(link->Path, link->UseCount));
    UpdateControls();
    return true;
}

void TLinksForm::Browse()
{
    const int row = DBList->currentRow();
    if (row < 0)
        return;
    QString folder = Editor.DbLinks()[size_t(row)]->Path;
    // The folder dialog starts at the current path; the edit changes only when a folder is chosen,
    // and its textChanged signal reruns UpdateControls.
    if (SelectFolder(this, folder))
        NewNameEdit->setText(QDir::toNativeSeparators(folder));
}
