/*
 * Tests the viewer's logic without windows: command lines are parsed into an action, file, chart
 * kind, root number and reader flag; the recent-files list keeps at most six entries, newest
 * first, matched without regard to case; and zoom steps, wheel scaling and status text are
 * checked. Throughout, a zoom percent p corresponds to a scale of 100 / p.
 */
#include "app/ViewerLogic.h"
#include "messages/MessageCatalogue.h"

#include <gtest/gtest.h>

TEST(CommandLine, ParsesAsTheProgramReadsIt)
{
    struct TCase {
        QStringList args;
        TCommandLine::TAction action;
        QString file;
        int kind, root;
        bool reader;
    };
    // Options are read even with extra spaces or extra letters, as the "-wheel " and " -O" row
    // shows; a root that is not a number, such as "-pabc", leaves the root at -1.
    const TCase cases[] = {
        {{}, TCommandLine::None, {}, -1, -1, false},
        {{QString()}, TCommandLine::None, {}, -1, -1, false},
        {{"family.orc"}, TCommandLine::OpenChart, "family.orc", -1, -1, false},
        {{"-a", "-p12", "family.ged"}, TCommandLine::ImportGedcom, "family.ged", 1, 12, false},
        {{"-a"}, TCommandLine::None, {}, -1, -1, false}, // one parameter: nothing imported
        {{"-D", "x.ged"}, TCommandLine::ImportGedcom, "x.ged", 0, -1, false},
        {{"-wheel ", " -O", "x.ged"}, TCommandLine::ImportGedcom, "x.ged", 2, -1, true},
        {{"-o", "-pabc", "x.ged"}, TCommandLine::None, {}, -1, -1, true}, // no kind
        {{"-d", "-p", "x.ged"}, TCommandLine::ImportGedcom, "x.ged", 0, -1, false},
        {{"-d", "-p 7", "x.ged"}, TCommandLine::ImportGedcom, "x.ged", 0, 7, false},
        {{"-d", "-a", "x.ged"}, TCommandLine::ImportGedcom, "x.ged", 1, -1, false}, // last kind wins
    };
    int n = 0;
    for (const TCase &c : cases) {
        SCOPED_TRACE(n++);
        const TCommandLine cl = ParseCommandLine(c.args);
        EXPECT_EQ(cl.Action, c.action);
        // With no action the file is not compared, since nothing will be opened.
        if (c.action != TCommandLine::None) {
            EXPECT_EQ(cl.File, c.file);
        }
        EXPECT_EQ(cl.ChartKind, c.kind);
        EXPECT_EQ(cl.RootNumber, c.root);
        EXPECT_EQ(cl.ReaderFlag, c.reader);
    }
}

TEST(CommandLine, TheLastParameterIsNeverAnOption)
{
    // "-d" is the last parameter, so it is taken as the file name and not as an option: no kind
    // and no action, though "-p3" before it still sets root 3.
    const TCommandLine cl = ParseCommandLine({"-p3", "-d"});
    EXPECT_EQ(cl.Action, TCommandLine::None);
    EXPECT_EQ(cl.ChartKind, -1);
    EXPECT_EQ(cl.RootNumber, 3);
}

TEST(RecentFiles, KeepSixNewestFirstIgnoringCase)
{
    QStringList list;
    // Seven adds against a limit of six, so the first file falls off the end.
    for (int i = 1; i <= 7; ++i)
        RecentFilesAdd(list, QStringLiteral("/charts/c%1.orc").arg(i));
    ASSERT_EQ(list.size(), 6);
    EXPECT_EQ(list.first(), "/charts/c7.orc");
    EXPECT_FALSE(list.contains("/charts/c1.orc")); // the oldest went
    // Reopening the third moves it first; the others keep their order.
    RecentFilesAdd(list, QStringLiteral("/CHARTS/C5.ORC"));
    EXPECT_EQ(list, (QStringList{"/charts/c5.orc", "/charts/c7.orc", "/charts/c6.orc", "/charts/c4.orc",
                                 "/charts/c3.orc", "/charts/c2.orc"}));
    RecentFilesRemove(list, QStringLiteral("/charts/C4.orc"));
    EXPECT_EQ(list.size(), 5);
    EXPECT_FALSE(list.contains("/charts/c4.orc"));
}

TEST(RecentFiles, CaptionShowsTheNameWithAmpersandsKept)
{
    // The caption is "&" plus the index, then the name without folders; a "&" in the name is
    // doubled so the menu shows it and does not read it as a shortcut marker.
    EXPECT_EQ(RecentFileCaption(0, "/home/a/Smith & Jones.orc"), "&0 Smith && Jones.orc");
    EXPECT_EQ(RecentFileCaption(3, "C:\\Charts\\old.orc"), "&3 old.orc");
}

TEST(ZoomSteps, FollowTheStepTable)
{
    struct TCase { double percent; bool in; const char *next; };
    // Each percent becomes a scale of 100 / percent; zooming in at 400 gives an empty string, and
    // 106.383 is the percent after one wheel notch.
    const TCase cases[] = {
        {100, true, "150"}, {100, false, "80"},  {1, true, "10"},    {9, true, "10"},
        {10, true, "20"},   {49, true, "50"},    {399, true, "400"}, {400, false, "200"},
        {2, false, "1"},    {11, false, "10"},   {150, false, "100"}, {151, false, "150"},
        {1.4, false, "0.700"},   // rounds to 1, not a step
        {0.002, false, "0.001"}, {0.0015, false, "0.001"},
        {0.4, true, "0.800"},    // rounds to 0
        {0.6, true, "10"},       // rounds to 1
        {400, true, ""},         {106.383, true, "150"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.percent);
        EXPECT_EQ(GetNextZoomPercent(c.in, float(100.0 / c.percent)), QString::fromLatin1(c.next));
    }
}

TEST(ZoomSteps, TypedPercentLimits)
{
    // Typed percents are accepted from 0.001 up to 400, and text that is not a number is refused.
    double p = 0;
    EXPECT_TRUE(ParseZoomPercent("400", p));
    EXPECT_EQ(p, 400);
    EXPECT_FALSE(ParseZoomPercent("400.5", p));
    EXPECT_TRUE(ParseZoomPercent("0.001", p));
    EXPECT_FALSE(ParseZoomPercent("0.0009", p));
    EXPECT_FALSE(ParseZoomPercent("abc", p));
    EXPECT_FALSE(ParseZoomPercent("", p));
    EXPECT_FALSE(ParseZoomPercent("nan", p));
}

TEST(ZoomSteps, WheelAndStatusText)
{
    LoadLanguageTable(1);
    // One wheel notch of 120 turns scale 1.0 into 0.94, shown as 100 / 0.94 = 106.383 percent.
    EXPECT_FLOAT_EQ(WheelScale(1.0f, 120), 0.94f);
    EXPECT_EQ(GetNewZoomPercent(0.94f), "106.383");
    float s = 0.25f;
    // Scale 0.25 is 400 percent, the top of the range, so four more notches leave it unchanged.
    for (int i = 0; i < 4; ++i)
        s = WheelScale(s, 120);
    EXPECT_EQ(s, 0.25f);
    EXPECT_FLOAT_EQ(WheelScale(1.0f, -240), 1.12f);
    EXPECT_EQ(ZoomStatusText(1.0f), "Zoom:100%");
    // The status text shows 1.4 percent as 1, but 0.7 percent keeps three decimals.
    EXPECT_EQ(ZoomStatusText(float(100 / 1.4)), "Zoom:1%");
    EXPECT_EQ(ZoomStatusText(float(100 / 0.7)), "Zoom:0.700%");
}
