// Feeds arbitrary bytes to the chart reader, as a chart file and as pasted clipboard data, then
// draws what a file gave at a few zooms and prints its first sheets, so that faults in drawing
// and in the page loop are found as well as faults in reading.
#include "chart/ChartEditor.h"
#include "chart/ChartElement.h"
#include "chart/ChartFile.h"
#include "chart/ElementRecords.h"
#include "output/PageSetup.h"
#include "output/PaperList.h"
#include "output/PrintPages.h"

#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

// An editor whose busy state lets a run take only a few steps: a hostile chart may ask for
// billions of sheets, and the first ones show whatever the loop does wrong.
class TFuzzEditor : public TChartEditor
{
public:
    int Steps = 0;
    void BeginBusy(int64_t, const QString &, bool) override { Steps = 0; }
    bool StepBusy() override { return ++Steps <= 6; }
    void EndBusy() override {}
};

void DrawAtZooms(TChartEditor &ed)
{
    const std::vector<TChartElement *> &elements = ed.Elements();
    if (elements.empty())
        return;
    QImage image(96, 64, QImage::Format_RGB32);
    TDrawContext &d = ed.Draw;
    d.SetClip(0, 0, image.width(), image.height());
    const TChartElement *first = elements.front();
    // 100 %, 25 %, 400 % and 1000 %, at the first element's corner and around the origin.
    for (float s : {1.0f, 4.0f, 0.25f, 0.1f}) {
        for (bool atElement : {true, false}) {
            image.fill(Qt::white);
            d.S = s;
            d.OX = atElement ? first->Left : -20;
            d.OY = atElement ? first->Top : -20;
            d.DisplayImages = atElement;
            QPainter painter(&image);
            d.ViewCanvas = &painter;
            for (TChartElement *e : elements)
                if (e->Shown)
                    e->Draw();
            d.ViewCanvas = nullptr;
        }
    }
}

void PrintFirstSheets(TChartEditor &ed, const TChartFileSettings &settings)
{
    TPaperList papers;
    TPageSetup setup(papers);
    setup.FromChartSettings(settings);
    if (!setup.SetNonPrinterDependant(96, 96, false))
        return;
    setup.SetPrinterDependantPDF(96, 96);
    setup.PrintBlank = settings.GridX & 1; // both ways of treating blank cells
    TPageBlock block = SelectedPageBlock(settings);
    if (block.Empty())
        block = BlockCoveringElements(ed, setup);
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(96);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    TPrintOptions options;
    options.ToPdf = true;
    PrintSelectedPages(ed, setup, block, writer, options);
}

} // namespace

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
    static TFuzzEditor editor;
    static TScopedEditor scope(editor);
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    for (bool paste : {false, true}) {
        std::vector<TChartElement *> list;
        TChartReadResult result;
        TChartReadHooks hooks;
        hooks.ConfirmLaterVersion = [](int32_t) { return true; };
        if (ReadChart(bytes, list, paste, result, hooks) != rcRead)
            continue;
        // Use what was read the way the program would: bounds, selection, then free it.
        for (TChartElement *e : list) {
            e->UpdateBounds();
            e->Select(false, true);
        }
        for (TChartElement *e : list)
            e->Deselect(true);
        if (paste) {
            for (TChartElement *e : list)
                FreeUnplacedElement(e);
            continue;
        }
        // A file becomes the chart: drawn and printed, then cleared.
        editor.AdoptChart(list, result.Links);
        DrawAtZooms(editor);
        PrintFirstSheets(editor, result.Settings);
        editor.ClearChart();
    }
    editor.NextId = 1;
    return 0;
}
