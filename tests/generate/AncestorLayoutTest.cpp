// The ancestral tree, up the page and across it: who is on it, that parents stand above (or
// right of) their children and no texts overlap, and how it copes with loops and collapse.
#include "AncestorChartSupport.h"
#include "chart/ChartLine.h"
#include "chart/ChartState.h"
#include "data/FamilyDatabase.h"
#include "data/SqliteDatabase.h"
#include "generate/Ancestry.h"
#include "generate/FamilyLinks.h"
#include "support/ChartCanvas.h"

#include <QRect>
#include <tuple>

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

// On a linked run each parent's line takes the probable style from that parent's own link (the
// partner's link to the family), not only from the child's.
TEST(AncestorLinks, EachParentsLineFollowsItsOwnLink)
{
    gedtest::TImportRun db;
    ASSERT_TRUE(db.ImportLines(FullPedigree(1)));
    const int father = CodeOf(db, QStringLiteral("I2"));
    db.Tables->Database()->Exec(
        QStringLiteral("UPDATE Links SET Definite = 0 WHERE RecType = 'P' AND PersFam = %1")
            .arg(father));
    for (bool vertical : {true, false}) {
        SCOPED_TRACE(vertical ? "vertical" : "horizontal");
        TChartCanvas canvas{10, 10};
        canvas.Ed.DbLinks().push_back(new TDBLink{db.Tables->DatabaseName(), 0, false});
        TGenerationRequest r = CodeRequest(ckAncestral, CodeOf(db, QStringLiteral("I1")));
        r.Root.Vertical = vertical;
        r.Linked = true;
        r.Root.ShowProbable = true;
        r.GridOn = false;
        TCountingHost host;
        ASSERT_TRUE(RunGeneration(canvas.Ed, *db.Tables, r, 0, host).Ran);
        std::vector<TChartLine *> probable;
        std::function<void(TChartElement *)> collect = [&](TChartElement *e) {
            if (e->Kind == ekGroup)
                for (TChartElement *c : static_cast<TChartGroup *>(e)->Children)
                    collect(c);
            else if (e->Kind == ekLine && static_cast<TChartLine *>(e)->Pen == r.Options.ProbLine)
                probable.push_back(static_cast<TChartLine *>(e));
        };
        for (TChartElement *e : canvas.Ed.Elements())
            collect(e);
        // The father's own line, from his name towards the bar; the mother's and the child's
        // stay in the normal style.
        ASSERT_EQ(probable.size(), 1u);
        ASSERT_TRUE(probable[0]->StartBox && probable[0]->StartBox->Kind == ekText);
        EXPECT_EQ(static_cast<TChartText *>(probable[0]->StartBox)->Text,
                  QStringLiteral("#%1").arg(father));
    }
}

// A child named by two families takes the first in the order of the child-family index, and a
// family's father and mother are its first man and woman in that order too (family, then
// person code), whatever order the links were written in.
TEST(AncestorLinks, ParentsAndPartnersFollowTheIndexOrder)
{
    gedtest::TImportRun db;
    QStringList records;
    for (int n = 1; n <= 6; ++n)
        records << Person(QStringLiteral("I%1").arg(n), n != 3 && n != 5);
    ASSERT_TRUE(db.ImportLines(gedtest::Wrap(records)));
    TDatabase &d = *db.Tables->Database();
    const auto code = [&](int n) { return CodeOf(db, QStringLiteral("I%1").arg(n)); };
    // Written against the index order: family 2 first, and in family 1 the man of the higher
    // code before the one of the lower.
    const std::vector<std::tuple<const char *, int, int>> rows = {
        {"F", 2, code(1)}, {"F", 1, code(1)}, {"P", code(6), 1}, {"P", code(2), 1},
        {"P", code(3), 1}, {"P", code(4), 2}, {"P", code(5), 2}};
    d.Exec(QStringLiteral("DELETE FROM Links"));
    for (const auto &[type, persFam, childMarr] : rows)
        d.Exec(QStringLiteral("INSERT INTO Links (RecType, PersFam, ChildMarr, \"Order\", "
                              "Definite) VALUES ('%1', %2, %3, 1, 1)")
                   .arg(QLatin1String(type))
                   .arg(persFam)
                   .arg(childMarr));

    TFamilyLinks held;
    held.Load(d);
    TAncestry ancestry(held);
    TTable links(db.Tables->Database(), QStringLiteral("Links")),
        people(db.Tables->Database(), QStringLiteral("People"));
    ASSERT_TRUE(links.Open() && people.Open());
    for (int n = 1; n <= 6; ++n) {
        SCOPED_TRACE(n);
        const TParentage &p = ancestry.Parents(code(n));
        const int family = FindParentFamily(code(n), links);
        EXPECT_EQ(p.Family, family);
        EXPECT_EQ(p.Father, family > 0 ? FindPartner(family, true, people, links) : 0);
        EXPECT_EQ(p.Mother, family > 0 ? FindPartner(family, false, people, links) : 0);
    }
    EXPECT_EQ(ancestry.Parents(code(1)).Father, code(2));
    EXPECT_EQ(held.Spouse(1, code(3)), std::min(code(2), code(6)));

    // The chart shows those parents.
    TChartCanvas canvas{10, 10};
    TCountingHost host;
    TGenerationRequest r = CodeRequest(ckAncestral, code(1));
    r.GridOn = false;
    ASSERT_TRUE(RunGeneration(canvas.Ed, *db.Tables, r, -1, host).Ran);
    const std::vector<int> shown = ChartCodes(canvas.Ed);
    EXPECT_EQ(QSet<int>(shown.begin(), shown.end()), (QSet<int>{code(1), code(2), code(3)}));
}
