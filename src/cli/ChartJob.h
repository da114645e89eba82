#pragma once
// Generating a chart without a window: a GEDCOM file imported into a private temporary
// database (removed afterwards) or an existing family database, the same generation run as
// the viewer's, and the outputs of the companion's `chart` command.
#include "generate/GenerationRun.h"

#include <QSize>
#include <QString>

class TChartEditor;
class TProgress;

struct TChartJob
{
    int Kind = ckDescendant;
    QString GedcomFile;   // either this ...
    QString DbFolder;     // ... or an existing family database (a linked run)
    int64_t RootCode = -1; // -1: the first person
    TRootOptions Root;
    TImportOptions Options = DefaultImportOptions();
    bool GridOn = true;
    TProgress *Progress = nullptr;
};

struct TChartJobResult
{
    QString Error;         // why nothing was generated
    TGenerationOutcome Outcome;
    int64_t RootCode = -1;
};

// Generates the chart into the editor (which should be empty). False with Error set when the
// input cannot be read or the run did not go ahead.
bool GenerateChartJob(const TChartJob &job, TChartEditor &editor, TChartJobResult &result);

// The page cells holding elements, with the chart's page settings at 96 dpi.
int64_t ChartPageCount(TChartEditor &editor);
// Prints every page holding elements into a PDF file at natural size; the number of pages,
// or -1 with `error` set. An existing file is replaced only when the new one is complete.
int64_t PrintChartToPdf(TChartEditor &editor, const QString &path, QString &error);
// A picture of the whole chart at the largest zoom up to 100 % that keeps it within
// `maxSide` pixels a side. False with `error` set when it cannot be written.
bool RenderChartToPng(TChartEditor &editor, const QString &path, int maxSide, QSize &size, QString &error);
