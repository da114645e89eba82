#pragma once
// Showing a catalogue message in three parts: the message, "More information" and "What you
// should do". Core code calls ShowHelpMessage; where the text goes is decided by the installed
// sink: the viewer installs the message dialog, and without one the parts go to stderr.

#include <QString>

// Button bits of a message.
inline constexpr int mbYes = 1;
inline constexpr int mbNo = 2;
inline constexpr int mbOK = 4;
inline constexpr int mbCancel = 8;
inline constexpr int mbAction = 32;
inline constexpr int mbYesNoCancel = mbYes | mbNo | mbCancel;

// Results: the button pressed. Closing the window counts as Cancel.
inline constexpr int mrNone = 0;
inline constexpr int mrOk = 1;
inline constexpr int mrCancel = 2;
inline constexpr int mrAction = 4;
inline constexpr int mrYes = 6;
inline constexpr int mrNo = 7;

// Kinds: they select the title, icon and sound.
inline constexpr int mkWarning = 0;
inline constexpr int mkError = 1;
inline constexpr int mkInformation = 2;
inline constexpr int mkConfirm = 3;

struct THelpMessage {
    QString Message;
    QString Info;
    QString Remedy;
    int HelpContext = 0;  // help topic, 0 for none
    int Buttons = mbOK;
    int Kind = mkInformation;
    QString ActionCaption;  // caption of the Action button when mbAction is set
};

// Title of a kind ("Warning", "ERROR", "Information", "Confirm"; empty for others), from
// the catalogue.
QString MessageKindTitle(int kind);

class THelpMessageSink
{
public:
    // A sink that is still installed uninstalls itself.
    virtual ~THelpMessageSink();
    // Shows the message and answers the result of the button pressed.
    virtual int Show(const THelpMessage &message) = 0;
};

// Writes the parts to stderr and answers without asking: a message with an OK button
// answers mrOk, every other one answers mrCancel, as if the window had been closed, so
// that nothing is overwritten or deleted on behalf of a user who was never asked.
class TStderrHelpMessageSink : public THelpMessageSink
{
public:
    int Show(const THelpMessage &message) override;
    // The text written for a message (also used by tests).
    static QString Format(const THelpMessage &message);
};

// Installs `sink` (not owned; nullptr restores the stderr sink). Answers the previous one.
THelpMessageSink *SetHelpMessageSink(THelpMessageSink *sink);
THelpMessageSink *CurrentHelpMessageSink();

// Shows a message through the current sink and answers the modal result.
int ShowHelpMessage(const QString &message, const QString &info, const QString &remedy,
                    int helpContext, int buttons, int kind);
// As ShowHelpMessage with an Action button captioned `actionCaption` added.
int ShowHelpMessageAction(const QString &message, const QString &info, const QString &remedy,
                          int helpContext, int buttons, int kind, const QString &actionCaption);
