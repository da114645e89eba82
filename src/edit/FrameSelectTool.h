#pragma once
// A press on empty chart with the pointer tool: dragging draws a frame, and the elements lying
// wholly inside it are selected (Shift adds them to the selection). A click without a drag
// clears the selection (with Shift it keeps it).
#include "edit/EditTool.h"

class TFrameSelectTool : public TEditTool
{
public:
    using TEditTool::TEditTool;
    static constexpr int Threshold = 3; // pixels before a press becomes a frame

    void Press(const TPointerEvent &event) override;
    void Move(const TPointerEvent &event) override;
    void Release(const TPointerEvent &event) override;
    void Cancel() override;
    bool Running() const override { return !Done; }
    TCursorShape Cursor() const override { return TCursorShape::Cross; }
    void PaintOverlay(QPainter &painter) const override;

private:
    TPointerEvent Start, Current;
    bool Framing = false;
    bool Done = false;
};
