#pragma once
// "Find text": a small window beside the chart that searches the chart's texts from the
// element after the last one found, downwards through the chart.
#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

class TFindTextForm : public QDialog
{
    Q_OBJECT
public:
    explicit TFindTextForm(QWidget *parent = nullptr);

    QLineEdit *FindEdit = nullptr;
    QCheckBox *MatchCaseCB = nullptr;
    QCheckBox *WholeWordsCB = nullptr;
    QPushButton *FindBtn = nullptr;
    QPushButton *CloseBtn = nullptr;

    QString Text() const;
    bool MatchCase() const;
    bool WholeWords() const;

Q_SIGNALS:
    // "Find next" was pressed with text to look for.
    void FindRequested();
};
