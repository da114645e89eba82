#pragma once
// "User-defined paper size": name, width and height of a paper of the user's own.
#include <QDialog>

class QLineEdit;
class QLabel;
class TPaperList;

class TCustomPaperForm : public QDialog
{
    Q_OBJECT
public:
    explicit TCustomPaperForm(QWidget *parent = nullptr);

    // Adds a paper (editing = -1) or edits entry `editing` of the list. Answers the index of the
    // new or edited entry, or -1 when cancelled.
    int Execute(TPaperList &papers, int editing, bool inches);

    QLineEdit *NameEdit;
    QLineEdit *WidthEdit;
    QLineEdit *HeightEdit;
    QLabel *UnitLabel;

    // Checks the typed values as OK does; answers false after showing the message.
    bool Validate();

private:
    TPaperList *Papers = nullptr;
    int Editing = -1;
    bool Inches = false;
    int32_t TypedWidth = 0, TypedHeight = 0;
};
