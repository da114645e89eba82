#pragma once
// "Select folder": the folder tree every Browse button for a folder opens. The user picks a
// folder or makes a new one and names it in place. The tree reads the disk in the background,
// so the start folder is selected once its parent folder has been read.
#include <QDialog>
#include <QFileSystemModel>
#include <QTreeView>

class QLineEdit;
class QPushButton;
class QTimer;
class QToolButton;

// Asks for a folder, starting at `folder`; on OK answers true and puts the chosen folder's path
// into `folder`.
bool SelectFolder(QWidget *parent, QString &folder);

// Folders only. A name is changed only to a single unused path component, and nothing is
// dragged or dropped.
class TFolderModel : public QFileSystemModel
{
    Q_OBJECT
public:
    explicit TFolderModel(QObject *parent = nullptr);
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

Q_SIGNALS:
    // A typed name was not taken.
    void NameRefused(const QString &name);
};

// The tree: Enter (or Escape) while a name is being edited ends (or drops) the edit there, and
// goes no further.
class TFolderTree : public QTreeView
{
    Q_OBJECT
public:
    using QTreeView::QTreeView;
    using QTreeView::edit;
    bool Editing() const { return state() == EditingState; }
    // Commits the name being edited and closes its editor.
    void FinishEditing();

protected:
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

class TSelectFolderForm : public QDialog
{
    Q_OBJECT
public:
    explicit TSelectFolderForm(QWidget *parent = nullptr);

    // Shows the dialog modally; `root` empty means the whole file system. Answers 1 for OK,
    // 2 for Cancel.
    int SelectFolder(const QString &root, const QString &initial);
    // The tree as it will open (SelectFolder calls it; tests call it before showing).
    void Prepare(const QString &root, const QString &initial);
    // The path of the selected folder.
    QString ChosenFolder() const;
    // Whether the start folder has been selected (or there is none to select).
    bool StartShown() const { return PendingStart.isEmpty(); }

    QLineEdit *FolderEdit;
    QToolButton *SpeedButton1;
    TFolderTree *TreeView;
    QPushButton *Button1, *Button2;
    QTimer *RefreshTimer;
    TFolderModel *Model = nullptr;

public Q_SLOTS:
    void SpeedButton1Click();
    void Button1Click();
    void reject() override;

Q_SIGNALS:
    // The start folder is selected and in view.
    void StartFolderShown();

private:
    void DirectoryLoaded(const QString &path);
    void UpdateFolderEdit();
    QModelIndex FolderIndex() const;
    // Selects the chosen folder again when the tree lost it while re-reading its parent.
    void KeepChosen();

    QString RootPath;
    // The folder the user chose: the tree's rows come and go as it re-reads the disk, and a
    // row it drops for a while must not change the answer.
    QString Chosen;
    bool ModelRemoving = false;
    QString PendingStart; // the start folder, until its parent folder has been read
};
