/*
 * Holds a set of child elements as one chart element and owns them: the destructor deletes every
 * child. Most edits are passed on to each child in order, after which the group's own box is
 * recomputed from the children's extents. Style queries take their value from the first child that
 * answers and merge the rest into it. Selection keeps the editor's counts so that a top-level
 * group counts as one group, not one element, while nested groups leave the counts alone.
 */
#include "chart/ChartGroup.h"

#include "chart/ElementPoints.h"
#include "chart/ChartEditor.h"
#include "chart/Outline.h"

#include <algorithm>

// Kind ekGroup is what the recursive walks below test before casting a child to TChartGroup.
TChartGroup::TChartGroup(int32_t id) : TChart2D(id)
{
    Kind = ekGroup;
    Brush.Style = bsClearCode;
}

TChartGroup::~TChartGroup()
{
    // Children first; each child's destructor takes it out of Children.
    while (!Children.empty())
        delete Children.back();
    // The group's own deselection, while its class is still known, so that a top-level group
    // is uncounted as a group.
    Deselect(true);
}

void TChartGroup::Draw()
{
    // A hidden group draws none of its children, even the shown ones; later children paint over
    // earlier ones, and the box marks go on top.
    if (!Shown)
        return;
    for (TChartElement *child : Children)
        if (child->Shown)
            child->Draw();
    DrawBoxMarks();
}

void TChartGroup::Select(bool asFollower, bool withLines)
{
    const bool wasSelected = Outline != nullptr;
    TChartElement::Select(asFollower, withLines);
    // A top-level group counts as a group, not as an element. Only a new selection moves the
    // counts; selecting an already selected group again leaves them as they are.
    if (!Group && !wasSelected) {
        TChartEditor &ed = Editor();
        --ed.SelectedElements;
        ++ed.SelectedGroups;
    }
    // Children have Group set, so a nested group selected here moves no counts of its own.
    for (TChartElement *child : Children)
        child->Select(false, withLines);
}

void TChartGroup::SyncOutline()
{
    TChartElement::SyncOutline();
    for (TChartElement *child : Children)
        child->SyncOutline();
}

void TChartGroup::Deselect(bool withLines)
{
    // Taken before the base call; only a group that was selected on entry gives its counts back.
    const bool hadOutline = Outline != nullptr;
    TChartElement::Deselect(withLines);
    for (TChartElement *child : Children)
        child->Deselect(withLines);
    if (hadOutline && !Group) {
        TChartEditor &ed = Editor();
        // While a snapshot is being discarded, the counts are left exactly as they are.
        if (!ed.DiscardingSnapshot) {
            ++ed.SelectedElements;
            --ed.SelectedGroups;
        }
    }
}

void TChartGroup::DetachOutline()
{
    // Children are detached before the group itself, the reverse of the order in Deselect.
    for (TChartElement *child : Children)
        child->DetachOutline();
    TChartElement::DetachOutline();
}

// Unlike RecalcBounds, this leaves the group's own Left, Top, Width and Height as they were and
// only brings the outline in line.
void TChartGroup::UpdateBounds()
{
    for (TChartElement *child : Children)
        child->UpdateBounds();
    SyncOutline();
}

// The first child that answers supplies the value; every later child merges into it.
bool TChartGroup::GetFontFormat(const QPaintDevice *canvas, TFontFormat &format)
{
    bool answered = false;
    for (TChartElement *child : Children) {
        if (answered)
            child->MergeFontFormat(canvas, format);
        else
            answered = child->GetFontFormat(canvas, format);
    }
    return answered;
}

void TChartGroup::MergeFontFormat(const QPaintDevice *canvas, TFontFormat &format)
{
    for (TChartElement *child : Children)
        child->MergeFontFormat(canvas, format);
}

// Same walk as GetFontFormat: false when no child answers, which includes an empty group.
bool TChartGroup::GetWordWrap(int32_t &value)
{
    bool answered = false;
    for (TChartElement *child : Children) {
        if (answered)
            child->MergeWordWrap(value);
        else
            answered = child->GetWordWrap(value);
    }
    return answered;
}

void TChartGroup::MergeWordWrap(int32_t &value)
{
    for (TChartElement *child : Children)
        child->MergeWordWrap(value);
}

bool TChartGroup::GetAlignment(uint8_t &value)
{
    bool answered = false;
    for (TChartElement *child : Children) {
        if (answered)
            child->MergeAlignment(value);
        else
            answered = child->GetAlignment(value);
    }
    return answered;
}

void TChartGroup::MergeAlignment(uint8_t &value)
{
    for (TChartElement *child : Children)
        child->MergeAlignment(value);
}

void TChartGroup::SetFont(const TFontSpec &font)
{
    // The base setter runs first, then each child, and RecalcBounds last, so the box is rebuilt
    // from the children's changed extents.
    TChartElement::SetFont(font);
    for (TChartElement *child : Children)
        child->SetFont(font);
    RecalcBounds();
}

void TChartGroup::SetAlignment(uint8_t value)
{
    TChartElement::SetAlignment(value);
    for (TChartElement *child : Children)
        child->SetAlignment(value);
    RecalcBounds();
}

void TChartGroup::SetWordWrap(bool value)
{
    TChartElement::SetWordWrap(value);
    for (TChartElement *child : Children)
        child->SetWordWrap(value);
    RecalcBounds();
}

void TChartGroup::SetRotation(int16_t value)
{
    TChartElement::SetRotation(value);
    for (TChartElement *child : Children)
        child->SetRotation(value);
    RecalcBounds();
}

void TChartGroup::SetPen(uint8_t style, int32_t width)
{
    TChartElement::SetPen(style, width);
    for (TChartElement *child : Children)
        child->SetPen(style, width);
    RecalcBounds();
}

void TChartGroup::SetFillStyle(uint8_t style)
{
    TChartElement::SetFillStyle(style);
    for (TChartElement *child : Children)
        child->SetFillStyle(style);
    RecalcBounds();
}

void TChartGroup::SetPenColour(TColour colour, bool penOnly)
{
    // Only colours change here, and no RecalcBounds follows.
    TChartElement::SetPenColour(colour, penOnly);
    for (TChartElement *child : Children)
        child->SetPenColour(colour, penOnly);
}

void TChartGroup::SetFillColour(TColour colour)
{
    TChartElement::SetFillColour(colour);
    for (TChartElement *child : Children)
        child->SetFillColour(colour);
}

void TChartGroup::MergeStyle(TFormatState &state)
{
    for (TChartElement *child : Children)
        child->MergeStyle(state);
}

bool TChartGroup::HitTest(TPointI point, TChartText *&textHit)
{
    // The group's own box must be hit first; a miss answers false and leaves textHit untouched.
    if (!TChartElement::HitTest(point, textHit))
        return false;
    // The first child that reports a text supplies textHit. The answer stays true when no child
    // hits a text, and textHit then keeps its incoming value.
    for (TChartElement *child : Children) {
        TChartText *hit = nullptr;
        child->HitTest(point, hit);
        if (hit) {
            textHit = hit;
            break;
        }
    }
    return true;
}

bool TChartGroup::FindText(const QString &text, bool matchCase, int32_t &left, int32_t &top,
                           int32_t &width, int32_t &height)
{
    // Depth-first: the first child that finds the text fills the rectangle, and no later child is
    // asked.
    for (TChartElement *child : Children)
        if (child->FindText(text, matchCase, left, top, width, height))
            return true;
    return false;
}

void TChartGroup::RefreshLinkedText()
{
    for (TChartElement *child : Children)
        child->RefreshLinkedText();
    RecalcBounds();
}

void TChartGroup::Scale(int32_t originX, int32_t originY, float factorX, float factorY)
{
    for (TChartElement *child : Children)
        child->Scale(originX, originY, factorX, factorY);
    RecalcBounds();
}

TChartElement *TChartGroup::Clone()
{
    // The copy keeps the same Id. A child whose Clone gives null is skipped, so the copy can have
    // fewer children than the original.
    auto *copy = new TChartGroup(Id);
    CloneBaseInto(copy);
    copy->Children.reserve(Children.size());
    for (TChartElement *child : Children) {
        TChartElement *c = child->Clone();
        if (!c)
            continue;
        c->Group = copy;
        copy->Children.push_back(c);
    }
    return copy;
}

// Counts every BoundChildren call, including those on empty groups.
int64_t TChartGroup::BoxesComputed = 0;

void TChartGroup::RecalcBounds()
{
    if (HasEditor())
        Editor().ViewIndex.Touch(this);
    // Inner groups are bounded before this one, so the extents it reads from them are current.
    RecalcNestedBounds();
    SyncOutline();
}

void TChartGroup::RecalcNestedBounds()
{
    // Bottom-up: a nested group recomputes its own box before its parent reads that group's
    // extents.
    for (TChartElement *child : Children)
        if (child->Kind == ekGroup)
            static_cast<TChartGroup *>(child)->RecalcNestedBounds();
    BoundChildren();
}

void TChartGroup::BoundChildren()
{
    ++BoxesComputed;
    if (Children.empty()) {
        // An empty group has nothing to bound; a zero box keeps later arithmetic in range.
        Left = Top = Width = Height = 0;
        return;
    }
    // Any child's extent replaces these starting values, since the children list is known not to
    // be empty here.
    int32_t minX = 2147470000, minY = 2147470000;
    int32_t maxX = -2147483647, maxY = -2147483647;
    for (TChartElement *child : Children) {
        minX = std::min(minX, child->ExtentLeft());
        minY = std::min(minY, child->ExtentTop());
        maxX = std::max(maxX, child->ExtentRight());
        maxY = std::max(maxY, child->ExtentBottom());
    }
    Left = minX;
    Top = minY;
    // Children spread over more than the 32-bit range give the widest box there is.
    Width = int32_t(std::min<int64_t>(int64_t(maxX) - minX, INT32_MAX));
    Height = int32_t(std::min<int64_t>(int64_t(maxY) - minY, INT32_MAX));
}

void TChartGroup::MoveBy(int32_t dx, int32_t dy)
{
    // A nested group gets its own Left and Top moved here, and its recursive MoveBy then moves its
    // children and rebuilds its box.
    for (TChartElement *child : Children) {
        child->Left += dx;
        child->Top += dy;
        MoveElementPoints(child, dx, dy);
        if (child->Kind == ekGroup)
            static_cast<TChartGroup *>(child)->MoveBy(dx, dy);
        else
            child->SyncOutline();
    }
    // This group's own Left and Top are not shifted directly; they come back from the moved
    // children.
    RecalcBounds();
}

void TChartGroup::MergeChildRotations(int32_t &value)
{
    for (TChartElement *child : Children)
        child->MergeRotation(value);
}

void TChartGroup::AddChild(TChartElement *element)
{
    // Besides being linked to the group, the element is taken out of the editor's top-level list
    // if it is there, so it is listed in one place only.
    Children.push_back(element);
    element->Group = this;
    if (HasEditor()) {
        Editor().ViewIndex.Invalidate();
        auto &top = Editor().Elements();
        auto it = std::find(top.begin(), top.end(), element);
        if (it != top.end())
            top.erase(it);
    }
}

void TChartGroup::AddNewChild(TChartElement *element)
{
    // Unlike AddChild, no search of the top-level list is made; the element is expected not to be
    // in it.
    Children.push_back(element);
    element->Group = this;
    if (HasEditor())
        Editor().ViewIndex.Invalidate();
}

void TChartGroup::ReleaseChildren(bool toChart)
{
    // Without toChart the children are only unlinked, placed nowhere, and the counts are
    // untouched.
    if (!toChart) {
        for (TChartElement *child : Children)
            child->Group = nullptr;
        Children.clear();
        return;
    }
    TChartEditor &ed = Editor();
    ed.ViewIndex.Invalidate();
    auto &top = ed.Elements();
    auto pos = std::find(top.begin(), top.end(), static_cast<TChartElement *>(this));
    const bool inTop = pos != top.end();
    size_t index = inTop ? size_t(pos - top.begin()) : 0;
    std::vector<TChartElement *> released;
    released.swap(Children);
    // The children go in just before the group, which itself stays listed: top [A, G, B] with
    // children [c1, c2] becomes [A, c1, c2, G, B]. A group that is not top-level has its children
    // appended at the end.
    if (inTop)
        top.insert(top.begin() + index, released.begin(), released.end());
    else
        top.insert(top.end(), released.begin(), released.end());
    for (TChartElement *child : released) {
        child->Group = nullptr;
        // Only selected children become selected top-level elements in the counts.
        if (child->IsSelected()) {
            if (child->Kind == ekGroup)
                ++ed.SelectedGroups;
            else
                ++ed.SelectedElements;
        }
    }
}

void TChartGroup::SetShownDeep(bool value)
{
    // The group's own Shown flag is left unchanged; only its descendants are set.
    for (TChartElement *child : Children) {
        child->Shown = value;
        if (child->Kind == ekGroup)
            static_cast<TChartGroup *>(child)->SetShownDeep(value);
    }
}

void TChartGroup::ShiftOutlines(int32_t dx, int32_t dy)
{
    for (TChartElement *child : Children) {
        // Only the outline's pending position moves; an arc's rectangle corners move with it as x,
        // y pairs.
        if (TOutline *o = child->Outline) {
            o->Next.Left += dx;
            o->Next.Top += dy;
            if (child->Kind == ekArc) {
                o->Next.ArcRect[0] += dx;
                o->Next.ArcRect[1] += dy;
                o->Next.ArcRect[2] += dx;
                o->Next.ArcRect[3] += dy;
            }
        }
        child->ShiftFollowers(dx, dy);
        // The group's own outline is not shifted here, only its children's and, through this
        // recursion, its descendants'.
        if (child->Kind == ekGroup)
            static_cast<TChartGroup *>(child)->ShiftOutlines(dx, dy);
    }
}
