/*
 * Tests TIniFile, which parses INI text into sections and keys, answers typed reads that ignore
 * case and fall back to defaults, and edits the text line by line so that untouched lines keep
 * their bytes. Parse replaces the content, the Write, Delete, Erase and Clear calls change it, and
 * Text gives it back. Load and Save move it to and from disk. Static helpers turn colours and font
 * styles into the strings stored in values and back, and the font and line-style calls build on
 * them with fixed key names.
 */
#include "messages/QStringPrinter.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {
// Gives an empty array when the file cannot be opened, so a failed read shows up as a content
// mismatch.
QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// True only when the file opened and every byte was written; a short write counts as failure.
bool WriteAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}
} // namespace

TEST(IniFile, UnchangedTextRoundTripsExactly)
{
    // Comments, blank lines, unknown keys, damaged lines and CR LF line ends all survive.
    const QByteArray text = "; written by hand\r\n"
                            "[Prefs]\r\n"
                            "Hints=N\r\n"
                            "this line is damaged\r\n"
                            "  Spaced Key  =  spaced value  \r\n"
                            "Quoted=\"  two blanks  \"\r\n"
                            "\r\n"
                            "[Unknown]\r\n"
                            "Whatever=1\r\n"
                            "=no key\r\n"
                            "[Broken\r\n"
                            "[ Commented ] ; why\r\n"
                            "k=v\r\n";
    TIniFile ini;
    ini.Parse(text);
    // Text() must return the input byte for byte: CR LF ends, the damaged line, the keyless '=no
    // key' line and the unterminated '[Broken' header are all kept, though none of them yields a
    // key.
    EXPECT_EQ(ini.Text(), text);
    ini.WriteBool(u"Prefs"_s, u"Hints"_s, false);  // same value: the line stays as it was
    EXPECT_EQ(ini.Text(), text);

    // Section and key names match without regard to case.
    EXPECT_EQ(ini.ReadString(u"prefs"_s, u"HINTS"_s, {}), u"N"_s);
    // Blanks around unquoted keys and values are dropped, so '  Spaced Key  =  spaced value  '
    // reads as key 'Spaced Key' with value 'spaced value'.
    EXPECT_EQ(ini.ReadString(u"Prefs"_s, u"Spaced Key"_s, {}), u"spaced value"_s);
    // A quoted value keeps its inner blanks and loses only the surrounding quotes.
    EXPECT_EQ(ini.ReadString(u"Prefs"_s, u"Quoted"_s, {}), u"  two blanks  "_s);
    EXPECT_EQ(ini.ReadString(u"Unknown"_s, u"Whatever"_s, {}), u"1"_s);
    // ReadSection lists key spellings in file order; the damaged line adds nothing.
    EXPECT_EQ(ini.ReadSection(u"Prefs"_s), (QStringList{u"Hints"_s, u"Spaced Key"_s, u"Quoted"_s}));
    // '[Broken' is not a header, while '[ Commented ] ; why' is one, with its blanks and trailing
    // comment stripped, so k=v belongs to Commented.
    EXPECT_EQ(ini.Sections(), (QStringList{u"Prefs"_s, u"Unknown"_s, u"Commented"_s}));
    EXPECT_EQ(ini.ReadString(u"Commented"_s, u"k"_s, {}), u"v"_s);
    // A damaged line gives nothing and does not stop the keys after it.
    EXPECT_FALSE(ini.ValueExists(u"Prefs"_s, u"this line is damaged"_s));
}

TEST(IniFile, WritingChangesOnlyTheLinesWritten)
{
    TIniFile ini;
    ini.Parse("[A]\nx=1\ny=2\n\n[B]\nz=3\n");
    ini.WriteInteger(u"A"_s, u"Y"_s, 5);            // existing key, other case: kept spelling
    ini.WriteString(u"A"_s, u"new"_s, u" pad "_s);  // new key: after the last key of A
    ini.WriteString(u"C"_s, u"k"_s, u"\"q\""_s);     // new section at the end
    ini.WriteString(u"B"_s, u"multi"_s, u"line1\r\nline2"_s);
    // Traced: the replaced line takes the spelling passed to the write ('y=2' becomes 'Y=5'); the
    // new key of A goes after its last key but before the blank line; C is appended after B; a
    // value with outer blanks or quotes is wrapped in quotes with inner quotes left alone; CR LF
    // inside a value becomes two spaces.
    EXPECT_EQ(ini.Text(), QByteArray("[A]\nx=1\nY=5\nnew=\" pad \"\n\n[B]\nz=3\nmulti=line1  line2\n[C]\nk=\"\"q\"\"\n"));
    // Reading strips only the outer pair of quotes, giving back the exact value that was written.
    EXPECT_EQ(ini.ReadString(u"C"_s, u"k"_s, {}), u"\"q\""_s);
    EXPECT_EQ(ini.ReadString(u"A"_s, u"new"_s, {}), u" pad "_s);

    // Names given to deletions also match ignoring case; erasing B removes its header and all its
    // lines but leaves the blank line before it.
    ini.DeleteKey(u"a"_s, u"X"_s);
    ini.EraseSection(u"b"_s);
    EXPECT_EQ(ini.Text(), QByteArray("[A]\nY=5\nnew=\" pad \"\n\n[C]\nk=\"\"q\"\"\n"));
    // A cleared section is refilled where it stands; a repeated header of it goes.
    ini.Parse("[A]\nx=1\n; note\n[B]\nb=1\n[a]\ny=2\n");
    // ClearSection removes the keys of every section named A, including the later '[a]' header and
    // its y line, but keeps the comment; the next write into A lands after that comment.
    ini.ClearSection(u"A"_s);
    ini.WriteString(u"A"_s, u"z"_s, u"3"_s);
    EXPECT_EQ(ini.Text(), QByteArray("[A]\n; note\nz=3\n[B]\nb=1\n"));
}

TEST(IniFile, TypedValuesFallBackToDefaults)
{
    TIniFile ini;
    // num has blanks around it, bad has trailing text, and f2 and f3 are not accepted as numbers.
    ini.Parse("[S]\nyes=Y\nlower=y\nnum= 42 \nbad=4x\nf1=0.25000\nf2=abc\nf3=nan\n");
    EXPECT_TRUE(ini.ReadBool(u"S"_s, u"yes"_s, false));
    EXPECT_FALSE(ini.ReadBool(u"S"_s, u"lower"_s, true));  // only "Y" is yes
    EXPECT_TRUE(ini.ReadBool(u"S"_s, u"missing"_s, true));
    EXPECT_EQ(ini.ReadInteger(u"S"_s, u"num"_s, 0), 42);
    // A value with trailing characters is not a number at all, so the default comes back rather
    // than the leading 4.
    EXPECT_EQ(ini.ReadInteger(u"S"_s, u"bad"_s, 7), 7);
    EXPECT_DOUBLE_EQ(ini.ReadFloat(u"S"_s, u"f1"_s, 1), 0.25);
    EXPECT_DOUBLE_EQ(ini.ReadFloat(u"S"_s, u"f2"_s, 0.7), 0.7);
    EXPECT_DOUBLE_EQ(ini.ReadFloat(u"S"_s, u"f3"_s, 0.7), 0.7);
    // Floats are written with five decimals, so 0.7 is stored as 0.70000.
    ini.WriteFloat(u"S"_s, u"f4"_s, 0.7);
    EXPECT_EQ(ini.ReadString(u"S"_s, u"f4"_s, {}), u"0.70000"_s);
}

// Floats read in the C locale's form on every system, whatever the default locale: with the
// system's conventions "1,500" would be 1500 on one machine and 1.5 on another. A lone decimal
// comma, as settings written on Windows with such conventions hold, is the decimal point.
TEST(IniFile, FloatsReadAlikeInEveryLocale)
{
    // Captured so the default locale can be restored; EXPECT failures do not end the test, so the
    // restore at the end is reached.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    TIniFile ini;
    ini.Parse("[S]\na=1.5\nb=0,5\nc=1,500\nd= 0.70000 \ne=1.234,5\nf=1,2,3\ng=1e400\n");
    const struct
    {
        const char *Key;
        double Value;
    } cases[] = {{"a", 1.5}, {"b", 0.5}, {"c", 1.5}, {"d", 0.7}, {"e", -1}, {"f", -1}, {"g", -1}};
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(ini.ReadFloat(u"S"_s, QString::fromLatin1(c.Key), -1), c.Value) << c.Key;
    QLocale::setDefault(before);
}

TEST(IniFile, ColoursFontsAndLineStyles)
{
    struct Case {
        QString Text;
        std::optional<TColour> Colour;
    };
    // A colour must be exactly three comma-separated integers from 0 to 255; blanks around each
    // part are allowed, and anything else gives no value.
    const std::vector<Case> cases = {
        {u"255,255,219"_s, RGBColour(255, 255, 219)}, {u" 1 , 2 , 3 "_s, RGBColour(1, 2, 3)},
        {u"300,192,192"_s, std::nullopt},             {u"192,192"_s, std::nullopt},
        {u"1,2,3,4"_s, std::nullopt},                 {u"-1,0,0"_s, std::nullopt},
        {u"a,b,c"_s, std::nullopt},                   {QString(), std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TIniFile::ParseColour(c.Text), c.Colour) << c.Text.toStdString();
    EXPECT_EQ(TIniFile::FormatColour(RGBColour(10, 20, 30)), u"10,20,30"_s);

    // Style words match ignoring case, and unknown words such as shadow are skipped.
    EXPECT_EQ(TIniFile::ParseFontStyle(u"bold, ITALIC,shadow"_s), fsBoldBit | fsItalicBit);
    EXPECT_EQ(TIniFile::ParseFontStyle(u"Underline,Strikeout"_s), fsUnderlineBit | fsStrikeOutBit);
    EXPECT_EQ(TIniFile::ParseFontStyle(QString()), 0);

    TIniFile ini;
    ini.Parse("[NamesFont]\nName=Times New Roman\nSize=12\nColour=0,0,255\nStyle=bold, ITALIC,shadow\n");
    TFontSpec def;
    def.Name = u"Arial"_s;
    def.Size = 8;
    const TFontSpec font = ini.ReadFont(u"NamesFont"_s, def);
    EXPECT_EQ(font.Name, u"Times New Roman"_s);
    EXPECT_EQ(font.Size, 12);
    // Height is derived by the reader from Size: Size 12 gives -16.
    EXPECT_EQ(font.Height, -16);
    EXPECT_EQ(font.Colour, RGBColour(0, 0, 255));
    EXPECT_EQ(font.Style, fsBoldBit | fsItalicBit);
    EXPECT_EQ(font.Charset, 1);  // Script's default
    ini.WriteFont(u"Copy"_s, font);
    EXPECT_EQ(ini.ReadFont(u"Copy"_s, def), font);
    // Written styles use fixed capitalised names joined by commas without blanks.
    EXPECT_EQ(ini.ReadString(u"Copy"_s, u"Style"_s, {}), u"Bold,Italic"_s);

    TPenSpec pen;
    pen.Style = psDashDotCode;
    pen.Width = 3;
    pen.Colour = RGBColour(1, 2, 3);
    // The line style is stored as three keys formed by appending Style, Width and Color to the
    // given prefix.
    ini.WriteLineStyle(u"Graphics"_s, u"DefaultLine"_s, pen);
    EXPECT_EQ(ini.ReadString(u"Graphics"_s, u"DefaultLineColor"_s, {}), u"1,2,3"_s);
    EXPECT_EQ(ini.ReadLineStyle(u"Graphics"_s, u"DefaultLine"_s, TPenSpec{}), pen);
    ini.WriteInteger(u"Graphics"_s, u"DefaultLineStyle"_s, 42);
    // An unknown stored style code such as 42 reads back as psSolidCode.
    EXPECT_EQ(ini.ReadLineStyle(u"Graphics"_s, u"DefaultLine"_s, TPenSpec{}).Style, psSolidCode);
}

TEST(IniFile, TextEncodings)
{
    TIniFile ini;
    // The first text is UTF-8 and the second is not; both must decode to the same string.
    ini.Parse("\xEF\xBB\xBF[Dates]\nMonth3=M\xC3\xA4rz\n");
    EXPECT_EQ(ini.ReadString(u"Dates"_s, u"Month3"_s, {}), u"März"_s);
    // A file from Windows in its ANSI code page.
    ini.Parse("[Dates]\nMonth3=M\xE4rz\nQuote=\x93x\x94\n");
    EXPECT_EQ(ini.ReadString(u"Dates"_s, u"Month3"_s, {}), u"März"_s);
    EXPECT_EQ(ini.ReadString(u"Dates"_s, u"Quote"_s, {}), u"\u201Cx\u201D"_s);
    // Text() re-encodes the parsed content as UTF-8, so the bytes differ from the input even
    // though no value was written.
    EXPECT_EQ(ini.Text(), QByteArray("[Dates]\nMonth3=M\xC3\xA4rz\nQuote=\xE2\x80\x9Cx\xE2\x80\x9D\n"));
}

TEST(IniFile, LoadAndSave)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TIniFile ini;
    QString error;
    // A file that does not exist is reported as Missing, not Failed.
    EXPECT_EQ(ini.Load(dir.filePath(u"none.ini"_s), &error), TIniFile::TLoadResult::Missing);

    // The length of 17 keeps the embedded NUL bytes, and text containing them is rejected as a
    // whole.
    ASSERT_TRUE(WriteAll(dir.filePath(u"binary.ini"_s), QByteArray("[A]\nx=1\n\0\0garbage", 17)));
    EXPECT_EQ(ini.Load(dir.filePath(u"binary.ini"_s), &error), TIniFile::TLoadResult::Failed);
    EXPECT_FALSE(error.isEmpty());
    // A failed load keeps nothing from the partly readable text.
    EXPECT_TRUE(ini.Sections().isEmpty());
    // Loading a directory path also fails.
    EXPECT_EQ(ini.Load(dir.path(), &error), TIniFile::TLoadResult::Failed);

    // Saving creates the folder and replaces the file whole, leaving no temporary file.
    const QString path = dir.filePath(u"sub/folder/OrrimberViewer.ini"_s);
    // The added line takes the CR LF ends of the parsed text.
    ini.Parse("[A]\r\nx=1\r\n");
    ini.WriteString(u"A"_s, u"y"_s, u"2"_s);
    ASSERT_TRUE(ini.Save(path, &error)) << error.toStdString();
    EXPECT_EQ(ReadAll(path), QByteArray("[A]\r\nx=1\r\ny=2\r\n"));
    // Hidden is listed too, so any leftover temporary file, hidden or not, would make this fail.
    EXPECT_EQ(QDir(dir.filePath(u"sub/folder"_s)).entryList(QDir::Files | QDir::Hidden), QStringList{u"OrrimberViewer.ini"_s});
    TIniFile again;
    EXPECT_EQ(again.Load(path), TIniFile::TLoadResult::Loaded);
    EXPECT_EQ(again.ReadInteger(u"A"_s, u"y"_s, 0), 2);

    // A folder that cannot be made (a file stands in its way) fails and says why.
    ASSERT_TRUE(WriteAll(dir.filePath(u"blocker"_s), "x"));
    EXPECT_FALSE(ini.Save(dir.filePath(u"blocker/OrrimberViewer.ini"_s), &error));
    EXPECT_FALSE(error.isEmpty());
}
