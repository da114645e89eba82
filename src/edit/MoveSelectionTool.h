#pragma once
// Dragging the selection with the pointer: the outlines of the selected elements and of their
// follower lines move with the pointer (snapped to the grid when it is on) and the release
// moves the elements as one undo step. A press without a drag changes nothing.
#include "edit/EditTool.h"
#include "edit/OutlineDrag.h"

#include <vector>

class TMoveSelectionTool : public TEditTool
{
public:
    using TEditTool::TEditTool;
    static constexpr int Threshold = 3; // pixels before a press becomes a drag

    void Press(const TPointerEvent &event) override;
    void Move(const TPointerEvent &event) override;
    void Release(const TPointerEvent &event) override;
    void Cancel() override;
    bool Running() const override { return !Done; }
    TCursorShape Cursor() const override { return TCursorShape::SizeAll; }
    // How far the selection has been dragged, chart units.
    TPointI Offset() const { return Dragged.Offset; }

private:
    void Follow(const TPointerEvent &event);
    TPointerEvent Start;
    TDraggedOutlines Dragged; // its corner: the first selected element's, which the grid catches
    bool Dragging = false;
    bool Done = false;
};
