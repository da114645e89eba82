#pragma once
// The state of one tree generation: what the run set-up measured and chose (spacing units,
// start point, styles), the counters the statistics box reports, the placed persons, and the
// services the walks use (the chart editor, the text expander, progress and the "too big"
// message). The descendant and ancestral walks and the finishing steps share it.
#include "generate/CodeCollections.h"
#include "generate/DataText.h"
#include "generate/GenerationRun.h"

#include <QString>
#include <cstdint>
#include <vector>

class TChartEditor;
class TChartElement;
class TLinkExpander;
class TProgress;
class TTable;

struct TTreeRun
{
    TTreeRun(TChartEditor &editor, TLinkExpander &expander, TGenerationHost &host)
        : Editor(editor), Expander(expander), Host(host)
    {
    }

    TChartEditor &Editor;
    TLinkExpander &Expander;
    TGenerationHost &Host;
    TProgress *Progress = nullptr;

    // ---- what the run was asked for ----
    TRootOptions Root;
    TImportOptions Options;
    bool Vertical = true;        // generations extend down the page (else to the right)
    bool Descendant = true;      // a descendant tree (else an ancestral one)
    bool ShowProbable = false;   // probable links take their own line style (linked runs only)
    int32_t DbIndex = -1;        // the linked database of the texts; -1: the GEDCOM database
    QString SourceText;          // the previous import's source, for the statistics box
    QString PicturesFolder;      // where the Pictures rows' files live
    TTable *Pictures = nullptr;  // the Pictures table of the run's database; none: no pictures

    // ---- what the set-up measured ----
    TDataTextStyle Style;        // of every text; its grid is the snap grid
    int32_t U = 2, W = 2, L = 2, H = 1;
    int32_t StartX = 30, StartY = 100;

    // ---- counters ----
    int People = 0, Families = 0;
    int Depth = 0, Deepest = 0;
    int64_t ProgressCount = 0;
    bool Aborted = false;

    // Persons whose branch is complete.
    TCodeSet Placed;
    bool IsPlaced(int64_t code) const { return Placed.Contains(code); }
    // Only a run that flags duplicates asks whether a person is placed already.
    void MarkPlaced(int64_t code)
    {
        if (Root.FlagDuplicates)
            Placed.Insert(code);
    }

    // A backstop against runaway recursion: deeper walks are refused with the "too big"
    // message, once per run.
    static constexpr int MaxDepth = 1000;
    bool TooBigShown = false;
    void ReportTooBig();
    // Why the walk refused to build the chart, when it says more than "too big".
    QString Refusal;

    // Persons met again on their own line of descent or ancestry; the user is told once.
    int CyclesFound = 0;
    int64_t FirstCycleCode = 0;
    void ReportCycle(int64_t code);

    // Elements handed to the chart by the finishing steps, in order; SelectReleased selects
    // them all at the end of the run.
    std::vector<TChartElement *> Released;

    // One unit of progress; false (and Aborted set) when the user asked to stop.
    bool Step();

    // The snap grid of the run, and one grid step on either axis (1 with the grid off).
    const TSnapGrid &Grid() const { return Style.Grid; }
    int32_t SnapX(int32_t x) const;
    int32_t SnapY(int32_t y) const;
    // Snapped, plus one grid step when snapping moved the value back (left or up).
    int32_t SnapForward(int32_t v, bool onX) const;
};

