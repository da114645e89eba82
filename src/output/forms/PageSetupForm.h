#pragma once
// "Page setup": paper, orientation, margins, footer, page numbers, print order and blank
// pages. The dialog edits its own copy of the values; only OK hands them to the page setup.
#include "output/PageSetup.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPrinter;
class QPushButton;
class QRadioButton;
class TCustomPaperForm;

class TPageSetupForm : public QDialog
{
    Q_OBJECT
public:
    TPageSetupForm(TPageSetup &setup, QWidget *parent = nullptr);

    // Shows the dialog for the page setup; answers true after OK. `screenDpi` sizes the grid.
    bool Execute(int screenDpiX, int screenDpiY, QPrinter *printer);

    // Controls, named as the program's other code refers to them.
    QRadioButton *InchesRB, *MMRB;
    QLineEdit *LeftEdit, *TopEdit, *RightEdit, *BottomEdit;
    QListWidget *PaperList;
    QLineEdit *WidthEdit, *HeightEdit;
    QRadioButton *PortraitRB, *LandscapeRB;
    QLabel *OrientationPicture;
    QCheckBox *FooterCB;
    QLineEdit *FooterText;
    QCheckBox *DateCB;
    QRadioButton *FooterLeftRB, *FooterCentreRB, *FooterRightRB;
    QCheckBox *NumberCB;
    QLineEdit *NumberText;
    QRadioButton *NumberLeftRB, *NumberCentreRB, *NumberRightRB;
    QLineEdit *FooterDist;
    QRadioButton *AccDownRB, *DownAccRB;
    QCheckBox *BlankCB;
    QLabel *PrinterDesc;
    QPushButton *SetupBtn;
    QMenu *PaperMenu;

    // OK's checks: converts the boxes, validates and, when all is well, stores the values.
    bool ApplyValues();
    void ShowValues();

private Q_SLOTS:
    void PaperListClick();
    void SizeEdited();
    void OrientationClick();
    void UnitsClick();
    void SetFooterNumberAlign();
    void AddPaperClick();
    void EditPaperClick();
    void DeletePaperClick();
    void SetupBtnClick();

private:
    void FillPaperList(int select);
    void RefreshWidthHeight();
    void UpdatePrinterDesc();
    int AlignOf(QRadioButton *left, QRadioButton *centre) const;

    TPageSetup &Setup;
    TCustomPaperForm *CustomPaperForm;
    QPrinter *Printer = nullptr;
    int ScreenDpiX = 96, ScreenDpiY = 96;
    bool Inches = false;     // the units the boxes show now
    int PaperIndex = 0;      // the selected entry while the dialog is open
    int32_t CustomWidth = 0, CustomHeight = 0; // entry 0's typed size
    bool Refreshing = false;
};
