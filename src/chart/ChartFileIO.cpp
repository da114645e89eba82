#include "chart/ChartFileIO.h"

#include "chart/ChartEditor.h"
#include "chart/ChartElement.h"
#include "messages/HelpMessage.h"
#include "messages/MessageCatalogue.h"
#include "platform/AtomicFile.h"
#include "platform/ProductInfo.h"

#include <QFile>

namespace {

QString TooLargeText()
{
    return QStringLiteral("The file is larger than a chart can be");
}

// Chart files are parsed from memory with every length checked. Only the head is read before
// the file is judged, so a file that is no chart (a device, a huge file of anything) costs a
// few bytes; a chart is then read whole, up to MaxChartFileBytes.
int ReadChartData(const QString &fileName, QByteArray &data, QString &error)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return rcFailed;
    }
    // A pipe may hand the head over in parts.
    data.clear();
    while (data.size() < ChartHeadBytes) {
        const QByteArray part = file.read(ChartHeadBytes - data.size());
        if (file.error() != QFileDevice::NoError) {
            error = file.errorString();
            return rcFailed;
        }
        if (part.isEmpty())
            break;
        data += part;
    }
    const int judged = JudgeChartHead(data);
    if (judged != rcRead)
        return judged;
    // Devices and pipes give no size: their bytes are counted as they come.
    if (!file.isSequential() && file.size() > MaxChartFileBytes) {
        error = TooLargeText();
        return rcFailed;
    }
    if (!file.isSequential())
        data.reserve(qsizetype(file.size()));
    char chunk[1 << 16];
    for (;;) {
        const qint64 n = file.read(chunk, sizeof chunk);
        if (n < 0) {
            error = file.errorString();
            return rcFailed;
        }
        if (n == 0)
            break;
        if (n > MaxChartFileBytes - data.size()) {
            data.clear();
            error = TooLargeText();
            return rcFailed;
        }
        data.append(chunk, qsizetype(n));
    }
    return rcRead;
}

QString FailureMessage(int code, const QString &error)
{
    switch (code) {
    case rcNotChart:
        return MsgText[20];
    case rcVersion1:
        return MsgText[21];
    default:
        return FillMessage(MsgText[19], error);
    }
}

} // namespace

int ReadChartFile(const QString &fileName, TChartEditor &editor, TChartReadResult &result,
                  QString *message, const TChartReadHooks &hooks)
{
    QByteArray data;
    QString error;
    std::vector<TChartElement *> loaded;
    int code = ReadChartData(fileName, data, error);
    {
        TScopedEditor scope(editor);
        if (code == rcRead) {
            code = ReadChart(data, loaded, false, result, hooks);
            error = result.Error;
        }
        if (code == rcRead) {
            editor.ClearChart();
            editor.AdoptChart(loaded, result.Links);
            editor.ChartSettings = result.Settings;
            // Pictures printed at full size are looked up in the chart's picture folder.
            editor.Draw.ImageFolder = result.Settings.ImageFolder;
        }
    }
    if (code != rcRead && message)
        *message = FailureMessage(code, error);
    return code;
}

int OpenChartFile(const QString &fileName)
{
    TChartEditor &ed = Editor();
    ed.BeginBusy(1, QStringLiteral("Opening chart"), true);
    TChartReadHooks hooks;
    hooks.ConfirmLaterVersion = [](int32_t version) {
        const QString first = QStringLiteral("You are about to open a V") + VersionText(version) +
                              QStringLiteral(" file.\r\nThis file may not open properly using ") +
                              MsgProductName + QStringLiteral(" V") + ProductVersion() +
                              QStringLiteral(".");
        return ShowHelpMessage(first, MsgInfo[22], MsgDo[22], 0, mbOK | mbCancel, mkWarning) == mrOk;
    };
    hooks.ResolutionDiffers = [](int32_t x, int32_t y) {
        ShowHelpMessage(MsgText[24], FillMessage(MsgInfo[24], QStringLiteral("%1x%2 dpi").arg(x).arg(y)),
                        MsgDo[24], 0, mbOK, mkWarning);
    };
    TChartReadResult result;
    QString message;
    const int code = ReadChartFile(fileName, ed, result, &message, hooks);
    ed.EndBusy();

    if (code == rcRead) {
        int answer = ocRead;
        if (ed.ChartSettings.AutoUpdateText) {
            ed.AutoUpdateLinkedTexts();
            answer = ocReadAndRefreshed;
        }
        ed.CentreOnElement(false);
        return answer;
    }
    if (result.Aborted)
        return ocAborted;
    const int number = code == rcNotChart ? 20 : code == rcVersion1 ? 21 : 19;
    ShowHelpMessage(message, FillMessage(MsgInfo[number], fileName), MsgDo[number], 0, mbOK, mkError);
    return ocFailed;
}

bool SaveChartFile(const QString &fileName)
{
    TChartEditor &ed = Editor();
    QString error;
    ed.BeginBusy(int64_t(ed.Elements().size()), QStringLiteral("Saving chart"), false);
    QByteArray data;
    bool ok = WriteChart(data, ed.Elements(), ed.DbLinks(), ed.ChartSettings, nullptr, false);
    if (!ok) {
        error = QStringLiteral("Stream write error");
    } else {
        ok = WriteFileAtomically(fileName, data, &error);
    }
    ed.EndBusy();
    if (!ok)
        ShowHelpMessage(FillMessage(MsgText[16], error), FillMessage(MsgInfo[16], fileName),
                        MsgDo[16], 0, mbOK, mkError);
    return ok;
}
