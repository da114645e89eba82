/*
 * Declares the shape element and its kinds. The kind codes are 0, 2 and 4; any other value in
 * ShapeKind makes Draw paint no shape.
 */
#pragma once
// A rectangle, rounded rectangle or ellipse filling its box.
#include "chart/ChartElement.h"

enum TShapeKind : uint8_t { skRectangle = 0, skRoundRect = 2, skEllipse = 4 };

class TChartShape : public TChart2D
{
public:
    uint8_t ShapeKind = skRectangle;

    explicit TChartShape(int32_t id);

    void Draw() override;
    void MergeStyle(TFormatState &state) override;
    TChartElement *Clone() override;
    bool SaveToStream(TStreamWriter &stream, bool selectedJoinsOnly) override;
    bool LoadFromStream(TChartReader &stream) override;
};
