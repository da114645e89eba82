/*
 * Runs the "Prepare to send" command. It closes the in-place editor, counts the chart's picture
 * source files for the dialog and, on OK, turns the dialog's settings into a request for
 * PrepareToSend. The run works under a wait cursor. Each point where the run may ask the user
 * something drops that cursor for the question and sets it again afterwards: the chart-name box
 * through the hooks, and any help message through a temporary message sink. The sink is installed
 * only for the run and puts the previous sink back when it goes out of scope.
 */
#include "output/forms/PrepareCommand.h"

#include "chart/ChartEditor.h"
#include "messages/HelpMessage.h"
#include "messages/MessageCatalogue.h"
#include "output/forms/PrepareForm.h"
#include "platform/SettingsModel.h"

#include <QApplication>
#include <QInputDialog>

namespace {

// The run works under the wait cursor; its questions and messages are answered with the normal one.
class TNormalCursorSink : public THelpMessageSink
{
public:
    // Installs itself as the message sink and keeps the sink it replaces, so messages can be
    // passed on and the old sink restored by the destructor.
    TNormalCursorSink() : Inner(SetHelpMessageSink(this)) {}
    ~TNormalCursorSink() override { SetHelpMessageSink(Inner); }
    int Show(const THelpMessage &message) override
    {
        QApplication::restoreOverrideCursor();
        // With no previous sink, the message goes to a temporary sink that writes to standard
        // error, so the question still gets an answer.
        const int answer = Inner ? Inner->Show(message) : TStderrHelpMessageSink().Show(message);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        return answer;
    }

private:
    THelpMessageSink *Inner;
};

} // namespace

QString AskChartName(QWidget *parent)
{
    QInputDialog box(parent);
    box.setObjectName(QStringLiteral("ChartNameBox"));
    box.setWindowTitle(MiscText[168]);
    box.setLabelText(MiscText[169]);
    box.setTextValue(QString());
    return box.exec() == QDialog::Accepted ? box.textValue() : QString();
}

std::optional<TPrepareOutcome> Preparetosend1Click(TPrepareCommandContext &context)
{
    if (context.FinishEditing)
        context.FinishEditing();
    const int count = int(PictureSourceFiles(context.Editor->Elements()).size());
    TPrepareForm form(context.Parent);
    if (!form.Execute(*context.Settings, count))
        return std::nullopt;

    TPrepareRequest request;
    request.Folder = context.Settings->PrepDir;
    request.CopyChart = context.Settings->PrepCopy;
    request.ClearFolder = context.Settings->PrepClear;
    request.ChartFile = context.ChartFile;
    TPrepareHooks hooks;
    // The chart-name box is asked only through this hook, from inside the run, so it needs the
    // same cursor swap as the message sink.
    hooks.AskChartName = [&context] {
        QApplication::restoreOverrideCursor();
        const QString answer = AskChartName(context.Parent);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        return answer;
    };
    hooks.SaveChartCopy = context.SaveChartCopy;

    QApplication::setOverrideCursor(Qt::WaitCursor);
    TPrepareOutcome outcome;
    {
        // The sink lives only inside this block, so the previous sink is back in place before the
        // wait cursor is removed.
        TNormalCursorSink sink;
        outcome = PrepareToSend(*context.Editor, request, hooks);
    }
    QApplication::restoreOverrideCursor();
    return outcome;
}
