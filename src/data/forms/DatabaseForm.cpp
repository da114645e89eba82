/*
 * A dialog that chooses a database as a root folder plus one folder name. The list shows the
 * root's subfolders, and clicking one copies its name into the name edit. OK is enabled only while
 * NameUsable accepts both the name and the joined path. Prepare splits a full path into root and
 * name. The dialog ends with 1 from OK, GedcomResult from the GEDCOM button, or a rejection from
 * Cancel; ChosenPath then gives the chosen folder.
 */
#include "data/forms/DatabaseForm.h"

#include "data/FamilyDatabase.h"
#include "platform/FolderName.h"
#include "platform/forms/SelectFolderForm.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TDatabaseForm::TDatabaseForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DatabaseForm"));
    setWindowTitle(QStringLiteral("Select Folkwright Pro database"));

    auto *nameLabel = new QLabel(QStringLiteral("&Database name"), this);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    nameLabel->setBuddy(Edit1);
    DatabaseList = new QListWidget(this);
    DatabaseList->setObjectName(QStringLiteral("DatabaseList"));
    DatabaseList->setSortingEnabled(true);
    DatabaseList->setMinimumSize(260, 160);
    auto *rootLabel = new QLabel(QStringLiteral("Database &root folder"), this);
    PathEdit = new QLineEdit(this);
    PathEdit->setObjectName(QStringLiteral("PathEdit"));
    rootLabel->setBuddy(PathEdit);

    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setAutoDefault(false);
    GEDBtn = new QPushButton(QStringLiteral("&GEDCOM"), this);
    GEDBtn->setObjectName(QStringLiteral("GEDBtn"));
    GEDBtn->setAutoDefault(false);
    BrowseBtn = new QPushButton(QStringLiteral("&Browse"), this);
    BrowseBtn->setObjectName(QStringLiteral("BrowseBtn"));
    BrowseBtn->setAutoDefault(false);

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    buttons->addWidget(GEDBtn);
    buttons->addStretch();
    auto *grid = new QGridLayout(this);
    grid->addWidget(nameLabel, 0, 0);
    grid->addWidget(Edit1, 1, 0);
    grid->addWidget(DatabaseList, 2, 0);
    grid->addLayout(buttons, 0, 1, 3, 1);
    grid->addWidget(rootLabel, 3, 0);
    grid->addWidget(PathEdit, 4, 0);
    grid->addWidget(BrowseBtn, 4, 1);

    // A name change only rechecks. A root change first reloads the list, whose selection follows
    // the name, then rechecks.
    connect(Edit1, &QLineEdit::textChanged, this, [this] { NameCheck(); });
    connect(PathEdit, &QLineEdit::textChanged, this, [this] {
        RefreshList();
        NameCheck();
    });
    connect(DatabaseList, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { Edit1->setText(item->text()); });
    // Activation sets the name and accepts only when OK is enabled.
    connect(DatabaseList, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) {
        Edit1->setText(item->text());
        TryAccept();
    });
    connect(OKBtn, &QPushButton::clicked, this, [this] { TryAccept(); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(GEDBtn, &QPushButton::clicked, this, [this] { done(GedcomResult); });
    connect(BrowseBtn, &QPushButton::clicked, this, [this] { Browse(); });
}

void TDatabaseForm::Prepare(const QString &databasePath)
{
    // An empty path clears both edits. Example: "/data/fam//Smith" is cleaned to
    // "/data/fam/Smith", giving root "/data/fam" and name "Smith".
    const QString clean = databasePath.isEmpty() ? QString() : QDir::cleanPath(databasePath);
    const QFileInfo info(clean);
    // Blocking the path edit keeps its textChanged handler from refreshing the list before the
    // name is set; the list and the check run once below instead.
    const QSignalBlocker block(PathEdit);
    PathEdit->setText(clean.isEmpty() ? QString() : info.path());
    Edit1->setText(clean.isEmpty() ? QString() : info.fileName());
    RefreshList();
    NameCheck();
}

void TDatabaseForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Edit1->setFocus();
}

void TDatabaseForm::RefreshList()
{
    // Cleared first, so an empty root leaves the list empty.
    DatabaseList->clear();
    const QString root = PathEdit->text().trimmed();
    if (root.isEmpty())
        return;
    const QStringList names = QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    DatabaseList->addItems(names);
    // Selects the subfolder whose name exactly equals the typed name, if there is one.
    for (QListWidgetItem *item : DatabaseList->findItems(Edit1->text(), Qt::MatchExactly))
        DatabaseList->setCurrentItem(item);
}

QString TDatabaseForm::ChosenPath() const
{
    // The root is trimmed but the name is not. cleanPath removes the doubled separator left by a
    // root that ends in '/'.
    return QDir::cleanPath(PathEdit->text().trimmed() + QLatin1Char('/') + Edit1->text());
}

bool TDatabaseForm::NameUsable() const
{
    const QString name = Edit1->text();
    // One folder name: the name never leads out of the root folder.
    return FolderNameUsable(name) && LinkedDatabaseUsable(ChosenPath());
}

void TDatabaseForm::NameCheck()
{
    OKBtn->setEnabled(NameUsable());
}

void TDatabaseForm::TryAccept()
{
    // The enabled state of OK is the single gate, so list activation and the OK button accept
    // under the same rule.
    if (OKBtn->isEnabled())
        done(1);
}

void TDatabaseForm::Browse()
{
    QString folder = PathEdit->text().trimmed();
    if (SelectFolder(this, folder))
        PathEdit->setText(QDir::cleanPath(folder));
}
