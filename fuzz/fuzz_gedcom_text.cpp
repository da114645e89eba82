// Feeds arbitrary bytes to the pieces of the GEDCOM reader that judge raw text, without a
// database around them, so that they meet many more inputs a second than the whole import
// can give them: encoding detection and decoding, every character set and code page, UTF-8
// narrowing, ANSEL, the date reader in each input layout, and the grammar file reader.
#include "data/DateWords.h"
#include "data/GenDate.h"
#include "gedcom/GedcomCharset.h"
#include "gedcom/GedcomGrammar.h"

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));

    int bomLength = 0;
    const TGedEncoding encoding = DetectEncoding(bytes, bomLength);
    const QString text = DecodeGedcomText(bytes, encoding, bomLength);
    // The byte form of the input, one character per byte, as a byte file's values are held.
    const QString latin = QString::fromLatin1(bytes);
    for (const TGedCharset charset : {TGedCharset::Ansi, TGedCharset::Ansel, TGedCharset::IbmPc, TGedCharset::Macintosh,
                                      TGedCharset::Utf8, TGedCharset::Unicode})
        TranslateBytes(latin, charset, int(size % IBMCodePageCount));
    DecodeUtf8Bytes(latin);
    DecodeAnsel(latin);
    TGedCharset named;
    CharsetFromName(text.left(40), named);

    // Dates: the GEDCOM layout and the user's layouts, line by line.
    for (const QStringView line : QStringView(text).split(u'\n')) {
        GenDate date;
        QString error;
        ParseDate(date, line, error, GedcomQualifierWords(), GedcomDayNames(), GedcomMonthTable(), false, GedcomDateFormat());
        const DateFormat user{uint8_t(line.size() % InputDateFormatCount), line.isEmpty() ? u'/' : line.front(), 0};
        if (ParseDate(date, line, error, UserQualifierWords(), UserDayNames(), UserMonthTable(), false, user))
            FormatDate(date, 60, UserMonthTable(), true, UserQualifierWords(), UserDayNames(), user);
    }

    TGrammar grammar;
    ParseGrammarText(latin, grammar);
    return 0;
}
