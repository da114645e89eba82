/*
 * Loads and stores the defaults for new charts in the settings file: the page setup goes under the
 * Page section and the file preferences under Prefs. ReadPageDefaults reads every key with a
 * fallback, keeps each number in range, finds the paper by name and then validates the setup
 * against the screen resolution. WritePageDefaults writes the same keys back, so a read after a
 * write restores the setup. The paper is stored both by name and by size, so a custom paper or an
 * unknown name can be rebuilt from its width and length.
 */
#include "output/PageDefaults.h"

#include "chart/ChartFileSettings.h"
#include "messages/MessageCatalogue.h"
#include "output/PageSetup.h"
#include "platform/IniFile.h"

#include <algorithm>

namespace {

// Section names shared by the reader and the writer; a key is only found again under the section
// it was written to.
const QString Page = QStringLiteral("Page");
const QString Prefs = QStringLiteral("Prefs");

// Reads a length in tenths of a millimetre from the Page section and keeps it within 0 ...
// MaxPaperSide, so a negative or huge value in the file never reaches the setup.
int Length(const TIniFile &ini, const char *key, int def)
{
    return std::clamp(ini.ReadInteger(Page, QLatin1String(key), def), 0, MaxPaperSide);
}

} // namespace

void ReadPageDefaults(const TIniFile &ini, TPageSetup &setup, TChartFileSettings &prefs,
                      int screenDpiX, int screenDpiY)
{
    // 254 tenths of a millimetre is one inch; the footer distance defaults to 17.8 mm.
    setup.LeftMargin = Length(ini, "LeftMargin", 254);
    setup.TopMargin = Length(ini, "TopMargin", 254);
    setup.RightMargin = Length(ini, "RightMargin", 254);
    setup.BottomMargin = Length(ini, "BottomMargin", 254);
    setup.FooterDistance = Length(ini, "FooterDist", 178);
    setup.FooterText = ini.ReadString(Page, QStringLiteral("FooterText"), QStringLiteral("Rev:"));
    setup.Footer = ini.ReadBool(Page, QStringLiteral("Footer"), true);
    setup.UseDate = ini.ReadBool(Page, QStringLiteral("UseDate"), true);
    const int footerAlign = ini.ReadInteger(Page, QStringLiteral("FooterAlign"), 2);
    // Any stored value other than 0 or 1 gives right alignment here, while for the page number
    // below anything other than 1 or 2 gives left.
    setup.FooterAlign = footerAlign == 0 ? paLeft : footerAlign == 1 ? paCentre : paRight;
    setup.Number = ini.ReadBool(Page, QStringLiteral("Number"), true);
    setup.NumberText = ini.ReadString(Page, QStringLiteral("NumberText"), MiscText[139]);
    const int numberAlign = ini.ReadInteger(Page, QStringLiteral("NumberAlign"), 0);
    setup.NumberAlign = numberAlign == 1 ? paCentre : numberAlign == 2 ? paRight : paLeft;
    // Find ignores case. Index 0 is the custom entry, so a stored "Custom size" and an unknown
    // name both take the else branch and rebuild the custom paper from PrtWidth and PrtLength,
    // which SetCustomSize clamps to 1 ... MaxPaperSide.
    const int index = setup.Papers->Find(ini.ReadString(Page, QStringLiteral("PrtSizeN"), QStringLiteral("A4 210x297mm")));
    if (index >= 1) {
        setup.PaperIndex = index;
    } else {
        setup.PaperIndex = CustomPaperIndex;
        setup.SetCustomSize(ini.ReadInteger(Page, QStringLiteral("PrtWidth"), 2000),
                            ini.ReadInteger(Page, QStringLiteral("PrtLength"), 2000));
    }
    setup.Portrait = ini.ReadBool(Page, QStringLiteral("PrtOrient"), true);

    prefs.AutoUpdateText = ini.ReadBool(Prefs, QStringLiteral("AutoUpdate"), false);
    prefs.ImageFolder = ini.ReadString(Prefs, QStringLiteral("ImgFolder"), QString());
    // A grid spacing of 0 would never end drawing.
    prefs.GridX = std::clamp(ini.ReadInteger(Prefs, QStringLiteral("GridX"), 20), 1, 1000);
    prefs.GridY = std::clamp(ini.ReadInteger(Prefs, QStringLiteral("GridY"), 20), 1, 1000);
    // Selection bounds are kept at -1 or above; larger values pass unchanged.
    prefs.SelFirstCol = std::max(-1, ini.ReadInteger(Prefs, QStringLiteral("SelPageLeft"), -1));
    prefs.SelFirstRow = std::max(-1, ini.ReadInteger(Prefs, QStringLiteral("SelPageTop"), -1));
    prefs.SelLastCol = std::max(-1, ini.ReadInteger(Prefs, QStringLiteral("SelPageRight"), -1));
    prefs.SelLastRow = std::max(-1, ini.ReadInteger(Prefs, QStringLiteral("SelPageBottom"), -1));

    // The cell size is reset before validation because the result of SetNonPrinterDependant is
    // ignored: if the stored margins leave no room, the cells stay 700 x 700 rather than keeping
    // whatever the setup held before.
    setup.CellWidth = setup.CellHeight = 700;
    setup.SetNonPrinterDependant(screenDpiX, screenDpiY, false);
}

void WritePageDefaults(TIniFile &ini, const TPageSetup &setup, const TChartFileSettings &prefs)
{
    ini.WriteInteger(Page, QStringLiteral("LeftMargin"), setup.LeftMargin);
    ini.WriteInteger(Page, QStringLiteral("TopMargin"), setup.TopMargin);
    ini.WriteInteger(Page, QStringLiteral("RightMargin"), setup.RightMargin);
    ini.WriteInteger(Page, QStringLiteral("BottomMargin"), setup.BottomMargin);
    ini.WriteInteger(Page, QStringLiteral("FooterDist"), setup.FooterDistance);
    ini.WriteString(Page, QStringLiteral("FooterText"), setup.FooterText);
    ini.WriteBool(Page, QStringLiteral("Footer"), setup.Footer);
    ini.WriteBool(Page, QStringLiteral("UseDate"), setup.UseDate);
    // Alignments are written as their numbers 0, 1 and 2, which the mapping in ReadPageDefaults
    // turns back into the same values.
    ini.WriteInteger(Page, QStringLiteral("FooterAlign"), setup.FooterAlign);
    ini.WriteBool(Page, QStringLiteral("Number"), setup.Number);
    ini.WriteString(Page, QStringLiteral("NumberText"), setup.NumberText);
    ini.WriteInteger(Page, QStringLiteral("NumberAlign"), setup.NumberAlign);
    // The selected entry's name and portrait size are written together; on reading, a name that
    // Find locates wins, and the size is used only for the custom entry or for a name no longer in
    // the list.
    const TLocalPaperSize &paper = setup.Papers->At(setup.PaperIndex);
    ini.WriteString(Page, QStringLiteral("PrtSizeN"), paper.PaperName);
    ini.WriteInteger(Page, QStringLiteral("PrtWidth"), paper.PaperWidth);
    ini.WriteInteger(Page, QStringLiteral("PrtLength"), paper.PaperHeight);
    ini.WriteBool(Page, QStringLiteral("PrtOrient"), setup.Portrait);

    ini.WriteBool(Prefs, QStringLiteral("AutoUpdate"), prefs.AutoUpdateText);
    ini.WriteString(Prefs, QStringLiteral("ImgFolder"), prefs.ImageFolder);
    ini.WriteInteger(Prefs, QStringLiteral("GridX"), prefs.GridX);
    ini.WriteInteger(Prefs, QStringLiteral("GridY"), prefs.GridY);
    ini.WriteInteger(Prefs, QStringLiteral("SelPageLeft"), prefs.SelFirstCol);
    ini.WriteInteger(Prefs, QStringLiteral("SelPageTop"), prefs.SelFirstRow);
    ini.WriteInteger(Prefs, QStringLiteral("SelPageRight"), prefs.SelLastCol);
    ini.WriteInteger(Prefs, QStringLiteral("SelPageBottom"), prefs.SelLastRow);
}
