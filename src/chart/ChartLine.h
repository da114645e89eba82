#pragma once
// A straight line between two points, joined at either end to a box or free.
#include "chart/ChartElement.h"

class TChartLine : public TChart1D
{
public:
    explicit TChartLine(int32_t id);

    void Draw() override;
    void MergeStyle(TFormatState &state) override;
    void Scale(int32_t originX, int32_t originY, float factorX, float factorY) override;
    int32_t ExtentLeft() const override;
    int32_t ExtentTop() const override;
    int32_t ExtentRight() const override;
    int32_t ExtentBottom() const override;
    TChartElement *Clone() override;
    bool SaveToStream(TStreamWriter &stream, bool selectedJoinsOnly) override;
    bool LoadFromStream(TChartReader &stream) override;
};
