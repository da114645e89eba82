#pragma once
// The user's settings as held in "OrrimberViewer.ini": every value with its default, read
// from and written to a TIniFile without any window. The main window applies the values to
// its controls; positions whose defaults depend on the screen stay unset until it does.
//
// Page-setup defaults and the import options live in the same file but are read and
// written by their own code with the same TIniFile helpers; writing the settings keeps them.
// PDF passwords are never written: a stored password would sit in a plain text file.
#include "platform/StyleTypes.h"
#include "platform/IniFile.h"

#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

inline constexpr int MaxListCount = 1000;  // papers, recent files, replacements read at most

struct TUserPaper {
    QString Name;
    int Width = 100;   // tenths of a millimetre, 1 ... 50800
    int Height = 100;
    friend bool operator==(const TUserPaper &, const TUserPaper &) = default;
};

struct TReplaceRule {
    QString Find;
    QString With;
    bool MatchCase = false;
    friend bool operator==(const TReplaceRule &, const TReplaceRule &) = default;
};

struct TToolBarButton {
    bool Visible = true;
    QString Name;  // the button's component name
    friend bool operator==(const TToolBarButton &, const TToolBarButton &) = default;
};

struct TPdfSettings {
    QString Title, Subject, Keywords, Author;
    int Compression = 4;  // 1 none, 2 run length, 3 deflate, 4 fast deflate
    int JPEGQuality = 1;  // index: no compression, 100 %, 75 %, 50 %, 25 %, 10 %
    int Encode = 1;       // 1 none, 2 ASCII85, 3 hex
    int PageMode = 0;     // index: none, outlines, thumbs, full screen
    int FontMode = 1;
    bool Thumbs = false, BigImages = false, Launch = false, Encrypt = false;
    QString OwnerPW, UserPW;  // read from older files, never written
    bool Sec128 = false;
    bool Encrypt1 = false;  // allow printing
    bool Encrypt2 = false;  // allow copying
    bool Encrypt3 = false;  // allow changing
    friend bool operator==(const TPdfSettings &, const TPdfSettings &) = default;
};

struct TSettings {
    // Prefs: import profile and user papers
    QString ImpSetup;
    std::vector<TUserPaper> UserPapers;

    // Page
    bool Inches = true;
    bool AccDown = true;  // print across then down
    bool Blank = false;   // print blank pages

    // Windows: floating windows (unset: placed by default on the screen)
    std::optional<int> NavLeft, NavTop, PalLeft, PalTop, MagLeft, MagTop;
    int MagSize = 200;     // 30 ... 290
    double MagZoom = 0.7;  // 0.25 ... 1
    bool Nav = false, Palette = false, Status = true, ToolBar = true;

    // ToolBar
    bool SmallIcons = true;
    QString ToolBarPosition = QStringLiteral("top");  // top, bottom, left, right
    std::vector<TToolBarButton> ToolBarBtns;          // empty: the designed bar

    // Files
    QStringList RecentFiles;

    // Prefs
    bool ErrSound = true;  // Beep toggle of the message dialog
    bool ErrInfo = false;  // "More info" toggle of the message dialog
    bool Import = true;
    QString ChartDir, GEDDir;  // default DocumentsFolder
    std::vector<std::pair<QString, QString>> CustColours;  // name, six hex digits BGR
    bool GridLines = false, GridVis = false, GridOn = true;
    int GridKill = 50;  // 1 ... 999 %
    TColour GridColour = RGBColour(192, 192, 192);
    TFontSpec TextFont;
    TPenSpec DefaultLine;
    bool BreaksOn = false;

    // Graphics: text and fill defaults
    bool Wrap = true;
    int Align = 1;  // 1 left, 2 centre, 3 right
    int TextRot = 0;
    int BrushStyle = 8;
    TColour BrushColor = clWhite;

    // Prefs: display and editing
    bool Hints = true, Updates = true, Images = true, ThickLines = true;
    int HandleSpin = 7;  // 5 ... 21
    bool HandleSnap = false;
    int UndoSpin = 50;  // 0 ... 9999
    bool ClearUndo = true, AdjustGrid = true, ClearPrep = true, ETOn = true, EFSOn = true;
    int ETSpin = 80;  // 1 ... 999 %
    TColour TextOver = RGBColour(255, 255, 219);
    TFontSpec FooterFont, EnlargeFont;
    int TextWidth = 300;  // 10 ... 10000

    // Dates (defaults: the loaded language)
    QString MonthNames[12];
    QString DayNames[7];
    QString Qualifiers[4];
    int FirstGregorianDay = 0;
    int LastJulianDay = 0;

    // Replace
    std::vector<TReplaceRule> Replacements;
    bool RepImpCB = true, RepUpdCB = true;

    // Prefs: root selection
    bool PSFVert = true, PSFCentre = true;
    int PSFCWidth = 0, PSFGens = 0;
    bool PSFAllGen = true, PSFPerson = true, PSFMarriage = true, PSFPics = false;
    int PSFPicMax = 150;  // 2 ... 99999
    bool PSFPicFlag = false, PSFFullSize = false, PSFMarrLine = true, PSFGroup = true, PSFStats = true,
         PSFDups = true, PSFBox = false, PSFJoin = true, PSFPrivate = false, PSFProbable = true;
    int PSFPriv = 0;

    // Prefs: GEDCOM import
    bool GEDIStats = true, GEDINotes = true, GEDIErrFile = true, GEDIDates = true, GEDICONC = true,
         GEDICaps = false, GEDITags = true;
    int GEDICodePage = 0;  // 0 ... 4

    // Prefs: prepare to send
    QString PrepDir;  // default DocumentsFolder + "Prepare"
    bool PrepCopy = false, PrepClear = true;

    // PDF
    TPdfSettings Pdf;

    // Prefs: the edition of the window, "Viewer" or "Full" (every command shown)
    QString Edition = QStringLiteral("Viewer");

    // Prefs: written on close
    bool Splash = false;
    int Language = 1;

    // Window: the main window
    bool Maximized = true;
    std::optional<int> Left, Top, Width, Height;

    // Links: the maker's addresses (empty: the command is disabled); Folkwright: the
    // sibling program's database path (empty: not installed)
    QString WebLink, ForumLink, VideoLink;
    QString FolkwrightDBPath;

    friend bool operator==(const TSettings &, const TSettings &) = default;
};

struct TSettingsDefaults {
    QString DocumentsFolder;  // with a trailing separator
};

// Every default, the date words and calendar change from the loaded language.
TSettings DefaultSettings(const TSettingsDefaults &defaults);
// Reads every value; anything missing or unreadable gives its default.
TSettings ReadSettings(const TIniFile &ini, const TSettingsDefaults &defaults);
// Writes every value, removes the keys older versions used and the passwords, and erases
// section "Info". Keys of other sections and unknown keys stay. The Window section is
// written separately (WriteWindowPlacement), as the main window does last.
void WriteSettings(const TSettings &settings, TIniFile &ini);
void WriteWindowPlacement(const TSettings &settings, TIniFile &ini);

// Pulls a floating window back inside the work area when at most 5 pixels of it would show.
QPoint PullInsideWorkArea(const QRect &window, const QRect &workArea);
// Moves the main window to the desktop's edge when it lies off the desktop.
QPoint PlaceMainWindow(const QRect &window, const QRect &desktop);

// Custom colour value "DBFFFF" (hexadecimal, blue first) as a colour.
std::optional<TColour> CustomColourValue(const QString &hex);

// The settings file on disk.
class TSettingsFile
{
public:
    explicit TSettingsFile(QString path) : Path(std::move(path)) {}

    // Loads the English messages (the defaults of the date words), then reads the file. A
    // file that exists but cannot be read gives the defaults and is kept, on the first
    // Write, as "<name>.bad".
    TSettings Read(const TSettingsDefaults &defaults);
    // Writes the settings and the window placement into the file as it is now on disk.
    // `more`, when given, first writes values kept by other code (the import options) into
    // the same file, so that everything is saved at once.
    bool Write(const TSettings &settings, QString *error = nullptr,
               const std::function<void(TIniFile &)> &more = {});

    bool ReadFailed() const { return Failed; }
    QString ReadError() const { return FailText; }
    QString FilePath() const { return Path; }
    QString BadFilePath() const { return Path + QStringLiteral(".bad"); }

private:
    bool KeepBadFile(QString *error);

    QString Path;
    bool Failed = false;
    QString FailText;
};
