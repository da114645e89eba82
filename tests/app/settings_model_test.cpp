/*
 * Tests the settings model. ReadSettings turns a parsed TIniFile into a TSettings, filling each
 * missing or unusable value from DefaultSettings and the given defaults. WriteSettings and
 * WriteWindowPlacement write it back into the same TIniFile while keeping keys they do not own.
 * Reading after writing must give the same settings, and rewriting must give the same text. The
 * file also covers the window placement helpers and TSettingsFile, which reads and writes one file
 * and keeps an unreadable file aside before replacing it.
 */
#include "messages/MessageCatalogue.h"
#include "messages/QStringPrinter.h"
#include "platform/SettingsModel.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// The documents folder from which the ChartDir and PrepDir defaults are built.
const TSettingsDefaults Defaults{u"/home/user/Documents/"_s};

// Parses the text and reads settings from it with the shared defaults; an empty text gives a
// first-run reading.
TSettings ReadText(const QByteArray &text)
{
    TIniFile ini;
    ini.Parse(text);
    return ReadSettings(ini, Defaults);
}

QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool WriteAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

TEST(SettingsModel, FirstRunGivesEveryDefault)
{
    // Month names, day names and qualifiers default from the loaded language table, so it is set
    // before reading.
    LoadLanguageTable(LangEnglish);
    const TSettings s = ReadText({});
    // Reading no text must equal DefaultSettings exactly; the checks below pin single values.
    EXPECT_EQ(s, DefaultSettings(Defaults));
    EXPECT_TRUE(s.Maximized);
    EXPECT_EQ(s.MagSize, 200);
    EXPECT_DOUBLE_EQ(s.MagZoom, 0.7);
    ASSERT_EQ(s.CustColours.size(), 1u);
    EXPECT_EQ(s.CustColours[0], std::make_pair(u"ColorA"_s, u"DBFFFF"_s));
    EXPECT_EQ(CustomColourValue(s.CustColours[0].second), s.TextOver);  // the same pale yellow
    EXPECT_EQ(s.ChartDir, u"/home/user/Documents/"_s);
    // PrepDir is the documents folder with Prepare appended, and no trailing separator.
    EXPECT_EQ(s.PrepDir, u"/home/user/Documents/Prepare"_s);
    EXPECT_EQ(s.GridColour, RGBColour(192, 192, 192));
    EXPECT_EQ(s.TextFont.Name, u"Arial"_s);
    EXPECT_EQ(s.TextFont.Size, 8);
    EXPECT_EQ(s.FooterFont.Size, 6);
    EXPECT_EQ(s.DefaultLine.Width, 1);
    EXPECT_EQ(s.BrushStyle, 8);
    EXPECT_EQ(s.HandleSpin, 7);
    EXPECT_EQ(s.UndoSpin, 50);
    EXPECT_EQ(s.PSFPicMax, 150);
    EXPECT_FALSE(s.ErrInfo);
    EXPECT_TRUE(s.ErrSound);
    EXPECT_EQ(s.MonthNames[8], u"September"_s);
    EXPECT_EQ(s.Qualifiers[1], u"AFT"_s);
    EXPECT_EQ(s.FirstGregorianDay, 5022799);
    EXPECT_EQ(s.LastJulianDay, 5022787);
    EXPECT_EQ(s.Pdf.Compression, 4);
    EXPECT_EQ(s.ToolBarPosition, u"top"_s);
    // Window placement values are optional and stay unset when absent.
    EXPECT_FALSE(s.Left.has_value());
    EXPECT_TRUE(s.WebLink.isEmpty());
}

TEST(SettingsModel, WrittenFileReadsBackAndRewritesToTheSameText)
{
    TSettings s = DefaultSettings(Defaults);
    s.ImpSetup = u" My profile "_s;  // blanks at the ends survive in quotes
    s.UserPapers = {{u"Roll"_s, 9000, 50800}, {u"Banner"_s, 2100, 12000}};
    s.MagZoom = 0.5;
    s.MagLeft = -20;
    // Buttons are written as a two-digit index, Y or N for the flag, then the name:
    // Btn0=00YSpace6.
    s.ToolBarBtns = {{true, u"Space6"_s}, {false, u"NewBtn"_s}, {true, u"OpenBtn"_s}};
    s.ToolBarPosition = u"left"_s;
    s.RecentFiles = {u"/charts/a.orc"_s, u"/charts/b & c.orc"_s};
    s.CustColours = {{u"ColorA"_s, u"DBFFFF"_s}, {u"ColorB"_s, u"00FF00"_s}};
    // The second replacement is made only of blanks and must come back unchanged, so it is written
    // in quotes.
    s.Replacements = {{u"Smith"_s, u"Smyth"_s, true}, {u"  "_s, u" "_s, false}};
    s.TextFont.Style = fsBoldBit | fsUnderlineBit;
    s.MonthNames[2] = u"Mär"_s;
    s.Pdf.Title = u"Family"_s;
    s.Pdf.OwnerPW = u"secret"_s;
    s.Pdf.UserPW = u"hidden"_s;
    s.Maximized = false;
    s.Left = 10;
    s.Top = 20;
    s.Width = 800;
    s.Height = 600;
    s.Language = 2;

    TIniFile ini;
    WriteSettings(s, ini);
    // Window placement is written by its own call into the same ini and produces the [Window]
    // section.
    WriteWindowPlacement(s, ini);
    const QByteArray text = ini.Text();

    // Passwords are not written, so the copy read back expects them empty.
    TSettings expected = s;
    expected.Pdf.OwnerPW.clear();  // never written
    expected.Pdf.UserPW.clear();
    EXPECT_EQ(ReadText(text), expected);

    // Exact lines of the format.
    for (const char *line : {"[Prefs]\n", "ImpSetup=\" My profile \"\n", "UserPapers=2\n", "UserPaperN1=Roll\n",
                             "UserPaperW1=9000\n", "UserPaperH2=12000\n", "MagZoom=0.50000\n", "MagLeft=-20\n",
                             "[ToolBarBtns]\nBtn0=00YSpace6\nBtn1=01NNewBtn\nBtn2=02YOpenBtn\n", "Position=left\n",
                             "NoOfFiles=2\nFile1=/charts/a.orc\nFile2=/charts/b & c.orc\n",
                             "[CustColours]\nColorA=DBFFFF\nColorB=00FF00\n", "GridColour=192,192,192\n",
                             "[TextFont]\nName=Arial\nSize=8\nColour=0,0,0\nStyle=Bold,Underline\nScript=1\n",
                             "DefaultLineStyle=0\nDefaultLineWidth=1\nDefaultLineColor=0,0,0\n",
                             "TextOver=255,255,219\n", "Month3=M\xC3\xA4r\n", "Mod0=ABT\n", "Greg=5022799\n",
                             "Julian=5022787\n", "NoOfReps=2\n", "Rep1Find=Smith\nRep1With=Smyth\nRep1Case=Y\n",
                             "Rep2Find=\"  \"\nRep2With=\" \"\n", "Title=Family\n", "Inches=Y\n", "Language=2\n",
                             "[Window]\nLeft=10\nTop=20\nWidth=800\nHeight=600\nMaximized=N\n"})
        EXPECT_TRUE(text.contains(line)) << line;
    // Neither password key nor its value may appear anywhere in the text.
    EXPECT_FALSE(text.contains("PW="));
    EXPECT_FALSE(text.contains("secret"));

    // Reading and writing again changes nothing.
    TIniFile again;
    again.Parse(text);
    // The same TIniFile is rewritten in place, so this checks that writing unchanged values leaves
    // every line as it was.
    WriteSettings(ReadSettings(again, Defaults), again);
    WriteWindowPlacement(ReadSettings(again, Defaults), again);
    EXPECT_EQ(again.Text().toStdString(), text.toStdString());
}

TEST(SettingsModel, WritingKeepsForeignKeysAndDropsObsoleteOnes)
{
    // The input mixes foreign sections (Page, NamesFont), an obsolete section (Info), old pen
    // keys, stored passwords, and counted lists whose counts and entries disagree.
    const QByteArray original = "[Page]\r\nLeftMargin=300\r\nFooterText=Rev:\r\n"
                                "[Prefs]\r\nNoOfLines=4\r\nUserPapers=3\r\nUserPaperN3=Old\r\nUserPaperW3=5\r\n"
                                "[Files]\r\nNoOfFiles=3\r\nFile1=a\r\nFile2=\r\nFile3=c\r\n"
                                "[Graphics]\r\nPenStyle=2\r\nPenWidth=3\r\nPenColor=255,0,0\r\n"
                                "[PDF]\r\nOwnerPW=owner\r\nUserPW=user\r\n"
                                "[Info]\r\nLastRun=yesterday\r\n"
                                "[Replace]\r\nNoOfReps=2\r\nRep1Find=a\r\nRep2Find=b\r\nRep2With=c\r\n"
                                "[NamesFont]\r\nName=Arial\r\n";
    TIniFile ini;
    ini.Parse(original);
    TSettings s = ReadSettings(ini, Defaults);
    EXPECT_EQ(s.RecentFiles, (QStringList{u"a"_s, u"c"_s}));  // the empty entry is skipped
    EXPECT_EQ(s.DefaultLine.Style, 1);                       // PenStyle 2 is dash
    EXPECT_EQ(s.DefaultLine.Width, 1);
    EXPECT_EQ(s.DefaultLine.Colour, RGBColour(255, 0, 0));
    EXPECT_EQ(s.Pdf.OwnerPW, u"owner"_s);
    ASSERT_EQ(s.UserPapers.size(), 3u);
    // UserPapers=3 reads three papers even though only the third has keys; a paper without a name
    // takes its number as name, so the first is '1'.
    EXPECT_EQ(s.UserPapers[0].Name, u"1"_s);
    EXPECT_EQ(s.UserPapers[2].Name, u"Old"_s);

    // Shrinking the lists makes the writer drop the entries past the new counts.
    s.UserPapers.resize(1);
    s.Replacements.resize(1);
    WriteSettings(s, ini);
    const QByteArray text = ini.Text();
    EXPECT_TRUE(text.startsWith("[Page]\r\nLeftMargin=300\r\nFooterText=Rev:\r\n"));  // page setup keys stay
    EXPECT_TRUE(text.contains("NoOfLines=4\r\n"));
    EXPECT_TRUE(text.contains("[NamesFont]\r\nName=Arial\r\n"));
    // The file list is renumbered without the skipped empty entry.
    EXPECT_TRUE(text.contains("NoOfFiles=2\r\nFile1=a\r\nFile2=c\r\n"));
    // Old pen keys, passwords, the Info section and surplus numbered entries are all removed.
    for (const char *gone : {"PenStyle", "PenWidth", "PenColor", "OwnerPW", "UserPW", "[Info]", "LastRun",
                             "UserPaperN3", "UserPaperW3", "Rep2Find", "Rep2With", "File3"})
        EXPECT_FALSE(text.contains(gone)) << gone;
    // The old pen settings come back under the newer DefaultLine keys.
    EXPECT_TRUE(text.contains("DefaultLineStyle=1\r\nDefaultLineWidth=1\r\nDefaultLineColor=255,0,0\r\n"));
}

TEST(SettingsModel, UnreadableValuesFallBackOrAreClamped)
{
    // Each value below is out of range, malformed or missing parts; the checks trace what each
    // becomes.
    const TSettings s = ReadText("[Prefs]\n"
                                 "GridColour=300,192,192\n"
                                 "TextOver=1,2\n"
                                 "HandleSpin=0\n"
                                 "GridKill=0\n"
                                 "UndoSpin=-5\n"
                                 "ETSpin=100000\n"
                                 "UserPapers=2\nUserPaperW1=60000\nUserPaperH1=0\nUserPaperN2=A4 wide\nUserPaperW2=x\n"
                                 "GEDICodePage=9\n"
                                 "this is not a setting\n"
                                 "ErrInfo=Y\n"
                                 "[Windows]\nMagZoom=abc\nMagSize=5\n"
                                 "[Graphics]\nAlign=7\nBrushStyle=x\nDefaultLineWidth=2\nPenStyle=3\n"
                                 "[Files]\nNoOfFiles=99999999\nFile1=x\n"
                                 "[Replace]\nNoOfReps=-3\n"
                                 "[ToolBar]\nPosition=middle\n"
                                 "[ToolBarBtns]\nBtn0=00YSpace6\nBtn1=broken\nBtn2=02XName\nBtn3=03NOpenBtn\n"
                                 "[TextFont]\nName=\nSize=0\nStyle=bold, ITALIC,shadow\n"
                                 "[Window]\nLeft=abc\nWidth=5\nMaximized=N\n");
    // A colour that does not parse falls back to its default rather than being clamped.
    EXPECT_EQ(s.GridColour, RGBColour(192, 192, 192));
    EXPECT_EQ(s.TextOver, RGBColour(255, 255, 219));
    // Numbers outside their range are clamped to the nearest bound: HandleSpin 0 becomes 5,
    // GridKill 0 becomes 1, UndoSpin -5 becomes 0 and ETSpin 100000 becomes 999.
    EXPECT_EQ(s.HandleSpin, 5);
    EXPECT_EQ(s.GridKill, 1);
    EXPECT_EQ(s.UndoSpin, 0);
    EXPECT_EQ(s.ETSpin, 999);
    ASSERT_EQ(s.UserPapers.size(), 2u);
    // Paper sizes out of range and unreadable ones both become 100; the first paper has no name
    // key, so its name is its number.
    EXPECT_EQ(s.UserPapers[0], (TUserPaper{u"1"_s, 100, 100}));
    EXPECT_EQ(s.UserPapers[1], (TUserPaper{u"A4 wide"_s, 100, 100}));
    // An out-of-range code page reads as 0.
    EXPECT_EQ(s.GEDICodePage, 0);
    EXPECT_TRUE(s.ErrInfo);  // read past the damaged line
    EXPECT_DOUBLE_EQ(s.MagZoom, 0.7);
    // MagSize 5 rises to 30 and a MagZoom of 0.1 rises to 0.25, while an unreadable MagZoom takes
    // the default 0.7.
    EXPECT_EQ(s.MagSize, 30);
    EXPECT_EQ(s.Align, 1);
    EXPECT_EQ(s.BrushStyle, 8);
    EXPECT_EQ(s.DefaultLine.Width, 2);  // the newer keys win over PenStyle
    // NoOfFiles=99999999 still reads File1, and NoOfFiles=5000 with no entries gives an empty
    // list.
    EXPECT_EQ(s.RecentFiles, QStringList{u"x"_s});
    EXPECT_TRUE(s.Replacements.empty());
    EXPECT_EQ(s.ToolBarPosition, u"top"_s);
    // Btn1 lacks an index and flag and Btn2 has X as its flag, so both are dropped and Btn3
    // becomes the second button.
    ASSERT_EQ(s.ToolBarBtns.size(), 2u);
    EXPECT_EQ(s.ToolBarBtns[1], (TToolBarButton{false, u"OpenBtn"_s}));
    // An empty font name and a zero size fall back to the defaults Arial and 8.
    EXPECT_EQ(s.TextFont.Name, u"Arial"_s);
    EXPECT_EQ(s.TextFont.Size, 8);
    EXPECT_EQ(s.TextFont.Style, fsBoldBit | fsItalicBit);
    // Left does not parse and Width 5 is rejected, so both stay unset, while Maximized=N is still
    // read.
    EXPECT_FALSE(s.Left.has_value());
    EXPECT_FALSE(s.Width.has_value());
    EXPECT_FALSE(s.Maximized);

    EXPECT_DOUBLE_EQ(ReadText("[Windows]\nMagZoom=0.1\n").MagZoom, 0.25);
    EXPECT_EQ(ReadText("[Files]\nNoOfFiles=5000\n").RecentFiles.size(), 0);
}

TEST(SettingsModel, OldPenStylesMapToLineStyles)
{
    struct Case {
        int PenStyle;
        int Style;
        int Width;
    };
    // Each case gives the PenStyle read, then the expected line style and width. Styles 1 to 4 are
    // swapped or kept and force width 1; 5 and above give style 0 and keep PenWidth=3.
    for (const Case &c : std::vector<Case>{{1, 2, 1}, {2, 1, 1}, {3, 3, 1}, {4, 4, 1}, {5, 0, 3}, {10, 0, 3}}) {
        const TSettings s = ReadText("[Graphics]\nPenStyle=" + QByteArray::number(c.PenStyle) + "\nPenWidth=3\n");
        EXPECT_EQ(s.DefaultLine.Style, c.Style) << c.PenStyle;
        EXPECT_EQ(s.DefaultLine.Width, c.Width) << c.PenStyle;
    }
}

TEST(SettingsModel, DatesDefaultToTheLoadedLanguage)
{
    // English is loaded again right after the read so that later tests are unaffected; the values
    // already read keep the German defaults.
    LoadLanguageTable(LangGerman);
    // Mod3 has blanks around it and reads trimmed.
    const TSettings german = ReadText("[Dates]\nMonth1=Jänner\nMod3=  ca  \n");
    LoadLanguageTable(LangEnglish);
    EXPECT_EQ(german.MonthNames[0], u"Jänner"_s);
    EXPECT_EQ(german.MonthNames[2], u"März"_s);
    EXPECT_EQ(german.DayNames[6], u"Samstag"_s);
    EXPECT_EQ(german.Qualifiers[3], u"ca"_s);
    // The first Gregorian day also follows the loaded language.
    EXPECT_EQ(german.FirstGregorianDay, 4960870);
}

TEST(SettingsModel, WindowsArePulledBackOnScreen)
{
    // The window stays put while at least 5 pixels lie inside the area; otherwise that side moves
    // onto the area's edge. x=-196 with width 200 leaves 4 pixels, so x becomes 0, and x=1916
    // leaves 4, so x becomes 1920-200=1720.
    const QRect area(0, 0, 1920, 1040);
    struct Case {
        QRect Window;
        QPoint Expected;
    };
    const std::vector<Case> cases = {
        {{100, 100, 200, 150}, {100, 100}},     // inside
        {{-195, 100, 200, 150}, {-195, 100}},   // 5 pixels still show: stays
        {{-196, 100, 200, 150}, {0, 100}},      // fewer: back to the left edge
        {{1916, 100, 200, 150}, {1720, 100}},   // beyond right - 5: right edge on the area's
        {{1915, 100, 200, 150}, {1915, 100}},
        {{100, -200, 200, 150}, {100, 0}},
        {{100, 1036, 200, 150}, {100, 890}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PullInsideWorkArea(c.Window, area), c.Expected) << c.Window.x() << "," << c.Window.y();

    const QRect desktop(0, 0, 1920, 1080);
    // PlaceMainWindow has its own rules: 5 pixels showing are too few here though 15 are enough, a
    // window off the far corner goes to 0,0 on both axes, and one near the top is moved to y 0.
    EXPECT_EQ(PlaceMainWindow({-795, 50, 800, 600}, desktop), QPoint(0, 50));
    EXPECT_EQ(PlaceMainWindow({-785, 50, 800, 600}, desktop), QPoint(-785, 50));
    EXPECT_EQ(PlaceMainWindow({1911, 1071, 800, 600}, desktop), QPoint(0, 0));
    EXPECT_EQ(PlaceMainWindow({300, 5, 800, 600}, desktop), QPoint(300, 0));
}

TEST(SettingsFile, MissingFileIsCreatedWithItsFolder)
{
    QTemporaryDir dir;
    // Neither the file nor its two folders exist yet.
    TSettingsFile file(dir.filePath(u"config/OrrimberViewer/OrrimberViewer.ini"_s));
    TSettings s = file.Read(Defaults);
    // A missing file does not count as a failed read.
    EXPECT_FALSE(file.ReadFailed());
    s.Hints = false;
    QString error;
    ASSERT_TRUE(file.Write(s, &error)) << error.toStdString();
    TSettingsFile reread(file.FilePath());
    EXPECT_FALSE(reread.Read(Defaults).Hints);
    // No .bad copy is made when there was nothing unreadable.
    EXPECT_FALSE(QFile::exists(file.BadFilePath()));
}

TEST(SettingsFile, UnreadableFileIsKeptAsBadBeforeTheFirstWrite)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"OrrimberViewer.ini"_s);
    // The length of 24 keeps the NUL bytes, which make the whole file unreadable.
    const QByteArray damaged("[Prefs]\nHints=N\n\0\0\0binary", 24);
    ASSERT_TRUE(WriteAll(path, damaged));
    // An older .bad file is there to be replaced.
    WriteAll(path + u".bad"_s, "older bad file");

    TSettingsFile file(path);
    const TSettings s = file.Read(Defaults);
    EXPECT_TRUE(file.ReadFailed());
    EXPECT_FALSE(file.ReadError().isEmpty());
    // An unreadable file gives exactly the defaults, not the part before the damage.
    EXPECT_EQ(s, DefaultSettings(Defaults));

    ASSERT_TRUE(file.Write(s));
    // The first write copies the damaged file to the .bad path, replacing the older one, then
    // writes the settings.
    EXPECT_EQ(ReadAll(file.BadFilePath()), damaged);
    EXPECT_TRUE(ReadAll(path).contains("[Prefs]"));
    // A successful write clears the failed-read state.
    EXPECT_FALSE(file.ReadFailed());

    // Later writes do not touch the kept copy.
    ASSERT_TRUE(file.Write(s));
    EXPECT_EQ(ReadAll(file.BadFilePath()), damaged);
}
