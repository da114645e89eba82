#pragma once
// The base of every chart element and its two branches: TChart2D (box-like elements: shape,
// text, picture, group) and TChart1D (straight lines). Elements know their geometry, draw
// themselves on the view or on an output canvas, answer hit tests, take part in the selection
// and copy themselves.
#include "chart/ChartTypes.h"

#include <QPoint>
#include <vector>

class QPaintDevice;
class TChartGroup;
class TChartText;
class TChart1D;
class TOutline;
class TStreamWriter;
class TChartReader;

// Element kind codes, the first byte of every element record in a stream.
enum TElementKind : uint8_t {
    ekShape = 0,
    ekLine = 1,
    ekText = 2,
    ekGroup = 3,
    ekImage = 4,
    ekArc = 5,
};

// One line end attached to a box; owned by the box.
struct TJoin
{
    TChart1D *Line = nullptr;
    int32_t LineId = 0; // as read from a stream, before it is resolved into Line
    uint8_t AtStart = 0;
};

// The font format of a selection, collected over its elements. Tri-state members are
// 0 none, 1 all, 2 mixed.
struct TFontFormat
{
    QString Name;
    int32_t LineHeight = 0;
    int Charset = 0;
    int StrikeOut = 0, Underline = 0;
    int Regular = 0, Bold = 0, Italic = 0, BoldItalic = 0;
    TColour Colour = clBlack;
    int32_t Size = 0;
};

// The common style of a selection (fill, pen and text colour).
struct TFormatState
{
    bool Seen = false;
    TColour FillColour = clWhite;
    uint8_t FillStyle = bsSolidCode;
    TColour PenColour = clBlack;
    int32_t PenWidth = 0;
    uint8_t PenStyle = psSolidCode;
    bool PenDiffers = false;
    bool FillStyleDiffers = false;
    bool TextSeen = false;
    TColour TextColour = clBlack;
};

// A coordinate plus an extent, stopped at the ends of the 32-bit range.
inline int32_t EdgeSum(int32_t origin, int32_t extent)
{
    const int64_t v = int64_t(origin) + extent;
    return int32_t(v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : v);
}

class TChartElement
{
public:
    uint8_t Kind = ekShape;
    int32_t Id = 0;
    TBrushSpec Brush;
    TColour FillColour = clBlack;
    TPenSpec Pen;
    TOutline *Outline = nullptr;   // present while selected or following a selected box
    TChartGroup *Group = nullptr;  // owning group, none for a top-level element
    bool Shown = true;
    int32_t Left = 0, Top = 0, Width = 0, Height = 0;
    std::vector<TJoin *> Joins;
    // Where the view's index last filed this element (a hint it checks, never trusted).
    uint32_t IndexSlot = UINT32_MAX;

    // Id 0 takes the next value of the editor's counter.
    explicit TChartElement(int32_t id);
    virtual ~TChartElement();
    TChartElement(const TChartElement &) = delete;
    TChartElement &operator=(const TChartElement &) = delete;

    virtual void Draw() {}
    virtual void Select(bool asFollower, bool withLines);
    virtual void SyncOutline();
    virtual void Deselect(bool withLines);
    virtual void DetachOutline();
    virtual void PlaceHandles();
    virtual void UpdateBounds();
    virtual void Measure() {}
    virtual bool GetFontFormat(const QPaintDevice *canvas, TFontFormat &format) { return false; }
    virtual void MergeFontFormat(const QPaintDevice *canvas, TFontFormat &format) {}
    virtual bool GetWordWrap(int32_t &value) { return false; }
    virtual bool GetRotation(int32_t &value) { return false; }
    virtual void MergeWordWrap(int32_t &value) {}
    virtual void MergeRotation(int32_t &value) {}
    virtual bool GetAlignment(uint8_t &value) { return false; }
    virtual void MergeAlignment(uint8_t &value) {}
    virtual void SetFont(const TFontSpec &font) { Invalidate(); }
    virtual void SetAlignment(uint8_t value) { Invalidate(); }
    virtual void SetWordWrap(bool value) { Invalidate(); }
    virtual void SetRotation(int16_t value) { Invalidate(); }
    virtual void SetPen(uint8_t style, int32_t width);
    virtual void SetFillStyle(uint8_t style);
    virtual void SetPenColour(TColour colour, bool penOnly);
    virtual void SetFillColour(TColour colour);
    virtual void MergeStyle(TFormatState &state);
    // Writes the element record; with selectedJoinsOnly only joins to selected lines.
    virtual bool SaveToStream(TStreamWriter &stream, bool selectedJoinsOnly);
    // Reads the record after its kind and Id.
    virtual bool LoadFromStream(TChartReader &stream);
    virtual bool IntersectsRect(const TRectI &rect, bool exact);
    virtual bool HitTest(TPointI point, TChartText *&textHit);
    virtual bool FindText(const QString &text, bool matchCase, int32_t &left, int32_t &top,
                          int32_t &width, int32_t &height)
    {
        return false;
    }
    virtual void RefreshLinkedText() {}
    virtual void Scale(int32_t originX, int32_t originY, float factorX, float factorY);
    virtual int32_t ExtentLeft() const { return Left; }
    virtual int32_t ExtentTop() const { return Top; }
    // Right and bottom edges stop at the 32-bit range, as a box read from a file may reach past.
    virtual int32_t ExtentRight() const { return EdgeSum(Left, Width); }
    virtual int32_t ExtentBottom() const { return EdgeSum(Top, Height); }
    virtual TChartElement *Clone() { return nullptr; }
    virtual QPoint HandleHotSpot(int handleTag) const { return QPoint(0, 0); }

    // Asks the editor to repaint the element's area.
    void Invalidate();
    // Joins a line end to this element; the caller detaches an existing join first.
    void AttachLine(TChart1D *line, bool atStart);
    // Moves the free end of every selected follower line joined to this element.
    void ShiftFollowers(int32_t dx, int32_t dy);
    // Rubber-band drawing of an outline with an inverting pen on the window canvas.
    void DrawOutline(TOutline *outline, bool eraseOld, bool drawNew, bool dotted);
    void DrawOutlineDeep(TOutline *outline, bool eraseOld, bool drawNew);

    bool IsSelected() const;  // has an outline that is not a follower
    bool IsTopLevel() const { return Group == nullptr; }

protected:
    // Copies what every Clone copies (Id, box, brush, fill colour, pen, Shown) and records
    // the source-copy pair with the editor.
    void CloneBaseInto(TChartElement *copy);
    // The corner marks of a selected box in a multiple selection.
    void DrawBoxMarks();
    // The colour of selection marks for this element.
    TColour MarkColour() const;
};

class TChart2D : public TChartElement
{
public:
    using TChartElement::TChartElement;
    void Draw() override;
    bool LoadFromStream(TChartReader &stream) override;
    void PlaceHandles() override;
    QPoint HandleHotSpot(int handleTag) const override;
};

class TChart1D : public TChartElement
{
public:
    int32_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    TChartElement *StartBox = nullptr;
    TChartElement *EndBox = nullptr;
    int32_t StartBoxId = 0, EndBoxId = 0;

    using TChartElement::TChartElement;
    ~TChart1D() override;

    void Draw() override;
    void Select(bool asFollower, bool withLines) override;
    void SyncOutline() override;
    void PlaceHandles() override;
    void UpdateBounds() override;
    void SetPen(uint8_t style, int32_t width) override;
    bool IntersectsRect(const TRectI &rect, bool exact) override;
    bool HitTest(TPointI point, TChartText *&textHit) override;
    QPoint HandleHotSpot(int handleTag) const override;

    bool IsFollower() const;

protected:
    // The end marks of a selected or follower line.
    void DrawEndMarks();
};

// Whether the infinite line through two points separates the corners of a rectangle (either
// diagonal), the exact area test of straight lines.
bool LineCrossesRect(double x1, double y1, double x2, double y2, const TRectI &rect);

// The shared step of MergeStyle: the first element supplies its pen (and its fill when it has
// one) and sets the seen flag; later ones mark what differs.
void MergeStyleRecord(TFormatState &state, const TPenSpec &pen, const TBrushSpec *fill);

// Perpendicular distance from a point to the infinite line through two points; the plain
// difference in x or y for a vertical or horizontal line.
double DistanceToLine(double px, double py, double x1, double y1, double x2, double y2);
