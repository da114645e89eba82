#pragma once
// Chart data written byte by byte from the file layout, independent of the program's writer,
// so that reading is checked against the format rather than against itself.
#include <QByteArray>
#include <QtEndian>
#include <cstdint>

struct TChartBytes
{
    QByteArray d;
    TChartBytes &i32(int32_t v) { char b[4]; qToLittleEndian(v, b); d.append(b, 4); return *this; }
    TChartBytes &i16(int16_t v) { char b[2]; qToLittleEndian(v, b); d.append(b, 2); return *this; }
    TChartBytes &u8(uint8_t v) { d.append(char(v)); return *this; }
    TChartBytes &str(const QByteArray &s) { i32(int32_t(s.size())); d.append(s); return *this; }
    TChartBytes &raw(const QByteArray &s) { d.append(s); return *this; }

    // Header of a version 420 file with one database link, up to the element count.
    TChartBytes &header(int32_t version = 420, int32_t dpi = 96)
    {
        str("##Orrimber2_Data##").i32(version).u8(0);
        i32(1).str("/data/family").i32(3);
        i32(dpi).i32(dpi);
        return settings(true);
    }
    TChartBytes &settings(bool withPaperName)
    {
        i32(100).i32(110).i32(120).i32(130).i32(50); // margins, footer distance
        str("Footer \x80").u8(1).u8(0).i32(1).u8(1).str("Page").i32(2);
        if (withPaperName)
            str("Letter");
        else
            i32(1); // printer paper code
        i32(2159).i32(2794).u8(0).u8(1).str("/pics").i32(12).i32(14);
        return i32(0).i32(1).i32(2).i32(3);
    }
    // Common element part for version 400 and later, without joins.
    TChartBytes &common(uint8_t kind, int32_t id, int l, int t, int w, int h,
                        int32_t fill = 0x0000FF00, int32_t penWidth = 2, uint8_t penStyle = 0)
    {
        u8(kind).i32(id);
        i32(0x00FFEEDD).u8(0);  // brush colour and style
        i32(fill);              // fill colour
        u8(penStyle).u8(7).u8(8).u8(9).i32(penWidth).i32(0x000000FF); // pen, with filler bytes
        return i32(l).i32(t).i32(w).i32(h);
    }
    TChartBytes &font(const QByteArray &name, int32_t height, int32_t size)
    {
        return u8(0).i32(0).u8(1).i32(height).i32(size).u8(0).str(name);
    }
    // A 2 x 2 BMP: red top row, blue bottom row.
    static QByteArray Bmp()
    {
        TChartBytes b;
        // Rows are stored bottom-up, pixels as blue, green, red, rows padded to 4 bytes.
        const QByteArray pix = QByteArray("\xff\x00\x00\xff\x00\x00\x00\x00", 8) +
                               QByteArray("\x00\x00\xff\x00\x00\xff\x00\x00", 8);
        b.raw("BM").i32(14 + 40 + 16).i16(0).i16(0).i32(54);
        b.i32(40).i32(2).i32(2).i16(1).i16(24).i32(0).i32(16).i32(2835).i32(2835).i32(0).i32(0);
        b.raw(pix);
        return b.d;
    }
};
