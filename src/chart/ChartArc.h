#pragma once
// A curved line: the counter-clockwise arc (on screen, y growing downwards) from a start point
// to an end point along the circle inscribed in a square box. Only the directions of the two
// points from the centre matter for drawing. With Straight set it is drawn as a straight line
// and the circle is ignored. A curved line cannot be joined to boxes.
#include "chart/ChartElement.h"

class TChartArc : public TChartElement
{
public:
    int32_t X1 = 0, Y1 = 0; // start point
    int32_t X2 = 0, Y2 = 0; // end point
    int32_t ArcLeft = 0, ArcTop = 0, ArcRight = 0, ArcBottom = 0; // box of the circle
    uint8_t Straight = 0;

    explicit TChartArc(int32_t id);

    void Draw() override;
    void Select(bool asFollower, bool withLines) override;
    void SyncOutline() override;
    void PlaceHandles() override;
    void UpdateBounds() override;
    void SetPen(uint8_t style, int32_t width) override;
    void MergeStyle(TFormatState &state) override;
    bool IntersectsRect(const TRectI &rect, bool exact) override;
    bool HitTest(TPointI point, TChartText *&textHit) override;
    void Scale(int32_t originX, int32_t originY, float factorX, float factorY) override;
    TChartElement *Clone() override;
    bool SaveToStream(TStreamWriter &stream, bool selectedJoinsOnly) override;
    bool LoadFromStream(TChartReader &stream) override;
    QPoint HandleHotSpot(int handleTag) const override;

    // The radius: half the circle box's width.
    double Radius() const;
    // The middle point of the arc, where its middle handle sits. forMark selects the form
    // used for the selection mark, which treats a vertical chord like any other.
    TPointI MiddlePoint(bool forMark = false) const;
};
