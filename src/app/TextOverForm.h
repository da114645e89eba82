#pragma once
// The enlarge-text pop-up: a borderless window near the cursor that shows a text element
// legibly while the view is zoomed far out.
#include "chart/ChartTypes.h"

#include <QFont>
#include <QWidget>

class TChartText;

class TTextOverForm : public QWidget
{
    Q_OBJECT
public:
    explicit TTextOverForm(QWidget *parent = nullptr);

    // Lays the text element out in the enlarge font (or the element's own font at the enlarge
    // font's size) and sizes the window to it.
    void ShowText(TChartText *text, const TFontSpec &enlargeFont, bool useElementStyle, TColour background);
    TChartText *Shown = nullptr;
    QString TextShown;
    QFont FontShown;
    int Flags = 0;
    QRect TextRect;

protected:
    void paintEvent(QPaintEvent *) override;
    void hideEvent(QHideEvent *) override;
};
