#pragma once
// Packing a laid-out tree: sibling branches are pushed together along the cross axis as far
// as their contours allow, each parent is put over its children, and the finished tree is
// moved to the run's start point.
#include <cstdint>

class TBranchGroup;
struct TTreeRun;

// Packs the branch's sub-branches (each packed first) and moves its own group over them.
void CompactBranch(TTreeRun &run, TBranchGroup *branch);

// Moves the tree right and down so that its top-left corner is not above or left of
// (x0, y0); it is never moved left or up.
void ShiftToOrigin(TTreeRun &run, TBranchGroup *tree, int32_t x0, int32_t y0);
