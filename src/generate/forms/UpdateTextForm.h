#pragma once
// "Update text": which linked texts to refresh from their databases: the whole chart or the
// selection, every linked database or the ones ticked in the list.
#include "generate/UpdateText.h"

#include <QDialog>
#include <vector>

class QCheckBox;
class QListWidget;
class QPushButton;
class QRadioButton;
struct TDBLink;

class TUpdateTextForm : public QDialog
{
    Q_OBJECT
public:
    explicit TUpdateTextForm(QWidget *parent = nullptr);

    // Fills the dialog for a chart: "Selection" only with a selection (otherwise "All" is
    // chosen), the list with the linked databases that texts use, sorted by path, none chosen.
    void Prepare(const std::vector<TDBLink *> &links, bool hasSelection);
    // What the user chose.
    TUpdateTextChoice Choice() const;

    QRadioButton *AllRB, *SelectionRB;
    QCheckBox *AllDBCB;
    QListWidget *DBList;
    QPushButton *OKBtn, *CancelBtn;

private:
    void UpdateControls();
};

// The "Update text" command: shows the dialog for the editor's chart and, on OK, refreshes the
// chosen texts as one undo step. Answers the databases that could not be read; cancelled is set
// when the user cancelled (then nothing changed).
class TChartEditor;
class TLinkExpander;
QStringList RunUpdateText(TUpdateTextForm &form, TChartEditor &editor, TLinkExpander &source, bool &cancelled);
