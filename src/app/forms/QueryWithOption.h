#pragma once
// A question with Yes, No and Cancel and a check box below it ("don't ask me again"), as the
// grid spacing question of a generated chart asks it.
#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

class TQueryWithOption : public QDialog
{
    Q_OBJECT
public:
    enum TAnswer { Yes, No, Cancel };
    explicit TQueryWithOption(QWidget *parent = nullptr);

    // Shows the question with the check box cleared; answers the button pressed (Escape and
    // closing the window are Cancel). OptionChecked() tells what the box said.
    TAnswer Ask(const QString &question, const QString &option);
    bool OptionChecked() const;

    QLabel *QuestionLabel;
    QCheckBox *OptionCB;
    QPushButton *YesBtn, *NoBtn, *CancelBtn;
};
