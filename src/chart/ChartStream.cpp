/*
 * Implements the writer's compound records and the reader's checked reads. Each reader method
 * checks Ok and the bytes left before copying. A failure sets Ok false, so every later read fails
 * too and callers can chain reads with && and test once. Pens and fonts are written and read in
 * the same field order; the older pen layout is handled on reading only.
 */
#include "chart/ChartStream.h"

#include "platform/Windows1252.h"

#include <QtEndian>
#include <algorithm>
#include <cstring>

static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "chart streams are little-endian and copied as they are");

void TStreamWriter::Raw(const void *p, qsizetype n)
{
    Data.append(static_cast<const char *>(p), n);
}

void TStreamWriter::String(const QString &s)
{
    const QByteArray bytes = ToWindows1252(s);
    // The length is the count of encoded bytes, not of QString characters.
    Int32(int32_t(bytes.size()));
    Data.append(bytes);
}

void TStreamWriter::Brush(const TBrushSpec &b)
{
    Int32(b.Colour);
    Byte(b.Style);
}

void TStreamWriter::Pen(const TPenSpec &p)
{
    Byte(p.Style);
    Raw(p.Filler, 3);
    Int32(p.Width);
    Int32(p.Colour);
}

void TStreamWriter::Font(const TFontSpec &f)
{
    Byte(f.Charset);
    Int32(f.Colour);
    Byte(f.Style);
    Int32(f.Height);
    Int32(f.Size);
    Byte(f.Pitch);
    String(f.Name);
}

bool TStreamReader::Seek(qsizetype pos)
{
    if (pos < 0 || pos > Data.size())
        return Fail();
    Pos = pos;
    // A valid Seek also clears an earlier failure, setting Ok true again.
    Ok = true;
    return true;
}

bool TStreamReader::Raw(void *p, qsizetype n)
{
    // n is compared with what remains rather than adding it to Pos, so a huge n cannot overflow
    // the sum.
    if (!Ok || n < 0 || n > Data.size() - Pos)
        return Fail();
    std::memcpy(p, Data.constData() + Pos, size_t(n));
    Pos += n;
    return true;
}

bool TStreamReader::Skip(qsizetype n)
{
    if (!Ok || n < 0 || n > Data.size() - Pos)
        return Fail();
    Pos += n;
    return true;
}

bool TStreamReader::Bool(bool &v)
{
    uint8_t b = 0;
    if (!Byte(b))
        return false;
    v = b != 0;
    return true;
}

bool TStreamReader::String(QString &s)
{
    int32_t n = 0;
    if (!Int32(n))
        return false;
    // A negative length, or one longer than the bytes left, fails before anything is decoded.
    if (n < 0 || n > Data.size() - Pos)
        return Fail();
    s = FromWindows1252(Data.constData() + Pos, n);
    Pos += n;
    return true;
}

bool TStreamReader::RecurringString(QString &s)
{
    int32_t n = 0;
    if (!Int32(n))
        return false;
    if (n < 0 || n > Data.size() - Pos)
        return Fail();
    const char *bytes = Data.constData() + Pos;
    // A match compares bytes against an earlier string's bytes in the same Data. An unused slot
    // has Size -1, so it never matches a length of zero or more.
    for (const TRecent &r : Recent)
        if (r.Size == n && std::memcmp(Data.constData() + r.Pos, bytes, size_t(n)) == 0) {
            s = r.Text;
            Pos += n;
            return true;
        }
    // On a miss the slots are reused round-robin, so after slot 7 comes slot 0 and the oldest
    // entry is replaced.
    TRecent &r = Recent[NextRecent];
    NextRecent = (NextRecent + 1) % int(std::size(Recent));
    r.Pos = Pos;
    r.Size = n;
    r.Text = FromWindows1252(bytes, n);
    s = r.Text;
    Pos += n;
    return true;
}

bool TStreamReader::Brush(TBrushSpec &b)
{
    return Int32(b.Colour) && Byte(b.Style);
}

bool TStreamReader::Pen(TPenSpec &p, bool before300)
{
    if (!before300) {
        if (!(Byte(p.Style) && Raw(p.Filler, 3) && Int32(p.Width) && Int32(p.Colour)))
            return false;
    } else {
        // Older layout: colour, style (0..5, anything else solid), one ignored byte, width.
        uint8_t style = 0, ignored = 0;
        if (!(Int32(p.Colour) && Byte(style) && Byte(ignored) && Int32(p.Width)))
            return false;
        // A stored style of 9, for example, becomes 0, solid.
        p.Style = style <= 5 ? style : 0;
    }
    // No drawing has a pen wider than this; wider ones come from damaged data.
    p.Width = std::clamp<int32_t>(p.Width, 0, MaxPenWidth);
    return true;
}

bool TStreamReader::Font(TFontSpec &f)
{
    return Byte(f.Charset) && Int32(f.Colour) && Byte(f.Style) && Int32(f.Height) &&
           Int32(f.Size) && Byte(f.Pitch) && RecurringString(f.Name);
}

bool TStreamReader::CountFits(int32_t count, qsizetype minBytes)
{
    // For example, 1000 records of at least 36 bytes need 36,000 bytes left. The count is widened
    // to qsizetype before multiplying, so a count near INT32_MAX cannot overflow the product.
    if (!Ok || count < 0 || qsizetype(count) * minBytes > Data.size() - Pos)
        return Fail();
    return true;
}
