#pragma once
// One gesture of the chart view (panning, a page block, a handle drag, a selection frame,
// creating an element...). The drawing area feeds the current tool with press, move and
// release; the tool changes the chart through the editor and its undo history, and asks the
// window for what only a window can do through TEditHost. Tools know no widget, so a test
// drives them with chart points alone.
#include "chart/ChartTypes.h"

#include <QPoint>

class QPainter;
class TEditHost;

enum class TPointerButton : uint8_t { Left, Right, Middle, None };

struct TPointerEvent
{
    QPoint Pixel;     // position in the drawing area, pixels
    TPointI Chart;    // the chart point under it
    TPointerButton Button = TPointerButton::None; // the button pressed or released; None on a move
    bool Shift = false, Ctrl = false, Alt = false;
};

// What a press would do here, as the cursor says it. The app maps each to a QCursor (the
// numbered ones are the program's own pictures).
enum class TCursorShape : uint8_t {
    Default,
    Cross,
    IBeam,
    Wait,
    SizeAll,
    SizeNWSE,
    SizeNESW,
    HandPoint,
    PageSelect,     // 5
    PageSelectDown, // 6
    Scroll,         // 7
    BArrow,         // 8
    Rotate,         // 9
    Curve,          // 10
    Join,           // 11
};

class TEditTool
{
public:
    explicit TEditTool(TEditHost &host) : Host(host) {}
    virtual ~TEditTool() = default;
    TEditTool(const TEditTool &) = delete;
    TEditTool &operator=(const TEditTool &) = delete;

    // The press that starts the gesture; the tool has been made for it.
    virtual void Press(const TPointerEvent &event) = 0;
    virtual void Move(const TPointerEvent &event) = 0;
    // The release that ends the gesture: the tool commits (one undo step) or does nothing.
    virtual void Release(const TPointerEvent &event) = 0;
    // Escape, or a command that must not run during the gesture: ends it, changing nothing.
    virtual void Cancel() {}
    // Whether the gesture still runs (a tool may end itself, a click without a drag say).
    virtual bool Running() const { return true; }
    // The cursor while the gesture runs.
    virtual TCursorShape Cursor() const { return TCursorShape::Default; }
    // What the gesture draws over the view image (rubber bands, outlines), in drawing-area
    // pixels.
    virtual void PaintOverlay(QPainter &painter) const {}

protected:
    TEditHost &Host;
};
