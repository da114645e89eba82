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
// is selected or it could not be written.
QByteArray SelectionSvg(TChartEditor &editor);

inline constexpr int64_t MaxPictureArea = 16LL * 1024 * 1024; // pixels of the copied bitmap
