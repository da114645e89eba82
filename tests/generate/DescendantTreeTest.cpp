/*
 * Imports small GEDCOM record lists through TTreeFixture, runs descendant charts and checks the
 * result with the treetest helpers. The checks cover who is drawn, overlapping person texts,
 * children placed relative to their parents, bar lines, and the effect of style options. The
 * parameterised suite runs each check in both vertical and horizontal layout. Further tests cover
 * a loop in the ancestry, a chain deeper than TTreeRun::MaxDepth, the grid question, cancelling
 * and aborting, probable links on linked runs, refused requests, and every shared GEDCOM file
 * found on disk.
 */
#include "TreeChecks.h"

#include "chart/ChartShape.h"
#include "chart/ChartState.h"
#include "generate/TreeRun.h"

#include <QDirIterator>

using namespace treetest;

namespace {

// Root Adam and Eve: three children (Cain, Abel, Seth). Cain and Ada: one child (Enoch).
// Abel married twice: Zillah (child Jabal) and Naamah (child Jubal). Seth unmarried.
const QStringList Family = {
    "0 @I1@ INDI", "1 NAME Adam /First/", "1 SEX M", "1 FAMS @F1@",
    "0 @I2@ INDI", "1 NAME Eve /First/", "1 SEX F", "1 FAMS @F1@",
    "0 @I3@ INDI", "1 NAME Cain /First/", "1 SEX M", "1 FAMC @F1@", "1 FAMS @F2@",
    "0 @I4@ INDI", "1 NAME Abel /First/", "1 SEX M", "1 FAMC @F1@", "1 FAMS @F3@", "1 FAMS @F4@",
    "0 @I5@ INDI", "1 NAME Seth /First/", "1 SEX M", "1 FAMC @F1@",
    "0 @I6@ INDI", "1 NAME Ada /Other/", "1 SEX F", "1 FAMS @F2@",
    "0 @I7@ INDI", "1 NAME Enoch /First/", "1 SEX M", "1 FAMC @F2@",
    "0 @I8@ INDI", "1 NAME Zillah /Other/", "1 SEX F", "1 FAMS @F3@",
    "0 @I9@ INDI", "1 NAME Naamah /Other/", "1 SEX F", "1 FAMS @F4@",
    "0 @I10@ INDI", "1 NAME Jabal /First/", "1 SEX M", "1 FAMC @F3@",
    "0 @I11@ INDI", "1 NAME Jubal /First/", "1 SEX M", "1 FAMC @F4@",
    "0 @F1@ FAM", "1 HUSB @I1@", "1 WIFE @I2@", "1 MARR", "2 DATE 1 JAN 1800", "1 CHIL @I3@", "1 CHIL @I4@",
    "1 CHIL @I5@",
    "0 @F2@ FAM", "1 HUSB @I3@", "1 WIFE @I6@", "1 CHIL @I7@",
    "0 @F3@ FAM", "1 HUSB @I4@", "1 WIFE @I8@", "1 CHIL @I10@",
    "0 @F4@ FAM", "1 HUSB @I4@", "1 WIFE @I9@", "1 CHIL @I11@",
};

// Grandpa is his own grandson's son: I1 -> F1 -> I2 -> F2 -> I3 -> F3 -> I1.
const QStringList Cycle = {
    "0 @I1@ INDI", "1 NAME Grandpa /Loop/", "1 SEX M", "1 FAMS @F1@", "1 FAMC @F3@",
    "0 @I2@ INDI", "1 NAME Son /Loop/", "1 SEX M", "1 FAMS @F2@", "1 FAMC @F1@",
    "0 @I3@ INDI", "1 NAME Grandson /Loop/", "1 SEX M", "1 FAMS @F3@", "1 FAMC @F2@",
    "0 @F1@ FAM", "1 HUSB @I1@", "1 CHIL @I2@",
    "0 @F2@ FAM", "1 HUSB @I2@", "1 CHIL @I3@",
    "0 @F3@ FAM", "1 HUSB @I3@", "1 CHIL @I1@",
};

// Returns the first person text for code whose font has style bit 1 set, which tells name texts
// apart from other texts for the same person. Returns nullptr when there is none.
TChartText *NameText(TChartEditor &ed, int code)
{
    for (TChartText *t : Texts(ed))
        if (IsPerson(t) && t->Link.RecordCode == code && t->Font.Style & 1) // the bold names font
            return t;
    return nullptr;
}

// The bool parameter is the orientation. SetUp applies it to the request before each test runs.
class DescendantTree : public ::testing::TestWithParam<bool>
{
protected:
    TTreeFixture F;
    TScopedEditor Scope{F.Editor};
    void SetUp() override
    {
        ASSERT_TRUE(F.Load(Family));
        F.Request.Root.Vertical = GetParam();
    }
    bool Vertical() const { return GetParam(); }
    // Checks that no two person texts overlap (pair receives the clashing pair for the message)
    // and that no child is out of place for the orientation.
    void ExpectSound()
    {
        const TLinksTable links(F.Db());
        QString pair;
        EXPECT_EQ(OverlappingPersonTexts(F.Editor, &pair), 0) << qPrintable(pair);
        EXPECT_EQ(ChildrenOutOfPlace(F.Editor, links, Vertical()), 0);
    }
};

TEST_P(DescendantTree, DrawsEveryDescendantAndSpouseOnceAndSelectsTheNewChart)
{
    const int adam = CodeOf(F.Db(), "Adam");
    const auto &o = F.Run(adam);
    ASSERT_TRUE(o.Ran) << qPrintable(o.Message);
    const TLinksTable links(F.Db());
    EXPECT_EQ(PeopleOnChart(F.Editor), links.Descendants(adam));
    // Adam's descendants, their spouses and Adam and Eve make 11 people in 4 families. Enoch,
    // Jabal and Jubal are generation 2.
    EXPECT_EQ(o.People, 11);
    EXPECT_EQ(o.Families, 4);
    EXPECT_EQ(o.DeepestGeneration, 2);
    ExpectSound();
    // Every element the run made is selected and at the top level (grouped by default).
    EXPECT_EQ(F.Editor.SelectedElements + F.Editor.SelectedGroups, int(F.Editor.Elements().size()));
    EXPECT_TRUE(F.Editor.FollowerList.empty());
    // The statistics box counts what was drawn.
    bool stats = false;
    for (TChartText *t : Texts(F.Editor))
        stats = stats || t->Text == u"People: 11";
    EXPECT_TRUE(stats);
}

TEST_P(DescendantTree, BarsOnlyWhereSeveralChildrenOrMarriagesMeet)
{
    ASSERT_TRUE(F.Run(CodeOf(F.Db(), "Adam")).Ran);
    const bool v = Vertical();
    // Three children: one bar over them, reaching from the first child's line to the last's.
    int bars = 0;
    for (TChartLine *l : Lines(F.Editor)) {
        // A bar runs across the direction of descent: horizontal in a vertical chart and vertical
        // in a horizontal one.
        const bool cross = v ? (l->Y1 == l->Y2 && l->X1 != l->X2) : (l->X1 == l->X2 && l->Y1 != l->Y2);
        if (!cross)
            continue;
        ++bars;
    }
    // Adam's children and Abel's two marriages: two bars; Cain's only child hangs from a
    // straight line.
    EXPECT_EQ(bars, 2);
    TChartText *enoch = NameText(F.Editor, CodeOf(F.Db(), "Enoch"));
    ASSERT_TRUE(enoch);
    bool straight = false;
    for (TChartLine *l : Lines(F.Editor))
        if (l->EndBox == enoch)
            straight = v ? l->X1 == l->X2 : l->Y1 == l->Y2;
    EXPECT_TRUE(straight);
    // Joined lines: each child's line starts on its bar, and the bar's ends hang on the
    // first and last child's lines.
    int onBars = 0, barEnds = 0;
    for (TChartLine *l : Lines(F.Editor)) {
        // A line that starts on another line hangs from a bar. When both of its ends are on lines,
        // it is counted as a bar end instead.
        onBars += l->StartBox && l->StartBox->Kind == ekLine ? 1 : 0;
        if (l->StartBox && l->EndBox && l->StartBox->Kind == ekLine && l->EndBox->Kind == ekLine)
            ++barEnds;
    }
    EXPECT_EQ(onBars - barEnds, 3 + 2); // Adam's three children, Abel's two marriages (bars aside)
    EXPECT_EQ(barEnds, 2);
    ExpectSound();
}

TEST_P(DescendantTree, WithoutMultiMarriageLinesNoMarriageBar)
{
    // With this option off, no line may use the marriage pen.
    F.Request.Root.MultiMarriageLines = false;
    ASSERT_TRUE(F.Run(CodeOf(F.Db(), "Adam")).Ran);
    int marriageStyled = 0;
    for (TChartLine *l : Lines(F.Editor))
        marriageStyled += l->Pen == F.Request.Options.MarrLine ? 1 : 0;
    EXPECT_EQ(marriageStyled, 0);
    ExpectSound();
}

TEST_P(DescendantTree, OneGenerationShowsRootSpousesAndChildrenOnly)
{
    // With one generation, the chart holds Adam and Eve, their children and those children's
    // spouses, such as Ada, but no grandchildren.
    F.Request.Root.AllGenerations = false;
    F.Request.Root.Generations = 1;
    const int adam = CodeOf(F.Db(), "Adam");
    ASSERT_TRUE(F.Run(adam).Ran);
    const TLinksTable links(F.Db());
    EXPECT_EQ(PeopleOnChart(F.Editor), links.Descendants(adam, 1));
    EXPECT_TRUE(PeopleOnChart(F.Editor).count(CodeOf(F.Db(), "Ada"))); // a child's spouse
    EXPECT_FALSE(PeopleOnChart(F.Editor).count(CodeOf(F.Db(), "Enoch")));
    ExpectSound();
}

TEST_P(DescendantTree, StylesAndLayoutsAllKeepTheTreeSound)
{
    struct Case
    {
        bool Group, Join, Boxed, Centre, Grid;
        uint8_t Align;
    };
    const Case cases[] = {
        {true, true, false, true, true, 0},  {false, true, true, false, true, 1}, {true, false, true, true, false, 2},
        {false, false, false, false, false, 0}, {true, true, true, true, true, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.Group << c.Join << c.Boxed << c.Centre << c.Grid << int(c.Align));
        // The fixture is reused across cases, so the chart is cleared before each run.
        F.Editor.ClearChart();
        F.Request.Root.Group = c.Group;
        F.Request.Root.JoinLines = c.Join;
        F.Request.Root.Boxed = c.Boxed;
        F.Request.Root.Centre = c.Centre;
        F.Request.GridOn = c.Grid;
        F.Request.Options.ImpAlign = c.Align;
        ASSERT_TRUE(F.Run(CodeOf(F.Db(), "Adam")).Ran);
        ExpectSound();
        const auto &top = F.Editor.Elements();
        // Only top-level elements are looked at: a group means the run grouped what it drew.
        const bool groups = std::any_of(top.begin(), top.end(), [](auto *e) { return e->Kind == ekGroup; });
        EXPECT_EQ(groups, c.Group);
        int joined = 0;
        for (TChartLine *l : Lines(F.Editor))
            joined += (l->StartBox ? 1 : 0) + (l->EndBox ? 1 : 0);
        EXPECT_EQ(joined > 0, c.Join);
        int boxes = 0;
        std::vector<TChartElement *> leaves;
        Leaves(top, leaves);
        for (TChartElement *e : leaves)
            boxes += e->Kind == ekShape ? 1 : 0;
        EXPECT_EQ(boxes > 1, c.Boxed) << boxes; // the statistics box is one shape
    }
}

INSTANTIATE_TEST_SUITE_P(Orientation, DescendantTree, ::testing::Bool(),
                         [](const auto &info) { return info.param ? "Vertical" : "Horizontal"; });

// In Cycle, Grandpa is reached again through F3. With FlagDuplicates either on or off, the host
// hears of the loop once, with Grandpa's code, and exactly one "Duplicate" mark is drawn in colour
// 255.
TEST(DescendantCycle, APersonWhoIsTheirOwnAncestorIsDrawnOnceMarkedAndToldOnce)
{
    for (bool flag : {true, false}) {
        TTreeFixture f;
        TScopedEditor scope(f.Editor);
        ASSERT_TRUE(f.Load(Cycle));
        f.Request.Root.FlagDuplicates = flag;
        const int grandpa = CodeOf(f.Db(), "Grandpa");
        const auto &o = f.Run(grandpa);
        ASSERT_TRUE(o.Ran) << qPrintable(o.Message);
        EXPECT_EQ(f.Host.Cycles, 1);
        EXPECT_EQ(f.Host.CycleCode, grandpa);
        EXPECT_EQ(f.Host.TooBig, 0);
        // The three people are counted once, although Grandpa's name appears twice.
        EXPECT_EQ(o.People, 3);
        int marks = 0, grandpas = 0;
        for (TChartText *t : Texts(f.Editor)) {
            if (t->Text == u"Duplicate") {
                ++marks;
                EXPECT_EQ(t->Font.Colour, TColour(255));
            }
            grandpas += IsPerson(t) && t->Link.RecordCode == grandpa && (t->Font.Style & 1) ? 1 : 0;
        }
        EXPECT_EQ(marks, 1);
        EXPECT_EQ(grandpas, 2); // the root, and once more where the loop closes
    }
}

TEST(DescendantRun, AChainDeeperThanTheLimitFinishesAndIsToldOnce)
{
    QStringList records;
    // Person i is the only child of person i-1, giving a chain of MaxDepth + 5 people.
    const int people = TTreeRun::MaxDepth + 5;
    for (int i = 1; i <= people; ++i) {
        records << QStringLiteral("0 @I%1@ INDI").arg(i) << QStringLiteral("1 NAME P%1 /Deep/").arg(i);
        if (i > 1)
            records << QStringLiteral("1 FAMC @F%1@").arg(i - 1);
        if (i < people)
            records << QStringLiteral("1 FAMS @F%1@").arg(i);
    }
    for (int i = 1; i < people; ++i)
        records << QStringLiteral("0 @F%1@ FAM").arg(i) << QStringLiteral("1 HUSB @I%1@").arg(i)
                << QStringLiteral("1 CHIL @I%1@").arg(i + 1);
    TTreeFixture f;
    TScopedEditor scope(f.Editor);
    ASSERT_TRUE(f.Load(records));
    const auto &o = f.Run(CodeOf(f.Db(), "P1"));
    ASSERT_TRUE(o.Ran) << qPrintable(o.Message);
    EXPECT_EQ(f.Host.TooBig, 1);
    // The run stops after MaxDepth + 1 people, reports TooBig once and still finishes with a
    // warning.
    EXPECT_EQ(o.People, TTreeRun::MaxDepth + 1);
    EXPECT_EQ(o.Warning, u"This chart is too big to import.");
}

TEST(DescendantRun, GridQuestionCancelAndAbortLeaveTheChartAndHistoryAlone)
{
    TTreeFixture f;
    TScopedEditor scope(f.Editor);
    ASSERT_TRUE(f.Load(Family));
    f.Editor.ChartSettings.GridY = 997; // surely not the line height
    // Answering Cancel to the grid question leaves the chart, the undo history and the grid
    // spacing as they were.
    f.Host.Answer = TGenerationHost::TGridAnswer::Cancel;
    EXPECT_FALSE(f.Run(1).Ran);
    EXPECT_EQ(f.Host.GridQuestions, 1);
    EXPECT_TRUE(f.Editor.Elements().empty());
    EXPECT_EQ(f.Editor.Snapshots, 0);
    EXPECT_EQ(f.Editor.ChartSettings.GridY, 997);

    // No: the grid keeps its spacing and the tree is spaced by it.
    f.Editor.ChartSettings.GridY = 12;
    // Answering No keeps the spacing at 12 and lines up every text top on it. The run leaves one
    // undo step, named after the request.
    f.Host.Answer = TGenerationHost::TGridAnswer::No;
    ASSERT_TRUE(f.Run(1).Ran);
    EXPECT_EQ(f.Editor.Snapshots, 1);
    EXPECT_EQ(f.Editor.LastUndoName, f.Request.UndoName);
    EXPECT_EQ(f.Editor.ChartSettings.GridY, 12);
    for (TChartText *t : Texts(f.Editor))
        EXPECT_EQ(t->Top % 12, 0);

    // Step returns true twice and false on the third call, so the run aborts partway through.
    struct TAbortAt : TProgress
    {
        int Steps = 0, Limit = 3;
        void Begin(int64_t, const QString &, bool) override {}
        bool Step() override { return ++Steps < Limit; }
        void End() override {}
    } abort;
    f.Editor.ClearChart();
    f.Host.Bar = &abort;
    const auto &o = f.Run(1);
    EXPECT_FALSE(o.Ran);
    EXPECT_TRUE(o.Aborted);
    EXPECT_TRUE(f.Editor.Elements().empty());
    EXPECT_EQ(f.Editor.Snapshots, 1); // no step for the aborted run
}

TEST(DescendantRun, ProbableLinksTakeTheirStyleOnlyOnLinkedRuns)
{
    TTreeFixture f;
    TScopedEditor scope(f.Editor);
    ASSERT_TRUE(f.Load(Family));
    const int enoch = CodeOf(f.Db(), "Enoch");
    // Marks the link from Enoch to his parents' family as not definite.
    f.Db().Exec(QStringLiteral("UPDATE Links SET Definite = 0 WHERE RecType = 'F' AND ChildMarr = %1").arg(enoch));
    auto probableLines = [&] {
        int n = 0;
        for (TChartLine *l : Lines(f.Editor))
            n += l->Pen == f.Request.Options.ProbLine ? 1 : 0;
        return n;
    };
    ASSERT_TRUE(f.Run(1).Ran);
    // A run from the imported GEDCOM draws no line in the probable style.
    EXPECT_EQ(probableLines(), 0); // a GEDCOM run

    f.Editor.ClearChart();
    // A linked run needs a database link for the import's database. It calls RunGeneration
    // directly with link index 0 and ShowProbable on.
    f.Editor.DbLinks().push_back(new TDBLink{f.Import.Tables->DatabaseName(), 0, false});
    f.Request.Linked = true;
    f.Request.Root.ShowProbable = true;
    f.Request.RootCode = 1;
    f.Outcome = RunGeneration(f.Editor, *f.Import.Tables, f.Request, 0, f.Host);
    ASSERT_TRUE(f.Outcome.Ran) << qPrintable(f.Outcome.Message);
    // Exactly one line, Enoch's, takes the probable pen.
    EXPECT_EQ(probableLines(), 1);
}

TEST(DescendantRun, OtherKindsAndUnknownRootsAreRefusedWithAMessage)
{
    TTreeFixture f;
    TScopedEditor scope(f.Editor);
    ASSERT_TRUE(f.Load(Family));
    // An unknown kind is refused with a message; then an unknown root code is refused too. Neither
    // draws anything.
    f.Request.Kind = 7; // no such kind
    EXPECT_FALSE(f.Run(1).Ran);
    EXPECT_TRUE(f.Outcome.Message.contains(u"not built yet"));
    f.Request.Kind = ckDescendant;
    EXPECT_FALSE(f.Run(9999).Ran);
    EXPECT_FALSE(f.Outcome.Message.isEmpty());
    EXPECT_TRUE(f.Editor.Elements().empty());
}

// Every shared GEDCOM file that imports, from its first person, and royal92 from Victoria.
TEST(DescendantSharedFiles, EveryTreeHoldsTheDescendantsWithoutOverlapsAndChildrenBelowTheirParents)
{
    const QString root = gedtest::SharedFile(QStringLiteral("gedcom"));
    ORRIMBER_NEED_SHARED(root);
    QStringList files;
    QDirIterator it(root, {QStringLiteral("*.ged"), QStringLiteral("*.GED")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    ASSERT_FALSE(files.isEmpty());
    int charts = 0;
    for (const QString &file : files) {
        for (bool vertical : {true, false}) {
            TTreeFixture f;
            TScopedEditor scope(f.Editor);
            // A file that fails to import, or whose import was rolled back, is skipped for both
            // orientations.
            if (!f.LoadFile(file) || f.Import.Result.RolledBack)
                break;
            const bool royal = file.endsWith(u"royal92.ged");
            // royal92 starts from person 1. Every other file starts from its first person code,
            // and the file is skipped if there is none.
            const int first = royal ? 1 : FirstPersonCode(f.Db());
            if (first <= 0)
                break;
            SCOPED_TRACE(qPrintable(file + (vertical ? " vertical" : " horizontal")));
            f.Request.Root.Vertical = vertical;
            const auto &o = f.Run(first);
            ASSERT_TRUE(o.Ran) << qPrintable(o.Message);
            const TLinksTable links(f.Db());
            EXPECT_EQ(PeopleOnChart(f.Editor), links.Descendants(first));
            QString pair;
            EXPECT_EQ(OverlappingPersonTexts(f.Editor, &pair), 0) << qPrintable(pair);
            EXPECT_EQ(ChildrenOutOfPlace(f.Editor, links, vertical), 0);
            ++charts;
        }
    }
    // More than ten charts must be checked, so a failed or empty search for files cannot pass
    // quietly.
    EXPECT_GT(charts, 10);
}

} // namespace
