/*
 * Tests how import options are read from and written to INI text. ReadText parses text into a
 * TIniFile and applies ReadImportOptions on top of a starting options value, so keys missing from
 * the text keep that value. The table-driven read test builds each expected result by editing a
 * copy of the defaults. The write tests check the exact text produced, a round trip back to equal
 * options, that shorter lists remove their stale keys, that file writes keep other sections and
 * report failures, and how BoxStyle maps to a brush.
 */
#include "generate/ImportOptions.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace {

// ReadImportOptions updates start in place, and start is returned, so the result is the starting
// options with the text's keys applied.
TImportOptions ReadText(const QByteArray &text, TImportOptions start = DefaultImportOptions())
{
    TIniFile ini;
    ini.Parse(text);
    ReadImportOptions(ini, start);
    return start;
}

// Expect edits a copy of the defaults into the expected result; an empty lambda means the text
// must leave every default in place.
struct ReadCase
{
    const char *Name;
    QByteArray Text;
    std::function<void(TImportOptions &expected)> Expect;
};

TEST(ImportOptionsRead, KeysFollowTheirReadingRules)
{
    const TImportOptions def = DefaultImportOptions();
    // Rules shown by these cases: a format count of 0 or a list of only blank lines restores the
    // default, and a missing line reads as empty; a two-character separator reads as a blank and
    // "<space>" as a space; OPZeros takes only "Y" as 1; OPFormat above or below the list becomes
    // 6; ImpAlign 3 is stored as 1 (right) and 2 as 2 (centre); an older line entry without a
    // width gets width 1, and style 2 or a bad style gives the dotted style.
    const ReadCase cases[] = {
        {"empty file gives every default", "", [](TImportOptions &) {}},
        {"format count 0 restores the default", "[Prefs]\nImportFormat2=0\nImportFormat2L1=X\n", [](TImportOptions &) {}},
        {"format of blank lines restores the default", "[Prefs]\nImportFormat2=2\nImportFormat2L1=\nImportFormat2L2=\"  \"\n",
         [](TImportOptions &) {}},
        {"format lines are read", "[Prefs]\nImportFormat2=2\nImportFormat2L1=<Surname>\nImportFormat2L2=\" b. \"\n",
         [](TImportOptions &e) { e.Formats[2] = {QStringLiteral("<Surname>"), QStringLiteral(" b. ")}; }},
        {"format line missing reads empty", "[Prefs]\nImportFormat4=2\nImportFormat4L2=x\n",
         [](TImportOptions &e) { e.Formats[4] = {QString(), QStringLiteral("x")}; }},
        {"separator of two characters is a blank", "[Dates]\nOPSep=ab\nOPFormat=2\n",
         [](TImportOptions &e) { e.OutputDate = {2, u' ', 0}; }},
        {"separator word", "[Dates]\nOPSep=<space>\nOPFormat=0\nOPZeros=Y\n",
         [](TImportOptions &e) { e.OutputDate = {0, u' ', 1}; }},
        {"separator of one character", "[Dates]\nOPSep=/\nOPFormat=4\nOPZeros=y\n",
         [](TImportOptions &e) { e.OutputDate = {4, u'/', 0}; }},
        {"format beyond the list", "[Dates]\nOPSep=-\nOPFormat=99\n", [](TImportOptions &e) { e.OutputDate = {6, u'-', 0}; }},
        {"format below the list", "[Dates]\nOPFormat=-1\n", [](TImportOptions &e) { e.OutputDate = {6, u' ', 0}; }},
        {"align 3 is right", "[Prefs]\nImpAlign=3\n", [](TImportOptions &e) { e.ImpAlign = 1; }},
        {"align 2 is centre", "[Prefs]\nImpAlign=2\n", [](TImportOptions &e) { e.ImpAlign = 2; }},
        {"marriage line, older form", "[Prefs]\nMarrLineStyle=2\nMarrLineColor=255,0,0\n",
         [](TImportOptions &e) { e.MarrLine = {psDotCode, {0, 0, 0}, 1, RGBColour(255, 0, 0)}; }},
        {"probable line, older form with a bad style", "[Prefs]\nProbLineStyle=x\n",
         [](TImportOptions &e) { e.ProbLine.Style = psDotCode; }},
        {"marriage line, full form", "[Prefs]\nMarrLineStyle=4\nMarrLineWidth=3\nMarrLineColor=0,0,255\n",
         [](TImportOptions &e) { e.MarrLine = {4, {0, 0, 0}, 3, RGBColour(0, 0, 255)}; }},
        {"no stamp lines", "[Stamp]\nNoOfLines=0\nLine1=x\n", [](TImportOptions &e) { e.Stamp.clear(); }},
        {"stamp lines", "[Stamp]\nNoOfLines=2\nLine1=Made by\nLine2=\"  me\"\nLine3=no\n",
         [](TImportOptions &e) { e.Stamp = {QStringLiteral("Made by"), QStringLiteral("  me")}; }},
        {"values out of range", "[Prefs]\nBoxStyle=9\nBoxColor=300,0,0\nImpTextWidth=5\nLinkLength=20000\n",
         [](TImportOptions &e) {
             // ImpTextWidth 5 is raised to 10 and LinkLength 20000 lowered to 10000, while
             // BoxStyle 9 and the colour 300,0,0 are dropped and leave their defaults.
             e.ImpTextWidth = 10;
             e.LinkLength = 10000;
         }},
        {"colours, yes/no and fonts",
         "[Prefs]\nBoxStyle=3\nBoxColor=1,2,3\nImpWrap=yes\nIgnoreBlank=N\n"
         "[MarriageFont]\nName=Liberation Serif\nSize=12\nColour=0,128,0\nStyle=italic,shadow,BOLD\nScript=0\n",
         [](TImportOptions &e) {
             e.BoxStyle = 3;
             e.BoxColor = RGBColour(1, 2, 3);
             // "yes" is not read as true: ImpWrap, written as Y by default, becomes false here.
             e.ImpWrap = false;
             e.IgnoreBlank = false;
             // Size 12 is stored as height -16; style words match in any case, and the unknown
             // word "shadow" is ignored, leaving only the bold and italic bits.
             e.MarriageFont = {QStringLiteral("Liberation Serif"), -16, 12, RGBColour(0, 128, 0), fsBoldBit | fsItalicBit, 0, 0};
         }},
    };
    for (const ReadCase &c : cases) {
        TImportOptions expected = def;
        c.Expect(expected);
        // Each case starts from the same defaults, so edits from one case never leak into the
        // next.
        EXPECT_EQ(ReadText(c.Text), expected) << c.Name;
    }
    EXPECT_EQ(def.Stamp, (QStringList{QStringLiteral("This chart was prepared"), QStringLiteral("using Orrimber version 4")}));
}

TEST(ImportOptionsRead, AlignmentOtherThanOneToThreeKeepsTheOldOne)
{
    TImportOptions centred = DefaultImportOptions();
    centred.ImpAlign = 2;
    // An out-of-range alignment keeps the starting value 2, unlike a missing key, which resets it
    // to left.
    EXPECT_EQ(ReadText("[Prefs]\nImpAlign=7\n", centred).ImpAlign, 2);
    EXPECT_EQ(ReadText("[Prefs]\n", centred).ImpAlign, 0);  // missing: left
}

TEST(ImportOptionsRead, CountsAreClampedTo1000)
{
    // The count 5000 and its 5000 lines are cut to the first 1000, so the last line kept is
    // "x1000".
    QByteArray text = "[Prefs]\nImportFormat0=5000\n";
    for (int i = 1; i <= 5000; ++i)
        text += "ImportFormat0L" + QByteArray::number(i) + "=x" + QByteArray::number(i) + "\n";
    text += "[Stamp]\nNoOfLines=5000\n";
    for (int i = 1; i <= 5000; ++i)
        text += "Line" + QByteArray::number(i) + "=s\n";
    const TImportOptions o = ReadText(text);
    // ASSERT rather than EXPECT, so back() is never called on an empty list.
    ASSERT_EQ(o.Formats[0].size(), 1000);
    EXPECT_EQ(o.Formats[0].back(), QStringLiteral("x1000"));
    EXPECT_EQ(o.Stamp.size(), 1000);
    // Even the largest int count gives 1000 lines: the limit applies before any lines are read.
    EXPECT_EQ(ReadText("[Stamp]\nNoOfLines=2147483647\n").Stamp.size(), 1000);
}

TEST(ImportOptionsWrite, RoundTripGivesThisText)
{
    TImportOptions o = DefaultImportOptions();
    o.ImpAlign = 1;  // right
    o.BoxStyle = 4;
    o.BoxColor = RGBColour(255, 255, 219);
    o.DetailsFont.Style = fsItalicBit | fsUnderlineBit;
    o.Stamp = {QStringLiteral("Family of"), QStringLiteral(" Smith ")};
    // Format 10 with a space separator and zeros on, written below as OPSep=<space>, OPFormat=10
    // and OPZeros=Y.
    o.OutputDate = {10, u' ', 1};
    for (int n = 0; n < DataTypeCount; ++n)
        o.Formats[n] = {QStringLiteral("F%1").arg(n)};
    o.Formats[2] = {QStringLiteral("<Surname>"), QStringLiteral("b. <Birth date>")};
    TIniFile ini;
    // The existing Window section and the Prefs key GridOn must survive: new Prefs keys are
    // appended after GridOn and the other sections follow in a fixed order.
    ini.Parse("[Window]\nLeft=10\n\n[Prefs]\nGridOn=N\n\n");
    WriteImportOptions(o, ini);
    // The stored alignment 1 is written as 3, the space separator as "<space>", and a stamp line
    // with outer spaces is quoted so the spaces survive a read.
    const QByteArray expected = "[Window]\nLeft=10\n\n"
                                "[Prefs]\nGridOn=N\n"
                                "BoxStyle=4\nBoxColor=255,255,219\nBoxLineStyle=0\nBoxLineWidth=1\nBoxLineColor=0,0,0\n"
                                "ImpWrap=Y\nImpAlign=3\nImpTextWidth=200\nLinkLength=1\n"
                                "NormalLineStyle=0\nNormalLineWidth=1\nNormalLineColor=0,0,0\n"
                                "MarrLineStyle=1\nMarrLineWidth=1\nMarrLineColor=0,0,0\n"
                                "ProbLineStyle=3\nProbLineWidth=1\nProbLineColor=0,0,0\n"
                                "ImportFormat0=1\nImportFormat0L1=F0\n"
                                "ImportFormat1=1\nImportFormat1L1=F1\n"
                                "ImportFormat2=2\nImportFormat2L1=<Surname>\nImportFormat2L2=b. <Birth date>\n"
                                "ImportFormat3=1\nImportFormat3L1=F3\n"
                                "ImportFormat4=1\nImportFormat4L1=F4\n"
                                "IgnoreBlank=Y\n\n"
                                "[NamesFont]\nName=Arial\nSize=8\nColour=0,0,0\nStyle=Bold\nScript=1\n"
                                "[DetailsFont]\nName=Arial\nSize=8\nColour=0,0,0\nStyle=Italic,Underline\nScript=1\n"
                                "[MarriageFont]\nName=Arial\nSize=8\nColour=0,0,0\nStyle=\nScript=1\n"
                                "[Stamp]\nNoOfLines=2\nLine1=Family of\nLine2=\" Smith \"\n"
                                "[Dates]\nOPSep=<space>\nOPFormat=10\nOPZeros=Y\n";
    EXPECT_EQ(ini.Text().toStdString(), expected.toStdString());

    // Reading into a default-constructed value instead of the defaults shows that every field is
    // written, not only those that differ.
    EXPECT_EQ(ReadText(ini.Text(), TImportOptions()), o);
    TIniFile again;
    // The written text is parsed again, so the second write updates existing keys instead of
    // starting from an empty file.
    again.Parse(ini.Text());

    // A shorter box text and format leave no lines of the longer ones behind.
    o.Stamp = {QStringLiteral("one")};
    o.Formats[2] = {QStringLiteral("x")};
    WriteImportOptions(o, again);
    // Keys for lines beyond the new, shorter lists are removed, so the old Line2 and
    // ImportFormat2L2 cannot be read back later.
    EXPECT_FALSE(again.ValueExists(QStringLiteral("Stamp"), QStringLiteral("Line2")));
    EXPECT_FALSE(again.ValueExists(QStringLiteral("Prefs"), QStringLiteral("ImportFormat2L2")));
    EXPECT_EQ(ReadText(again.Text()), o);
}

TEST(ImportOptionsWrite, AlignmentAndSeparatorAreWrittenInTheFilesForm)
{
    struct Case
    {
        uint8_t Align;
        QChar Sep;
        const char *ImpAlign, *OPSep;
    };
    // Stored alignments 0, 1 and 2 are written as 1, 3 and 2, and only the space separator is
    // written as a word.
    for (const Case &c : {Case{0, u' ', "1", "<space>"}, Case{1, u'.', "3", "."}, Case{2, u'/', "2", "/"}}) {
        TImportOptions o = DefaultImportOptions();
        o.ImpAlign = c.Align;
        o.OutputDate.Separator = c.Sep;
        TIniFile ini;
        WriteImportOptions(o, ini);
        EXPECT_EQ(ini.ReadString(QStringLiteral("Prefs"), QStringLiteral("ImpAlign"), {}), QLatin1String(c.ImpAlign));
        EXPECT_EQ(ini.ReadString(QStringLiteral("Dates"), QStringLiteral("OPSep"), {}), QLatin1String(c.OPSep));
        EXPECT_EQ(ReadText(ini.Text()), o);
    }
}

TEST(ImportOptionsFile, WritingKeepsOtherKeysAndFailuresAreReported)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Smith.orp"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The file already holds a section the options code does not own, plus a Prefs key that
        // the write must overwrite.
        f.write("[Mine]\nKeep=1\n[Prefs]\nBoxStyle=2\n");
    }
    TImportOptions o = DefaultImportOptions();
    o.LinkLength = 7;
    QString error;
    ASSERT_TRUE(WriteImportOptionsFile(o, path, &error)) << qPrintable(error);
    TIniFile ini;
    ASSERT_EQ(ini.Load(path), TIniFile::TLoadResult::Loaded);
    // Writing merges into the existing file, keeping the Mine section.
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Mine"), QStringLiteral("Keep"), 0), 1);
    TImportOptions read;
    // read starts default-constructed, so equality with o shows the file alone supplied every
    // value.
    ASSERT_TRUE(ReadImportOptionsFile(path, read, &error));
    EXPECT_EQ(read, o);

    // A missing file, and a folder where the file should be.
    const TImportOptions before = read;
    error.clear();
    // A failed read leaves the options exactly as they were and sets the error text.
    EXPECT_FALSE(ReadImportOptionsFile(dir.filePath(QStringLiteral("none.orp")), read, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(read, before);
    // A folder with the file's name makes the write fail with an error instead of replacing the
    // folder.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("taken.orp")));
    error.clear();
    EXPECT_FALSE(WriteImportOptionsFile(o, dir.filePath(QStringLiteral("taken.orp")), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(ImportOptionsBrush, BoxStyleGivesTheBrushOfGeneratedTexts)
{
    // Brush codes for BoxStyle 1 to 8 in order, so style n is checked against expected[n - 1].
    const uint8_t expected[] = {bsFDiagonalCode, bsCrossCode,    bsDiagCrossCode, bsBDiagonalCode,
                                bsHorizontalCode, bsVerticalCode, bsClearCode,     bsSolidCode};
    TImportOptions o = DefaultImportOptions();
    o.BoxColor = RGBColour(10, 20, 30);
    for (int style = 1; style <= 8; ++style) {
        o.BoxStyle = style;
        EXPECT_EQ(ImportBrush(o), (TBrushSpec{expected[style - 1], RGBColour(10, 20, 30)})) << style;
    }
    // BoxStyle 0 is outside 1 to 8 and still gives a solid brush.
    o.BoxStyle = 0;
    EXPECT_EQ(ImportBrush(o).Style, bsSolidCode);
}

} // namespace
