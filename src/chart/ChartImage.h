#pragma once
// A picture element: the picture stored in the chart, scaled to the element's box, and the
// path of the file it was made from (printing can fetch that file at full resolution).
#include "chart/ChartElement.h"

#include <QImage>
#include <QString>

class TChartImage : public TChart2D
{
public:
    QImage Picture;
    QString FileName;

    explicit TChartImage(int32_t id);

    void Draw() override;
    TChartElement *Clone() override;
    bool SaveToStream(TStreamWriter &stream, bool selectedJoinsOnly) override;
    bool LoadFromStream(TChartReader &stream) override;

    // The word shown in place of a picture while "Display images" is off; the language
    // module sets it.
    static QString PlaceholderText;

    // The source file printing would use: the picture folder and the file-name part of
    // FileName when a folder is set, else FileName itself; empty when that file is missing.
    QString SourceCandidate(const QString &imageFolder) const;
};

struct TPixelBox;

// Draws a picture stretched into a box of the painter, smoothly scaled. A width or height
// below 1 takes the picture's own size.
void StretchBitmapOutput(QPainter &painter, const QImage &picture, const TPixelBox &box);
