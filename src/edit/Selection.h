#pragma once
// Choosing elements with the pointer: the element under a point, a click (Shift adds or
// takes away), a frame, and nudging the selection with the arrow keys.
#include "chart/ChartTypes.h"

#include <vector>

class TChartEditor;
class TChartElement;
class TChartText;
class TEditHost;

// The topmost shown top-level element that answers a hit at `point`, or none; `textHit` gets
// the text element it reports (for the enlarge-text pop-up).
TChartElement *TopElementAt(TChartEditor &editor, TPointI point, TChartText **textHit = nullptr);

// Selects `element` alone (with its joined lines as followers) and places its handles.
void SelectOnly(TEditHost &host, TChartElement *element);

// A click on `element` (none: empty chart). Without Shift the element becomes the selection
// unless it is already part of it; with Shift it is added, or taken away when it was selected.
// A click on nothing without Shift clears the selection.
void SelectByClick(TEditHost &host, TChartElement *element, bool shift);

// Selects the top-level elements lying wholly inside `frame` (chart units, edges included);
// with `add` they join the selection, otherwise they replace it.
void SelectInFrame(TEditHost &host, const TRectI &frame, bool add);

// Moves the selection with its follower lines by (dx, dy) chart units as one undo step.
// Answers whether anything was selected to move.
bool NudgeSelection(TEditHost &host, int32_t dx, int32_t dy);

// The selected top-level elements in selection order (a selected group's members are left out).
std::vector<TChartElement *> SelectedTopLevel(const TChartEditor &editor);

// Places the handles of a single selected element, or takes them away otherwise.
void RefreshHandles(TChartEditor &editor);
