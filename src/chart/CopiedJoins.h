#pragma once
// Re-creates the joins of a box among copies, after a set of elements has been cloned (for an
// undo snapshot, the clipboard or a paste). Every Clone records a source-copy pair in the
// editor's copy-reference list; a copied box gets a join for each of its joined lines that
// was copied too, and joins to lines that were not copied are dropped.
class TChartElement;

// Sorts the editor's copy-reference list by the source element's Id, ascending, as
// RelinkCopiedJoins needs it.
void SortCopyRefs();

// Gives Copy a join, with the same end, to the copy of every line joined to Source, and
// points that copied line's StartBox or EndBox at Copy. The editor's copy-reference list must
// be sorted (SortCopyRefs); an empty list does nothing.
void RelinkCopiedJoins(TChartElement *source, TChartElement *copy);
