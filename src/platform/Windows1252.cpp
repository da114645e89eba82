#include "platform/Windows1252.h"

namespace cp1252 {

QString Decode(const char *data, qsizetype length)
{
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
