#pragma once
// The message dialog: a message in three parts (the message, "More information" and "What you
// should do"), an icon and title by kind, and a row of buttons chosen by bits.
#include "messages/HelpMessage.h"

#include <QDialog>
#include <QIcon>
#include <QList>
#include <QPointer>

#include <functional>

class QGroupBox;
class QPlainTextEdit;
class QPushButton;

class TErrorHelpForm : public QDialog
{
    Q_OBJECT
public:
    explicit TErrorHelpForm(QWidget *parent = nullptr);

    // Designed geometry.
    static constexpr int ClientWidth = 480;
    static constexpr int ButtonWidth = 70;   // every button of the row is as wide as OK
    static constexpr int ButtonHeight = 25;
    static constexpr int ButtonGap = 16;
    static constexpr int ScrollBarLines = 8;  // the message gets a scroll bar from this many lines

    // Fills the dialog for `message` without showing it.
    void PrepareMessage(const THelpMessage &message);
    // Prepares, shows modally (centred on the screen) and answers the button's result.
    int ShowMessage(const THelpMessage &message);

    // Number of lines the message memo shows for its text, wrapped at the memo's width.
    int MessageLineCount() const;
    int Kind() const { return MessageKind; }
    int HelpContext() const { return HelpContextValue; }
    // The default button (focused on showing), or nullptr when no button is visible.
    QPushButton *DefaultButton() const { return DefaultBtn; }
    bool Expanded() const;

    // Icon of each kind (index into IconList) and sound (0 none, 1 warning, 2 error,
    // 3 question).
    static int IconOfKind(int kind);
    static int SoundOfKind(int kind);

    // Called with a sound number when the Beep toggle is down; the default beeps.
    static std::function<void(int sound)> &SoundPlayer();
    // Called with the help context when Help is pressed; the program installs its help.
    static std::function<void(int context)> &HelpHandler();

    // Controls, named as designed.
    QWidget *LogoPB = nullptr;
    QPlainTextEdit *MessageMemo = nullptr;
    QPushButton *InfoBtn = nullptr;
    QPushButton *HelpBtn = nullptr;
    QPushButton *SoundBtn = nullptr;
    QGroupBox *GroupBox2 = nullptr;
    QPlainTextEdit *InfoMemo = nullptr;
    QGroupBox *GroupBox3 = nullptr;
    QPlainTextEdit *DoMemo = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *YesBtn = nullptr;
    QPushButton *NoBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
    QPushButton *ActionBtn = nullptr;
    QList<QIcon> IconList;

public Q_SLOTS:
    void InfoBtnClick();
    void HelpBtnClick();
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void LayOutButtons();
    void ApplyHeight();

    int MessageKind = -1;
    int HelpContextValue = 0;
    int HelpBtnDesignedTop = 0;
    QPushButton *DefaultBtn = nullptr;
};

// Shows messages in the dialog. The dialog is made once, with `parent` (the main window) as
// its popup parent, and lives as long as the sink.
class TDialogHelpMessageSink : public THelpMessageSink
{
public:
    explicit TDialogHelpMessageSink(QWidget *parent = nullptr);
    ~TDialogHelpMessageSink() override;
    int Show(const THelpMessage &message) override;
    TErrorHelpForm *Form() const { return FormPtr; }

private:
    // The parent may delete the form first.
    QPointer<TErrorHelpForm> FormPtr;
};
