#include "platform/Windows1252.h"

#include <cstring>

namespace cp1252 {
namespace {

// Whether any byte is in 0x80..0x9F; eight at a time while they are plain ASCII.
bool HasHighControls(const char *data, qsizetype length)
{
    qsizetype i = 0;
    for (; i + 8 <= length; i += 8) {
        uint64_t word;
        std::memcpy(&word, data + i, 8);
        if (word & 0x8080808080808080ull)
            break;
    }
    for (; i < length; ++i)
        if ((uint8_t(data[i]) & 0xE0) == 0x80)
            return true;
    return false;
}

} // namespace

QString Decode(const char *data, qsizetype length)
{
    // Only 0x80..0x9F differ from Latin-1; text without them takes Qt's vectorised widening.
    if (!HasHighControls(data, length))
        return QString::fromLatin1(data, length);
    QString s(length, Qt::Uninitialized);
    QChar *out = s.data();
    for (qsizetype i = 0; i < length; ++i)
        out[i] = QChar(ToUnicode(uint8_t(data[i])));
    return s;
}

QByteArray Encode(QStringView text)
{
    QByteArray b(text.size(), Qt::Uninitialized);
    qsizetype n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        b[n++] = char(FromUnicode(text[i].unicode()));
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
    }
    b.truncate(n);
    return b;
}

} // namespace cp1252
