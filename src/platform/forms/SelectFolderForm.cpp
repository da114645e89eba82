/*
 * Runs a modal folder picker made of three parts: a file-system model that lists only folders and
 * checks names typed in place, a tree that keeps Enter and Escape inside its name editor, and the
 * dialog that joins them. Prepare builds a fresh model, expands the way down to the start folder
 * and keeps that folder in PendingStart until DirectoryLoaded sees its parent read and selects it.
 * The answer lives in Chosen, which is taken from the tree's current row except while rows are
 * being removed. KeepChosen selects it again, run from RefreshTimer after an editor closes or a
 * folder is renamed.
 */
#include "platform/forms/SelectFolderForm.h"

#include "platform/FolderName.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

// ---------------------------------------------------------------------------------------------

TFolderModel::TFolderModel(QObject *parent) : QFileSystemModel(parent)
{
    // Without QDir::Files no file rows appear, and NoDotAndDotDot drops the . and .. entries, so
    // every row is a real folder.
    setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    // The model is read-only by default; clearing that makes names editable, so the tree can open
    // an editor and setData can rename.
    setReadOnly(false);
}

Qt::ItemFlags TFolderModel::flags(const QModelIndex &index) const
{
    return QFileSystemModel::flags(index) & ~(Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled);
}

bool TFolderModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid())
        return QFileSystemModel::setData(index, value, role);
    const QString name = value.toString();
    // An unchanged name counts as a success, so leaving the editor without typing raises no
    // NameRefused and no beep.
    if (name == fileName(index))
        return true;
    // Renaming onto an existing name would replace an empty folder of that name.
    const QString target = QDir(filePath(index.parent())).filePath(name);
    // QFileInfo::exists is false for a dangling link, so isSymLink is checked too. A refused name
    // leaves the folder untouched.
    if (!FolderNameUsable(name) || QFileInfo::exists(target) || QFileInfo(target).isSymLink()) {
        Q_EMIT NameRefused(name);
        return false;
    }
    if (QFileSystemModel::setData(index, value, role))
        return true;
    Q_EMIT NameRefused(name);
    return false;
}

// ---------------------------------------------------------------------------------------------

void TFolderTree::FinishEditing()
{
    QWidget *editor = indexWidget(currentIndex());
    if (!Editing() || !editor)
        return;
    // The name is committed before the editor closes, since closing first would drop what was
    // typed. Focus then goes back to the tree.
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    setFocus();
}

bool TFolderTree::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    if (!QTreeView::edit(index, trigger, event))
        return false;
    // Installed after the delegate's filter, so it sees Enter first.
    if (QWidget *editor = indexWidget(index))
        editor->installEventFilter(this);
    return true;
}

bool TFolderTree::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        auto *editor = qobject_cast<QWidget *>(watched);
        // Only the editor of the current row is handled. Returning true keeps Enter from reaching
        // the dialog's default OK button.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && editor == indexWidget(currentIndex())) {
            FinishEditing();
            return true;
        }
        // Escape gives up the name being typed; the dialog stays.
        if (key == Qt::Key_Escape && editor == indexWidget(currentIndex())) {
            // RevertModelCache closes the editor without committing. Returning true keeps Escape
            // from reaching QDialog, which would otherwise reject the dialog.
            closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
            setFocus();
            return true;
        }
    }
    return QTreeView::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------

bool SelectFolder(QWidget *parent, QString &folder)
{
    TSelectFolderForm form(parent);
    // The root is empty, so the whole file system is shown, and `folder` is only the start. Only
    // answer 1 overwrites it.
    if (form.SelectFolder(QString(), folder) != 1)
        return false;
    folder = form.ChosenFolder();
    return !folder.isEmpty();
}

TSelectFolderForm::TSelectFolderForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SelectFolderForm"));
    setWindowTitle(QStringLiteral("Select folder"));
    FolderEdit = new QLineEdit(this);
    FolderEdit->setObjectName(QStringLiteral("FolderEdit"));
    FolderEdit->setReadOnly(true);
    FolderEdit->setFocusPolicy(Qt::NoFocus);
    QPalette greyed = FolderEdit->palette();
    greyed.setColor(QPalette::Base, greyed.color(QPalette::Window));
    FolderEdit->setPalette(greyed);
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setToolTip(QStringLiteral("New folder"));
    SpeedButton1->setIcon(QIcon::fromTheme(QStringLiteral("folder-new"), style()->standardIcon(QStyle::SP_FileDialogNewFolder)));
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    TreeView = new TFolderTree(this);
    TreeView->setObjectName(QStringLiteral("TreeView"));
    TreeView->setHeaderHidden(true);
    TreeView->setDragDropMode(QAbstractItemView::NoDragDrop);
    TreeView->setDragEnabled(false);
    TreeView->setExpandsOnDoubleClick(false);
    TreeView->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    TreeView->setSelectionMode(QAbstractItemView::SingleSelection);
    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    Button2 = new QPushButton(QStringLiteral("Cancel"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setAutoDefault(false);
    RefreshTimer = new QTimer(this);
    RefreshTimer->setObjectName(QStringLiteral("RefreshTimer"));
    RefreshTimer->setInterval(10);
    RefreshTimer->setSingleShot(true);

    auto *grid = new QGridLayout(this);
    grid->addWidget(FolderEdit, 0, 0);
    grid->addWidget(SpeedButton1, 0, 1);
    grid->addWidget(TreeView, 1, 0, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    buttons->addStretch();
    grid->addLayout(buttons, 2, 0, 1, 2);
    // Sizes are given for 96 dpi and scaled. At 144 dpi the factor is 1.5, so the minimum is
    // 510x255 and the start size 570x630.
    const double scale = logicalDpiX() > 0 ? logicalDpiX() / 96.0 : 1.0;
    setMinimumSize(int(340 * scale), int(170 * scale));
    resize(int(380 * scale), int(420 * scale));

    connect(SpeedButton1, &QToolButton::clicked, this, &TSelectFolderForm::SpeedButton1Click);
    connect(Button1, &QPushButton::clicked, this, &TSelectFolderForm::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TSelectFolderForm::reject);
    connect(TreeView, &QTreeView::doubleClicked, this, &TSelectFolderForm::Button1Click);
    connect(TreeView->itemDelegate(), &QAbstractItemDelegate::closeEditor, RefreshTimer, qOverload<>(&QTimer::start));
    connect(RefreshTimer, &QTimer::timeout, this, [this] {
        KeepChosen();
        UpdateFolderEdit();
        TreeView->scrollTo(TreeView->currentIndex());
    });
}

int TSelectFolderForm::SelectFolder(const QString &root, const QString &initial)
{
    Prepare(root, initial);
    return exec();
}

void TSelectFolderForm::reject()
{
    done(2);
}

void TSelectFolderForm::Prepare(const QString &root, const QString &initial)
{
    // A fresh model each time: it reads the folders again and tells when each is read.
    TreeView->setModel(nullptr);
    delete Model;
    Model = new TFolderModel(this);
    connect(Model, &QFileSystemModel::directoryLoaded, this, &TSelectFolderForm::DirectoryLoaded);
    connect(Model, &TFolderModel::NameRefused, this, [] { QApplication::beep(); });
    // A rename of the chosen folder carries Chosen along: choosing /a/New folder and renaming it
    // Docs makes Chosen /a/Docs.
    connect(Model, &QFileSystemModel::fileRenamed, this, [this](const QString &parent, const QString &from, const QString &to) {
        if (Chosen == QDir(parent).filePath(from))
            Chosen = QDir::cleanPath(QDir(parent).filePath(to));
        RefreshTimer->start();
    });
    // While rows are removed the tree moves its current index, and ModelRemoving keeps those moves
    // from changing Chosen. KeepChosen then runs on the next event-loop turn.
    connect(Model, &QAbstractItemModel::rowsAboutToBeRemoved, this, [this] { ModelRemoving = true; });
    connect(Model, &QAbstractItemModel::rowsRemoved, this, [this] {
        ModelRemoving = false;
        QTimer::singleShot(0, this, &TSelectFolderForm::KeepChosen);
    });
    Chosen.clear();
    // A root that is not there is never made; the whole file system is shown instead.
    RootPath = FolderTreeRoot(root);
    if (RootPath.isEmpty())
        RootPath = FolderTreeRoot(QString());
    PendingStart = FolderToOpen(RootPath, initial);
    // The part of the start path below the root decides whether hidden folders are listed. With
    // root /home/u and start /home/u/.cfg/x that part is /.cfg/x, so QDir::Hidden is added and the
    // start folder can be found.
    const QString below = PendingStart.mid(RootPath.size());
    if (below.startsWith(u'.') || below.contains(QStringLiteral("/.")))
        Model->setFilter(Model->filter() | QDir::Hidden);
    TreeView->setModel(Model);
    for (int column = 1; column < Model->columnCount(); ++column)
        TreeView->hideColumn(column);
    // This is connected after setModel, because setModel gives the view a new selection model.
    connect(TreeView->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &current) {
        if (!ModelRemoving)
            Chosen = current.isValid() ? QDir::cleanPath(Model->filePath(current)) : QString();
        UpdateFolderEdit();
    });
    const QModelIndex rootIndex = Model->setRootPath(RootPath);
    // The system's root shows as a folder of its own; another root shows what it holds.
    TreeView->setRootIndex(RootPath == QDir::rootPath() ? QModelIndex() : rootIndex);
    // A start equal to a root other than the system's is the tree's hidden root row itself, so
    // there is nothing to select.
    if (PendingStart == RootPath && RootPath != QDir::rootPath())
        PendingStart.clear();
    if (!PendingStart.isEmpty()) {
        // Open the way down; the start folder is selected once its parent has been read.
        QString path = PendingStart;
        QStringList way;
        // Collects the ancestors from the root down: root /r with start /r/a/b gives /r, then
        // /r/a. Each is expanded and fetched so that its children get read.
        while (path != RootPath && path != QDir::rootPath()) {
            path = QFileInfo(path).path();
            way.prepend(path);
        }
        for (const QString &folder : way) {
            const QModelIndex index = Model->index(folder);
            TreeView->expand(index);
            if (Model->canFetchMore(index))
                Model->fetchMore(index);
        }
    }
    UpdateFolderEdit();
    // With nothing pending the signal still comes, on the next event-loop turn, after exec has
    // begun.
    if (PendingStart.isEmpty())
        QTimer::singleShot(0, this, &TSelectFolderForm::StartFolderShown);
}

void TSelectFolderForm::DirectoryLoaded(const QString &path)
{
    // Only the read of the start folder's parent matters. PendingStart is cleared before
    // selecting, so later reads do nothing and StartShown turns true, even when the folder has
    // gone and nothing is selected.
    if (PendingStart.isEmpty() || QDir::cleanPath(path) != QFileInfo(PendingStart).path())
        return;
    const QModelIndex index = Model->index(PendingStart);
    PendingStart.clear();
    if (index.isValid()) {
        TreeView->setCurrentIndex(index);
        TreeView->scrollTo(index, QAbstractItemView::PositionAtCenter);
    }
    UpdateFolderEdit();
    Q_EMIT StartFolderShown();
}

QModelIndex TSelectFolderForm::FolderIndex() const
{
    const QString path = ChosenFolder();
    return path.isEmpty() ? QModelIndex() : Model->index(path);
}

QString TSelectFolderForm::ChosenFolder() const
{
    if (!Chosen.isEmpty())
        return Chosen;
    // At the system root an empty answer means nothing is chosen, which disables OK. Any other
    // root counts as chosen itself.
    return RootPath == QDir::rootPath() ? QString() : RootPath;
}

void TSelectFolderForm::KeepChosen()
{
    // Nothing happens while a name is being edited, since moving the current row would commit and
    // close the editor.
    if (Chosen.isEmpty() || TreeView->Editing())
        return;
    const QModelIndex current = TreeView->currentIndex();
    if (!QFileInfo(Chosen).isDir()) {
        // Gone from the disk: the tree's selection is the answer now.
        Chosen = current.isValid() ? QDir::cleanPath(Model->filePath(current)) : QString();
        UpdateFolderEdit();
        return;
    }
    if (current.isValid() && QDir::cleanPath(Model->filePath(current)) == Chosen)
        return;
    // The index is invalid while the parent has not yet been read again. The tree is then left
    // alone, and Chosen is kept for a later try.
    const QModelIndex index = Model->index(Chosen);
    if (index.isValid())
        TreeView->setCurrentIndex(index);
}

void TSelectFolderForm::UpdateFolderEdit()
{
    const QString path = ChosenFolder();
    FolderEdit->setText(QDir::toNativeSeparators(path));
    Button1->setEnabled(!path.isEmpty());
    SpeedButton1->setEnabled(!path.isEmpty());
}

void TSelectFolderForm::SpeedButton1Click()
{
    const QModelIndex parent = FolderIndex();
    if (!parent.isValid())
        return;
    // The new folder goes inside the chosen one and is named by FreeFolderName from the button's
    // tool tip text.
    const QString name = FreeFolderName(Model->filePath(parent), SpeedButton1->toolTip());
    const QModelIndex made = Model->mkdir(parent, name);
    if (!made.isValid()) {
        QApplication::beep();
        return;
    }
    TreeView->expand(parent);
    TreeView->setCurrentIndex(made);
    TreeView->scrollTo(made);
    UpdateFolderEdit();
    TreeView->setFocus();
    TreeView->edit(made);
}

void TSelectFolderForm::Button1Click()
{
    // While a name is being edited, OK or a double click only commits the name; a second press
    // accepts.
    if (TreeView->Editing()) {
        TreeView->FinishEditing();
        return;
    }
    // The tree, not the box, says which folder it is: a name just edited may not show there yet.
    UpdateFolderEdit();
    if (!ChosenFolder().isEmpty())
        done(1);
}
