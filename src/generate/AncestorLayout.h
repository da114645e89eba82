#pragma once
// The ancestral tree: the root person, the root's father and mother, their fathers and
// mothers, up the generations, either up the page (the root at the bottom) or across it (the
// root at the left). The walk places texts and lines at provisional positions and records the
// tree's shape in branch groups; packing and finishing follow (TreePacking, TreeFinish).
#include <cstdint>

class TBranchGroup;
class TFamilyLinks;
struct TTreeRun;

// Walks the root's ancestors. None when the run was aborted before the root was placed, or the
// chart was refused because, with "Flag duplicates" off, repeated ancestors would make it too
// big (the run's Refusal then says so).
TBranchGroup *LayOutAncestors(TTreeRun &run, const TFamilyLinks &links, int64_t rootCode);
