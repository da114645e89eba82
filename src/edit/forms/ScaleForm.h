#pragma once
// The "Scale to fit" dialog: what to scale (the selection or all) and how (to the selected
// pages, into a number of pages, or by a percentage), with or without keeping the aspect
// ratio. It is made once and keeps the last choice for the next time.
#include "edit/commands/ScaleCommands.h"

#include <QDialog>

class QCheckBox;
class QDialogButtonBox;
class QRadioButton;
class QSpinBox;

class TScaleForm : public QDialog
{
    Q_OBJECT
public:
    explicit TScaleForm(QWidget *parent = nullptr);
    // Enables what can be offered: "&Selection" only with a selection ("&All" is forced
    // otherwise), the page selection only when pages are selected.
    void Prime(const TScaleOffer &offer);
    TScaleChoice Choice() const;

    QRadioButton *SelRB = nullptr, *AllRB = nullptr;
    QRadioButton *PageSelRB = nullptr, *NewPageRB = nullptr, *ZoomRB = nullptr;
    QSpinBox *WideSpin = nullptr, *TallSpin = nullptr, *ZoomSpin = nullptr;
    QCheckBox *RatioCB = nullptr;
    QDialogButtonBox *Buttons = nullptr;

private:
    // The spin edits follow their choice; "Sc&ale to" keeps the aspect ratio.
    void UpdateControls();
    bool RatioWanted = true; // the user's own setting, kept while "Sc&ale to" forces it
};
