#pragma once
// "Select Folkwright Pro database": a database folder chosen by its name inside a root folder.
// OK answers 1 with the chosen folder; "&GEDCOM" answers GedcomResult (import a GEDCOM file
// instead).
#include <QDialog>

class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

class TDatabaseForm : public QDialog
{
    Q_OBJECT
public:
    static constexpr int GedcomResult = 100;
    explicit TDatabaseForm(QWidget *parent = nullptr);

    // Starts at a database folder: its parent becomes the root folder and its name the chosen
    // name. An empty path leaves both empty.
    void Prepare(const QString &databasePath);
    // The folder the root and the name make.
    QString ChosenPath() const;
    // Whether the name is one folder name that holds a family database in the root folder.
    bool NameUsable() const;

    QLineEdit *Edit1, *PathEdit;
    QListWidget *DatabaseList;
    QPushButton *OKBtn, *CancelBtn, *GEDBtn, *BrowseBtn;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void RefreshList();
    void NameCheck();
    void Browse();
    void TryAccept();
};
