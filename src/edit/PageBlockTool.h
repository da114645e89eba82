#pragma once
// The select-pages tool: a drag over the page cells chooses the block of pages to print.
#include "edit/EditTool.h"

class TPageBlockTool : public TEditTool
{
public:
    using TEditTool::TEditTool;

    void Press(const TPointerEvent &event) override;
    void Move(const TPointerEvent &event) override;
    void Release(const TPointerEvent &event) override;
    void Cancel() override;
    bool Running() const override { return !Done; }
    TCursorShape Cursor() const override { return TCursorShape::PageSelectDown; }
    void PaintOverlay(QPainter &painter) const override;

    // The corner cells (column, row) of the block being chosen.
    TPointI First{0, 0}, Last{0, 0};

private:
    TPointI CellAt(TPointI point) const;
    bool Done = false;
};
