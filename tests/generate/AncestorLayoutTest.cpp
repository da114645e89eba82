// The ancestral tree, up the page and across it: who is on it, that parents stand above (or
// right of) their children and no texts overlap, and how it copes with loops and collapse.
#include "AncestorChartSupport.h"
#include "chart/ChartLine.h"
#include "support/ChartCanvas.h"

#include <QRect>

using namespace ancestors;

namespace {

class AncestorRun : public ::testing::TestWithParam<bool>
{
protected:
    TGenerationRequest Request(gedtest::TImportRun &db, const QString &root, int generations = 0)
    {
        TGenerationRequest r = CodeRequest(ckAncestral, CodeOf(db, root), generations);
        r.Root.Vertical = GetParam();
        r.GridOn = false;
        return r;
    }
    TGenerationOutcome Run(gedtest::TImportRun &db, const TGenerationRequest &request)
    {
        return RunGeneration(Canvas.Ed, *db.Tables, request, -1, Host);
    }
    TChartCanvas Canvas{10, 10};
    TCountingHost Host;
};

QRect Box(const TChartText *t) { return QRect(t->Left, t->Top, t->Width, t->Height); }

// No two texts of the chart overlap.
void CheckNoOverlap(TChartEditor &ed)
{
    const std::vector<TChartText *> texts = ChartTexts(ed);
    for (size_t i = 0; i < texts.size(); ++i)
        for (size_t j = i + 1; j < texts.size(); ++j)
            EXPECT_FALSE(Box(texts[i]).intersects(Box(texts[j])))
                << texts[i]->Text.toStdString() << " / " << texts[j]->Text.toStdString();
}

// Every name text of a person with parents on the chart has one of them above it (vertical) or
// to its right (horizontal): by the whole height or width of the texts, not just a little.
void CheckParentsBeyond(TChartEditor &ed, TDatabase &db, bool vertical)
{
    std::multimap<int, TChartText *> names;
    for (TChartText *t : ChartTexts(ed))
        if (t->Text.startsWith(u'#'))
            names.emplace(t->Text.mid(1).toInt(), t);
    TTable links(std::shared_ptr<TDatabase>(&db, [](TDatabase *) {}), QStringLiteral("Links"));
    ASSERT_TRUE(links.Open());
    std::map<int, std::vector<int>> partners;
    std::map<int, int> familyOf;
    ASSERT_TRUE(links.SetIndex(QStringLiteral("CFMIdx")));
    for (bool ok = links.First(); ok && !links.Eof(); ok = links.Next()) {
        const int pf = int(links.AsInteger(QStringLiteral("PersFam"))), cm = int(links.AsInteger(QStringLiteral("ChildMarr")));
        if (links.AsString(QStringLiteral("RecType")) == u"F")
            familyOf.emplace(cm, pf);
        else
            partners[cm].push_back(pf);
    }
    int checked = 0;
    for (const auto &[code, child] : names) {
        auto f = familyOf.find(code);
        if (f == familyOf.end())
            continue;
        for (int parent : partners[f->second]) {
            auto [from, to] = names.equal_range(parent);
            if (from == to)
                continue; // beyond the generation limit
            bool beyond = false;
            for (auto it = from; it != to; ++it)
                beyond = beyond || (vertical ? it->second->ExtentBottom() <= child->Top
                                             : it->second->Left >= child->ExtentRight());
            EXPECT_TRUE(beyond) << "parent " << parent << " of " << code;
            ++checked;
        }
    }
    EXPECT_GT(checked, 0);
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Orientations, AncestorRun, ::testing::Values(true, false),
                         [](const auto &info) { return info.param ? "Vertical" : "Horizontal"; });

// Five generations from each child of a GEDCOM test file and from a grandchild of Queen Victoria.
TEST_P(AncestorRun, SharedFilesShowTheirAncestorsInPlace)
{
    for (const TSharedRoot &c : SharedRoots) {
        SCOPED_TRACE(std::string(c.File) + " " + c.FirstNames);
        const QString path = gedtest::SharedFile(QString::fromLatin1(c.File));
        ORRIMBER_NEED_SHARED(path);
        gedtest::TImportRun db;
        ASSERT_TRUE(db.ImportFile(path));
        Canvas.Ed.ClearChart();
        TGenerationRequest r = Request(db, QString::fromLatin1(c.FirstNames), 5);
        r.Root.PersonDetails = true; // several texts a person, of different widths
        r.Root.Boxed = true;
        const TGenerationOutcome out = Run(db, r);
        ASSERT_TRUE(out.Ran) << out.Message.toStdString();
        const std::vector<int> codes = ChartCodes(Canvas.Ed);
        const QSet<int> shown(codes.begin(), codes.end());
        EXPECT_EQ(shown, AncestorsFromLinks(*db.Tables->Database(), int(r.RootCode), 5));
        EXPECT_EQ(out.People, shown.size());
        CheckNoOverlap(Canvas.Ed);
        CheckParentsBeyond(Canvas.Ed, *db.Tables->Database(), GetParam());
    }
}

// A full pedigree of three generations: every parent beyond the child, lines joined, nothing
// overlapping; with a limit of two generations the great-grandparents stay off.
TEST_P(AncestorRun, FullPedigreeAndGenerationLimit)
{
    gedtest::TImportRun db;
    ASSERT_TRUE(db.ImportLines(FullPedigree(3)));
    TGenerationOutcome out = Run(db, Request(db, QStringLiteral("I1")));
    ASSERT_TRUE(out.Ran) << out.Message.toStdString();
    EXPECT_EQ(out.People, 15);
    EXPECT_EQ(out.Families, 7);
    EXPECT_EQ(out.DeepestGeneration, 3);
    CheckNoOverlap(Canvas.Ed);
    CheckParentsBeyond(Canvas.Ed, *db.Tables->Database(), GetParam());
    int lines = 0;
    std::function<void(TChartElement *)> count = [&](TChartElement *e) {
        if (e->Kind == ekGroup)
            for (TChartElement *c : static_cast<TChartGroup *>(e)->Children)
                count(c);
        else if (e->Kind == ekLine)
            ++lines;
    };
    for (TChartElement *e : Canvas.Ed.Elements())
        count(e);
    // Each of the 7 couples: a line down to the child, one up to each parent, and the bar.
    EXPECT_EQ(lines, 7 * 4);

    Canvas.Ed.ClearChart();
    out = Run(db, Request(db, QStringLiteral("I1"), 2));
    ASSERT_TRUE(out.Ran);
    EXPECT_EQ(out.People, 7);
}

// A person who is his own grandfather: the walk finishes and says so once.
TEST_P(AncestorRun, LoopingParentageFinishes)
{
    gedtest::TImportRun db;
    QStringList records;
    records << Person(QStringLiteral("I1"), true) << Person(QStringLiteral("I2"), true) << Person(QStringLiteral("I3"), false)
            << Family(QStringLiteral("F1"), QStringLiteral("I2"), QString(), {QStringLiteral("I1")})
            << Family(QStringLiteral("F2"), QStringLiteral("I1"), QStringLiteral("I3"), {QStringLiteral("I2")});
    ASSERT_TRUE(db.ImportLines(gedtest::Wrap(records)));
    for (bool flag : {true, false}) {
        SCOPED_TRACE(flag);
        Canvas.Ed.ClearChart();
        TGenerationRequest r = Request(db, QStringLiteral("I1"));
        r.Root.FlagDuplicates = flag;
        const TGenerationOutcome out = Run(db, r);
        ASSERT_TRUE(out.Ran) << out.Message.toStdString();
        EXPECT_EQ(out.Cycles, 1);
        EXPECT_TRUE(out.Warning.contains(QStringLiteral("ancestor"))) << out.Warning.toStdString();
        EXPECT_EQ(out.People, 3);
        int marks = 0;
        for (TChartText *t : ChartTexts(Canvas.Ed))
            marks += t->Text == u"Duplicate" ? 1 : 0;
        EXPECT_EQ(marks, 1);
    }
}

// Couples who are brother and sister from generation 8 up: refused unless duplicates are
// flagged, then each shared ancestry is shown once.
TEST_P(AncestorRun, CollapsedPedigreeIsRefusedUnlessDuplicatesAreFlagged)
{
    gedtest::TImportRun db;
    ASSERT_TRUE(db.ImportLines(CollapsedPedigree(40)));
    TGenerationRequest r = Request(db, QStringLiteral("I1"));
    r.Root.FlagDuplicates = false;
    TGenerationOutcome out = Run(db, r);
    EXPECT_FALSE(out.Ran);
    EXPECT_TRUE(out.Message.contains(QStringLiteral("Flag duplicates"))) << out.Message.toStdString();
    EXPECT_TRUE(Canvas.Ed.Elements().empty());

    r.Root.FlagDuplicates = true;
    out = Run(db, r);
    ASSERT_TRUE(out.Ran);
    EXPECT_EQ(out.People, 1 + 2 * 40);
    CheckNoOverlap(Canvas.Ed);
}
