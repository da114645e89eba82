#pragma once
// The small placement operations of the tree walks: connecting lines, pictures of a record,
// a box around a person or family, and arranging a person's or family's own group by the
// text alignment.
#include "platform/StyleTypes.h"

#include <QString>
#include <cstdint>

class TChartGroup;
class TChartLine;
class TChartElement;
struct TTreeRun;

// The fill of boxes and text backgrounds for the import option BoxStyle (1 ... 8: forward
// diagonal, cross, diagonal cross, backward diagonal, horizontal, vertical, clear, solid).
TBrushSpec BoxBrush(int boxStyle, TColour colour);

// A line from (x1, y1) to (x2, y2), snapped, in the marriage, probable or normal style, added
// to the group. None when the start lies beyond the largest coordinate.
TChartLine *AddLine(TTreeRun &run, TChartGroup *group, int64_t x1, int64_t y1, bool probable, bool marriage,
                    int64_t y2, int64_t x2);

// The pictures of a record (type letter "P" or "F") stacked from y, at most PictureMax pixels
// a side; y and the right extent move on. Returns the last picture added, or none.
TChartElement *AddPictures(TTreeRun &run, TChartGroup *group, int64_t x, int64_t &y, bool downward,
                           int64_t &rightExtent, int64_t code, const QString &recordType, int32_t gap);

// A rectangle behind the group's members (not its lines): on the generation axis from `from`
// to `to`, on the cross axis around the members plus `pad`.
void BoxAround(TTreeRun &run, TChartGroup *group, int64_t from, int64_t to, bool vertical, int32_t pad);

// Arranges the group by the text alignment and answers the cross-axis coordinate its lines
// meet. `incoming`: a line comes into the group; `outgoing`: a bar or children follow.
int32_t AlignGroup(TTreeRun &run, TChartGroup *group, bool incoming, bool outgoing);
