#pragma once
// Pictures of the selected top-level elements: the box around them with a margin, their
// drawing on any painter, and the files made of it (metafile, bitmap, SVG). The clipboard's
// pictures and the export commands share these; none of them shows a window.
#include <QByteArray>
#include <QImage>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

class QPainter;
class TChartEditor;
class TChartElement;

// The selected top-level elements (a selected group's members come through their group) and
// their box, widened on every side by the margin.
struct TSelectionBox
{
    std::vector<TChartElement *> Elements;
    int64_t Left = 0, Top = 0, Margin = 0;
    int64_t Width = 0, Height = 0; // margins included
};

// The margin is the larger of `minMargin` and half the widest pen of a selected element that
// is not a group, plus `extraMargin`. None when nothing is selected.
std::optional<TSelectionBox> SelectionBox(const TChartEditor &editor, int64_t minMargin, int64_t extraMargin = 0);

// Draws the box's elements on `painter` (an output of w x h pixels), `scale` chart units to a
// pixel, stepping the editor's busy progress once an element. The editor's output canvas is
// lent for the while and given back, also when drawing throws.
void PaintSelection(TChartEditor &editor, const TSelectionBox &box, QPainter &painter, double scale, int w, int h);

// How many elements drawing `elements` draws: each, and the members of groups at every depth.
int64_t DrawnCount(const std::vector<TChartElement *> &elements);

// The smallest margin of the metafile and SVG pictures.
inline constexpr int64_t MetafileMargin = 6;

// The enhanced metafile of the selection: one device pixel a chart unit, its frame in
// hundredths of a millimetre at 96 dpi. Empty when nothing is selected, when the selection
// draws more than `maxElements` elements, or when drawing fails.
QByteArray SelectionMetafile(TChartEditor &editor, int64_t maxElements = INT64_MAX);

// The SVG document of the selection, one unit a chart unit, texts kept as text; empty under
// the same conditions as the metafile.
QByteArray SelectionSvgDocument(TChartEditor &editor, int64_t maxElements = INT64_MAX);

// The bitmap's memory: larger pictures are refused before they are made.
inline constexpr int64_t MaxBitmapBytes = 256LL * 1024 * 1024;

// The bitmap of the selection, one pixel a chart unit, on white; its margin is the larger of
// 2 and half the widest pen, plus 1. A null image with the reason in `error` when nothing is
// selected or the picture would take more than `budgetBytes`.
QImage SelectionBitmap(TChartEditor &editor, QString *error, int64_t budgetBytes = MaxBitmapBytes);

// Writes `image` as a 24-bit BMP file without ever leaving a half-written file: an existing
// file stays as it was when writing fails. False with the reason in `error`.
bool SaveBmp(const QString &path, const QImage &image, QString *error);

// The exports as the commands and the companion run them: make the picture and write it.
// False with the reason in `error` (nothing selected, too large, drawing or writing failed).
bool ExportSelectionMetafile(TChartEditor &editor, const QString &path, QString *error);
bool ExportSelectionBitmap(TChartEditor &editor, const QString &path, QString *error);
bool ExportSelectionSvg(TChartEditor &editor, const QString &path, QString *error);
