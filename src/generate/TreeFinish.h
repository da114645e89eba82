#pragma once
// The finishing steps of a generated tree: the statistics box, and dissolving the branch
// structure into ordinary chart elements (grouped or not, lines joined to the bars or not),
// all of them selected.
#include <cstdint>

class TBranchGroup;
class TChartGroup;
struct TTreeRun;

// The statistics box (the stamp, source file, date and counts) with its top-left at (x, y).
void AddStatistics(TTreeRun &run, int32_t x, int32_t y);

// Turns the branch and everything below it into chart elements and frees the branches.
void DissolveBranch(TTreeRun &run, TBranchGroup *branch);

// Hands the group's members to the chart: as one new chart group ("Group tree elements"),
// lines staying single when they are joined, or each on its own. The group is left empty.
void ReleaseGroup(TTreeRun &run, TChartGroup *group);

// Selects every element the finishing steps handed to the chart (lines first, so that no
// line is ever a mere follower of a text), showing the handles of a single element.
void SelectReleased(TTreeRun &run);
