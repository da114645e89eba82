#pragma once
// Placing a pending paste: the pasted elements' outlines follow the pointer (their first
// element centred on it, snapped to the grid when it is on) and the left release shows the
// elements where their outlines are. Escape takes the pasted elements away again and drops
// the paste's undo step.
#include "chart/Outline.h"
#include "edit/EditTool.h"
#include "edit/OutlineDrag.h"

#include <vector>

class TChartElement;

class TPlacePasteTool : public TEditTool
{
public:
    // Made right after a paste: the selection is the pasted elements.
    explicit TPlacePasteTool(TEditHost &host);

    void Press(const TPointerEvent &event) override;
    void Move(const TPointerEvent &event) override;
    void Release(const TPointerEvent &event) override;
    void Cancel() override;
    bool Running() const override { return !Done; }
    TCursorShape Cursor() const override { return TCursorShape::SizeAll; }
    // Places the paste where its outlines are now.
    void Place();

private:
    void Follow(const TPointerEvent &event);
    void Finish();
    TDraggedOutlines Dragged; // its corner: the first pasted element's, which the grid catches
    std::vector<TChartElement *> Pasted;
    TPointI Anchor{0, 0}; // the first pasted element's centre, which follows the pointer
    bool Done = false;
};
