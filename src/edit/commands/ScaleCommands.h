#pragma once
// Scale to fit: the selection, or the whole chart, scaled about its top-left corner so that it
// fills the selected block of pages, a number of pages wide and tall, or a percentage of its
// size. The dialog is the window's: the command asks the host through TScalePort.
#include "edit/commands/EditCommands.h"

#include <cstdint>
#include <optional>

struct TPageBlock;

enum class TScaleHow : uint8_t {
    PageSelection, // "Fit the &current page selection"
    FitInto,       // "&Fit into" pages wide by pages tall
    ScaleTo,       // "Sc&ale to" a percentage
};

struct TScaleChoice
{
    bool SelectionOnly = false; // "&Selection", else "&All"
    TScaleHow How = TScaleHow::FitInto;
    int PagesWide = 1, PagesTall = 1;
    int Percent = 100;
    bool KeepRatio = true; // always for ScaleTo
};

// What the dialog may offer: scaling the selection (something is selected) and fitting the
// page selection (a block of pages is selected).
struct TScaleOffer
{
    bool Selection = false;
    bool PageSelection = false;
};

// What the window lends the command: the scale dialog. The command's host implements it.
class TScalePort
{
public:
    virtual ~TScalePort() = default;
    // The choice made, or none when the dialog was cancelled.
    virtual std::optional<TScaleChoice> AskScale(const TScaleOffer &offer) = 0;
};

struct TScaleFactors
{
    float X = 1.0f, Y = 1.0f;
};

// The factors, as 32-bit floats, that scale an extent of `width` x `height` chart units by the
// choice, with page cells of `cellWidth` x `cellHeight`. An extent without width or height
// takes the other axis's factor for both; none when neither axis gives a finite factor.
std::optional<TScaleFactors> ScaleFactors(const TScaleChoice &choice, int64_t width, int64_t height,
                                          int32_t cellWidth, int32_t cellHeight, const TPageBlock &block);

// Scales the selected top-level elements (or every top-level element) by the choice as one
// undo step labelled "scale"; answers whether the chart changed. Nothing changes when there is
// nothing to scale, no finite factor, or the result would leave the chart's coordinate range.
bool ScaleElements(TEditHost &host, const TScaleChoice &choice);

// The body of Scale to fit: asks the host for the choice, then ScaleElements.
bool ScaleToFit(TCommandContext &context);

TCommandTable ScaleCommandTable();
