#pragma once
// "Linked Folkwright Pro databases": the family databases the chart's texts are linked to, with
// how many texts use each, and a way to point an entry at the folder a database moved to.
#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class TChartEditor;

class TLinksForm : public QDialog
{
    Q_OBJECT
public:
    TLinksForm(TChartEditor &editor, QWidget *parent = nullptr);

    // Lists the chart's linked databases with their use counts (counted afresh) and clears the
    // replacement.
    void Prepare();
    // The list line of an entry: its path and its use count in brackets.
    static QString LineText(const QString &path, int uses);
    // Whether the selected entry may be replaced by the folder typed: not a Legacy family file,
    // a folder holding a family database, and another path than the entry's.
    bool CanReplace() const;
    // "&Replace": points the selected entry at the folder typed (one undo step).
    bool ReplaceSelected();

    QLabel *DBLabel, *ReplaceLabel;
    QListWidget *DBList;
    QLineEdit *NewNameEdit;
    QPushButton *BrowseBtn, *ReplaceBtn, *CloseBtn;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void UpdateControls();
    void Browse();
    bool SelectedIsLegacy() const;
    TChartEditor &Editor;
};
