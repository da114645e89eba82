#pragma once
// The colour palette without its window: eighteen swatches (sixteen fixed colours and two
// custom ones that stay locked until they receive a colour), the rules that tell a click from
// a double click through a timer, and the colours of the two strips that show the current
// line and fill colours.
#include "chart/ChartTypes.h"

#include <QString>
#include <array>
#include <optional>

inline constexpr int PaletteSwatchCount = 18;
inline constexpr int FirstCustomSwatch = 16; // Panel17 and Panel18

struct TPaletteSwatch
{
    TColour Colour = clBlack;
    bool Locked = false; // a custom swatch without a colour yet: clicks ignore it
};

// What a click asks for once the timer has told it from a double click: the line colour (left
// button) or the fill colour (right button). A locked swatch picks no colour but still makes
// its kind the repeatable format.
struct TPalettePick
{
    bool Fill = false;
    int Swatch = 0;
    std::optional<TColour> Colour; // none for a locked swatch
    friend bool operator==(const TPalettePick &, const TPalettePick &) = default;
};

class TPaletteState
{
public:
    enum TButton { NoButton, LeftButton, RightButton };

    TPaletteState();

    std::array<TPaletteSwatch, PaletteSwatchCount> Swatches;

    // A button went down on a swatch.
    void MouseDown(TButton button);
    // A button came up on `swatch`: answers whether the click timer is to start (true) or stop
    // (false: nothing was pending, or a double click has consumed this click).
    bool MouseUp(int swatch);
    // A double click on `swatch`: answers whether it opens the colour dialog (a custom swatch);
    // the click it ends is then not applied. On a fixed swatch it is a press like any other.
    bool DoubleClick(int swatch, TButton button);
    // The mouse moved over a swatch or strip.
    void MouseMove() { DoubleClicked = false; }
    // The timer fired: the pick to apply, none when a double click consumed the click.
    std::optional<TPalettePick> TimerFired();
    // A custom swatch takes a colour and is unlocked (the colour dialog's OK, or a press on a
    // strip: the left button loads Panel17, the right one Panel18).
    void SetCustom(int swatch, TColour colour);
    void LoadFromStrip(TButton button, TColour colour);

    bool DoubleClickPending() const { return DoubleClicked; }

private:
    TButton Down = NoButton;
    TButton PendingButton = NoButton;
    int PendingSwatch = -1;
    bool DoubleClicked = false;
};

// The fixed swatches' colours in their order (white, black, silver, grey, red, maroon, yellow,
// olive, lime, green, aqua, teal, blue, navy, fuchsia, purple).
extern const TColour PaletteColours[FirstCustomSwatch];

// How a strip shows a colour: hidden for the no-colour value, else with a black caption when
// R + B + round(G x 1.3) > 299, a white one otherwise.
struct TStripLook
{
    bool Visible = false;
    bool BlackCaption = false;
};
TStripLook StripLook(TColour colour);
