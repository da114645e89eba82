/*
 * Routes every help message through one replaceable sink: Sink holds the installed one, and while
 * it is null CurrentHelpMessageSink falls back to a static stderr sink. ShowHelpMessage and
 * ShowHelpMessageAction pack their arguments into a THelpMessage and answer whatever the sink's
 * Show returns.
 */
#include "messages/HelpMessage.h"
#include "messages/MessageCatalogue.h"

#include <cstdio>

namespace {

TStderrHelpMessageSink &StderrSink()
{
    // Created on first use and kept for the rest of the run, so the fallback is always there.
    static TStderrHelpMessageSink sink;
    return sink;
}

THelpMessageSink *Sink = nullptr;

} // namespace

THelpMessageSink::~THelpMessageSink()
{
    // Uninstalling only when this sink is the current one keeps Sink from pointing at a destroyed
    // object without disturbing a different installed sink.
    if (Sink == this)
        Sink = nullptr;
}

QString MessageKindTitle(int kind)
{
    switch (kind) {
    case mkWarning: return MiscText[2];
    case mkError: return MiscText[3];
    case mkInformation: return MiscText[0];
    case mkConfirm: return MiscText[1];
    default: return QString();
    }
}

QString TStderrHelpMessageSink::Format(const THelpMessage &message)
{
    // Both \r\n and a lone \r become \n for the terminal.
    auto lines = [](QString text) {
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        return text;
    };
    QString out;
    const QString title = MessageKindTitle(message.Kind);
    if (!title.isEmpty())
        out += title + QLatin1String(": ");
    out += lines(message.Message) + QLatin1Char('\n');
    if (!message.Info.isEmpty())
        out += QLatin1String("More information: ") + lines(message.Info) + QLatin1Char('\n');
    if (!message.Remedy.isEmpty())
        out += QLatin1String("What you should do: ") + lines(message.Remedy) + QLatin1Char('\n');
    return out;
}

int TStderrHelpMessageSink::Show(const THelpMessage &message)
{
    const QByteArray text = Format(message).toLocal8Bit();
    std::fwrite(text.constData(), 1, size_t(text.size()), stderr);
    std::fflush(stderr);
    // Only the OK bit decides: buttons mbYes | mbNo answer mrCancel, never mrYes.
    return (message.Buttons & mbOK) ? mrOk : mrCancel;
}

THelpMessageSink *SetHelpMessageSink(THelpMessageSink *sink)
{
    // With no sink installed, the previous sink reported is the stderr sink, not nullptr; passing
    // it back installs it explicitly.
    THelpMessageSink *previous = CurrentHelpMessageSink();
    Sink = sink;
    return previous;
}

THelpMessageSink *CurrentHelpMessageSink()
{
    return Sink ? Sink : &StderrSink();
}

int ShowHelpMessage(const QString &message, const QString &info, const QString &remedy,
                    int helpContext, int buttons, int kind)
{
    THelpMessage m;
    m.Message = message;
    m.Info = info;
    m.Remedy = remedy;
    m.HelpContext = helpContext;
    m.Buttons = buttons;
    m.Kind = kind;
    return CurrentHelpMessageSink()->Show(m);
}

int ShowHelpMessageAction(const QString &message, const QString &info, const QString &remedy,
                          int helpContext, int buttons, int kind, const QString &actionCaption)
{
    THelpMessage m;
    m.Message = message;
    m.Info = info;
    m.Remedy = remedy;
    m.HelpContext = helpContext;
    // The Action bit is added to whatever buttons the caller passed.
    m.Buttons = buttons | mbAction;
    m.Kind = kind;
    m.ActionCaption = actionCaption;
    return CurrentHelpMessageSink()->Show(m);
}
