#include "chart/ChartFileIO.h"

#include "chart/ChartEditor.h"
#include "chart/ChartElement.h"
#include "messages/HelpMessage.h"
#include "messages/MessageCatalogue.h"
#include "platform/AtomicFile.h"
#include "platform/ProductInfo.h"

#include <QFile>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <sys/mman.h>

namespace {

QString TooLargeText()
{
    return QStringLiteral("The file is larger than a chart can be");
}

// The bytes of a chart file. A large file is read into memory of its own, asked to be backed
// by 2 MB pages: the first touch of each 4 KB page costs the kernel a fault, and for a chart
// of tens of megabytes those faults took longer than the reading itself. Anything else goes
// into a QByteArray.
class TChartFileBytes
{
public:
    TChartFileBytes() = default;
    TChartFileBytes(const TChartFileBytes &) = delete;
    TChartFileBytes &operator=(const TChartFileBytes &) = delete;
    ~TChartFileBytes() { Release(); }

    // Room for `size` bytes in memory of its own; false (and nothing taken) where none is had.
    bool Reserve(qsizetype size)
    {
        constexpr size_t HugePage = size_t(2) << 20;
        const size_t want = size_t(size) + HugePage;
        void *map = mmap(nullptr, want, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (map == MAP_FAILED)
            return false;
        Map = map;
        MapSize = want;
        Start = reinterpret_cast<char *>((reinterpret_cast<uintptr_t>(map) + HugePage - 1) & ~uintptr_t(HugePage - 1));
        Capacity = size;
        madvise(Start, size_t(size), MADV_HUGEPAGE); // a hint: without it the pages are small
        return true;
    }
    void Release()
    {
        if (Map)
            munmap(Map, MapSize);
        Map = nullptr;
    }
    char *Room() { return Start; }
    qsizetype RoomSize() const { return Capacity; }
    void SetFilled(qsizetype size) { Filled = size; }

    // The bytes; valid while this object lives.
    QByteArray Bytes() const { return Map ? QByteArray::fromRawData(Start, Filled) : Owned; }
    QByteArray Owned;

private:
    void *Map = nullptr;
    size_t MapSize = 0;
    char *Start = nullptr;
    qsizetype Capacity = 0, Filled = 0;
};

// Files from this size up are read into memory of their own.
constexpr qsizetype LargeChartFile = qsizetype(8) << 20;

// Reads into `to` up to `size` bytes; the count read, or -1 on an error.
qint64 ReadUpTo(QFile &file, char *to, qsizetype size)
{
    qsizetype got = 0;
    while (got < size) {
        const qint64 n = file.read(to + got, std::min<qsizetype>(size - got, qsizetype(1) << 20));
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        got += qsizetype(n);
    }
    return got;
}

// Chart files are parsed from memory with every length checked. Only the head is read before
// the file is judged, so a file that is no chart (a device, a huge file of anything) costs a
// few bytes; a chart is then read whole, up to MaxChartFileBytes.
int ReadChartData(const QString &fileName, TChartFileBytes &bytes, QString &error)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return rcFailed;
    }
    // A pipe may hand the head over in parts.
    QByteArray &data = bytes.Owned;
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
    if (!file.isSequential() && file.size() >= LargeChartFile && bytes.Reserve(qsizetype(file.size()))) {
        const qsizetype head = data.size();
        std::memcpy(bytes.Room(), data.constData(), size_t(head));
        const qint64 got = ReadUpTo(file, bytes.Room() + head, bytes.RoomSize() - head);
        if (got < 0) {
            error = file.errorString();
            return rcFailed;
        }
        bytes.SetFilled(head + qsizetype(got));
        char more = 0;
        const qint64 extra = head + got < bytes.RoomSize() ? 0 : file.read(&more, 1);
        if (extra < 0) {
            error = file.errorString();
            return rcFailed;
        }
        if (extra == 0)
            return rcRead;
        // The file grew while it was read: the rest is read as from a pipe.
        data = QByteArray(bytes.Room(), bytes.RoomSize()) + more;
        bytes.Release();
    } else if (!file.isSequential()) {
        data.reserve(qsizetype(file.size()));
    }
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
    TChartFileBytes bytes;
    QString error;
    std::vector<TChartElement *> loaded;
    int code = ReadChartData(fileName, bytes, error);
    {
        TScopedEditor scope(editor);
        if (code == rcRead) {
            code = ReadChart(bytes.Bytes(), loaded, false, result, hooks);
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
