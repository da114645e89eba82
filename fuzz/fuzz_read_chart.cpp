// Feeds arbitrary bytes to the chart reader, as a chart file and as pasted clipboard data.
#include "chart/ChartEditor.h"
#include "chart/ChartElement.h"
#include "chart/ChartFile.h"

#include <QByteArray>
#include <QGuiApplication>
#include <cstddef>
#include <cstdint>

// Texts measure themselves with fonts, which need the application object, as in the program.
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Damaged pictures make the image reader complain on every run; the reader's answer is
    // what counts.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static TChartEditor editor;
    static TScopedEditor scope(editor);
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    for (bool paste : {false, true}) {
        std::vector<TChartElement *> list;
        TChartReadResult result;
        TChartReadHooks hooks;
        hooks.ConfirmLaterVersion = [](int32_t) { return true; };
        ReadChart(bytes, list, paste, result, hooks);
        // Use what was read the way the program would: bounds, selection, then free it.
        for (TChartElement *e : list) {
            e->UpdateBounds();
            e->Select(false, true);
        }
        for (TChartElement *e : list)
            e->Deselect(true);
        for (TChartElement *e : list)
            delete e;
    }
    editor.NextId = 1;
    return 0;
}
