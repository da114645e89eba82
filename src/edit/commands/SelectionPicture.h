#pragma once
// Pictures of the selected top-level elements for the clipboard: a bitmap, an SVG drawing and
// an enhanced metafile, all drawn over the box and margin of the selection's export pictures
// (output/SelectionExport.h), within the limits of something made at every copy.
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
// The selection's metafile; empty as the SVG is, and when it is larger than
// MaxCopiedMetafileBytes.
QByteArray SelectionEmf(TChartEditor &editor);

// The pictures are made at every copy, so they stay bounded: the bitmap in pixels, the SVG
// and the metafile (whose writing costs some 30 microseconds an element) in elements, and
// the metafile, which holds its pictures' pixels, in bytes as well.
inline constexpr int64_t MaxPictureArea = 4LL * 1024 * 1024; // pixels of the copied bitmap
inline constexpr int64_t MaxSvgElements = 5000;               // elements drawn, group members included
inline constexpr int64_t MaxCopiedMetafileBytes = 64LL * 1024 * 1024;
