// Units, the paper list and the page grid, with the refusals of the validation.
#include "chart/ChartFileSettings.h"
#include "messages/HelpMessage.h"
#include "support/MessageCapture.h"
#include "output/PageDefaults.h"
#include "output/PageSetup.h"
#include "platform/IniFile.h"
#include "output/Units.h"

#include <gtest/gtest.h>

TEST(Units, ShownAndTyped)
{
    // v is in tenths of a millimetre: 254 is 25.4 mm, or one inch.
    struct Case { int32_t v; bool inches; bool suffix; const char *text; };
    const Case cases[] = {
        {254, true, false, "1.00"},   {254, false, false, "25.4"}, {254, true, true, "1.00\""},
        {254, false, true, "25.4mm"}, {15000, false, true, "1.500m"}, {9999, false, true, "999.9mm"},
        {10000, false, true, "1.000m"}, {10000, false, false, "1000"}, {50810, true, true, "200.04\""},
        {0, false, true, "0mm"},
    };
    // Millimetres from 1000 mm up switch to metres with three decimals when a suffix is asked for:
    // 10000 gives "1.000m", while without a suffix it stays "1000".
    for (const Case &c : cases)
        EXPECT_EQ(ToUnitsStr(c.v, c.inches, c.suffix), QString::fromUtf8(c.text)) << c.v;

    int32_t v = -1;
    // 200 inches x 254 = 50800. 200.01 x 254 = 50802.54 rounds to 50803, with the surrounding
    // spaces ignored.
    EXPECT_TRUE(ToUnits(QStringLiteral("200"), true, v));
    EXPECT_EQ(v, 50800);
    EXPECT_TRUE(ToUnits(QStringLiteral(" 200.01 "), true, v));
    EXPECT_EQ(v, 50803);
    EXPECT_TRUE(ToUnits(QStringLiteral("25.4"), false, v));
    EXPECT_EQ(v, 254);
    v = 7;
    // A unit suffix, an empty string and an out-of-range number are each refused, and v keeps its
    // 7 across all three.
    EXPECT_FALSE(ToUnits(QStringLiteral("12mm"), false, v));
    EXPECT_FALSE(ToUnits(QString(), false, v));
    EXPECT_FALSE(ToUnits(QStringLiteral("1e40"), false, v));
    EXPECT_EQ(v, 7);
}

TEST(PageSetup, A4GridAndOrientation)
{
    TPaperList papers;
    TPageSetup page(papers);
    EXPECT_EQ(page.CellWidth, 700) << "until the first validation";
    ASSERT_EQ(papers.At(7).PaperName, QStringLiteral("A4 210x297mm"));
    // At 96 dpi the usable width is (2101 - 508) / 254 x 96 = 602.07, giving 602 pixels, by the
    // same formula the landscape check uses below.
    ASSERT_TRUE(page.SetNonPrinterDependant(96, 96, false));
    EXPECT_EQ(page.CellWidth, 602);
    EXPECT_EQ(page.CellHeight, 930);
    // Column 2 starts at 2 x 602 = 1204 and ends at 1806; row 1 starts at 930.
    const TRectI cell = page.PageRect(2, 1);
    EXPECT_EQ(cell.left, 1204);
    EXPECT_EQ(cell.top, 930);
    EXPECT_EQ(cell.right, 1806);
    int columns = 0, rows = 0;
    // 1205 is one pixel past two columns (1204), so three columns are needed. A height of exactly
    // 930 fits in one row.
    page.GridCovering(1205, 930, columns, rows);
    EXPECT_EQ(columns, 3);
    EXPECT_EQ(rows, 1);

    page.Portrait = false;
    ASSERT_TRUE(page.SetNonPrinterDependant(120, 120, false));
    EXPECT_EQ(page.PageWidth, 2969);
    EXPECT_EQ(page.CellWidth, R((2969 - 508) / 254.0 * 120));
}

TEST(PageSetup, RefusalsLeaveTheGridAlone)
{
    TPaperList papers;
    TPageSetup page(papers);
    ASSERT_TRUE(page.SetNonPrinterDependant(96, 96, false));
    TMessageCapture capture;
    TPageField field = TPageField::None;

    // 1500 + 700 = 2200 tenths, or 220 mm, is more than the page's 210 mm width. The refusal names
    // the left margin and keeps the 602 cell width.
    page.LeftMargin = 1500;
    page.RightMargin = 700; // 220 mm on a 210 mm page
    EXPECT_FALSE(page.SetNonPrinterDependant(96, 96, true, &field));
    EXPECT_EQ(field, TPageField::LeftMargin);
    ASSERT_EQ(capture.Shown.size(), 1u);
    EXPECT_EQ(capture.Shown[0].Message, QStringLiteral("Left plus right margins are greater than the width of the page."));
    EXPECT_EQ(page.CellWidth, 602);

    // 1050 + 1050 = 2100 of the 2101 width leaves 1 / 254 x 96 = 0.38 pixel, so the cell rounds to
    // nothing.
    page.LeftMargin = page.RightMargin = 1050; // margins that fill the paper leave no cell
    EXPECT_FALSE(page.SetNonPrinterDependant(96, 96, false));
    page.LeftMargin = page.RightMargin = 254;
    // 3000 is more than the 2969 page height, and -1 is negative; each is refused on the top
    // margin.
    page.TopMargin = 3000;
    EXPECT_FALSE(page.SetNonPrinterDependant(96, 96, false, &field));
    EXPECT_EQ(field, TPageField::TopMargin);
    page.TopMargin = -1;
    EXPECT_FALSE(page.SetNonPrinterDependant(96, 96, false, &field));
    EXPECT_EQ(field, TPageField::TopMargin);
    page.TopMargin = 254;

    // Typed custom sizes: 200 inches is the largest; the message names 200.04".
    page.Inches = true;
    capture.Shown.clear();
    // 50800 is exactly 200 inches and is accepted. 50803 (200.01") is refused on the width, with a
    // message naming 200.04", which is 50810.
    EXPECT_TRUE(page.CheckTypedSize(50800, 50800, true));
    EXPECT_FALSE(page.CheckTypedSize(50803, 1000, true, &field));
    EXPECT_EQ(field, TPageField::Width);
    ASSERT_EQ(capture.Shown.size(), 1u);
    EXPECT_EQ(capture.Shown[0].Message, QStringLiteral("Page width must be less than 200.04\""));
    // In millimetres a 60000 height (6 m) is refused on the height.
    EXPECT_FALSE(page.CheckTypedSize(1000, 60000, false, &field));
    EXPECT_EQ(field, TPageField::Height);
}

TEST(PaperList, UserPapersAndNames)
{
    TPaperList papers;
    // The list starts with 24 papers.
    EXPECT_EQ(papers.Count(), 24);
    EXPECT_EQ(papers.CheckNewName(QStringLiteral("A4*"), -1), 10);
    EXPECT_EQ(papers.CheckNewName(QStringLiteral("letter 8.5X11in"), -1), 11);
    EXPECT_EQ(papers.CheckNewName(QStringLiteral("Banner"), -1), 0);
    // User papers are shown with a '*' prefix, and Find takes that display form in any case.
    const int banner = papers.AddUserPaper(QStringLiteral("Banner"), 3000, 9000);
    EXPECT_EQ(papers.At(banner).DisplayName(), QStringLiteral("*Banner"));
    EXPECT_EQ(papers.Find(QStringLiteral("*banner")), banner);
    // Once "Banner" exists, checking the same name gives the code 11 that the existing "letter"
    // name gave. Passing the paper's own index exempts it.
    EXPECT_EQ(papers.CheckNewName(QStringLiteral("Banner"), -1), 11);
    EXPECT_EQ(papers.CheckNewName(QStringLiteral("Banner"), banner), 0) << "editing keeps its own name";
    // A second paper with the same name is stored as "Banner (2)".
    const int again = papers.AddUserPaper(QStringLiteral("Banner"), 10, 10);
    EXPECT_EQ(papers.At(again).PaperName, QStringLiteral("Banner (2)"));
    // Index 7 is the built-in A4, so nothing is removed, and the count stays 24 + 2 = 26.
    papers.RemoveUserPaper(7); // built-in papers stay
    EXPECT_EQ(papers.Count(), 26);
}

TEST(PageSetup, ChartSettingsChooseThePaper)
{
    TPaperList papers;
    TPageSetup page(papers);
    TChartFileSettings s;
    // The name matches index 9 despite the different letter case.
    s.PaperName = QStringLiteral("letter 8.5x11IN");
    page.FromChartSettings(s);
    EXPECT_EQ(page.PaperIndex, 9);

    // An unknown name falls back to the custom entry at index 0, taking the chart's sizes. The
    // height is clamped to MaxPaperSide.
    s.PaperName = QStringLiteral("Elephant folio");
    s.PaperWidth = 5840;
    s.PaperHeight = 90000; // beyond what the program handles: kept within range
    // Position 1 gives a centred footer and position 2 a right page number.
    s.FooterPosition = 1;
    s.PageNumberPosition = 2;
    page.FromChartSettings(s);
    EXPECT_EQ(page.PaperIndex, 0);
    EXPECT_EQ(papers.At(0).PaperWidth, 5840);
    EXPECT_EQ(papers.At(0).PaperHeight, MaxPaperSide);
    EXPECT_EQ(page.FooterAlign, paCentre);
    EXPECT_EQ(page.NumberAlign, paRight);
    EXPECT_FALSE(page.NumberAlignAllowed(paCentre) && page.Footer);

    // Older charts name a printer paper code: code 9 (A4) finds the A4 entry by size.
    TChartFileSettings old;
    // The old code is matched by size to the A4 entry, index 7. Written back, it gives the A4 name
    // and its 2101 width.
    old.HasOldPaperCode = true;
    old.OldPaperCode = 9;
    page.FromChartSettings(old);
    EXPECT_EQ(page.PaperIndex, 7);

    TChartFileSettings back;
    page.ToChartSettings(back);
    EXPECT_EQ(back.PaperName, QStringLiteral("A4 210x297mm"));
    EXPECT_EQ(back.PaperWidth, 2101);
}

TEST(PageDefaults, ReadWithDefaultsAndWriteBack)
{
    TPaperList papers;
    TPageSetup page(papers);
    TChartFileSettings prefs;
    TIniFile empty;
    // An empty file gives the defaults: A4, a 17.8 mm footer distance, a grid of 20, and a
    // validated grid of 602-pixel cells.
    ReadPageDefaults(empty, page, prefs, 96, 96);
    EXPECT_EQ(page.PaperIndex, 7);
    EXPECT_EQ(page.FooterDistance, 178);
    EXPECT_EQ(page.FooterText, QStringLiteral("Rev:"));
    EXPECT_EQ(page.NumberText, QStringLiteral("Page"));
    EXPECT_EQ(page.FooterAlign, paRight);
    EXPECT_EQ(prefs.GridX, 20);
    EXPECT_EQ(prefs.SelFirstCol, -1);
    EXPECT_EQ(page.CellWidth, 602);

    TIniFile ini;
    // Out-of-range values are clamped: a length of 0 becomes 1 and a margin of -5 becomes 0. An
    // alignment of 7 falls back to right, a grid of 0 becomes 1, and "abc" keeps the default 20.
    // The quotes keep the footer's spaces.
    ini.Parse("[Page]\nPrtSizeN=Poster\nPrtWidth=6000\nPrtLength=0\nLeftMargin=-5\n"
              "FooterText=\"  Rev: \"\nFooterAlign=7\nPrtOrient=N\n[Prefs]\nGridX=0\nGridY=abc\n");
    ReadPageDefaults(ini, page, prefs, 96, 96);
    EXPECT_EQ(page.PaperIndex, 0);
    EXPECT_EQ(papers.At(0).PaperWidth, 6000);
    EXPECT_EQ(papers.At(0).PaperHeight, 1) << "sizes read stay within 1 ... 50800";
    EXPECT_EQ(page.LeftMargin, 0);
    EXPECT_EQ(page.FooterText, QStringLiteral("  Rev: "));
    EXPECT_EQ(page.FooterAlign, paRight);
    EXPECT_FALSE(page.Portrait);
    EXPECT_EQ(prefs.GridX, 1) << "a zero grid spacing never reaches the view";
    EXPECT_EQ(prefs.GridY, 20);

    page.PaperIndex = 9;
    prefs.SelFirstCol = 3;
    TIniFile out;
    // Writing the values out and reading them into a fresh paper list must give back the paper,
    // footer, orientation and preferences.
    WritePageDefaults(out, page, prefs);
    TPaperList papers2;
    TPageSetup again(papers2);
    TChartFileSettings prefs2;
    ReadPageDefaults(out, again, prefs2, 96, 96);
    EXPECT_EQ(again.PaperIndex, 9);
    EXPECT_EQ(again.FooterText, page.FooterText);
    EXPECT_EQ(again.Portrait, false);
    EXPECT_EQ(prefs2.SelFirstCol, 3);
    EXPECT_EQ(prefs2.GridX, 1);
}
