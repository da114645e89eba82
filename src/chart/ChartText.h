#pragma once
// The text element: a text with a font, alignment, word wrap and rotation. It lays its text out
// into lines at a wrap width, draws them rotated about the text's own top-left corner, and is
// hit, found and area-selected along its rotated outline.
#include "chart/ChartElement.h"

#include <QFont>
#include <QStringList>

struct TDBLink;

// A text's link to the family-database record its text was generated from.
struct TTreeLink
{
    int32_t DbIndex = -1;     // index into the chart's link list; -1: no link
    QString TableName;        // "People" or "Families"
    int32_t RecordCode = 0;
    QString Format;           // the data text format the text is expanded from
    uint8_t Locked = 1;       // 1: never regenerated
    friend bool operator==(const TTreeLink &, const TTreeLink &) = default;
};

// Regenerates linked texts from the family data; the data text formats provide it.
class TLinkedTextSource
{
public:
    virtual ~TLinkedTextSource() = default;
    // Expands the link's format against its record; false when the record cannot be read.
    virtual bool ExpandLink(const TTreeLink &link, const TDBLink &database, QString &text) = 0;
    // Remembers a database that could not be read, for the report after the refresh.
    virtual void ReportUnreadable(const QString &path) = 0;
};

class TChartText : public TChart2D
{
public:
    TFontSpec Font;
    QString Text;          // line breaks are CR LF
    QStringList Lines;     // display lines of the last Measure
    uint8_t Alignment = 0; // 0 left, 1 right, 2 centre
    uint8_t WordWrap = 0;
    TTreeLink Link;
    int32_t TextWidth = 0; // wrap width; after Measure the widest line
    int32_t OriginX = 0, OriginY = 0;
    int16_t Rotation = 0;  // counter-clockwise, tenths of a degree
    TPointI Corners[4];    // P0 top, P1 right, P2 left, P3 bottom, relative to (Left, Top)

    explicit TChartText(int32_t id);
    ~TChartText() override;

    void Draw() override;
    void Select(bool asFollower, bool withLines) override;
    void SyncOutline() override;
    void PlaceHandles() override;
    void Measure() override;
    bool GetFontFormat(const QPaintDevice *canvas, TFontFormat &format) override;
    void MergeFontFormat(const QPaintDevice *canvas, TFontFormat &format) override;
    bool GetWordWrap(int32_t &value) override;
    void MergeWordWrap(int32_t &value) override;
    bool GetRotation(int32_t &value) override;
    bool GetAlignment(uint8_t &value) override;
    void MergeAlignment(uint8_t &value) override;
    void SetFont(const TFontSpec &font) override;
    void SetAlignment(uint8_t value) override;
    void SetWordWrap(bool value) override;
    void SetRotation(int16_t value) override;
    void SetPenColour(TColour colour, bool penOnly) override;
    void MergeStyle(TFormatState &state) override;
    bool IntersectsRect(const TRectI &rect, bool exact) override;
    bool HitTest(TPointI point, TChartText *&textHit) override;
    bool FindText(const QString &text, bool matchCase, int32_t &left, int32_t &top,
                  int32_t &width, int32_t &height) override;
    void RefreshLinkedText() override;
    void Scale(int32_t originX, int32_t originY, float factorX, float factorY) override;
    TChartElement *Clone() override;
    bool SaveToStream(TStreamWriter &stream, bool selectedJoinsOnly) override;
    bool LoadFromStream(TChartReader &stream) override;

    // The Qt font at the element's chart-unit height.
    QFont ChartFont() const;
    // Corners of an unrotated text: P0 (0, 0), P1 (Width, 0), P2 (0, Height), P3 (Width, Height).
    void SetUnrotatedCorners();
    // Which corner label (0..3) the text's own top-left, top-right, bottom-left and
    // bottom-right corners carry at a rotation.
    struct TCornerLabels
    {
        int TopLeft, TopRight, BottomLeft, BottomRight;
    };
    static TCornerLabels LabelsFor(int rotation);

private:
    // Whether the point (relative to Left, Top) lies in the rotated outline.
    bool InsideOutline(double x, double y) const;
};

// The angle, in radians, that turns a text by r tenths of a degree counter-clockwise on a
// screen whose y axis points down.
double RotationAngle(int rotation);
// Rotates (x, y) about the origin by the angle a, assigning x and then y as each is computed;
// a value that cannot be represented leaves the rest of that point's rotation undone.
void RotatePoint(int32_t &x, int32_t &y, double a);
