#pragma once
// The descendant tree: the root person, each marriage with the spouse, the children of each
// marriage, their marriages and children, down the generations, either down the page or
// across it. The walk places texts and lines at provisional positions and records the tree's
// shape in branch groups; packing and finishing follow (TreePacking, TreeFinish).
#include <cstdint>

class TBranchGroup;
class TFamilyLinks;
struct TTreeRun;

// Walks the root's descendants. None when the run was aborted before the root was placed or
// the chart was refused as too big (the "too big" message is then shown).
TBranchGroup *LayOutDescendants(TTreeRun &run, const TFamilyLinks &links, int64_t rootCode);

// How many persons the walk would place with "Flag duplicates" off, where every meeting of
// a person is walked again; counted with memoisation, stopping once it passes `limit`.
// `generations` below 0: all generations.
int64_t CountDescendantWalk(const TFamilyLinks &links, int64_t rootCode, int generations, int64_t limit);
