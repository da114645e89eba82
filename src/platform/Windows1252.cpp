#include "platform/Windows1252.h"

#include <array>

namespace {

// 0x80..0x9F; 0 marks the five unassigned codes, which map to the same C1 control code.
constexpr std::array<char16_t, 32> High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

char16_t Decode(unsigned char c)
{
    if (c >= 0x80 && c <= 0x9F) {
        const char16_t u = High[c - 0x80];
        return u ? u : char16_t(c);
    }
    return char16_t(c);
}

} // namespace

QString FromWindows1252(const char *data, qsizetype size)
{
    QString out(size, Qt::Uninitialized);
    QChar *dst = out.data();
    for (qsizetype i = 0; i < size; ++i)
        dst[i] = QChar(Decode(static_cast<unsigned char>(data[i])));
    return out;
}

QByteArray ToWindows1252(const QString &text)
{
    QByteArray out(text.size(), Qt::Uninitialized);
    qsizetype n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text.at(i).unicode();
        char c = '?';
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            c = char(u);
        } else if (u >= 0x80 && u <= 0x9F) {
            // Only the unassigned codes stand for themselves.
            if (High[u - 0x80] == 0)
                c = char(u);
        } else {
            for (int k = 0; k < 32; ++k) {
                if (High[k] == u) {
                    c = char(0x80 + k);
                    break;
                }
            }
        }
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i; // one "?" for a character outside the basic plane
        out[n++] = c;
    }
    out.truncate(n);
    return out;
}
