/*
 * Checks how the GEDCOM reader turns bytes into text: ANSEL with its diacritics, the IBM PC code
 * page variants, Macintosh, ANSI and UTF-8. It also covers how UTF-8 and UTF-16 files are
 * recognised from their first bytes, imports in each UTF-16 byte order, and the header's CHAR line
 * choosing the decoding for byte files. Byte input is held one character per byte, and the
 * decoders map that to Unicode. Where the expected text shows '*' or '¿', the decoder or the
 * imported field had no character to give.
 */
#include "GedcomTestSupport.h"

#include "gedcom/GedcomCharset.h"

using gedtest::TImportRun;

namespace {

// Builds the expected text from the UTF-8 source literals.
QString S(const char *utf8) { return QString::fromUtf8(utf8); }
// Bytes held one per character, as the reader keeps byte files.
QString B(const char *bytes) { return QString::fromLatin1(bytes); }

// Literals are split, as in "Jos\xE2" "e", because a hex escape would otherwise swallow the
// following letter. The cases show a diacritic coming before its letter and merging with it into
// one character. A diacritic with nothing after it gives nothing.
TEST(GedcomCharset, AnselSpacingCharactersAndDiacritics)
{
    const struct
    {
        const char *Ansel;
        const char *Expected;
    } cases[] = {
        {"Jos\xE2" "e", "José"},          {"M\xE8uller", "Müller"},       {"\xE9Sm\xE2id", "Šmíd"},
        {"\xE9Zofia \xE9z", "Žofia ž"},   {"\xEA" "Angstr\xE8om", "Ångström"}, {"Fran\xF0" "cois", "François"},
        {"\xE4" "n\xE4N", "ñÑ"},          {"\xA2" "\xB2", "Øø"},          {"\xA3\xB3\xBA", "Ððð"},
        {"\xA5\xB5\xA6\xB6", "ÆæŒœ"},     {"\xCF\xC5\xC6\xB9\xC3", "ß¿¡£©"}, {"\xA1\xB1", "Ll"},
        {"\xE5" "a", "a"},                {"\xE2\xE8y", "ý"},             {"\xE1", ""},
        {"\xA9\xC2", "**"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DecodeAnsel(B(c.Ansel)), S(c.Expected)) << c.Expected;
}

TEST(GedcomCharset, CodePagesAndMacintosh)
{
    // The third argument picks the code page variant. The fourth byte has no counterpart and comes
    // out as '*'.
    EXPECT_EQ(TranslateBytes(B("\x81\x94\xED\xC4\xE1"), TGedCharset::IbmPc, 0), S("üöØ*ß")); // 437
    EXPECT_EQ(TranslateBytes(B("\x9D\x9B"), TGedCharset::IbmPc, 1), S("Øø"));             // 850
    EXPECT_EQ(TranslateBytes(B("\x9D\x9B"), TGedCharset::IbmPc, 4), S("Øø"));             // 865
    EXPECT_EQ(TranslateBytes(B("\x8A\x9F\xA7"), TGedCharset::Macintosh, 0), S("äüß"));
    EXPECT_EQ(TranslateBytes(B("\x80\xE9"), TGedCharset::Ansi, 0), S("€é"));
    // The valid sequences decode. Both the two-byte character the result cannot hold and the lone
    // lead byte at the end become '¿'.
    EXPECT_EQ(TranslateBytes(B("Z\xC3\xBC" "rich \xE2\x82\xAC \xC5\x81" "\xC3"), TGedCharset::Utf8, 0), S("Zürich € ¿¿"));
}

TEST(GedcomCharset, EncodingIsDetectedFromTheFirstBytes)
{
    // The mark's length is written to bom: 3 for UTF-8 and 0 when there is no mark. Without a
    // mark, the zero byte's place beside the ASCII '0' gives the byte order.
    int bom = 0;
    EXPECT_EQ(DetectEncoding(QByteArray("\xEF\xBB\xBF" "0 HEAD"), bom), TGedEncoding::Utf8);
    EXPECT_EQ(bom, 3);
    EXPECT_EQ(DetectEncoding(QByteArray("\xFF\xFE" "0\0", 4), bom), TGedEncoding::Utf16LE);
    EXPECT_EQ(DetectEncoding(QByteArray("\xFE\xFF\0" "0", 4), bom), TGedEncoding::Utf16BE);
    EXPECT_EQ(DetectEncoding(QByteArray("0\0 \0", 4), bom), TGedEncoding::Utf16LE);
    EXPECT_EQ(bom, 0);
    EXPECT_EQ(DetectEncoding(QByteArray("\0" "0\0 ", 4), bom), TGedEncoding::Utf16BE);
    EXPECT_EQ(DetectEncoding(QByteArray("0 HEAD"), bom), TGedEncoding::Bytes);
    // A truncated UTF-16 file loses only its stray byte.
    EXPECT_EQ(DecodeGedcomText(QByteArray("A\0B", 3), TGedEncoding::Utf16LE, 0), QStringLiteral("A"));
}

// Writes each UTF-16 code unit in the chosen order, with or without a leading mark. Every
// character in these texts is one unit.
QByteArray Utf16(const QString &text, bool littleEndian, bool mark)
{
    QByteArray out;
    if (mark)
        out += littleEndian ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
    for (QChar c : text) {
        const char lo = char(c.unicode() & 0xFF), hi = char(c.unicode() >> 8);
        out += littleEndian ? QByteArray{} + lo + hi : QByteArray{} + hi + lo;
    }
    return out;
}

// All four combinations of byte order and mark must give the same fields. In the place, Ł and ź
// come back as '¿' while ó is kept.
TEST(GedcomCharset, Utf16FilesInBothByteOrdersWithAndWithoutMark)
{
    const QString text = S("0 HEAD\r\n1 CHAR UNICODE\r\n0 @I1@ INDI\r\n1 NAME Zoë /Ångström/\r\n1 BIRT\r\n2 PLAC Łódź\r\n0 TRLR\r\n");
    for (bool le : {true, false})
        for (bool mark : {true, false}) {
            TImportRun run;
            ASSERT_TRUE(run.ImportBytes(Utf16(text, le, mark)));
            EXPECT_EQ(run.Person(1, QStringLiteral("Firstnames")), S("Zoë")) << le << mark;
            EXPECT_EQ(run.Person(1, QStringLiteral("Surname")), S("Ångström"));
            EXPECT_EQ(run.Person(1, QStringLiteral("Birth place")), S("¿ód¿"));
        }
}

TEST(GedcomCharset, HeaderCharacterSetDecidesForByteFiles)
{
    const struct
    {
        const char *Charset;
        QByteArray Name;
        const char *Expected;
    } cases[] = {
        {"ANSEL", QByteArray("Jos\xE2" "e /M\xE8uller/"), "José"},
        {"UTF-8", QByteArray("Jos\xC3\xA9 /M\xC3\xBCller/"), "José"},
        {"ANSI", QByteArray("Jos\xE9 /M\xFCller/"), "José"},
        {"IBMPC", QByteArray("Jos\x82 /M\x81ller/"), "José"},
        {"MACINTOSH", QByteArray("Jos\x8E /M\x9Fller/"), "José"},
    };
    for (const auto &c : cases) {
        TImportRun run;
        // Each case spells é and ü in its own character set, so only the CHAR line tells the
        // reader how to decode the name.
        QByteArray bytes = QByteArray("0 HEAD\r\n1 CHAR ") + c.Charset + "\r\n0 @I1@ INDI\r\n1 NAME " + c.Name + "\r\n0 TRLR\r\n";
        ASSERT_TRUE(run.ImportBytes(bytes));
        EXPECT_EQ(run.Person(1, QStringLiteral("Firstnames")), S(c.Expected)) << c.Charset;
        EXPECT_EQ(run.Person(1, QStringLiteral("Surname")), S("Müller")) << c.Charset;
        EXPECT_EQ(run.Result.Errors, 0) << c.Charset;
    }
    TImportRun bad;
    // An unknown set name still imports, but it leaves an "Invalid character set" error in the
    // error text.
    ASSERT_TRUE(bad.ImportBytes("0 HEAD\r\n1 CHAR KLINGON\r\n0 TRLR\r\n"));
    EXPECT_TRUE(bad.ErrorText().contains(QStringLiteral("*** Invalid character set")));
}

TEST(GedcomCharset, SharedFilesDecodeTheirNames)
{
    const QString ansel = gedtest::SharedFile(QStringLiteral("gedcom/encoding/ansel-lf.ged"));
    ORRIMBER_NEED_SHARED(ansel);
    TImportRun run;
    ASSERT_TRUE(run.ImportFile(ansel));
    // Each person's birth place holds the capitals with one diacritic, the death place the small letters.
    const QString places =
        run.Rows(QStringLiteral("People"), {QStringLiteral("Birth place"), QStringLiteral("Death place")}).join(u'\n');
    EXPECT_TRUE(places.contains(S("ÄBCDËFGHÏJKLMNÖPQRSTÜVWXŸZ|äbcdëfghïjklmnöpqrstüvwxÿz"))) << places.toStdString();
    EXPECT_TRUE(places.contains(S("ABCDEFGHIJKLMNOPQRŠTUVWXYŽ|abcdefghijklmnopqrštuvwxyž")));
    EXPECT_TRUE(places.contains(S("ABÇDEFGHIJKLMNOPQRSTUVWXYZ|abçdefghijklmnopqrstuvwxyz")));

    TImportRun utf16;
    ASSERT_TRUE(utf16.ImportFile(gedtest::SharedFile(QStringLiteral("gedcom/encoding/utf16be.ged"))));
    // The big-endian UTF-16 sample holds three people.
    EXPECT_EQ(utf16.Count(QStringLiteral("People")), 3);
    EXPECT_EQ(utf16.Person(1, QStringLiteral("Firstnames")), QStringLiteral("Robert Eugene"));
}

} // namespace
