#pragma once
// Little-endian binary streams for chart data. The reader works on bytes already in memory and
// checks every length and count against what remains, so damaged or hostile data fails
// cleanly instead of reading past the end or allocating more than the data can justify.
#include "chart/ChartTypes.h"

#include <QByteArray>
#include <QString>
#include <cstring>

// Widest pen accepted from chart data, in chart units.
constexpr int32_t MaxPenWidth = 10000;

class TStreamWriter
{
public:
    QByteArray Data;

    void Byte(uint8_t v) { Data.append(char(v)); }
    void Bool(bool v) { Byte(v ? 1 : 0); }
    void Int16(int16_t v) { Raw(&v, 2); }
    void Int32(int32_t v) { Raw(&v, 4); }
    void Raw(const void *p, qsizetype n);
    void Bytes(const QByteArray &b) { Data.append(b); }
    // int32 length, then Windows-1252 bytes.
    void String(const QString &s);
    void Brush(const TBrushSpec &b);
    void Pen(const TPenSpec &p);
    void Font(const TFontSpec &f);
};

class TStreamReader
{
public:
    explicit TStreamReader(const QByteArray &data) : Data(data) {}

    const QByteArray &Data;
    qsizetype Pos = 0;
    bool Ok = true; // false after the first failed read; every later read fails too

    qsizetype Remaining() const { return Ok ? Data.size() - Pos : 0; }
    bool Seek(qsizetype pos);

    bool Byte(uint8_t &v) { return Fixed(v); }
    bool Bool(bool &v);
    bool Int16(int16_t &v) { return Fixed(v); }
    bool Int32(int32_t &v) { return Fixed(v); }
    bool Raw(void *p, qsizetype n);
    bool Skip(qsizetype n);
    bool String(QString &s);
    // A string that recurs from record to record (a font name, a text's data format): bytes
    // equal to one of the last few such strings give that string again, shared, not a copy.
    bool RecurringString(QString &s);
    bool Brush(TBrushSpec &b);
    bool Pen(TPenSpec &p, bool before300);
    bool Font(TFontSpec &f);
    // Checks that `count` records of at least `minBytes` each can still follow.
    bool CountFits(int32_t count, qsizetype minBytes);
    bool Fail() { Ok = false; return false; }

private:
    // The small reads, inline: a chart of 100,000 people is some ten million of them.
    template <typename T> bool Fixed(T &v)
    {
        if (!Ok || qsizetype(sizeof v) > Data.size() - Pos)
            return Fail();
        std::memcpy(&v, Data.constData() + Pos, sizeof v);
        Pos += qsizetype(sizeof v);
        return true;
    }

    struct TRecent
    {
        qsizetype Pos = 0, Size = -1; // where its bytes are in Data
        QString Text;
    };
    TRecent Recent[8];
    int NextRecent = 0;
};

class TChartElement;

// No real chart comes near a billion chart units (a wall chart of a hundred thousand people
// is a few million wide); coordinates beyond it are damage.
constexpr int32_t MaxChartCoordinate = 1000 * 1000 * 1000;

// Compressed pictures decode into at most this many bytes in one read of chart data: a few
// kilobytes of run-length codes can stand for gigabytes of pixels.
constexpr qint64 CompressedPictureBudget = qint64(256) << 20;

// A reader of chart data: the file's version and the rescale factors for a chart made on a
// screen of another resolution.
class TChartReader : public TStreamReader
{
public:
    using TStreamReader::TStreamReader;

    int32_t Version = 420;
    double FX = 1.0, FY = 1.0;
    int Depth = 0; // group nesting while reading
    // Memory the compressed pictures of one read may decode into, all pictures together.
    qint64 PictureBudget = CompressedPictureBudget;

    bool Before300() const { return Version < 300; }
    bool Before400() const { return Version < 400; }
    bool Rescaling() const { return FX != 1.0 || FY != 1.0; }
    // Rescales a coordinate or length read; one beyond MaxChartCoordinate (before or after
    // rescaling) marks the data as damaged, so no later sum of coordinates can overflow.
    bool ScaleX(int32_t &v) { return Scale(v, FX); }
    bool ScaleY(int32_t &v) { return Scale(v, FY); }

private:
    bool Scale(int32_t &v, double f)
    {
        const double scaled = Rescaling() ? double(v) * f : double(v);
        if (scaled > MaxChartCoordinate || scaled < -MaxChartCoordinate)
            return Fail();
        v = R(scaled);
        return true;
    }
};

// The smallest element record: kind, brush, fill colour, pen and bounds.
constexpr qsizetype MinElementRecord = 1 + 5 + 4 + 10 + 16;
// Groups nested deeper than this are refused as damaged data.
constexpr int MaxGroupDepth = 1000;
