#pragma once
// One generation run: what the root selection hands to a layout, the services a layout asks
// of whoever started it (the main window or the companion), and the single entry point that
// sets the run up, runs the layout of the chosen kind and finishes the chart.
#include "generate/ImportOptions.h"
#include "platform/Progress.h"

#include <QString>
#include <cstdint>
#include <vector>

class TChartEditor;
class TDatabase;
class TFamilyLinks;
class TFamilyTables;
struct TSettings;

enum TChartKind : int { ckDescendant = 0, ckAncestral = 1, ckWheel = 2 };
// "descendant tree", "ancestral tree", "wheel chart".
QString ChartKindWords(int kind);

// The root selection options (the PSF keys of the settings file's Prefs section).
struct TRootOptions
{
    bool Vertical = true;        // PSFVert
    bool Centre = true;          // PSFCentre
    int CircleExtraWidth = 0;    // PSFCWidth
    int Generations = 0;         // PSFGens, used when AllGenerations is off
    bool AllGenerations = true;  // PSFAllGen
    bool PersonDetails = true;   // PSFPerson
    bool MarriageDetails = true; // PSFMarriage
    bool Pictures = false;       // PSFPics
    int PictureMax = 150;        // PSFPicMax
    bool PrintFlagOnly = false;  // PSFPicFlag
    bool FullSize = false;       // PSFFullSize
    bool MultiMarriageLines = true; // PSFMarrLine
    bool Group = true;           // PSFGroup
    bool Statistics = true;      // PSFStats
    bool FlagDuplicates = true;  // PSFDups
    bool Boxed = false;          // PSFBox
    bool JoinLines = true;       // PSFJoin
    bool KeepBirthsPrivate = false; // PSFPrivate
    bool ShowProbable = true;    // PSFProbable
    int PrivacyLevel = 0;        // PSFPriv
    friend bool operator==(const TRootOptions &, const TRootOptions &) = default;
};
TRootOptions RootOptionsFromSettings(const TSettings &settings);
void StoreRootOptions(const TRootOptions &options, TSettings &settings);

// What the root selection dialog (or the companion's command line) decided.
struct TGenerationRequest
{
    int Kind = ckDescendant;
    int64_t RootCode = -1;
    bool Linked = false;       // run on a linked database (privacy, probable links, pictures)
    QString UndoName;          // the dialog caption without "Import "
    QString SourceText;        // the previous import's source, shown in the statistics box
    QString PicturesFolder;    // folder of the database's picture files (linked runs)
    bool GridOn = true;        // "Snap to grid"; the spacing is the chart's GridX and GridY
    bool AdjustGrid = true;    // "Query grid spacing on import": ask before matching the grid
    bool SelectResult = true;  // the new chart ends selected (off where nobody sees it)
    TRootOptions Root;
    TImportOptions Options;
};

// Services of whoever starts the run.
class TGenerationHost
{
public:
    virtual ~TGenerationHost() = default;
    enum class TGridAnswer { Yes, No, Cancel };
    // Asked when the grid is on, its vertical spacing differs from the line height and the
    // user wants to be asked; Cancel ends the run before anything changes.
    virtual TGridAnswer AskGridSpacing(int lineHeight) { return TGridAnswer::Yes; }
    // The "too big" message, shown at most once per run.
    virtual void ChartTooBig() {}
    // A person met again on their own line of descent or ancestry (bad data: somebody who is
    // their own ancestor): drawn once, marked "Duplicate", not walked again. Told at most once
    // per run, with the first such person's code.
    virtual void PersonIsOwnRelative(int64_t personCode) {}
    // Progress and abort; none: nothing shown, nothing aborts.
    virtual TProgress *Progress() { return nullptr; }

    // Switches snap to grid off (the wheel lays its texts on arcs, off any grid).
    virtual void SwitchSnapOff() {}
};

struct TGenerationOutcome
{
    bool Ran = false;          // false: cancelled, refused or not available
    QString Message;           // why it did not run, for the caller to show
    int People = 0, Families = 0, DeepestGeneration = 0;
    int Elements = 0;          // top-level elements added to the chart
    bool Aborted = false;
    int Cycles = 0;            // persons found to be their own relatives (drawn once each)
    QString CycleNotice;       // what to tell the user of the first of them; empty: none
    bool TooBig = false;       // the host was told the chart is too big (ChartTooBig); the
                               // Message of a refused run then says it again
    QString Warning;           // what the caller tells the user after a run that went ahead
};

// What a run refused as too big says, in the companion's output and a run's result.
QString ChartTooBigText();

// The notice of a person met again on their own line: somebody recorded as their own
// ancestor (or, in a descendant tree, their own descendant).
QString OwnRelativeNotice(int64_t personCode, bool descendant);

// The use counts of the chart's linked databases, in the order of its list.
std::vector<int32_t> LinkUses(TChartEditor &editor);
// Takes the undo step of a run whose chart is built but not yet handed over: the texts it made
// have raised the use counts already, so the step records them as they were before the run
// (`usesBefore`, from LinkUses) and undoing the run gives them back.
void TakeRunSnapshot(TChartEditor &editor, const QString &undoName,
                     const std::vector<int32_t> &usesBefore);

// Sets the run up (undo step, spacing units, start point, counters), runs the layout of
// request.Kind from request.RootCode on the tables' active database and finishes the chart
// (statistics box, dissolving, selection). `databaseIndex` is the index of the active
// database in the chart's linked-database list for a linked run, else -1.
TGenerationOutcome RunGeneration(TChartEditor &editor, TFamilyTables &tables, const TGenerationRequest &request,
                                 int databaseIndex, TGenerationHost &host);

// Loads the family links a chart is laid out from. False, with the message to show, when no
// database is open, it cannot be read, or the root person is not in it.
bool LoadChartLinks(TFamilyLinks &links, TDatabase *db, int64_t rootCode, QString &message);
