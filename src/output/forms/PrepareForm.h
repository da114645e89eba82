#pragma once
// "Prepare chart for sending": the folder that takes the chart's picture files, whether a copy
// of the chart goes there too and whether the folder is cleared first.
#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
struct TSettings;

class TPrepareForm : public QDialog
{
    Q_OBJECT
public:
    explicit TPrepareForm(QWidget *parent = nullptr);

    // Shows the dialog with the settings' values and the chart's picture count. On OK the
    // values (and a switched-off clearing warning) go back into the settings; answers whether
    // the user chose OK.
    bool Execute(TSettings &settings, int imageCount);
    // Fills the controls from the settings and the picture count.
    void ShowValues(const TSettings &settings, int imageCount);

    QLabel *ExplanationLabel;
    QLineEdit *ImageCountEdit;
    QLabel *NotNeededLabel;
    QLineEdit *DirEdit;
    QPushButton *BrowseBtn;
    QCheckBox *CopyChartCB;
    QCheckBox *ClearCB;
    QPushButton *OKBtn, *CancelBtn;

    // OK: a usable folder, and the clearing warning answered with OK when it is asked.
    void OKBtnClick();
    void BrowseBtnClick();

    // Whether the clearing warning is asked ([Prefs] ClearPrep); the warning's check box
    // switches it off.
    bool WarnBeforeClearing = true;

private:
    // The warning "All the files in folder ... are about to be deleted."; answers whether to go on.
    bool ConfirmClearing(const QString &folder);
};

