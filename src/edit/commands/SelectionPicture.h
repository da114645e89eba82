#pragma once
// Pictures of the selected top-level elements for the clipboard: a bitmap and an SVG drawing,
// both painted by the elements' own drawing over the same box and margin.
#include <QByteArray>
#include <QImage>

class TChartEditor;

// The bitmap of the selection with a margin; scaled down to stay below MaxPictureArea pixels.
// A null image when nothing is selected.
QImage SelectionPicture(TChartEditor &editor);
// The same picture as an SVG document at full size (one unit a chart unit); empty when nothing
// is selected, when the selection draws more than MaxSvgElements elements, or when it could
// not be written.
QByteArray SelectionSvg(TChartEditor &editor);

// Both pictures are made at every copy, so they stay bounded: the bitmap in pixels, the SVG
// (whose writing costs some 30 microseconds an element) in elements.
inline constexpr int64_t MaxPictureArea = 4LL * 1024 * 1024; // pixels of the copied bitmap
inline constexpr int64_t MaxSvgElements = 5000;               // elements drawn, group members included
