#pragma once
// The selection dialogs over a record grid: "Select person", "Select family", and the root
// selection of a generated chart, which adds the run's options to the grid.
#include "generate/GenerationRun.h"
#include "generate/RecordGrid.h"

#include <QDialog>
#include <QPixmap>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableView;
class QVBoxLayout;

// The grid part that all three dialogs share: the grid sorted by a clicked header section, the
// incremental search box labelled with the sort column's title, and the code box that follows
// the grid and moves it.
class TRecordSelForm : public QDialog
{
    Q_OBJECT
public:
    TRecordSelForm(TGridKind kind, QWidget *parent = nullptr);

    // Shows the records of a database, positioned on a code (-1: the first row).
    void Prepare(std::shared_ptr<TDatabase> db, qint64 presetCode);
    // The code of the chosen record once the dialog closed with OK.
    qint64 Code() const;
    // Whether the code box holds the code of a record of the grid.
    bool CodeValid() const;

    TRecordGridModel *Model;
    QTableView *Grid;
    QLabel *ShortLabel, *CodeLabel;
    QLineEdit *ShortEdit, *CodeEdit;
    QPushButton *OKBtn, *CancelBtn;

public Q_SLOTS:
    void accept() override;

protected:
    // The grid part, for the dialog's own layout.
    QWidget *GridPanel;
    void SortBy(int column);
    void MoveToRow(int row);
    void showEvent(QShowEvent *event) override;

private:
    void GridRowChanged();
    void ShortEditChanged();
    void CodeEditChanged();
    void UpdateSearchBox();
    bool Following = false; // the grid and the code box are moving each other
};

class TPersonSelForm : public TRecordSelForm
{
    Q_OBJECT
public:
    explicit TPersonSelForm(QWidget *parent = nullptr);
};

class TFamilySelForm : public TRecordSelForm
{
    Q_OBJECT
public:
    explicit TFamilySelForm(QWidget *parent = nullptr);
};

// The root selection dialog of the three chart kinds.
class TRootSelForm : public TRecordSelForm
{
    Q_OBJECT
public:
    explicit TRootSelForm(QWidget *parent = nullptr);

    // Captions the dialog "Import <kind> from <source>" and enables the options that the kind
    // and a linked run allow.
    void SetOptionsVisible(int kind, bool linked);
    int Kind() const { return ChartKind; }
    bool Linked() const { return LinkedRun; }
    void SetSource(const QString &source) { Source = source; }

    // The import profile list: names in the order given, the loaded one selected on show.
    void FillSetupsList(const QStringList &names, const QString &loaded);
    // Called with a profile's name when the user chooses it from the list.
    std::function<void(const QString &)> ProfileChosen;

    void SetRootOptions(const TRootOptions &options);
    // What the controls say; the privacy and probable-link settings only count when enabled.
    TRootOptions RootOptions() const;
    // The request for the run: kind, root code, linked flag, undo name and options.
    TGenerationRequest Request(const TImportOptions &importOptions) const;

    QComboBox *ImportSetupList;
    QGroupBox *LayoutGenPanel, *LayoutAlignPanel, *CirclePanel, *GenPanel, *PicsPanel;
    QRadioButton *VertRB, *HorizRB, *CentreRB, *LeftRB;
    QSpinBox *CircExtraWidthSpin, *GenSpin, *PicMaxSpin, *PrivSpin;
    QLabel *LayoutImage, *PicLabel, *PrivLabel;
    QCheckBox *AllGenCB, *PersonCB, *MarriageCB, *MarrLineCB, *GroupCB, *StatsCB, *DupsCB, *BoxCB, *JoinedCB,
        *PrivateCB, *ProbableCB, *PicsCB, *PrintFlagCB, *FullSizedCB;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void AllGenChanged();
    void PicsChanged();
    void DirectionChanged();
    void UpdateLayoutImage();
    int ChartKind = ckDescendant;
    bool LinkedRun = false;
    QString Source;
    QString LoadedProfile;
    bool FillingSetups = false;
};

// The picture of a tree layout (ancestral or descendant, vertical or horizontal, centred or
// at the first child) or of the wheel, drawn for the root selection dialog.
QPixmap LayoutPicture(int kind, bool vertical, bool centred, QSize size);
