/*
 * Turns a root selection into chart elements. RunGeneration sends wheel charts to their own layout
 * and refuses kinds with no layout. For the others it asks the grid question before touching the
 * chart, loads the family links into memory and prepares the text expander and a TTreeRun with
 * spacing units and a start point. It then runs the layout for the chosen kind. Only if a tree
 * comes back does it take the undo step, compact the tree, shift it, add statistics, dissolve it
 * and select it. RootOptionsFromSettings and StoreRootOptions are exact mirrors of each other over
 * the PSF settings.
 */
#include "generate/GenerationRun.h"

#include "chart/ChartEditor.h"
#include "chart/ChartState.h"
#include "chart/FontMapping.h"
#include "data/FamilyDatabase.h"
#include "data/SqliteDatabase.h"
#include "generate/AncestorLayout.h"
#include "generate/BranchGroup.h"
#include "generate/DescendantLayout.h"
#include "generate/FamilyLinks.h"
#include "generate/LinkExpander.h"
#include "generate/TreeFinish.h"
#include "generate/TreePacking.h"
#include "generate/TreePlacement.h"
#include "generate/TreeRun.h"
#include "generate/WheelLayout.h"
#include "platform/SettingsModel.h"

#include <QFontMetrics>
#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>

QString ChartKindWords(int kind)
{
    // Any kind other than ancestral or wheel, including an unknown value, is worded as a
    // descendant tree.
    switch (kind) {
    case ckAncestral: return QStringLiteral("ancestral tree");
    case ckWheel: return QStringLiteral("wheel chart");
    default: return QStringLiteral("descendant tree");
    }
}

TRootOptions RootOptionsFromSettings(const TSettings &s)
{
    // Copies field by field; a field added to TRootOptions must also be added here and in
    // StoreRootOptions, or it will not round-trip.
    TRootOptions o;
    o.Vertical = s.PSFVert;
    o.Centre = s.PSFCentre;
    o.CircleExtraWidth = s.PSFCWidth;
    o.Generations = s.PSFGens;
    o.AllGenerations = s.PSFAllGen;
    o.PersonDetails = s.PSFPerson;
    o.MarriageDetails = s.PSFMarriage;
    o.Pictures = s.PSFPics;
    o.PictureMax = s.PSFPicMax;
    o.PrintFlagOnly = s.PSFPicFlag;
    o.FullSize = s.PSFFullSize;
    o.MultiMarriageLines = s.PSFMarrLine;
    o.Group = s.PSFGroup;
    o.Statistics = s.PSFStats;
    o.FlagDuplicates = s.PSFDups;
    o.Boxed = s.PSFBox;
    o.JoinLines = s.PSFJoin;
    o.KeepBirthsPrivate = s.PSFPrivate;
    o.ShowProbable = s.PSFProbable;
    o.PrivacyLevel = s.PSFPriv;
    return o;
}

void StoreRootOptions(const TRootOptions &o, TSettings &s)
{
    s.PSFVert = o.Vertical;
    s.PSFCentre = o.Centre;
    s.PSFCWidth = o.CircleExtraWidth;
    s.PSFGens = o.Generations;
    s.PSFAllGen = o.AllGenerations;
    s.PSFPerson = o.PersonDetails;
    s.PSFMarriage = o.MarriageDetails;
    s.PSFPics = o.Pictures;
    s.PSFPicMax = o.PictureMax;
    s.PSFPicFlag = o.PrintFlagOnly;
    s.PSFFullSize = o.FullSize;
    s.PSFMarrLine = o.MultiMarriageLines;
    s.PSFGroup = o.Group;
    s.PSFStats = o.Statistics;
    s.PSFDups = o.FlagDuplicates;
    s.PSFBox = o.Boxed;
    s.PSFJoin = o.JoinLines;
    s.PSFPrivate = o.KeepBirthsPrivate;
    s.PSFProbable = o.ShowProbable;
    s.PSFPriv = o.PrivacyLevel;
}

namespace {

struct TMeasures
{
    int32_t H = 1, WWWidth = 2, WWHeight = 2;
};

// The line height and the "WW" box, measured as texts measure themselves.
TMeasures Measure(const TImportOptions &o)
{
    const QFont names = fonts::MakeFont(o.NamesFont), details = fonts::MakeFont(o.DetailsFont);
    TMeasures m;
    // The taller of the two fonts sets the line height, kept within 1..999; for example, name and
    // detail line heights of 14 and 17 give 17.
    m.H = std::clamp(std::max(fonts::Metrics(names).LineHeight(), fonts::Metrics(details).LineHeight()), 1, 999);
    const QFontMetrics fm(details);
    // The width of "WW" in the details font, at least 1, becomes W in vertical charts and U in
    // horizontal ones when the grid is off.
    m.WWWidth = std::max(1, fm.horizontalAdvance(QStringLiteral("WW")));
    m.WWHeight = std::max(1, fonts::Metrics(details).Height);
    return m;
}

// Ends the progress display however the run ends.
struct TBusy
{
    TProgress *Progress = nullptr;
    // Runs on every exit from RunGeneration, including an exception thrown by the layout, so the
    // progress display always ends.
    ~TBusy()
    {
        if (Progress)
            Progress->End();
    }
};

// The layouts by kind; each answers the root branch of its tree, or none.
bool LayoutAvailable(int kind) { return kind == ckDescendant || kind == ckAncestral; }

TBranchGroup *LayOut(TTreeRun &run, const TFamilyLinks &links, const TGenerationRequest &request)
{
    // Returns null for the wheel and unknown kinds; RunGeneration has already diverted or refused
    // those, so null here comes from the layout itself.
    switch (request.Kind) {
    case ckDescendant: return LayOutDescendants(run, links, request.RootCode);
    case ckAncestral: return LayOutAncestors(run, links, request.RootCode);
    default: return nullptr;
    }
}

} // namespace

QString ChartTooBigText() { return QStringLiteral("This chart is too big to import."); }

QString OwnRelativeNotice(int64_t personCode, bool descendant)
{
    return QStringLiteral("Person %1 is recorded as their own %2; the repeated entry is marked "
                          "\"Duplicate\" and "
                          "not followed further.")
        .arg(personCode)
        .arg(descendant ? QStringLiteral("descendant") : QStringLiteral("ancestor"));
}

std::vector<int32_t> LinkUses(TChartEditor &editor)
{
    // Keeps one entry per list slot, with 0 for an empty slot, so the indices line up with DbLinks
    // for TakeRunSnapshot.
    std::vector<int32_t> uses;
    for (const TDBLink *link : editor.DbLinks())
        uses.push_back(link ? link->UseCount : 0);
    return uses;
}

void TakeRunSnapshot(TChartEditor &editor, const QString &undoName,
                     const std::vector<int32_t> &usesBefore)
{
    std::vector<TDBLink *> &links = editor.DbLinks();
    const std::vector<int32_t> usesNow = LinkUses(editor);
    const auto setUses = [&](const std::vector<int32_t> &uses) {
        // Stops at the shorter of the list and the counts, so a list that has grown since
        // usesBefore keeps the new slots' counts.
        for (size_t i = 0; i < links.size() && i < uses.size(); ++i)
            if (links[i])
                links[i]->UseCount = uses[i];
    };
    // Order matters: the counts go back to their pre-run values, the snapshot records them, and
    // then the current counts are restored so the live chart matches the texts it now holds.
    setUses(usesBefore);
    editor.TakeUndoSnapshot(undoName);
    setUses(usesNow);
}

bool LoadChartLinks(TFamilyLinks &links, TDatabase *db, int64_t rootCode, QString &message)
{
    // Only TDatabaseError is turned into a message; any other exception from Load reaches the
    // caller.
    try {
        if (!db)
            throw TDatabaseError(QStringLiteral("No family database is open."));
        links.Load(*db);
    } catch (const TDatabaseError &e) {
        message = e.Message();
        return false;
    }
    if (!links.PersonExists(rootCode)) {
        message = QStringLiteral("Person %1 is not in the family database.").arg(rootCode);
        return false;
    }
    return true;
}

TGenerationOutcome RunGeneration(TChartEditor &editor, TFamilyTables &tables, const TGenerationRequest &request,
                                 int databaseIndex, TGenerationHost &host)
{
    TGenerationOutcome outcome;
    // The wheel has its own set-up: no grid question, no packing.
    if (request.Kind == ckWheel)
        return LayOutWheel(editor, tables, request, databaseIndex, host);
    if (!LayoutAvailable(request.Kind)) {
        outcome.Message = QStringLiteral("Charts of the kind \"%1\" are not built yet.").arg(ChartKindWords(request.Kind));
        return outcome;
    }
    const std::shared_ptr<TDatabase> &db = tables.Database();
    if (!db) {
        outcome.Message = QStringLiteral("No family database is open.");
        return outcome;
    }

    // The grid question comes before anything changes: Cancel leaves the chart and its undo
    // history as they were.
    TScopedEditor scope(editor);
    TMeasures m = Measure(request.Options);
    TChartFileSettings &chart = editor.ChartSettings;
    // Zero or negative grid spacings are raised to 1, so the spacing units and start point below
    // never derive from a zero grid.
    chart.GridX = std::max<int32_t>(1, chart.GridX);
    chart.GridY = std::max<int32_t>(1, chart.GridY);
    // Example: grid on, line height 16, GridY 12. With AdjustGrid off the answer is Yes and GridY
    // becomes 16. Answering No keeps 12, and the line height then follows it.
    if (request.GridOn && m.H != chart.GridY) {
        TGenerationHost::TGridAnswer answer = TGenerationHost::TGridAnswer::Yes;
        if (request.AdjustGrid)
            answer = host.AskGridSpacing(m.H);
        if (answer == TGenerationHost::TGridAnswer::Cancel) {
            outcome.Message = QString();
            return outcome;
        }
        if (answer == TGenerationHost::TGridAnswer::Yes)
            chart.GridY = m.H;
    }
    if (request.GridOn)
        m.H = chart.GridY;

    TFamilyLinks links;
    if (!LoadChartLinks(links, db.get(), request.RootCode, outcome.Message))
        return outcome;

    // The texts' expander: the window's own when it has one (its replacements apply).
    std::optional<TLinkExpander> ownExpander;
    // The local expander is built only when the window has none; closeExpander is declared later,
    // so it is destroyed first and Close runs while the local expander still exists.
    TLinkExpander *expander = dynamic_cast<TLinkExpander *>(editor.LinkedTextSource);
    if (!expander)
        expander = &ownExpander.emplace();
    // The temporary folder is set only for a run that is not on a linked database and whose tables
    // are temporary.
    if (databaseIndex < 0 && tables.IsTemporary())
        expander->TempFolder = tables.DatabaseName();
    struct TCloseExpander
    {
        TLinkExpander *E;
        ~TCloseExpander()
        {
            E->RecordsSteady = false;
            E->Close();
        }
    } closeExpander{expander};
    expander->BeginRun();
    expander->RecordsSteady = true; // the run only reads the database
    const bool linked = request.Linked;
    // Unlinked runs never keep births private and have no privacy limit (INT_MAX).
    expander->ImportSettings.KeepBirthsPrivate = linked && request.Root.KeepBirthsPrivate;
    expander->ImportSettings.PrivacyLimit = linked ? request.Root.PrivacyLevel : INT_MAX;
    expander->ImportSettings.IgnoreBlankLines = request.Options.IgnoreBlank;
    expander->ImportSettings.OutputFormat = request.Options.OutputDate;

    TTreeRun run(editor, *expander, host);
    run.Root = request.Root;
    run.Options = request.Options;
    run.Vertical = request.Root.Vertical;
    // The wheel has already returned, so every kind other than ancestral here is the descendant
    // tree.
    run.Descendant = request.Kind != ckAncestral;
    run.ShowProbable = linked && request.Root.ShowProbable;
    run.DbIndex = databaseIndex;
    run.SourceText = request.SourceText;
    run.PicturesFolder = request.PicturesFolder;
    if (!linked)
        run.Root.Pictures = false; // pictures come only from a linked database
    // A negative generation count is treated as 0.
    run.Root.Generations = std::max(0, run.Root.Generations);
    std::optional<TTable> pictures;
    if (run.Root.Pictures) {
        pictures.emplace(db, QStringLiteral("Pictures"));
        // If the Pictures table fails to open, run.Pictures is not set and the run continues
        // without pictures.
        if (pictures->Open())
            run.Pictures = &*pictures;
    }
    run.Style.Brush = ImportBrush(request.Options);
    run.Style.Pen = request.Options.NormalLine;
    run.Style.Alignment = request.Options.ImpAlign;
    run.Style.WordWrap = request.Options.ImpWrap;
    run.Style.WrapWidth = request.Options.ImpTextWidth;
    run.Style.Grid = TSnapGrid{request.GridOn, chart.GridX, chart.GridY};

    // Spacing units: U along the generations, W across them, L the connecting lines.
    run.H = m.H;
    if (run.Vertical) {
        // Example: vertical with the grid off and line height 15 gives U = lround(7.5) = 8 and W =
        // the "WW" width.
        run.U = request.GridOn ? chart.GridY : int32_t(std::lround(m.H / 2.0));
        run.W = request.GridOn ? chart.GridX : m.WWWidth;
    } else {
        run.U = request.GridOn ? chart.GridX : m.WWWidth;
        run.W = request.GridOn ? chart.GridY : m.WWHeight;
    }
    run.U = std::max(2, run.U);
    run.W = std::max(1, run.W);
    // L is U times the link length (at least 1), capped at 1 << 24; for example, U 8 and link
    // length 3 give 24.
    run.L = int32_t(std::min<int64_t>(int64_t(run.U) * std::max(1, request.Options.LinkLength), 1 << 24));
    // With the grid on, the start point is one grid step across and six grid steps down, capped at
    // 1 << 24; without the grid it is (30, 100).
    run.StartX = request.GridOn ? chart.GridX : 30;
    run.StartY = request.GridOn ? int32_t(std::min<int64_t>(6LL * chart.GridY, 1 << 24)) : 100;

    editor.DeselectAll();
    TBusy busy;
    busy.Progress = host.Progress();
    run.Progress = busy.Progress;
    if (run.Progress)
        run.Progress->Begin(std::max<int64_t>(1, tables.PersonTable.Active() ? tables.PersonTable.RecordCount() : 1),
                            QStringLiteral("Generating the %1").arg(ChartKindWords(request.Kind)), true);

    const std::vector<int32_t> usesBefore = LinkUses(editor);
    TBranchGroup *tree = nullptr;
    try {
        tree = LayOut(run, links, request);
    } catch (...) {
        // Whatever was built is thrown away: the chart stays as it was.
        delete tree;
        // Rethrows so the caller sees the failure; TBusy and TCloseExpander still end the progress
        // and close the expander on the way out.
        throw;
    }
    outcome.TooBig = run.TooBigShown;
    // A run that produced no tree or was aborted leaves the chart untouched. An aborted run
    // carries no message; otherwise the layout's refusal text wins, then the too-big text, then
    // "Nothing was generated."
    if (!tree || run.Aborted) {
        delete tree;
        outcome.Aborted = run.Aborted;
        if (!run.Aborted)
            outcome.Message = !run.Refusal.isEmpty() ? run.Refusal
                              : run.TooBigShown      ? ChartTooBigText()
                                                     : QStringLiteral("Nothing was generated.");
        return outcome;
    }

    // The chart changes from here on, as one undo step.
    TakeRunSnapshot(editor, request.UndoName, usesBefore);
    CompactBranch(run, tree);
    ShiftToOrigin(run, tree, run.StartX, run.StartY);
    if (run.Root.Statistics) {
        // Rebound is called before ExtentBottom is read, so the statistics box position is taken
        // from the tree after ShiftToOrigin moved it.
        tree->Rebound();
        AddStatistics(run, run.StartX, EdgeSum(tree->ExtentBottom(), run.StartY));
    }
    DissolveBranch(run, tree);
    if (request.SelectResult)
        SelectReleased(run);
    editor.MarkModified();
    editor.InvalidateWindowRect(editor.DrawingArea());

    outcome.Ran = true;
    outcome.People = run.People;
    outcome.Families = run.Families;
    outcome.DeepestGeneration = run.Deepest;
    outcome.Elements = int(run.Released.size());
    outcome.Cycles = run.CyclesFound;
    // When there are both cycles and an oversized chart, the too-big text replaces the cycle
    // notice in Warning; CycleNotice still keeps it.
    if (run.CyclesFound > 0)
        outcome.Warning = outcome.CycleNotice =
            OwnRelativeNotice(run.FirstCycleCode, run.Descendant);
    if (run.TooBigShown)
        outcome.Warning = ChartTooBigText();
    return outcome;
}
