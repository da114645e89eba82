/*
 * Holds the eighteen swatches and turns mouse events into colour picks. MouseDown records the
 * button; MouseUp moves it to a pending pick and asks for the timer; TimerFired turns the pending
 * pick into a TPalettePick. DoubleClicked is shared by these methods: DoubleClick sets it on a
 * custom swatch, MouseUp or MouseMove clears it, and TimerFired gives nothing while it is set.
 * Custom swatches start black and locked until SetCustom unlocks them.
 */
#include "accessories/Palette.h"

#include <cmath>

const TColour PaletteColours[FirstCustomSwatch] = {
    RGBColour(255, 255, 255), RGBColour(0, 0, 0),     RGBColour(192, 192, 192), RGBColour(128, 128, 128),
    RGBColour(255, 0, 0),     RGBColour(128, 0, 0),   RGBColour(255, 255, 0),   RGBColour(128, 128, 0),
    RGBColour(0, 255, 0),     RGBColour(0, 128, 0),   RGBColour(0, 255, 255),   RGBColour(0, 128, 128),
    RGBColour(0, 0, 255),     RGBColour(0, 0, 128),   RGBColour(255, 0, 255),   RGBColour(128, 0, 128),
};

TPaletteState::TPaletteState()
{
    // The fixed swatches start unlocked; the custom ones start black and locked.
    for (int i = 0; i < FirstCustomSwatch; ++i)
        Swatches[size_t(i)] = {PaletteColours[i], false};
    for (int i = FirstCustomSwatch; i < PaletteSwatchCount; ++i)
        Swatches[size_t(i)] = {clBlack, true};
}

void TPaletteState::MouseDown(TButton button)
{
    Down = button;
}

bool TPaletteState::MouseUp(int swatch)
{
    // A release with no recorded press, or one outside 0 to 17, is ignored.
    if (Down == NoButton || swatch < 0 || swatch >= PaletteSwatchCount)
        return false;
    PendingButton = Down;
    PendingSwatch = swatch;
    Down = NoButton;
    // This is the release that ends a double click: the flag is cleared here so the next click
    // works normally.
    if (DoubleClicked) {
        DoubleClicked = false;
        PendingButton = NoButton;
        return false;
    }
    return true;
}

bool TPaletteState::DoubleClick(int swatch, TButton button)
{
    // A fixed swatch or the right button counts as a fresh press, so its release starts the timer
    // again.
    if (swatch < FirstCustomSwatch || swatch >= PaletteSwatchCount || button != LeftButton) {
        MouseDown(button);
        return false;
    }
    // The click this double click ends is consumed, and so is the one before it still waiting
    // for the timer.
    DoubleClicked = true;
    // Down is set so that the coming release passes MouseUp's first test and reaches the branch
    // that consumes it.
    Down = LeftButton;
    PendingButton = NoButton;
    return true;
}

std::optional<TPalettePick> TPaletteState::TimerFired()
{
    // PendingSwatch is −1 until the first accepted release.
    if (DoubleClicked || PendingButton == NoButton || PendingSwatch < 0)
        return std::nullopt;
    TPalettePick pick;
    pick.Fill = PendingButton == RightButton;
    pick.Swatch = PendingSwatch;
    const TPaletteSwatch &s = Swatches[size_t(PendingSwatch)];
    if (!s.Locked)
        pick.Colour = s.Colour;
    // Clearing the pending button makes a second firing answer nothing.
    PendingButton = NoButton;
    return pick;
}

void TPaletteState::SetCustom(int swatch, TColour colour)
{
    // Only swatches 16 and 17 take a colour.
    if (swatch < FirstCustomSwatch || swatch >= PaletteSwatchCount)
        return;
    Swatches[size_t(swatch)] = {colour, false};
}

void TPaletteState::LoadFromStrip(TButton button, TColour colour)
{
    if (button == LeftButton)
        SetCustom(FirstCustomSwatch, colour);
    else if (button == RightButton)
        SetCustom(FirstCustomSwatch + 1, colour);
}

TStripLook StripLook(TColour colour)
{
    if (colour == MixedColour)
        return {};
    // Red is the low byte, green the next and blue the third. Green 255 gives round(331.5) = 332,
    // which is over 299, so the caption is black. Red 255 gives 255, so the caption is white.
    const int r = int(colour & 0xff), g = int((colour >> 8) & 0xff), b = int((colour >> 16) & 0xff);
    return {true, r + b + int(std::lround(g * 1.3)) > 299};
}
