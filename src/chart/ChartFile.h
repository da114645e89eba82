#pragma once
// Chart data as a whole: the header, database links, screen resolution, page settings and
// preferences, the selected pages and the element records. Chart files (.orc) and the
// clipboard's chart data use it.
#include "chart/ChartFileSettings.h"
#include "chart/ChartState.h"

#include <QByteArray>
#include <functional>
#include <vector>

class TChartElement;
class TOutline;

constexpr int32_t ChartFileVersion = 420;
extern const char *const ChartMagic; // "##Orrimber2_Data##"

// ReadChart's answers.
enum TReadChartResult : int { rcRead = 0, rcFailed = 1, rcNotChart = 2, rcVersion1 = 3 };

// Bytes at the start of chart data that decide whether it is chart data at all: the magic
// string with its length, and the older magic of version 1 files.
constexpr qsizetype ChartHeadBytes = 4 + 18;
// Judges the first ChartHeadBytes bytes (or all, when the data is shorter): rcRead for chart
// data, rcVersion1 or rcNotChart.
int JudgeChartHead(const QByteArray &head);

// What a read asks of its caller while it runs.
struct TChartReadHooks
{
    // A file from a later version: answer false to stop reading.
    std::function<bool(int32_t version)> ConfirmLaterVersion;
    // The chart was made on a screen of another resolution and is being rescaled.
    std::function<void(int32_t fileDpiX, int32_t fileDpiY)> ResolutionDiffers;
};

// Everything a read produced besides the elements; applied by the caller only on success.
struct TChartReadResult
{
    int32_t Version = 0;
    int32_t FileDpiX = 0, FileDpiY = 0;
    std::vector<TDBLink> Links;
    TChartFileSettings Settings;
    QString Error;        // "Stream read error" and the like
    bool Aborted = false; // the user stopped the read (or declined a later version)
};

// Writes the whole chart (selection empty) or the top-level elements of the selection.
// With selectedJoinsOnly each element writes only joins to selected lines; a selection's links
// are written with use count 0.
bool WriteChart(QByteArray &out, const std::vector<TChartElement *> &elements,
                const std::vector<TDBLink *> &links, const TChartFileSettings &settings,
                const std::vector<TOutline *> *selection, bool selectedJoinsOnly);

// Reads chart data into new elements appended to `list` (nothing is appended on failure).
// PasteMode skips the settings and makes the Ids unique against the editor's counter.
int ReadChart(const QByteArray &data, std::vector<TChartElement *> &list, bool pasteMode,
              TChartReadResult &result, const TChartReadHooks &hooks = {});

// The version text of a version number: its first three digits joined by "." (420: "4.2.0").
QString VersionText(int32_t version);
