/*
 * Maps the program's settings between TSettings and an INI file. Plain flags, numbers and texts
 * are described by three tables of section, key and member pointer, which ReadSettings and
 * WriteSettings both walk; lists, fonts, colours, dates and window placement have code of their
 * own. Reading starts from DefaultSettings and lets any missing or out-of-range value fall back to
 * its default. Writing updates the loaded file in place and deletes numbered keys that a shorter
 * list left behind. TSettingsFile remembers whether the file failed to load, so that Write moves
 * it aside before writing a new one.
 */
#include "platform/SettingsModel.h"
#include "messages/MessageCatalogue.h"

#include <QFile>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// The tables below hold references to these names, so the names stay defined above the tables:
// within one file, namespace-scope objects are built in order of definition.
const QString Prefs = QStringLiteral("Prefs");
const QString Page = QStringLiteral("Page");
const QString Windows = QStringLiteral("Windows");
const QString ToolBar = QStringLiteral("ToolBar");
const QString ToolBarBtns = QStringLiteral("ToolBarBtns");
const QString Files = QStringLiteral("Files");
const QString CustColours = QStringLiteral("CustColours");
const QString Graphics = QStringLiteral("Graphics");
const QString Dates = QStringLiteral("Dates");
const QString Replace = QStringLiteral("Replace");
const QString Pdf = QStringLiteral("PDF");
const QString Window = QStringLiteral("Window");
const QString Links = QStringLiteral("Links");
const QString Folkwright = QStringLiteral("Folkwright");

// One boolean setting: its section, its key and the TSettings member that holds it.
struct TBoolKey {
    const QString &Section;
    const char *Key;
    bool TSettings::*Member;
};

// An integer setting with an inclusive range. Clamp chooses between clamping and the default:
// MagSize 500 reads as 290, while Align 7 reads as the default.
struct TIntKey {
    const QString &Section;
    const char *Key;
    int TSettings::*Member;
    int Min, Max;
    bool Clamp;  // out of range: clamp, or else the default
};

struct TStringKey {
    const QString &Section;
    const char *Key;
    QString TSettings::*Member;
};

const TBoolKey BoolKeys[] = {
    {Page, "Inches", &TSettings::Inches},
    {Page, "AccDown", &TSettings::AccDown},
    {Page, "Blank", &TSettings::Blank},
    {Windows, "Nav", &TSettings::Nav},
    {Windows, "Palette", &TSettings::Palette},
    {Windows, "Status", &TSettings::Status},
    {Windows, "ToolBar", &TSettings::ToolBar},
    {ToolBar, "SmallIcons", &TSettings::SmallIcons},
    {Prefs, "ErrSound", &TSettings::ErrSound},
    {Prefs, "ErrInfo", &TSettings::ErrInfo},
    {Prefs, "Import", &TSettings::Import},
    {Prefs, "GridLines", &TSettings::GridLines},
    {Prefs, "GridVis", &TSettings::GridVis},
    {Prefs, "GridOn", &TSettings::GridOn},
    {Prefs, "BreaksOn", &TSettings::BreaksOn},
    {Graphics, "Wrap", &TSettings::Wrap},
    {Prefs, "Hints", &TSettings::Hints},
    {Prefs, "Updates", &TSettings::Updates},
    {Prefs, "Images", &TSettings::Images},
    {Prefs, "ThickLines", &TSettings::ThickLines},
    {Prefs, "HandleSnap", &TSettings::HandleSnap},
    {Prefs, "ClearUndo", &TSettings::ClearUndo},
    {Prefs, "AdjustGrid", &TSettings::AdjustGrid},
    {Prefs, "ClearPrep", &TSettings::ClearPrep},
    {Prefs, "ETOn", &TSettings::ETOn},
    {Prefs, "EFSOn", &TSettings::EFSOn},
    {Replace, "RepImpCB", &TSettings::RepImpCB},
    {Replace, "RepUpdCB", &TSettings::RepUpdCB},
    {Prefs, "PSFVert", &TSettings::PSFVert},
    {Prefs, "PSFCentre", &TSettings::PSFCentre},
    {Prefs, "PSFAllGen", &TSettings::PSFAllGen},
    {Prefs, "PSFPerson", &TSettings::PSFPerson},
    {Prefs, "PSFMarriage", &TSettings::PSFMarriage},
    {Prefs, "PSFPics", &TSettings::PSFPics},
    {Prefs, "PSFPicFlag", &TSettings::PSFPicFlag},
    {Prefs, "PSFFullSize", &TSettings::PSFFullSize},
    {Prefs, "PSFMarrLine", &TSettings::PSFMarrLine},
    {Prefs, "PSFGroup", &TSettings::PSFGroup},
    {Prefs, "PSFStats", &TSettings::PSFStats},
    {Prefs, "PSFDups", &TSettings::PSFDups},
    {Prefs, "PSFBox", &TSettings::PSFBox},
    {Prefs, "PSFJoin", &TSettings::PSFJoin},
    {Prefs, "PSFPrivate", &TSettings::PSFPrivate},
    {Prefs, "PSFProbable", &TSettings::PSFProbable},
    {Prefs, "GEDIStats", &TSettings::GEDIStats},
    {Prefs, "GEDINotes", &TSettings::GEDINotes},
    {Prefs, "GEDIErrFile", &TSettings::GEDIErrFile},
    {Prefs, "GEDIDates", &TSettings::GEDIDates},
    {Prefs, "GEDICONC", &TSettings::GEDICONC},
    {Prefs, "GEDICaps", &TSettings::GEDICaps},
    {Prefs, "GEDITags", &TSettings::GEDITags},
    {Prefs, "PrepCopy", &TSettings::PrepCopy},
    {Prefs, "PrepClear", &TSettings::PrepClear},
    {Prefs, "Splash", &TSettings::Splash},
};

// The largest int, used where a range has no real upper bound.
constexpr int IntMax = 2147483647;

const TIntKey IntKeys[] = {
    {Windows, "MagSize", &TSettings::MagSize, 30, 290, true},
    {Prefs, "GridKill", &TSettings::GridKill, 1, 999, true},
    {Graphics, "Align", &TSettings::Align, 1, 3, false},
    {Graphics, "TextRot", &TSettings::TextRot, 0, 3599, false},
    {Graphics, "BrushStyle", &TSettings::BrushStyle, 0, 8, false},
    {Prefs, "HandleSpin", &TSettings::HandleSpin, 5, 21, true},
    {Prefs, "UndoSpin", &TSettings::UndoSpin, 0, 9999, true},
    {Prefs, "ETSpin", &TSettings::ETSpin, 1, 999, true},
    {Prefs, "TextWidth", &TSettings::TextWidth, 10, 10000, true},
    {Prefs, "PSFCWidth", &TSettings::PSFCWidth, 0, IntMax, true},
    {Prefs, "PSFGens", &TSettings::PSFGens, 0, IntMax, true},
    {Prefs, "PSFPicMax", &TSettings::PSFPicMax, 2, 99999, true},
    {Prefs, "PSFPriv", &TSettings::PSFPriv, 0, IntMax, true},
    {Prefs, "GEDICodePage", &TSettings::GEDICodePage, 0, 4, false},
    {Prefs, "Language", &TSettings::Language, 1, 5, false},
};

const TStringKey StringKeys[] = {
    {Prefs, "ImpSetup", &TSettings::ImpSetup},
    {Prefs, "ChartDir", &TSettings::ChartDir},
    {Prefs, "GEDDir", &TSettings::GEDDir},
    {Prefs, "PrepDir", &TSettings::PrepDir},
    {Prefs, "Edition", &TSettings::Edition},
    {Links, "Web", &TSettings::WebLink},
    {Links, "Forum", &TSettings::ForumLink},
    {Links, "Video", &TSettings::VideoLink},
    {Folkwright, "DBPath", &TSettings::FolkwrightDBPath},
};

QString Key(const char *key)
{
    return QString::fromLatin1(key);
}

QString Numbered(const char *key, int i)
{
    return QString::fromLatin1(key) + QString::number(i);
}

// An absent value, or one that is not a whole number, gives no value rather than a default, so
// callers can tell that nothing was stored.
std::optional<int> ReadOptionalInt(const TIniFile &ini, const QString &section, const QString &key)
{
    const auto value = ini.Value(section, key);
    if (!value)
        return std::nullopt;
    bool ok = false;
    const int n = value->trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

// No value writes nothing, leaving whatever the file held under that key unchanged.
void WriteOptionalInt(TIniFile &ini, const QString &section, const QString &key, const std::optional<int> &value)
{
    if (value)
        ini.WriteInteger(section, key, *value);
}

// Negative counts read as 0 and large ones stop at MaxListCount, bounding the loops that read
// numbered keys.
int ReadCount(const TIniFile &ini, const QString &section, const QString &key)
{
    return std::clamp(ini.ReadInteger(section, key, 0), 0, MaxListCount);
}

// Removes numbered keys left over from a longer list than the one written now.
void DeleteNumberedFrom(TIniFile &ini, const QString &section, const QStringList &prefixes, int first)
{
    // ReadSection returns a list built before any deletion starts, so removing keys does not
    // disturb this loop.
    for (const QString &key : ini.ReadSection(section)) {
        for (const QString &prefix : prefixes) {
            if (!key.startsWith(prefix, Qt::CaseInsensitive))
                continue;
            QString rest = key.mid(prefix.size());
            // Only for the Rep prefix, a trailing suffix is cut so the number stands alone.
            // Example: with first = 4, "Rep4Find" becomes "4" and is deleted, while "Rep3Find"
            // becomes "3" and stays.
            for (const char *suffix : {"Find", "With", "Case"})
                if (prefix == QLatin1String("Rep") && rest.endsWith(QLatin1String(suffix), Qt::CaseInsensitive))
                    rest.chop(4);
            bool ok = false;
            // A rest that is not a whole number, as in a key that only shares the prefix, keeps
            // its key.
            const int n = rest.toInt(&ok);
            if (ok && n >= first)
                ini.DeleteKey(section, key);
        }
    }
}

// The line style of versions that stored a pen under PenStyle, PenWidth and PenColor.
TPenSpec OldDefaultLine(const TIniFile &ini)
{
    TPenSpec pen;
    const int old = ini.ReadInteger(Graphics, QStringLiteral("PenStyle"), 0);
    // Index 0 is never used: old values 1 to 4 pick an entry, and all others give style 0.
    static const int styleOf[] = {0, 2, 1, 3, 4};  // 1->2, 2->1, 3->3, 4->4; 5 to 10 -> 0
    pen.Style = uint8_t(old >= 1 && old <= 4 ? styleOf[old] : 0);
    // An old style of 1 to 4 always gets width 1; otherwise PenWidth is read and held to 0 to
    // 1000.
    pen.Width = (old >= 1 && old <= 4) ? 1 : std::clamp(ini.ReadInteger(Graphics, QStringLiteral("PenWidth"), 1), 0, 1000);
    pen.Colour = ini.ReadColour(Graphics, QStringLiteral("PenColor"), clBlack);
    return pen;
}

// A default font of the given size: black, character set 1, with Height derived as ReadFont
// derives it.
TFontSpec Font(int points, uint8_t style = 0)
{
    TFontSpec font;
    font.Name = QStringLiteral("Arial");
    font.Size = points;
    font.Height = TIniFile::FontHeightOfSize(points);
    font.Colour = clBlack;
    font.Style = style;
    font.Charset = 1;
    return font;
}

} // namespace

// DocumentsFolder is joined to "Prepare" without a separator, so it has to end with one for
// PrepDir to name a subfolder. Custom colours start with one named entry, and the date words are
// copied from MonthName, DayName and DateQualifier.
TSettings DefaultSettings(const TSettingsDefaults &defaults)
{
    TSettings s;
    s.ChartDir = defaults.DocumentsFolder;
    s.GEDDir = defaults.DocumentsFolder;
    s.PrepDir = defaults.DocumentsFolder + QStringLiteral("Prepare");
    s.CustColours = {{QStringLiteral("ColorA"), QStringLiteral("DBFFFF")}};
    s.TextFont = Font(8);
    s.FooterFont = Font(6);
    s.EnlargeFont = Font(8);
    s.DefaultLine.Style = psSolidCode;
    s.DefaultLine.Width = 1;
    s.DefaultLine.Colour = clBlack;
    for (int i = 0; i < 12; ++i)
        s.MonthNames[i] = MonthName[i];
    for (int i = 0; i < 7; ++i)
        s.DayNames[i] = DayName[i];
    for (int i = 0; i < 4; ++i)
        s.Qualifiers[i] = DateQualifier[i];
    s.FirstGregorianDay = LanguageFirstGregorianDay;
    s.LastJulianDay = LanguageLastJulianDay;
    return s;
}

TSettings ReadSettings(const TIniFile &ini, const TSettingsDefaults &defaults)
{
    const TSettings def = DefaultSettings(defaults);
    TSettings s = def;

    // Each table entry reads with its default as fallback, so a missing key keeps DefaultSettings'
    // value.
    for (const TBoolKey &k : BoolKeys)
        s.*k.Member = ini.ReadBool(k.Section, Key(k.Key), def.*k.Member);
    for (const TIntKey &k : IntKeys) {
        const int v = ini.ReadInteger(k.Section, Key(k.Key), def.*k.Member);
        // Example: GridKill 0 clamps to 1, while Language 9 lies outside 1 to 5 and takes the
        // default instead.
        s.*k.Member = k.Clamp ? std::clamp(v, k.Min, k.Max) : (v >= k.Min && v <= k.Max ? v : def.*k.Member);
    }
    for (const TStringKey &k : StringKeys)
        s.*k.Member = ini.ReadString(k.Section, Key(k.Key), def.*k.Member);

    // Papers: sizes outside 1 ... 50800 tenths of a millimetre fall back to the default.
    const int papers = ReadCount(ini, Prefs, QStringLiteral("UserPapers"));
    // Keys run UserPaperN1, UserPaperW1, UserPaperH1 and so on; a missing name becomes the paper's
    // number.
    for (int i = 1; i <= papers; ++i) {
        TUserPaper paper;
        paper.Name = ini.ReadString(Prefs, Numbered("UserPaperN", i), QString::number(i));
        const int w = ini.ReadInteger(Prefs, Numbered("UserPaperW", i), 100);
        const int h = ini.ReadInteger(Prefs, Numbered("UserPaperH", i), 100);
        paper.Width = w >= 1 && w <= 50800 ? w : 100;
        paper.Height = h >= 1 && h <= 50800 ? h : 100;
        s.UserPapers.push_back(paper);
    }

    s.NavLeft = ReadOptionalInt(ini, Windows, QStringLiteral("NavLeft"));
    s.NavTop = ReadOptionalInt(ini, Windows, QStringLiteral("NavTop"));
    s.PalLeft = ReadOptionalInt(ini, Windows, QStringLiteral("PalLeft"));
    s.PalTop = ReadOptionalInt(ini, Windows, QStringLiteral("PalTop"));
    s.MagLeft = ReadOptionalInt(ini, Windows, QStringLiteral("MagLeft"));
    s.MagTop = ReadOptionalInt(ini, Windows, QStringLiteral("MagTop"));
    // Zoom is held to 0.25 to 1.0 rather than refused.
    s.MagZoom = std::clamp(ini.ReadFloat(Windows, QStringLiteral("MagZoom"), def.MagZoom), 0.25, 1.0);

    // Lowercased before the check, so "Top" is accepted and stored as "top".
    const QString position = ini.ReadString(ToolBar, QStringLiteral("Position"), def.ToolBarPosition).toLower();
    s.ToolBarPosition = QStringList{u"top"_s, u"bottom"_s, u"left"_s, u"right"_s}.contains(position)
                            ? position
                            : def.ToolBarPosition;
    // "Btn<i>" = two digits, Y or N, the component name.
    for (const auto &[key, value] : ini.ReadSectionValues(ToolBarBtns)) {
        // Buttons come in the order their keys stand in the file; the two digits that open each
        // value are not read. Example: "03YPrint" gives a visible button named "Print".
        if (!key.startsWith(QLatin1String("Btn"), Qt::CaseInsensitive) || value.size() < 4)
            continue;
        const QChar flag = value[2];
        if (flag != QLatin1Char('Y') && flag != QLatin1Char('N'))
            continue;
        s.ToolBarBtns.push_back({flag == QLatin1Char('Y'), value.mid(3)});
        // At most MaxListCount buttons are kept, and the rest are ignored.
        if (s.ToolBarBtns.size() >= size_t(MaxListCount))
            break;
    }

    const int files = ReadCount(ini, Files, QStringLiteral("NoOfFiles"));
    // Empty entries are skipped, so the list may be shorter than NoOfFiles.
    for (int i = 1; i <= files; ++i) {
        const QString file = ini.ReadString(Files, Numbered("File", i), QString());
        if (!file.isEmpty())
            s.RecentFiles << file;
    }

    // Every key of the section is a colour name with its value kept as text; an empty section
    // restores the single default entry.
    s.CustColours = ini.ReadSectionValues(CustColours);
    if (s.CustColours.empty())
        s.CustColours = def.CustColours;

    s.GridColour = ini.ReadColour(Prefs, QStringLiteral("GridColour"), def.GridColour);
    s.TextFont = ini.ReadFont(QStringLiteral("TextFont"), def.TextFont);

    // The old pen keys are read only when the file has no DefaultLineWidth but still has PenStyle.
    // Once WriteSettings has written the new keys and deleted the old ones, this path is no longer
    // taken.
    if (!ini.ValueExists(Graphics, QStringLiteral("DefaultLineWidth")) && ini.ValueExists(Graphics, QStringLiteral("PenStyle")))
        s.DefaultLine = OldDefaultLine(ini);
    else
        s.DefaultLine = ini.ReadLineStyle(Graphics, QStringLiteral("DefaultLine"), def.DefaultLine);

    s.BrushColor = ini.ReadColour(Graphics, QStringLiteral("BrushColor"), def.BrushColor);
    s.TextOver = ini.ReadColour(Prefs, QStringLiteral("TextOver"), def.TextOver);
    s.FooterFont = ini.ReadFont(QStringLiteral("FooterFont"), def.FooterFont);
    s.EnlargeFont = ini.ReadFont(QStringLiteral("EnlargeFont"), def.EnlargeFont);

    for (int i = 0; i < 12; ++i)
        s.MonthNames[i] = ini.ReadString(Dates, Numbered("Month", i + 1), def.MonthNames[i]).left(MaxDateWordLength);
    for (int i = 0; i < 7; ++i)
        s.DayNames[i] = ini.ReadString(Dates, Numbered("Day", i + 1), def.DayNames[i]).left(MaxDateWordLength);
    for (int i = 0; i < 4; ++i)
        s.Qualifiers[i] = ini.ReadString(Dates, Numbered("Mod", i), def.Qualifiers[i]).trimmed();
    s.FirstGregorianDay = ini.ReadInteger(Dates, QStringLiteral("Greg"), def.FirstGregorianDay);
    s.LastJulianDay = ini.ReadInteger(Dates, QStringLiteral("Julian"), def.LastJulianDay);

    const int reps = ReadCount(ini, Replace, QStringLiteral("NoOfReps"));
    // Each rule reads Rep<n>Find, Rep<n>With and Rep<n>Case; missing keys give empty texts and no
    // case matching.
    for (int i = 1; i <= reps; ++i) {
        const QString n = QString::number(i);
        TReplaceRule rule;
        rule.Find = ini.ReadString(Replace, QStringLiteral("Rep") + n + QStringLiteral("Find"), QString());
        rule.With = ini.ReadString(Replace, QStringLiteral("Rep") + n + QStringLiteral("With"), QString());
        rule.MatchCase = ini.ReadBool(Replace, QStringLiteral("Rep") + n + QStringLiteral("Case"), false);
        s.Replacements.push_back(rule);
    }

    TPdfSettings &p = s.Pdf;
    const TPdfSettings &dp = def.Pdf;
    p.Title = ini.ReadString(Pdf, QStringLiteral("Title"), dp.Title);
    p.Subject = ini.ReadString(Pdf, QStringLiteral("Subject"), dp.Subject);
    p.Keywords = ini.ReadString(Pdf, QStringLiteral("Keywords"), dp.Keywords);
    p.Author = ini.ReadString(Pdf, QStringLiteral("Author"), dp.Author);
    // Reads one PDF number and keeps it only within lo to hi, otherwise the default.
    auto pick = [&](const char *key, int d, int lo, int hi) {
        const int v = ini.ReadInteger(Pdf, Key(key), d);
        return v >= lo && v <= hi ? v : d;
    };
    p.Compression = pick("Compression", dp.Compression, 1, 4);
    p.JPEGQuality = pick("JPEGQuality", dp.JPEGQuality, 0, 5);
    p.Encode = pick("Encode", dp.Encode, 1, 3);
    p.PageMode = pick("PageMode", dp.PageMode, 0, 3);
    p.FontMode = pick("FontMode", dp.FontMode, 0, 99);
    p.Thumbs = ini.ReadBool(Pdf, QStringLiteral("Thumbs"), dp.Thumbs);
    p.BigImages = ini.ReadBool(Pdf, QStringLiteral("BigImages"), dp.BigImages);
    p.Launch = ini.ReadBool(Pdf, QStringLiteral("Launch"), dp.Launch);
    p.Encrypt = ini.ReadBool(Pdf, QStringLiteral("Encrypt"), dp.Encrypt);
    p.OwnerPW = ini.ReadString(Pdf, QStringLiteral("OwnerPW"), dp.OwnerPW);
    p.UserPW = ini.ReadString(Pdf, QStringLiteral("UserPW"), dp.UserPW);
    p.Sec128 = ini.ReadBool(Pdf, QStringLiteral("Sec128"), dp.Sec128);
    p.Encrypt1 = ini.ReadBool(Pdf, QStringLiteral("Encrypt1"), dp.Encrypt1);
    p.Encrypt2 = ini.ReadBool(Pdf, QStringLiteral("Encrypt2"), dp.Encrypt2);
    p.Encrypt3 = ini.ReadBool(Pdf, QStringLiteral("Encrypt3"), dp.Encrypt3);

    s.Maximized = ini.ReadBool(Window, QStringLiteral("Maximized"), def.Maximized);
    s.Left = ReadOptionalInt(ini, Window, QStringLiteral("Left"));
    s.Top = ReadOptionalInt(ini, Window, QStringLiteral("Top"));
    s.Width = ReadOptionalInt(ini, Window, QStringLiteral("Width"));
    s.Height = ReadOptionalInt(ini, Window, QStringLiteral("Height"));
    // Sizes outside 100 to 100000 are dropped as if never stored, while the positions are kept as
    // read.
    if (s.Width && (*s.Width < 100 || *s.Width > 100000))
        s.Width.reset();
    if (s.Height && (*s.Height < 100 || *s.Height > 100000))
        s.Height.reset();
    return s;
}

// Writes onto the loaded file, so keys and comments this code does not know stay in place. Lists
// are written in full, and their leftover numbered entries are deleted.
void WriteSettings(const TSettings &s, TIniFile &ini)
{
    // The same tables as ReadSettings, so every flag, number and text is written back under the
    // key it was read from.
    for (const TBoolKey &k : BoolKeys)
        ini.WriteBool(k.Section, Key(k.Key), s.*k.Member);
    for (const TIntKey &k : IntKeys)
        ini.WriteInteger(k.Section, Key(k.Key), s.*k.Member);
    for (const TStringKey &k : StringKeys)
        ini.WriteString(k.Section, Key(k.Key), s.*k.Member);

    ini.WriteInteger(Prefs, QStringLiteral("UserPapers"), int(s.UserPapers.size()));
    for (int i = 1; i <= int(s.UserPapers.size()); ++i) {
        const TUserPaper &paper = s.UserPapers[size_t(i - 1)];
        ini.WriteString(Prefs, Numbered("UserPaperN", i), paper.Name);
        ini.WriteInteger(Prefs, Numbered("UserPaperW", i), paper.Width);
        ini.WriteInteger(Prefs, Numbered("UserPaperH", i), paper.Height);
    }
    // Example: a file holding five papers, now saved with three, loses UserPaperN4 through
    // UserPaperH5.
    DeleteNumberedFrom(ini, Prefs, {u"UserPaperN"_s, u"UserPaperW"_s, u"UserPaperH"_s}, int(s.UserPapers.size()) + 1);

    WriteOptionalInt(ini, Windows, QStringLiteral("NavLeft"), s.NavLeft);
    WriteOptionalInt(ini, Windows, QStringLiteral("NavTop"), s.NavTop);
    WriteOptionalInt(ini, Windows, QStringLiteral("PalLeft"), s.PalLeft);
    WriteOptionalInt(ini, Windows, QStringLiteral("PalTop"), s.PalTop);
    WriteOptionalInt(ini, Windows, QStringLiteral("MagLeft"), s.MagLeft);
    WriteOptionalInt(ini, Windows, QStringLiteral("MagTop"), s.MagTop);
    ini.WriteFloat(Windows, QStringLiteral("MagZoom"), s.MagZoom);

    ini.WriteString(ToolBar, QStringLiteral("Position"), s.ToolBarPosition);
    // With no buttons the whole section goes. Otherwise ClearSection keeps it in place with its
    // comments, and the keys below refill it.
    if (s.ToolBarBtns.empty())
        ini.EraseSection(ToolBarBtns);
    else
        ini.ClearSection(ToolBarBtns);
    for (int i = 0; i < int(s.ToolBarBtns.size()); ++i) {
        const TToolBarButton &b = s.ToolBarBtns[size_t(i)];
        // Keys count from 0, and the value starts with the index as two digits: button 3, visible
        // and named Print, gives Btn3=03YPrint.
        ini.WriteString(ToolBarBtns, Numbered("Btn", i),
                        QString::asprintf("%.2d", i) + (b.Visible ? u"Y"_s : u"N"_s) + b.Name);
    }

    ini.WriteInteger(Files, QStringLiteral("NoOfFiles"), int(s.RecentFiles.size()));
    for (int i = 1; i <= int(s.RecentFiles.size()); ++i)
        ini.WriteString(Files, Numbered("File", i), s.RecentFiles[i - 1]);
    DeleteNumberedFrom(ini, Files, {u"File"_s}, int(s.RecentFiles.size()) + 1);

    // Cleared first, so colours removed from the settings do not survive; names are trimmed and
    // blank ones skipped.
    ini.ClearSection(CustColours);
    for (const auto &[name, value] : s.CustColours)
        if (!name.trimmed().isEmpty())
            ini.WriteString(CustColours, name.trimmed(), value);

    ini.WriteColour(Prefs, QStringLiteral("GridColour"), s.GridColour);
    ini.WriteFont(QStringLiteral("TextFont"), s.TextFont);
    ini.WriteLineStyle(Graphics, QStringLiteral("DefaultLine"), s.DefaultLine);
    // The new DefaultLine keys are already written when the old pen keys go, so ReadSettings takes
    // the new form next time.
    for (const char *old : {"PenStyle", "PenWidth", "PenColor"})
        ini.DeleteKey(Graphics, Key(old));
    ini.WriteColour(Graphics, QStringLiteral("BrushColor"), s.BrushColor);
    ini.WriteColour(Prefs, QStringLiteral("TextOver"), s.TextOver);
    ini.WriteFont(QStringLiteral("FooterFont"), s.FooterFont);
    ini.WriteFont(QStringLiteral("EnlargeFont"), s.EnlargeFont);

    for (int i = 0; i < 12; ++i)
        ini.WriteString(Dates, Numbered("Month", i + 1), s.MonthNames[i]);
    for (int i = 0; i < 7; ++i)
        ini.WriteString(Dates, Numbered("Day", i + 1), s.DayNames[i]);
    for (int i = 0; i < 4; ++i)
        ini.WriteString(Dates, Numbered("Mod", i), s.Qualifiers[i]);
    ini.WriteInteger(Dates, QStringLiteral("Greg"), s.FirstGregorianDay);
    ini.WriteInteger(Dates, QStringLiteral("Julian"), s.LastJulianDay);

    ini.WriteInteger(Replace, QStringLiteral("NoOfReps"), int(s.Replacements.size()));
    for (int i = 1; i <= int(s.Replacements.size()); ++i) {
        const TReplaceRule &rule = s.Replacements[size_t(i - 1)];
        const QString n = QString::number(i);
        ini.WriteString(Replace, QStringLiteral("Rep") + n + QStringLiteral("Find"), rule.Find);
        ini.WriteString(Replace, QStringLiteral("Rep") + n + QStringLiteral("With"), rule.With);
        ini.WriteBool(Replace, QStringLiteral("Rep") + n + QStringLiteral("Case"), rule.MatchCase);
    }
    // The Rep prefix covers Rep<n>Find, Rep<n>With and Rep<n>Case; NoOfReps does not start with it
    // and is kept.
    DeleteNumberedFrom(ini, Replace, {u"Rep"_s}, int(s.Replacements.size()) + 1);

    const TPdfSettings &p = s.Pdf;
    ini.WriteString(Pdf, QStringLiteral("Title"), p.Title);
    ini.WriteString(Pdf, QStringLiteral("Subject"), p.Subject);
    ini.WriteString(Pdf, QStringLiteral("Keywords"), p.Keywords);
    ini.WriteString(Pdf, QStringLiteral("Author"), p.Author);
    ini.WriteInteger(Pdf, QStringLiteral("Compression"), p.Compression);
    ini.WriteInteger(Pdf, QStringLiteral("JPEGQuality"), p.JPEGQuality);
    ini.WriteInteger(Pdf, QStringLiteral("Encode"), p.Encode);
    ini.WriteInteger(Pdf, QStringLiteral("PageMode"), p.PageMode);
    ini.WriteInteger(Pdf, QStringLiteral("FontMode"), p.FontMode);
    ini.WriteBool(Pdf, QStringLiteral("Thumbs"), p.Thumbs);
    ini.WriteBool(Pdf, QStringLiteral("BigImages"), p.BigImages);
    ini.WriteBool(Pdf, QStringLiteral("Launch"), p.Launch);
    ini.WriteBool(Pdf, QStringLiteral("Encrypt"), p.Encrypt);
    // Passwords stay out of the plain text file, and older files lose theirs.
    ini.DeleteKey(Pdf, QStringLiteral("OwnerPW"));
    ini.DeleteKey(Pdf, QStringLiteral("UserPW"));
    ini.WriteBool(Pdf, QStringLiteral("Sec128"), p.Sec128);
    ini.WriteBool(Pdf, QStringLiteral("Encrypt1"), p.Encrypt1);
    ini.WriteBool(Pdf, QStringLiteral("Encrypt2"), p.Encrypt2);
    ini.WriteBool(Pdf, QStringLiteral("Encrypt3"), p.Encrypt3);

    // Any Info section in the file is removed on every write.
    ini.EraseSection(QStringLiteral("Info"));
}

// Separate from WriteSettings; Write calls it afterwards, so the placement keys are written last.
void WriteWindowPlacement(const TSettings &s, TIniFile &ini)
{
    WriteOptionalInt(ini, Window, QStringLiteral("Left"), s.Left);
    WriteOptionalInt(ini, Window, QStringLiteral("Top"), s.Top);
    WriteOptionalInt(ini, Window, QStringLiteral("Width"), s.Width);
    WriteOptionalInt(ini, Window, QStringLiteral("Height"), s.Height);
    ini.WriteBool(Window, QStringLiteral("Maximized"), s.Maximized);
}

// Keeps at least five pixels of the window inside the area on each axis. Example: with an area
// 1920 wide from 0 and a window 400 wide at x = -500, -500 is below 0 - 400 + 5 = -395, so x
// becomes 0. At x = 1918, beyond 1915, x becomes 1920 - 400 = 1520. The sums are done in 64 bits
// so far-off coordinates cannot overflow.
QPoint PullInsideWorkArea(const QRect &window, const QRect &area)
{
    // Right and bottom edges here lie one past the last pixel.
    const qint64 areaRight = qint64(area.x()) + area.width();
    const qint64 areaBottom = qint64(area.y()) + area.height();
    qint64 left = window.x(), top = window.y();
    if (left < qint64(area.x()) - window.width() + 5)
        left = area.x();
    else if (left > areaRight - 5)
        left = areaRight - window.width();
    if (top < qint64(area.y()) - window.height() + 5)
        top = area.y();
    else if (top > areaBottom - 5)
        top = areaBottom - window.height();
    return QPoint(int(left), int(top));
}

// Moves the window to the desktop's left edge when fewer than ten pixels of it would show across.
// It moves to the top edge when its top lies above the desktop's top plus ten, or below its bottom
// minus ten. Example: with the desktop at 0, a top of 3 becomes 0.
QPoint PlaceMainWindow(const QRect &window, const QRect &desktop)
{
    const qint64 right = qint64(window.x()) + window.width();
    const qint64 deskRight = qint64(desktop.x()) + desktop.width();
    const qint64 deskBottom = qint64(desktop.y()) + desktop.height();
    int left = window.x(), top = window.y();
    if (right < qint64(desktop.x()) + 10 || left > deskRight - 10)
        left = desktop.x();
    if (top < qint64(desktop.y()) + 10 || top > deskBottom - 10)
        top = desktop.y();
    return QPoint(left, top);
}

// One to six hex digits after trimming: "DBFFFF" gives 0xDBFFFF, while an empty text, seven digits
// or a non-hex character give no value.
std::optional<TColour> CustomColourValue(const QString &hex)
{
    const QString digits = hex.trimmed();
    if (digits.isEmpty() || digits.size() > 6)
        return std::nullopt;
    bool ok = false;
    const uint value = digits.toUInt(&ok, 16);
    return ok ? std::optional<TColour>(TColour(value)) : std::nullopt;
}

TSettings TSettingsFile::Read(const TSettingsDefaults &defaults)
{
    // The English table is loaded before ReadSettings builds the defaults that copy MonthName,
    // DayName and DateQualifier.
    LoadLanguageTable(LangEnglish);
    TIniFile ini;
    QString error;
    // Only Failed counts as failure: a missing file just gives the defaults and is written new
    // later.
    Failed = ini.Load(Path, &error) == TIniFile::TLoadResult::Failed;
    FailText = Failed ? error : QString();
    return ReadSettings(ini, defaults);
}

// Removes any earlier bad copy, then renames the settings file to BadFilePath; a missing settings
// file counts as success.
bool TSettingsFile::KeepBadFile(QString *error)
{
    const QString bad = BadFilePath();
    if (QFile::exists(bad))
        QFile::remove(bad);
    if (QFile::exists(Path) && !QFile::rename(Path, bad)) {
        if (error)
            *error = QStringLiteral("Could not keep the unreadable settings file as %1").arg(bad);
        return false;
    }
    return true;
}

// The file is loaded again here rather than kept from Read, so keys written since start-up
// survive. Order matters: more runs first, then WriteSettings and WriteWindowPlacement, so a key
// written by both ends with the TSettings value.
bool TSettingsFile::Write(const TSettings &settings, QString *error, const std::function<void(TIniFile &)> &more)
{
    if (Failed) {
        if (!KeepBadFile(error))
            return false;
        // Cleared once the bad file is moved, so a later Write does not move the file written now.
        Failed = false;
    }
    TIniFile ini;
    QString loadError;
    if (ini.Load(Path, &loadError) == TIniFile::TLoadResult::Failed) {
        // It became unreadable since start-up: keep it rather than replace it.
        if (!KeepBadFile(error))
            return false;
    }
    if (more)
        more(ini);
    WriteSettings(settings, ini);
    WriteWindowPlacement(settings, ini);
    // On a failed save the file at Path is unchanged, as Save writes through a temporary file.
    return ini.Save(Path, error);
}
