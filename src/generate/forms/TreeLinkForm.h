#pragma once
// "Folkwright Pro database link": attaches or edits the database link of one text element:
// the database, person or family, the record code, the format (with fields dragged from the
// list of the table's fields) and whether the text is locked against updates.
#include "generate/TreeLink.h"

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
struct TTreeLink;
struct TDBLink;

class TTreeLinkForm : public QDialog
{
    Q_OBJECT
public:
    explicit TTreeLinkForm(QWidget *parent = nullptr);

    // Fills the dialog from a text's link: the combo lists the linked databases' paths and
    // selects the link's entry; formats are the current formats of the five data types, which
    // a data type dropped on the format box puts there.
    void Prepare(const std::vector<TDBLink *> &links, const TTreeLink &link, const QStringList &formats);
    // The fields of the chosen table into the field list; empty without a database.
    void FillFieldList();
    // Checks the format box against the chosen table; an invalid format is accepted only when
    // the user says so (otherwise the format box gets the focus).
    bool ValidateFormat();
    // What the dialog holds.
    TTreeLinkChoice Choice() const;
    // Drops fields (or a data type) on the format box at a character position; used by the
    // format box's drop handling.
    void DropFields(int pos, const QStringList &fields);
    void DropDataType(int row);

    QComboBox *DBCombo;
    QPushButton *BrowseBtn, *SelectBtn, *ClearBtn, *OKBtn, *CancelBtn;
    QRadioButton *PersRB, *FamRB;
    QLabel *CodeLabel, *RecordLabel, *RecordDisplay;
    QLineEdit *CodeEdit;
    QListWidget *DataTypeList, *FieldList;
    QPlainTextEdit *FormatMemo;
    QCheckBox *LockCB;

Q_SIGNALS:
    // The person or family selection made the chosen database the active one.
    void DatabaseActivated();

protected:
    void accept() override;

private:
    void TableChanged();
    void CodeChanged();
    void Browse();
    void Clear();
    // Chooses the record from the person or family selection dialog.
    void Select();
    void UpdateControls();
    QString Folder() const;
    QStringList Formats;
    bool Filling = false;
};

// The "Database link..." command for one text element: shows the dialog and, on OK, stores the
// link (one undo step) and expands the text. False when the user cancelled.
class TChartEditor;
class TChartText;
class TLinkExpander;
bool RunTreeLink(TTreeLinkForm &form, TChartEditor &editor, TChartText &text, TLinkExpander &expander,
                 const QStringList &formats);
