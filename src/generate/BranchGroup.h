#pragma once
// One branch of a generated tree while it is laid out: a person (with the family when there
// is only one), or one family of a person who has several. Its first child is its own group
// (the texts, pictures and lines of that person or family); the others are its sub-branches.
// Branches live only during a generation run and are dissolved into ordinary elements at its
// end.
#include "chart/ChartGroup.h"

#include <vector>

class TBranchGroup : public TChartGroup
{
public:
    int32_t BarPos = 0;    // the bar on the generation axis
    int32_t BarStart = 0;  // its start and end on the cross axis
    int32_t BarEnd = 0;
    bool HasBar = false;
    bool MarriageBar = false; // the bar joins several marriages
    TBranchGroup *FirstBranch = nullptr;
    TBranchGroup *LastBranch = nullptr;
    TChartGroup *OwnGroup = nullptr;
    int32_t Connection = 0; // cross-axis coordinate where the branch's lines meet its own group

    // `vertical`: generations extend down the page, so the cross axis is x.
    explicit TBranchGroup(bool vertical);

    bool Vertical() const { return IsVertical; }

    // Moves the whole branch. The bar, connection, contour and box follow at once, the box
    // moved rather than computed again. The members follow when they are next needed (see
    // Settle): packing moves a subtree once for every branch above it, and this way each
    // move costs the branch, not every element below it.
    void MoveBy(int32_t dx, int32_t dy) override;
    // Brings the members up to the moves made so far: the own group and loose members move,
    // each sub-branch takes the move over as its own. Whatever reads the members' positions
    // settles the branch first.
    void Settle();
    // Settles the whole subtree.
    void SettleAll();

    // Adds a sub-branch (or the own group) as the last child.
    void AddBranchChild(TChartElement *child);
    // The box from the children's boxes: sub-branches keep theirs up to date.
    void Rebound()
    {
        Settle();
        BoundChildren();
    }

    // The packing contour of the subtree once it is packed: by row (generation unit) from its
    // top (left), the smallest left (top) edge and the largest right (bottom) edge plus the
    // padding of its own groups. Kept relative to where the subtree stood, and shifted by
    // how far it has moved since.
    struct TContour
    {
        std::vector<int64_t> Low, High;
        int64_t Shift = 0; // cross-axis move since the contour was taken
        bool Valid = false;
    };
    TContour Contour;

private:
    bool IsVertical;
    int32_t PendingX = 0, PendingY = 0; // moved, but not yet passed on to the members
};
