#pragma once
// The drawing state every element reads when it draws: the view transform (scale and
// origin), the output canvas with its own transform for printing and export, the clip
// rectangle and the two display switches. One object, owned by the editor, so that a test can
// draw a chart onto a QImage without a main window.
#include "chart/ChartTypes.h"

#include <QRect>
#include <QString>

class QPainter;

struct TOutputTransform
{
    int32_t SX = 0, SY = 0; // source origin, chart units
    int32_t DX = 0, DY = 0; // destination offset, output pixels
    double SCX = 1.0, SCY = 1.0; // chart units per output pixel
};

// Where an element draws right now and how chart units map to that canvas's pixels.
struct TDrawTarget
{
    QPainter *Canvas = nullptr;
    bool Output = false; // printing, export or magnifier: no selection marks
    double KX = 1.0, KY = 1.0;
    int32_t SX = 0, SY = 0, DX = 0, DY = 0;

    int32_t X(int32_t x) const { return DX + R((double(int64_t(x) - SX)) / KX); }
    int32_t Y(int32_t y) const { return DY + R((double(int64_t(y) - SY)) / KY); }
};

class TDrawContext
{
public:
    // View transform: chart units per screen pixel (1.0 is 100 %), and the chart point shown
    // at the top-left pixel of the drawing area.
    float S = 1.0f;
    int32_t OX = 0, OY = 0;

    // The painter on the off-screen view image while the view is painted.
    QPainter *ViewCanvas = nullptr;

    // Printing and export set an output canvas; while set, every element draws there.
    QPainter *OutputCanvas = nullptr;
    TOutputTransform Out;

    // Clip rectangle in output pixels (left, top, right, bottom).
    int32_t ClipLeft = 0, ClipTop = 0, ClipRight = 0, ClipBottom = 0;

    // "Display thick lines" and "Display images".
    bool DisplayThickLines = true;
    // Set by printing and PDF export together with the output canvas: straight lines are then
    // drawn patterned whatever DisplayThickLines says. The magnifier and the metafile and
    // bitmap exports leave it clear and follow DisplayThickLines. Ignored while no output
    // canvas is set, so the view never depends on it.
    bool AlwaysPatterned = false;
    bool DisplayImages = true;

    // Set while the page loop of printing or PDF export runs: texts keep their point sizes on
    // the device.
    bool Printing = false;
    // Set while the printer prints, or while a PDF export with full-sized images runs: picture
    // elements then prefer their source file.
    bool PrintingFullSizeImages = false;
    // The picture folder preference: where source pictures are looked up by file name.
    QString ImageFolder;

    void SetClip(int32_t left, int32_t top, int32_t right, int32_t bottom)
    {
        ClipLeft = left;
        ClipTop = top;
        ClipRight = right;
        ClipBottom = bottom;
    }

    // View mapping: chart -> screen pixel and back.
    int32_t sx(int64_t x) const { return R(double(x - OX) / double(S)); }
    int32_t sy(int64_t y) const { return R(double(y - OY) / double(S)); }
    int32_t cx(int32_t px) const { return R(double(px) * double(S)) + OX; }
    int32_t cy(int32_t py) const { return R(double(py) * double(S)) + OY; }

    // The canvas an element draws on now, with its transform.
    TDrawTarget Target() const
    {
        TDrawTarget t;
        if (OutputCanvas) {
            t.Canvas = OutputCanvas;
            t.Output = true;
            t.KX = Out.SCX;
            t.KY = Out.SCY;
            t.SX = Out.SX;
            t.SY = Out.SY;
            t.DX = Out.DX;
            t.DY = Out.DY;
        } else {
            t.Canvas = ViewCanvas;
            t.KX = t.KY = double(S);
            t.SX = OX;
            t.SY = OY;
        }
        return t;
    }
};
