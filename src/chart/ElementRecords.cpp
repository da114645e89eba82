// The element records of chart data: the common part every element writes, then each class's
// own part.
#include "chart/ElementRecords.h"

#include "chart/BmpImage.h"
#include "chart/ChartArc.h"
#include "chart/ChartEditor.h"
#include "chart/ChartGroup.h"
#include "chart/ChartImage.h"
#include "chart/ChartLine.h"
#include "chart/ChartShape.h"
#include "chart/ChartText.h"
#include "chart/FontMapping.h"
#include "chart/ChartStream.h"
#include "chart/Outline.h"

#include <algorithm>

// Builds an empty element of the stored kind and gives it the read Id. An unknown kind byte
// returns null, which ReadElement turns into a stream failure.
TChartElement *CreateElementOfKind(uint8_t kind, int32_t id)
{
    // A placeholder Id keeps the editor's counter untouched; the caller sets the real one.
    TChartElement *e = nullptr;
    switch (kind) {
    case ekShape:
        e = new TChartShape(1);
        break;
    case ekLine:
        e = new TChartLine(1);
        break;
    case ekText:
        e = new TChartText(1);
        break;
    case ekGroup:
        e = new TChartGroup(1);
        break;
    case ekImage:
        e = new TChartImage(1);
        break;
    case ekArc:
        e = new TChartArc(1);
        break;
    default:
        return nullptr;
    }
    e->Id = id;
    return e;
}

// Reads one whole element record: the kind byte, then the Id (absent where Before400 holds, so Id
// stays 0), then the class's own LoadFromStream. Only a fully read element is appended. A partly
// read one is freed, so the list never holds a half-loaded element.
bool ReadElement(std::vector<TChartElement *> &list, TChartReader &stream)
{
    uint8_t kind = 0;
    int32_t id = 0;
    if (!stream.Byte(kind))
        return false;
    if (!stream.Before400() && !stream.Int32(id))
        return false;
    TChartElement *element = CreateElementOfKind(kind, id);
    if (!element)
        return stream.Fail();
    // Checking stream.Ok as well catches a load that returned true although a read inside it had
    // already failed.
    if (!element->LoadFromStream(stream) || !stream.Ok) {
        FreeUnplacedElement(element);
        return stream.Fail();
    }
    list.push_back(element);
    return true;
}

// Deletes an element that was never placed in the chart.
void FreeUnplacedElement(TChartElement *element)
{
    if (!HasEditor()) {
        delete element;
        return;
    }
    // Its texts never counted a database link of the chart, so their destructors must not
    // uncount one.
    TChartEditor &ed = Editor();
    const bool was = ed.DiscardingSnapshot;
    // DiscardingSnapshot is restored to its earlier value, not cleared, so a call made while a
    // snapshot is already being discarded leaves that state untouched.
    ed.DiscardingSnapshot = true;
    delete element;
    ed.DiscardingSnapshot = was;
}

// ---------------------------------------------------------------- common part

namespace {

// Turns a negative size positive by moving the origin back by its length: origin 100, size -30
// becomes origin 70, size 30. The new origin is computed in 64 bits and refused below
// -MaxChartCoordinate, so it cannot wrap. A zero or positive size passes unchanged.
bool NormaliseBox(int32_t &origin, int32_t &size)
{
    if (size >= 0)
        return true;
    const int64_t start = int64_t(origin) + size;
    if (start < -MaxChartCoordinate)
        return false;
    origin = int32_t(start);
    size = -size;
    return true;
}

} // namespace

// Writes the common part in the order LoadFromStream reads it: kind, Id, brush, fill colour, pen,
// box, join count, then each join's line Id and end byte. The kind and Id are read back by
// ReadElement before the class's load runs.
bool TChartElement::SaveToStream(TStreamWriter &s, bool selectedJoinsOnly)
{
    s.Byte(Kind);
    s.Int32(Id);
    s.Brush(Brush);
    s.Int32(FillColour);
    s.Pen(Pen);
    s.Int32(Left);
    s.Int32(Top);
    s.Int32(Width);
    s.Int32(Height);
    // With selectedJoinsOnly, a join is written only when its line has an outline that is not a
    // follower. Joins with no line, or to a line without an outline, are dropped too.
    auto written = [&](const TJoin *j) {
        return !selectedJoinsOnly ||
               (j->Line && j->Line->Outline && !j->Line->Outline->Follower);
    };
    // The count uses the same test as the loop below, so the stored count always matches the join
    // records that follow it.
    int32_t count = 0;
    for (const TJoin *j : Joins)
        count += written(j) ? 1 : 0;
    s.Int32(count);
    for (const TJoin *j : Joins) {
        if (!written(j))
            continue;
        // Ids come from the joined line itself, never from a stale stored Id.
        s.Int32(j->Line ? j->Line->Id : 0);
        s.Byte(j->AtStart);
    }
    return true;
}

// Reads the common part that follows the kind and Id. The pen read is told whether Before300
// holds.
bool TChartElement::LoadFromStream(TChartReader &s)
{
    if (!(s.Brush(Brush) && s.Int32(FillColour) && s.Pen(Pen, s.Before300()) && s.Int32(Left) &&
          s.Int32(Top) && s.Int32(Width) && s.Int32(Height)))
        return false;
    // The box is scaled before NormaliseBox, so the range check sees the scaled values.
    if (!(s.ScaleX(Left) && s.ScaleX(Width) && s.ScaleY(Top) && s.ScaleY(Height)))
        return false;
    // The program never makes a box of negative size; one read is turned the right way round,
    // covering the same area, and refused where that area leaves the coordinate range.
    if (!NormaliseBox(Left, Width) || !NormaliseBox(Top, Height))
        return s.Fail();
    // Streams where Before400 holds store no joins, so the element loads with none.
    if (s.Before400())
        return true;
    int32_t count = 0;
    // The 5 matches the bytes each join record takes: an Int32 line Id and one end byte.
    if (!s.Int32(count) || !s.CountFits(count, 5))
        return false;
    Joins.reserve(size_t(count));
    for (int32_t i = 0; i < count; ++i) {
        auto *join = new TJoin;
        // Each join is pushed before its fields are read, so it is already held in Joins when a
        // read fails.
        Joins.push_back(join);
        if (!(s.Int32(join->LineId) && s.Byte(join->AtStart)))
            return false;
        // Any nonzero end byte becomes 1, so AtStart is always 0 or 1 after loading.
        join->AtStart = join->AtStart ? 1 : 0;
    }
    return true;
}

bool TChart2D::LoadFromStream(TChartReader &s)
{
    if (!TChartElement::LoadFromStream(s))
        return false;
    // Bounds are derived only after the whole common part, including the normalised box, is in
    // place.
    UpdateBounds();
    return true;
}

// ---------------------------------------------------------------- shapes

bool TChartShape::SaveToStream(TStreamWriter &s, bool selectedJoinsOnly)
{
    if (!TChartElement::SaveToStream(s, selectedJoinsOnly))
        return false;
    s.Byte(ShapeKind);
    return true;
}

bool TChartShape::LoadFromStream(TChartReader &s)
{
    return TChart2D::LoadFromStream(s) && s.Byte(ShapeKind);
}

// ---------------------------------------------------------------- straight lines

bool TChartLine::SaveToStream(TStreamWriter &s, bool selectedJoinsOnly)
{
    if (!TChartElement::SaveToStream(s, selectedJoinsOnly))
        return false;
    s.Int32(X1);
    s.Int32(Y1);
    s.Int32(X2);
    s.Int32(Y2);
    // 0 is written for an end with no box.
    s.Int32(StartBox ? StartBox->Id : 0);
    s.Int32(EndBox ? EndBox->Id : 0);
    return true;
}

bool TChartLine::LoadFromStream(TChartReader &s)
{
    if (!TChartElement::LoadFromStream(s))
        return false;
    // Lines skip TChart2D's load. UpdateBounds runs only after the end points are read and scaled.
    if (!(s.Int32(X1) && s.Int32(Y1) && s.Int32(X2) && s.Int32(Y2)))
        return false;
    if (!(s.ScaleX(X1) && s.ScaleX(X2) && s.ScaleY(Y1) && s.ScaleY(Y2)))
        return false;
    // Where Before400 holds, no box Ids are stored, and StartBoxId and EndBoxId keep their prior
    // values.
    if (!s.Before400() && !(s.Int32(StartBoxId) && s.Int32(EndBoxId)))
        return false;
    UpdateBounds();
    return true;
}

// ---------------------------------------------------------------- groups

bool TChartGroup::SaveToStream(TStreamWriter &s, bool selectedJoinsOnly)
{
    if (!TChartElement::SaveToStream(s, selectedJoinsOnly))
        return false;
    // The child count comes first. Each child is then a full element record with its own kind and
    // Id, which ReadElement expects.
    s.Int32(int32_t(Children.size()));
    for (TChartElement *child : Children)
        if (!child->SaveToStream(s, selectedJoinsOnly))
            return false;
    return true;
}

bool TChartGroup::LoadFromStream(TChartReader &s)
{
    if (!TChartElement::LoadFromStream(s))
        return false;
    int32_t count = 0;
    // MinElementRecord bounds the child count before anything is reserved.
    if (!s.Int32(count) || !s.CountFits(count, MinElementRecord))
        return false;
    // Depth counts group nesting through the recursive ReadElement calls. Past MaxGroupDepth, the
    // stream fails before any child is read.
    if (++s.Depth > MaxGroupDepth)
        return s.Fail();
    Children.reserve(size_t(count));
    bool ok = true;
    // A failed child stops the loop. The children read so far stay in Children, each with Group
    // already set.
    for (int32_t i = 0; i < count && ok; ++i) {
        ok = ReadElement(Children, s);
        if (ok)
            Children.back()->Group = this;
    }
    // Depth drops on success and on a failed child alike, so a sibling group read later starts
    // from the right level.
    --s.Depth;
    if (!ok)
        return false;
    // Nested groups were bounded as they were read.
    BoundChildren();
    return true;
}

// ---------------------------------------------------------------- pictures

bool TChartImage::SaveToStream(TStreamWriter &s, bool selectedJoinsOnly)
{
    if (!TChartElement::SaveToStream(s, selectedJoinsOnly))
        return false;
    s.String(FileName);
    // The picture follows the file name as a BMP file image, which is the form ReadBmpFileImage
    // reads back.
    s.Bytes(BmpFileImage(Picture));
    return true;
}

bool TChartImage::LoadFromStream(TChartReader &s)
{
    // The stream's PictureBudget goes to ReadBmpFileImage along with the picture.
    return TChart2D::LoadFromStream(s) && s.String(FileName) && ReadBmpFileImage(s, Picture, s.PictureBudget);
}

// ---------------------------------------------------------------- curved lines

bool TChartArc::SaveToStream(TStreamWriter &s, bool selectedJoinsOnly)
{
    if (!TChartElement::SaveToStream(s, selectedJoinsOnly))
        return false;
    // End points first, then the circle box's four edges, then Straight. LoadFromStream reads them
    // in this order.
    for (int32_t v : {X1, Y1, X2, Y2, ArcLeft, ArcTop, ArcRight, ArcBottom})
        s.Int32(v);
    s.Byte(Straight);
    return true;
}

bool TChartArc::LoadFromStream(TChartReader &s)
{
    if (!TChartElement::LoadFromStream(s))
        return false;
    if (!(s.Int32(X1) && s.Int32(Y1) && s.Int32(X2) && s.Int32(Y2) && s.Int32(ArcLeft) &&
          s.Int32(ArcTop) && s.Int32(ArcRight) && s.Int32(ArcBottom) && s.Byte(Straight)))
        return false;
    // The raw values are all read before any scaling. X coordinates then go through ScaleX and Y
    // coordinates through ScaleY.
    for (int32_t *x : {&X1, &X2, &ArcLeft, &ArcRight})
        if (!s.ScaleX(*x))
            return false;
    for (int32_t *y : {&Y1, &Y2, &ArcTop, &ArcBottom})
        if (!s.ScaleY(*y))
            return false;
    UpdateBounds();
    return true;
}

// ---------------------------------------------------------------- texts

bool TChartText::SaveToStream(TStreamWriter &s, bool selectedJoinsOnly)
{
    if (!TChartElement::SaveToStream(s, selectedJoinsOnly))
        return false;
    s.String(Text);
    // Lines are saved alongside Text, so a loaded text keeps its display lines without measuring
    // unless the stream rescales.
    s.Int32(int32_t(Lines.size()));
    for (const QString &line : Lines)
        s.String(line);
    s.Byte(Alignment);
    s.Byte(WordWrap);
    s.Int32(TextWidth);
    s.Int16(Rotation);
    s.Int32(OriginX);
    s.Int32(OriginY);
    // Corners are written in array order, P0 to P3, as x then y.
    for (const TPointI &c : Corners) {
        s.Int32(c.x);
        s.Int32(c.y);
    }
    s.Font(Font);
    s.Int32(Link.DbIndex);
    s.String(Link.TableName);
    s.Int32(Link.RecordCode);
    s.String(Link.Format);
    s.Byte(Link.Locked);
    return true;
}

bool TChartText::LoadFromStream(TChartReader &s)
{
    if (!TChart2D::LoadFromStream(s))
        return false;
    int32_t count = 0;
    // The line count gets the same bound check as the joins, here with 4.
    if (!s.String(Text) || !s.Int32(count) || !s.CountFits(count, 4))
        return false;
    Lines.clear();
    Lines.reserve(count);
    for (int32_t i = 0; i < count; ++i) {
        QString line;
        if (!s.String(line))
            return false;
        Lines << line;
    }
    if (!s.Byte(Alignment) || !s.Byte(WordWrap))
        return false;
    // Where Before300 holds, the stream has no wrap width, rotation, origin or corners. The text
    // becomes an unrotated one that wraps at its box width.
    if (s.Before300()) {
        TextWidth = Width;
        Rotation = 0;
        OriginX = OriginY = 0;
        SetUnrotatedCorners();
    } else {
        if (!(s.Int32(TextWidth) && s.Int16(Rotation) && s.Int32(OriginX) && s.Int32(OriginY)))
            return false;
        for (TPointI &c : Corners)
            if (!(s.Int32(c.x) && s.Int32(c.y)))
                return false;
        // TextWidth and OriginX scale as x distances. Each corner scales component by component.
        if (!(s.ScaleX(TextWidth) && s.ScaleX(OriginX) && s.ScaleY(OriginY)))
            return false;
        for (TPointI &c : Corners)
            if (!(s.ScaleX(c.x) && s.ScaleY(c.y)))
                return false;
    }
    // The point size is applied after the height, so it decides the height on this screen.
    TFontSpec font;
    if (!s.Font(font))
        return false;
    // Sizes no font engine takes are kept to what one does.
    const int32_t size = std::clamp<int32_t>(font.Size, -32767, 32767);
    font.Height = std::clamp<int32_t>(font.Height, -32767, 32767);
    Font = font;
    fonts::SetSize(Font, size, HasEditor() ? Editor().ScreenDpiY : fonts::ScreenDpi);
    if (!(s.Int32(Link.DbIndex) && s.RecurringString(Link.TableName) && s.Int32(Link.RecordCode) &&
          s.RecurringString(Link.Format) && s.Byte(Link.Locked)))
        return false;
    // Any other table name drops the link by setting DbIndex to -1. The rest of the link's fields
    // stay as read.
    if (Link.TableName != QLatin1String("People") && Link.TableName != QLatin1String("Families"))
        Link.DbIndex = -1;
    // The stored Lines were laid out at the unscaled size, so a rescaling stream has Measure lay
    // them out again.
    if (s.Rescaling())
        Measure();
    return true;
}
