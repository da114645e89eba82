/*
 * Implements the deferred moves of a layout branch. MoveBy shifts the branch's bar, connection,
 * contour and box at once and banks the offset. Settle later passes the banked offset to the
 * direct children, and SettleAll repeats that down the sub-branches.
 */
#include "generate/BranchGroup.h"

#include "chart/ElementPoints.h"

TBranchGroup::TBranchGroup(bool vertical) : TChartGroup(-1), IsVertical(vertical) {}

void TBranchGroup::MoveBy(int32_t dx, int32_t dy)
{
    // The c part is the cross-axis share and g the generation-axis share. Example: a vertical
    // branch moved by (5, 20) shifts its bar span and connection by 5 and its bar position by 20.
    const int32_t c = IsVertical ? dx : dy;
    const int32_t g = IsVertical ? dy : dx;
    if (HasBar) {
        BarStart += c;
        BarEnd += c;
        BarPos += g;
    }
    Connection += c;
    if (Contour.Valid)
        Contour.Shift += c;
    PendingX += dx;
    PendingY += dy;
    Left += dx;
    Top += dy;
}

void TBranchGroup::Settle()
{
    if (PendingX == 0 && PendingY == 0)
        return;
    const int32_t dx = PendingX, dy = PendingY;
    // Pending is cleared before the children move. A sub-branch takes the move through its own
    // MoveBy and banks it in turn, so it is settled only when SettleAll reaches it.
    PendingX = PendingY = 0;
    for (TChartElement *child : Children) {
        if (child->Kind == ekGroup) {
            // A group moves its own children and box (a branch its cached box).
            static_cast<TChartGroup *>(child)->MoveBy(dx, dy);
        } else {
            child->Left += dx;
            child->Top += dy;
            MoveElementPoints(child, dx, dy);
        }
    }
}

void TBranchGroup::SettleAll()
{
    Settle();
    // The own group is not a branch and was already moved by Settle, so only sub-branches recurse.
    for (TChartElement *child : Children)
        if (child != OwnGroup && child->Kind == ekGroup)
            if (auto *sub = dynamic_cast<TBranchGroup *>(child))
                sub->SettleAll();
}

void TBranchGroup::AddBranchChild(TChartElement *child)
{
    Children.push_back(child);
    child->Group = this;
}
