/*
 * Judges a picture's pixel size against the paste area limit, per side and in total.
 */
#include "edit/commands/PictureLimits.h"

#include "edit/commands/EditCommands.h"

bool PictureSizeAllowed(int64_t width, int64_t height)
{
    return width > 0 && height > 0 && width <= MaxPastedImageArea && height <= MaxPastedImageArea &&
           width * height <= MaxPastedImageArea;
}
