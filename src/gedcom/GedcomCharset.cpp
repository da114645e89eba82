#include "gedcom/GedcomCharset.h"

#include "platform/Windows1252.h"

namespace {

#include "gedcom/CodePageTables.inc"

const TIBMCodePage CodePages[IBMCodePageCount] = {
    {"437 English", Table437},          {"850 Latin I", Table850}, {"860 Portuguese", Table860},
    {"863 Canadian-French", Table863}, {"865 Nordic", Table865},
};

constexpr char16_t Unknown = u'\u00BF'; // ¿

char16_t Narrow(char32_t ch)
{
    if (ch < 0x10000 && InWindows1252(char16_t(ch)))
        return char16_t(ch);
    return Unknown;
}

// ANSEL spacing characters 0xA1 to 0xCF; 0 where the set has none ("*").
char16_t AnselSpacing(uint8_t b)
{
    switch (b) {
    case 0xA1: return u'L';      // L with stroke
    case 0xA2: return u'\u00D8'; // O with stroke
    case 0xA3: return u'\u00D0'; // D with stroke
    case 0xA4: return u'\u00DE'; // thorn
    case 0xA5: return u'\u00C6'; // AE
    case 0xA6: return u'\u0152'; // OE
    case 0xA7: return u'\u00B4'; // soft sign
    case 0xA8: return u'\u00B7'; // middle dot
    case 0xAA: return u'\u00AE'; // registered
    case 0xAB: return u'\u00B1'; // plus-minus
    case 0xAC: return u'O';      // O with hook
    case 0xAD: return u'U';      // U with hook
    case 0xAE: return u'\u2019'; // alif
    case 0xB0: return u'\u2018'; // ayn
    case 0xB1: return u'l';      // l with stroke
    case 0xB2: return u'\u00F8'; // o with stroke
    case 0xB3: return u'\u00F0'; // d with stroke
    case 0xB4: return u'\u00FE'; // thorn
    case 0xB5: return u'\u00E6'; // ae
    case 0xB6: return u'\u0153'; // oe
    case 0xB7: return u'\u00A8'; // hard sign
    case 0xB8: return u'i';      // dotless i
    case 0xB9: return u'\u00A3'; // pound
    case 0xBA: return u'\u00F0'; // eth
    case 0xBC: return u'o';      // o with hook
    case 0xBD: return u'u';      // u with hook
    case 0xC0: return u'\u00B0'; // degree
    case 0xC1: return u'l';      // script l
    case 0xC3: return u'\u00A9'; // copyright
    case 0xC5: return u'\u00BF'; // inverted question mark
    case 0xC6: return u'\u00A1'; // inverted exclamation mark
    case 0xC7: return u'\u00DF'; // eszett (MARC extension)
    case 0xC8: return u'\u20AC'; // euro (MARC extension)
    case 0xCF: return u'\u00DF'; // eszett
    default: return 0;
    }
}

// The Unicode combining mark of an ANSEL diacritic (0xE0 to 0xFE); 0 for none.
char16_t AnselMark(uint8_t b)
{
    static const char16_t marks[32] = {
        0x0309, 0x0300, 0x0301, 0x0302, 0x0303, 0x0304, 0x0306, 0x0307, // E0-E7
        0x0308, 0x030C, 0x030A, 0x0361, 0x0360, 0x0315, 0x030B, 0x0310, // E8-EF
        0x0327, 0x0328, 0x0323, 0x0324, 0x0325, 0x0333, 0x0332, 0x0326, // F0-F7
        0x031C, 0x032E, 0x0360, 0x0361, 0,      0,      0x0313, 0,      // F8-FF
    };
    return b >= 0xE0 ? marks[b - 0xE0] : 0;
}

} // namespace

const TIBMCodePage *IBMCodePages() { return CodePages; }

QStringList IBMCodePageItems()
{
    return {QStringLiteral("437 - English"), QStringLiteral("850 - Latin I"), QStringLiteral("860 - Portuguese"),
            QStringLiteral("863 - Canadian-French"), QStringLiteral("865 - Nordic")};
}

bool InWindows1252(char16_t ch)
{
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF))
        return true;
    const uint8_t b = cp1252::FromUnicode(ch);
    return b != u'?' && b >= 0x80 && b <= 0x9F && cp1252::ToUnicode(b) == ch && ch > 0xFF;
}

TGedEncoding DetectEncoding(const QByteArray &bytes, int &bomLength)
{
    const auto *b = reinterpret_cast<const uint8_t *>(bytes.constData());
    const qsizetype n = bytes.size();
    bomLength = 0;
    if (n >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) {
        bomLength = 3;
        return TGedEncoding::Utf8;
    }
    if (n >= 2 && b[0] == 0xFF && b[1] == 0xFE) {
        bomLength = 2;
        return TGedEncoding::Utf16LE;
    }
    if (n >= 2 && b[0] == 0xFE && b[1] == 0xFF) {
        bomLength = 2;
        return TGedEncoding::Utf16BE;
    }
    if (n >= 2 && b[0] != 0 && b[0] < 0x80 && b[1] == 0)
        return TGedEncoding::Utf16LE;
    if (n >= 2 && b[0] == 0 && b[1] != 0 && b[1] < 0x80)
        return TGedEncoding::Utf16BE;
    return TGedEncoding::Bytes;
}

QString DecodeUtf8Bytes(QStringView s)
{
    // The smallest code point each length may carry: a longer form of a smaller one (such as
    // C0 AF for "/") is not UTF-8 and must not turn into the character it imitates.
    static constexpr char32_t Shortest[4] = {0, 0x80, 0x800, 0x10000};
    QString out;
    out.reserve(s.size());
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n;) {
        const char16_t c0 = s[i].unicode();
        if (c0 < 0x80 || c0 > 0xFF) { // plain ASCII (or an already decoded character)
            out += QChar(c0);
            ++i;
            continue;
        }
        int more = 0;
        char32_t cp = 0;
        if ((c0 & 0xE0) == 0xC0) {
            more = 1;
            cp = c0 & 0x1F;
        } else if ((c0 & 0xF0) == 0xE0) {
            more = 2;
            cp = c0 & 0x0F;
        } else if ((c0 & 0xF8) == 0xF0) {
            more = 3;
            cp = c0 & 0x07;
        } else {
            out += QChar(Unknown);
            ++i;
            continue;
        }
        bool ok = i + more < n;
        for (int k = 1; ok && k <= more; ++k) {
            const char16_t ck = s[i + k].unicode();
            if ((ck & 0xC0) != 0x80 || ck > 0xFF)
                ok = false;
            else
                cp = (cp << 6) | (ck & 0x3F);
        }
        if (!ok) {
            out += QChar(Unknown);
            ++i;
            continue;
        }
        // A whole sequence that is overlong, a surrogate or beyond Unicode is one unknown
        // character. Every character decoded here is at least U+0080, so none of them is a
        // line end, an "@", a "/" or a NUL.
        const bool valid = cp >= Shortest[more] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
        out += QChar(valid ? Narrow(cp) : Unknown);
        i += more + 1;
    }
    return out;
}

QString DecodeGedcomText(const QByteArray &bytes, TGedEncoding encoding, int bomLength)
{
    const char *data = bytes.constData() + bomLength;
    const qsizetype n = bytes.size() - bomLength;
    if (n <= 0)
        return {};
    switch (encoding) {
    case TGedEncoding::Bytes: return QString::fromLatin1(data, n);
    case TGedEncoding::Utf8: return DecodeUtf8Bytes(QString::fromLatin1(data, n));
    case TGedEncoding::Utf16LE:
    case TGedEncoding::Utf16BE: {
        const bool le = encoding == TGedEncoding::Utf16LE;
        const auto *b = reinterpret_cast<const uint8_t *>(data);
        const qsizetype units = n / 2; // a stray last byte is not a character
        QString out;
        out.reserve(units);
        for (qsizetype i = 0; i < units; ++i) {
            const char16_t u = le ? char16_t(b[2 * i] | (b[2 * i + 1] << 8)) : char16_t((b[2 * i] << 8) | b[2 * i + 1]);
            if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units) {
                const char16_t lo = le ? char16_t(b[2 * i + 2] | (b[2 * i + 3] << 8)) : char16_t((b[2 * i + 2] << 8) | b[2 * i + 3]);
                if (lo >= 0xDC00 && lo <= 0xDFFF)
                    ++i; // a pair: one character outside the code page
                out += QChar(Unknown);
                continue;
            }
            out += QChar(u >= 0xD800 && u <= 0xDFFF ? Unknown : Narrow(u));
        }
        return out;
    }
    }
    return {};
}

bool CharsetFromName(const QString &name, TGedCharset &charset)
{
    const QString n = name.trimmed().toUpper();
    if (n == QLatin1String("IBMPC") || n == QLatin1String("ASCII"))
        charset = TGedCharset::IbmPc;
    else if (n == QLatin1String("ANSEL"))
        charset = TGedCharset::Ansel;
    else if (n == QLatin1String("MACINTOSH"))
        charset = TGedCharset::Macintosh;
    else if (n == QLatin1String("ANSI"))
        charset = TGedCharset::Ansi;
    else if (n == QLatin1String("UTF-8") || n == QLatin1String("UTF8"))
        charset = TGedCharset::Utf8;
    else if (n == QLatin1String("UNICODE"))
        charset = TGedCharset::Unicode;
    else
        return false;
    return true;
}

QString DecodeAnsel(QStringView s)
{
    QString out;
    out.reserve(s.size());
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n;) {
        const char16_t c = s[i].unicode();
        if (c < 0x80 || c > 0xFF) {
            out += QChar(c);
            ++i;
            continue;
        }
        if (c < 0xE0) {
            const char16_t m = AnselSpacing(uint8_t(c));
            out += QChar(m ? m : u'*');
            ++i;
            continue;
        }
        // Diacritics, then the letter they sit on.
        QString marks;
        while (i < n && s[i].unicode() >= 0xE0 && s[i].unicode() <= 0xFF) {
            if (const char16_t m = AnselMark(uint8_t(s[i].unicode())))
                marks += QChar(m);
            ++i;
        }
        if (i >= n)
            break; // diacritics with nothing to sit on
        char16_t base = s[i].unicode();
        ++i;
        if (base >= 0x80 && base <= 0xFF) {
            const char16_t m = AnselSpacing(uint8_t(base));
            base = m ? m : u'*';
        }
        QChar result(base);
        for (qsizetype k = marks.size(); k >= 1; --k) {
            const QString composed = (QString(QChar(base)) + marks.left(k)).normalized(QString::NormalizationForm_C);
            if (composed.size() == 1 && InWindows1252(composed[0].unicode())) {
                result = composed[0];
                break;
            }
        }
        out += result;
    }
    return out;
}

QString TranslateBytes(QStringView text, TGedCharset charset, int codePage)
{
    bool high = false;
    for (QChar c : text)
        if (c.unicode() >= 0x80) {
            high = true;
            break;
        }
    if (!high)
        return text.toString();
    switch (charset) {
    case TGedCharset::Ansel: return DecodeAnsel(text);
    case TGedCharset::Utf8: return DecodeUtf8Bytes(text);
    case TGedCharset::IbmPc:
    case TGedCharset::Macintosh: {
        const char16_t *table = charset == TGedCharset::Macintosh
                                    ? TableMac
                                    : CodePages[codePage >= 0 && codePage < IBMCodePageCount ? codePage : 0].Table;
        QString out(text.size(), Qt::Uninitialized);
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t c = text[i].unicode();
            out[i] = QChar(c >= 0x80 && c <= 0xFF ? table[c - 0x80] : c);
        }
        return out;
    }
    case TGedCharset::Ansi:
    case TGedCharset::Unicode:
    default: {
        QString out(text.size(), Qt::Uninitialized);
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t c = text[i].unicode();
            out[i] = QChar(c >= 0x80 && c <= 0xFF ? cp1252::ToUnicode(uint8_t(c)) : c);
        }
        return out;
    }
    }
}
