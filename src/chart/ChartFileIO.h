#pragma once
// Opening and saving chart files: the file-level steps around ReadChart and WriteChart, with
// progress and the messages the user sees.
#include "chart/ChartFile.h"

#include <QString>

class TChartEditor;

// Largest chart file read. Charts hold their pictures, but none comes near this; a larger file
// is refused before it is read.
constexpr qsizetype MaxChartFileBytes = qsizetype(1) << 30;

// OpenChartFile's answers.
enum TOpenChartResult : int { ocRead = 0, ocReadAndRefreshed = 1, ocAborted = 2, ocFailed = 3 };

// Reads a chart file and, on success, makes it the editor's chart (settings included). Shows
// nothing; on failure `message` gets the first part of the message the user would see.
// Answers ReadChart's code (a file that cannot be read at all answers rcFailed).
int ReadChartFile(const QString &fileName, TChartEditor &editor, TChartReadResult &result,
                  QString *message = nullptr, const TChartReadHooks &hooks = {});

// Opens a chart file as the viewer does: busy state, the later-version and resolution
// warnings, the failure messages, centring the view.
int OpenChartFile(const QString &fileName);

// Saves the editor's chart. The file is written beside the old one and renamed over it only
// when complete, so a failed save leaves the previous file as it was. Shows message 16 on
// failure.
bool SaveChartFile(const QString &fileName);
