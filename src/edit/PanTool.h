#pragma once
// Panning with the right button: the view follows the pointer in steps of more than 20 pixels.
#include "edit/EditTool.h"

class TPanTool : public TEditTool
{
public:
    using TEditTool::TEditTool;
    static constexpr int Threshold = 20; // pixels a step must exceed

    void Press(const TPointerEvent &event) override;
    void Move(const TPointerEvent &event) override;
    void Release(const TPointerEvent &event) override { Done = true; }
    void Cancel() override { Done = true; }
    bool Running() const override { return !Done; }
    TCursorShape Cursor() const override { return TCursorShape::Scroll; }
    // Whether the view was panned during this press.
    bool Moved() const { return Panned; }

private:
    QPoint DragStart;
    bool Panned = false;
    bool Done = false;
};
