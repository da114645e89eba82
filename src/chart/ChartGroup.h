#pragma once
// A group owns a list of child elements (of any class, groups included) and acts on them as
// one element. Its box is the union of its children's extents.
#include "chart/ChartElement.h"

class TChartGroup : public TChart2D
{
public:
    std::vector<TChartElement *> Children; // owned, in painting order

    explicit TChartGroup(int32_t id);
    ~TChartGroup() override;

    void Draw() override;
    void Select(bool asFollower, bool withLines) override;
    void SyncOutline() override;
    void Deselect(bool withLines) override;
    void DetachOutline() override;
    void UpdateBounds() override;
    bool GetFontFormat(const QPaintDevice *canvas, TFontFormat &format) override;
    void MergeFontFormat(const QPaintDevice *canvas, TFontFormat &format) override;
    bool GetWordWrap(int32_t &value) override;
    void MergeWordWrap(int32_t &value) override;
    bool GetAlignment(uint8_t &value) override;
    void MergeAlignment(uint8_t &value) override;
    void SetFont(const TFontSpec &font) override;
    void SetAlignment(uint8_t value) override;
    void SetWordWrap(bool value) override;
    void SetRotation(int16_t value) override;
    void SetPen(uint8_t style, int32_t width) override;
    void SetFillStyle(uint8_t style) override;
    void SetPenColour(TColour colour, bool penOnly) override;
    void SetFillColour(TColour colour) override;
    void MergeStyle(TFormatState &state) override;
    bool HitTest(TPointI point, TChartText *&textHit) override;
    bool FindText(const QString &text, bool matchCase, int32_t &left, int32_t &top,
                  int32_t &width, int32_t &height) override;
    void RefreshLinkedText() override;
    void Scale(int32_t originX, int32_t originY, float factorX, float factorY) override;
    TChartElement *Clone() override;
    bool SaveToStream(TStreamWriter &stream, bool selectedJoinsOnly) override;
    bool LoadFromStream(TChartReader &stream) override;

    // The box of the whole nesting, computed again from the leaves, then the outlines.
    virtual void RecalcBounds();
    // The group's own box from its children's boxes as they are (no nested group is computed
    // again). Reading a chart bounds each group this way once, after its children.
    void BoundChildren();
    // How many group boxes were computed; lets tests see that work grows with the groups.
    static int64_t BoxesComputed;
    virtual void MoveBy(int32_t dx, int32_t dy);
    virtual void MergeChildRotations(int32_t &value);

    // Makes the element a child of this group, taking it out of the chart's top-level list.
    void AddChild(TChartElement *element);
    // The same for an element just made, which is in no list yet: the chart's top-level list
    // (which may hold a whole other chart) is not searched.
    void AddNewChild(TChartElement *element);
    // Empties the group. With toChart the children take the group's place in the chart's
    // painting order (or are appended when the group is not top-level) and are counted as
    // selected; without it they are only detached.
    void ReleaseChildren(bool toChart);
    void SetShownDeep(bool value);
    // Moves the outlines of every descendant (and their follower lines) while dragging.
    void ShiftOutlines(int32_t dx, int32_t dy);

private:
    void RecalcNestedBounds();
};
