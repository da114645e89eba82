#pragma once
// The drawing tools: a drag with the line, right-angled line, curved line, ellipse, rounded
// rectangle or rectangle tool draws the new element's figure and the release adds it (one undo
// step, "add"), selected; a press without a drag adds nothing. The text tool opens the in-place
// editor where it was pressed, as wide as the drag. The grid catches both ends when it is on;
// Shift makes a shape square (a circle).
#include "edit/EditTool.h"

class TChartElement;

// Tool tags of the Tools menu.
enum TToolTag : int {
    ttPointer = 0, ttLine = 1, ttEllipse = 2, ttRoundRect = 3, ttRectangle = 4, ttText = 5,
    ttRightLine = 6, ttSelectPages = 7, ttArc = 8
};

// The circle box of a new curved line from `start` to `end`: a quarter circle bulging to the
// right of the way from start to end, the side the arc runs counter-clockwise.
void QuarterArcBox(TPointI start, TPointI end, int32_t box[4]);

class TCreateElementTool : public TEditTool
{
public:
    TCreateElementTool(TEditHost &host, int toolTag) : TEditTool(host), Tag(toolTag) {}
    static constexpr int Threshold = 3; // pixels before a press draws a figure

    void Press(const TPointerEvent &event) override;
    void Move(const TPointerEvent &event) override;
    void Release(const TPointerEvent &event) override;
    void Cancel() override;
    bool Running() const override { return !Done; }
    TCursorShape Cursor() const override { return Tag == ttText ? TCursorShape::IBeam : TCursorShape::Cross; }
    void PaintOverlay(QPainter &painter) const override;

    // The element the release added (none yet, or none was added).
    TChartElement *Created = nullptr;

private:
    void Follow(const TPointerEvent &event);
    int Tag;
    TPointerEvent Start;
    QPoint EndPixel;
    TPointI From{0, 0}, To{0, 0};
    bool Drawing = false;
    bool Done = false;
};
