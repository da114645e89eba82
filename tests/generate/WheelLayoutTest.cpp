// The wheel chart: who is on it, where the rings and sectors lie, how its texts turn, and how it
// copes with looping, collapsing and very deep ancestries.
#include "AncestorChartSupport.h"
#include "chart/ChartLine.h"
#include "chart/ChartShape.h"
#include "generate/WheelLayout.h"
#include "support/ChartCanvas.h"

#include <cmath>

using namespace ancestors;

namespace {

struct TWheelGeometry
{
    double Cx = 0, Cy = 0;
    std::vector<double> Radii;          // outer radius of the centre and of each ring
    std::vector<TChartLine *> Dividers;
};

void CollectShapes(TChartElement *e, std::vector<TChartShape *> &circles, std::vector<TChartLine *> &lines)
{
    if (e->Kind == ekGroup)
        for (TChartElement *c : static_cast<TChartGroup *>(e)->Children)
            CollectShapes(c, circles, lines);
    else if (e->Kind == ekShape && static_cast<TChartShape *>(e)->ShapeKind == skEllipse)
        circles.push_back(static_cast<TChartShape *>(e));
    else if (e->Kind == ekLine)
        lines.push_back(static_cast<TChartLine *>(e));
}

TWheelGeometry Geometry(TChartEditor &ed)
{
    std::vector<TChartShape *> circles;
    TWheelGeometry g;
    for (TChartElement *e : ed.Elements())
        CollectShapes(e, circles, g.Dividers);
    EXPECT_FALSE(circles.empty());
    if (circles.empty())
        return g;
    g.Cx = circles[0]->Left + circles[0]->Width / 2.0;
    g.Cy = circles[0]->Top + circles[0]->Height / 2.0;
    for (TChartShape *c : circles) {
        EXPECT_EQ(c->Width, c->Height);
        EXPECT_NEAR(c->Left + c->Width / 2.0, g.Cx, 0.5);
        g.Radii.push_back(c->Width / 2.0);
    }
    // Larger circles first, so that they lie behind the smaller ones.
    EXPECT_TRUE(std::is_sorted(g.Radii.rbegin(), g.Radii.rend()));
    std::sort(g.Radii.begin(), g.Radii.end());
    return g;
}

double AngleOf(const TWheelGeometry &g, double x, double y)
{
    return wheel::NormalAngle(std::atan2(y - g.Cy, x - g.Cx) * wheel::DegreesPerRadian);
}

// The ring (0 = centre) a distance from the centre falls in, with a unit of rounding allowed.
int RingAt(const TWheelGeometry &g, double r)
{
    for (size_t i = 0; i < g.Radii.size(); ++i)
        if (r <= g.Radii[i] + 1.5)
            return int(i);
    return int(g.Radii.size());
}

// Every ring has twice the sectors of the one inside; each text lies inside one ring, and its
// rotation is the angle of the radius it starts on.
void CheckWheel(TChartEditor &ed)
{
    const TWheelGeometry g = Geometry(ed);
    ASSERT_GE(g.Radii.size(), 2u);
    for (size_t ring = 1; ring < g.Radii.size(); ++ring) {
        int sectors = 0;
        for (TChartLine *l : g.Dividers)
            if (std::hypot(l->X1 - g.Cx, l->Y1 - g.Cy) <= g.Radii[ring - 1] + 1.5 &&
                std::hypot(l->X2 - g.Cx, l->Y2 - g.Cy) >= g.Radii[ring] - 1.5)
                ++sectors;
        EXPECT_EQ(sectors, 1 << ring) << "ring " << ring;
    }
    for (TChartText *t : ChartTexts(ed)) {
        if (t->Rotation == 0 && RingAt(g, std::hypot(t->Left - g.Cx, t->Top - g.Cy)) == 0)
            continue; // the centre's upright texts
        std::set<int> rings;
        for (const TPointI &c : t->Corners)
            rings.insert(RingAt(g, std::hypot(t->Left + c.x - g.Cx, t->Top + c.y - g.Cy)));
        // The far corners of a line stand a little off its radius; they stay within the ring.
        EXPECT_EQ(rings.size(), 1u) << t->Text.toStdString();
        EXPECT_GE(*rings.begin(), 1) << t->Text.toStdString();
        const double at = AngleOf(g, t->Left + t->OriginX, t->Top + t->OriginY);
        const bool left = at > 90 && at < 270;
        const int expected = wheel::LineRotation(at, left);
        const int diff = std::abs(t->Rotation - expected);
        EXPECT_LE(std::min(diff, 3600 - diff), 5) << t->Text.toStdString() << " at " << at;
    }
}

class WheelRun : public ::testing::Test
{
protected:
    TGenerationOutcome Run(gedtest::TImportRun &db, const TGenerationRequest &request)
    {
        return LayOutWheel(Canvas.Ed, *db.Tables, request, -1, Host);
    }
    TChartCanvas Canvas{10, 10};
    TCountingHost Host;
};

} // namespace

TEST(WheelGeometry, AnglesRotationsAndSteps)
{
    EXPECT_DOUBLE_EQ(wheel::NormalAngle(-45), 315);
    EXPECT_DOUBLE_EQ(wheel::NormalAngle(720), 0);
    EXPECT_DOUBLE_EQ(wheel::NormalAngle(-1e-18), 0); // rounds to 360 and wraps
    EXPECT_DOUBLE_EQ(wheel::Spread(0), 90);
    EXPECT_DOUBLE_EQ(wheel::Spread(1), 45);
    EXPECT_GT(wheel::Spread(80), 0);

    // Right side reads outward (turned clockwise by the angle), left side inward.
    EXPECT_EQ(wheel::LineRotation(0, false), 0);      // 360 wraps to 0
    EXPECT_EQ(wheel::LineRotation(45, false), 3150);
    EXPECT_EQ(wheel::LineRotation(180, true), 0);
    EXPECT_EQ(wheel::LineRotation(135, true), 450);
    EXPECT_EQ(wheel::LineRotation(225, true), 3150);
    EXPECT_EQ(wheel::LineRotation(359.99, false), 0); // 0.1 tenths rounds to 0

    const TPointI c{2000, 2000};
    EXPECT_EQ(wheel::TextPoint(c, 90, 100), (TPointI{2000, 2100}));  // clockwise: south
    EXPECT_EQ(wheel::TextPoint(c, 180, 100), (TPointI{1900, 2000}));
    EXPECT_EQ(wheel::DividerPoint(c, 90, 100.7, false), (TPointI{2101, 2000})); // east
    // 57.296 is a little more than a radian's degrees: east lies a hair north of the axis.
    EXPECT_EQ(wheel::DividerPoint(c, 90, 100.7, true), (TPointI{2100, 1999}));
    EXPECT_EQ(wheel::DividerPoint(c, 0, 100, false).y, 1900); // north

    // A line taller than the circle is wide gives a right angle each side, not a NaN.
    EXPECT_NEAR(wheel::LineStep(50, 10), M_PI * 57.296, 1e-9);
    EXPECT_FALSE(std::isnan(wheel::LineStep(50, 0)));
    EXPECT_NEAR(wheel::LineStep(10, 1000), 2 * std::asin(0.005) * 57.296, 1e-9);
}

// Two generations: the father's block at 180 degrees, the mother's at 0, the grandparents at
// 135 and 225 (father's side) and 315 and 45 (mother's side); with "Boxed" three circles, the
// north and south dividers through the first ring and the east and west ones through the second.
TEST_F(WheelRun, TwoGenerationsSitWhereTheirSectorsAre)
{
    gedtest::TImportRun db;
    ASSERT_TRUE(db.ImportLines(FullPedigree(2)));
    TGenerationRequest r = CodeRequest(ckWheel, CodeOf(db, QStringLiteral("I1")));
    r.Root.Boxed = true;
    const TGenerationOutcome out = Run(db, r);
    ASSERT_TRUE(out.Ran) << out.Message.toStdString();
    EXPECT_EQ(out.People, 7);
    EXPECT_EQ(out.Families, 3);
    EXPECT_EQ(out.DeepestGeneration, 2);
    EXPECT_EQ(Host.SnapOff, 1);

    const TWheelGeometry g = Geometry(Canvas.Ed);
    ASSERT_EQ(g.Radii.size(), 3u);
    EXPECT_EQ(g.Dividers.size(), 4u);
    std::set<int> dividerAngles;
    for (TChartLine *l : g.Dividers)
        dividerAngles.insert(R(AngleOf(g, l->X2, l->Y2) / 10) * 10 % 360); // ends truncated: a unit off
    EXPECT_EQ(dividerAngles, (std::set<int>{0, 90, 180, 270}));
    CheckWheel(Canvas.Ed);

    // Each one-line text starts half a line off its person's angle, so that the line lies
    // across it: before it (counter-clockwise) on the right side, after it on the left.
    const std::map<int, std::pair<double, int>> expected = {{2, {180, 1}}, {3, {0, 1}},   {4, {135, 2}},
                                                            {5, {225, 2}}, {6, {315, 2}}, {7, {45, 2}}};
    for (TChartText *t : ChartTexts(Canvas.Ed)) {
        ASSERT_TRUE(t->Text.startsWith(u'#'));
        const int n = t->Text.mid(1).toInt();
        if (n == 1)
            continue;
        SCOPED_TRACE(n);
        const auto [theta, depth] = expected.at(n);
        const double at = AngleOf(g, t->Left + t->OriginX, t->Top + t->OriginY);
        double off = at - theta;
        off = off > 180 ? off - 360 : off < -180 ? off + 360 : off;
        const bool left = theta > 90 && theta < 270;
        EXPECT_GT(left ? off : -off, 0);
        EXPECT_LT(std::abs(off), 180.0 / (1 << (depth + 1)));
        EXPECT_EQ(t->Link.RecordCode, 0); // outer texts carry no database link
        EXPECT_EQ(t->WordWrap, 0);
    }
    // The centre keeps its text upright and linked.
    int linked = 0;
    for (TChartText *t : ChartTexts(Canvas.Ed))
        linked += t->Link.RecordCode > 0 && t->Rotation == 0 ? 1 : 0;
    EXPECT_EQ(linked, 1);

    // A person text of three lines becomes three turned texts of its own.
    Canvas.Ed.ClearChart();
    r.Root.PersonDetails = true;
    r.Options.Formats[dtPersonDetails] = {QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")};
    ASSERT_TRUE(Run(db, r).Ran);
    std::map<QString, int> lines;
    for (TChartText *t : ChartTexts(Canvas.Ed))
        if (t->Link.RecordCode == 0)
            ++lines[t->Text];
    EXPECT_EQ(lines[QStringLiteral("one")], 6);
    EXPECT_EQ(lines[QStringLiteral("three")], 6);
    CheckWheel(Canvas.Ed);
}

TEST_F(WheelRun, ExtraWidthWidensEveryRing)
{
    gedtest::TImportRun db;
    ASSERT_TRUE(db.ImportLines(FullPedigree(3)));
    TGenerationRequest r = CodeRequest(ckWheel, CodeOf(db, QStringLiteral("I1")));
    r.Root.Boxed = true;
    ASSERT_TRUE(Run(db, r).Ran);
    const std::vector<double> plain = Geometry(Canvas.Ed).Radii;
    Canvas.Ed.ClearChart();
    r.Root.CircleExtraWidth = 20;
    ASSERT_TRUE(Run(db, r).Ran);
    const std::vector<double> wider = Geometry(Canvas.Ed).Radii;
    ASSERT_EQ(plain.size(), 4u);
    ASSERT_EQ(wider.size(), 4u);
    for (size_t i = 0; i < plain.size(); ++i)
        EXPECT_NEAR(wider[i] - plain[i], 20.0 * double(i + 1), 1.0) << "ring " << i;
}

TEST_F(WheelRun, RootWithoutParentsIsOneCircle)
{
    gedtest::TImportRun db;
    ASSERT_TRUE(db.ImportLines(gedtest::Wrap(Person(QStringLiteral("I1"), true))));
    TGenerationRequest r = CodeRequest(ckWheel, CodeOf(db, QStringLiteral("I1")));
    r.Root.Boxed = true;
    r.Root.Statistics = true;
    const TGenerationOutcome out = Run(db, r);
    ASSERT_TRUE(out.Ran);
    const TWheelGeometry g = Geometry(Canvas.Ed);
    EXPECT_EQ(g.Radii.size(), 1u);
    EXPECT_TRUE(g.Dividers.empty());
    // The chart's top-left corner is at (100, 100); the statistics box sits below it at x 50.
    int32_t left = INT32_MAX, top = INT32_MAX;
    bool stats = false;
    for (TChartElement *e : Canvas.Ed.Elements()) {
        if (e->Kind == ekGroup && static_cast<TChartGroup *>(e)->Children.size() > 2) {
            stats = true;
            EXPECT_EQ(e->Left, 50 - 10);
            continue;
        }
        left = std::min(left, e->ExtentLeft());
        top = std::min(top, e->ExtentTop());
    }
    EXPECT_TRUE(stats);
    EXPECT_EQ(left, WheelOrigin);
    EXPECT_EQ(top, WheelOrigin);
    EXPECT_EQ(Canvas.Ed.SelectedElements + Canvas.Ed.SelectedGroups, int(Canvas.Ed.Elements().size()));
}

// Five generations from each child of a GEDCOM test file and from a grandchild of Queen Victoria:
// the chart shows exactly the ancestors the Links table has, and its rings and texts are sound.
TEST_F(WheelRun, SharedFilesShowTheirAncestors)
{
    for (const TSharedRoot &c : SharedRoots) {
        SCOPED_TRACE(std::string(c.File) + " " + c.FirstNames);
        const QString path = gedtest::SharedFile(QString::fromLatin1(c.File));
        ORRIMBER_NEED_SHARED(path);
        gedtest::TImportRun db;
        ASSERT_TRUE(db.ImportFile(path));
        const int root = CodeOf(db, QString::fromLatin1(c.FirstNames));
        ASSERT_GT(root, 0);
        Canvas.Ed.ClearChart();
        TGenerationRequest r = CodeRequest(ckWheel, root, 5);
        r.Root.Boxed = true;
        const TGenerationOutcome out = Run(db, r);
        ASSERT_TRUE(out.Ran) << out.Message.toStdString();
        const std::vector<int> codes = ChartCodes(Canvas.Ed);
        const QSet<int> shown(codes.begin(), codes.end());
        EXPECT_EQ(shown, AncestorsFromLinks(*db.Tables->Database(), root, 5));
        EXPECT_EQ(out.People, shown.size());
        EXPECT_EQ(out.DeepestGeneration, 5);
        CheckWheel(Canvas.Ed);
    }
}

// I1's father I2 is the son of I1 and I3: the loop is cut where it returns, with the mark,
// although repeated ancestors are otherwise walked again, and the user hears of it once, with
// duplicates flagged or not.
TEST_F(WheelRun, LoopingParentageFinishes)
{
    gedtest::TImportRun db;
    QStringList records;
    records << Person(QStringLiteral("I1"), true) << Person(QStringLiteral("I2"), true) << Person(QStringLiteral("I3"), false)
            << Family(QStringLiteral("F1"), QStringLiteral("I2"), QString(), {QStringLiteral("I1")})
            << Family(QStringLiteral("F2"), QStringLiteral("I1"), QStringLiteral("I3"), {QStringLiteral("I2")});
    ASSERT_TRUE(db.ImportLines(gedtest::Wrap(records)));
    for (bool flag : {true, false}) {
        SCOPED_TRACE(flag ? "flagged" : "not flagged");
        Canvas.Ed.ClearChart();
        TGenerationRequest r = CodeRequest(ckWheel, CodeOf(db, QStringLiteral("I1")));
        r.Root.FlagDuplicates = flag;
        const TGenerationOutcome out = Run(db, r);
        ASSERT_TRUE(out.Ran) << out.Message.toStdString();
        EXPECT_EQ(out.Cycles, 1);
        EXPECT_TRUE(out.Warning.contains(QStringLiteral("ancestor"))) << out.Warning.toStdString();
        EXPECT_EQ(Host.OwnRelatives, std::vector<int64_t>{CodeOf(db, QStringLiteral("I1"))});
        Host.OwnRelatives.clear();
        EXPECT_EQ(out.People, 3);
        int marks = 0;
        for (TChartText *t : ChartTexts(Canvas.Ed))
            if (t->Text == u"Duplicate") {
                ++marks;
                EXPECT_EQ(t->Font.Colour, RGBColour(255, 0, 0));
            }
        EXPECT_EQ(marks, 1);
        // I1, his father I2, and I2's parents: I1 again, not walked any further, and I3.
        EXPECT_EQ(ChartCodes(Canvas.Ed).size(), 4u);
    }
}

// Everybody descends from one couple: every place of every ring names a person, the ancestors
// of a person met again are walked again, and with "Flag duplicates" each repeat carries the red
// mark (without it, no mark and every box counts as a person).
TEST_F(WheelRun, RepeatedAncestorsFillEveryPlace)
{
    gedtest::TImportRun db;
    constexpr int generations = 4;
    ASSERT_TRUE(db.ImportLines(SiblingCouples(generations)));
    for (bool flag : {true, false}) {
        SCOPED_TRACE(flag ? "flagged" : "not flagged");
        Canvas.Ed.ClearChart();
        TGenerationRequest r = CodeRequest(ckWheel, CodeOf(db, QStringLiteral("I1")));
        r.Root.Boxed = true;
        r.Root.FlagDuplicates = flag;
        const TGenerationOutcome out = Run(db, r);
        ASSERT_TRUE(out.Ran) << out.Message.toStdString();
        EXPECT_EQ(out.DeepestGeneration, generations);
        const TWheelGeometry g = Geometry(Canvas.Ed);
        ASSERT_EQ(g.Radii.size(), size_t(generations + 1));
        CheckWheel(Canvas.Ed);

        // The sector of each name: ring d has 2^d sectors, counted clockwise from north.
        std::map<int, std::set<int>> places;
        std::map<int, int> shown;
        int names = 0, marks = 0;
        for (TChartText *t : ChartTexts(Canvas.Ed)) {
            if (t->Text == u"Duplicate") {
                ++marks;
                EXPECT_EQ(t->Font.Colour, RGBColour(255, 0, 0));
                continue;
            }
            ASSERT_TRUE(t->Text.startsWith(u'#'));
            ++names;
            ++shown[t->Text.mid(1).toInt()];
            const double x = t->Left + t->OriginX, y = t->Top + t->OriginY;
            const int ring = RingAt(g, std::hypot(x - g.Cx, y - g.Cy));
            const double fromNorth = wheel::NormalAngle(AngleOf(g, x, y) + 90);
            places[ring].insert(int(fromNorth / (360.0 / (1 << ring))));
        }
        const int boxes = (1 << (generations + 1)) - 1, persons = 1 + 2 * generations;
        EXPECT_EQ(names, boxes);
        for (int ring = 0; ring <= generations; ++ring)
            EXPECT_EQ(places[ring].size(), size_t(1) << ring) << "ring " << ring;
        for (int gen = 1; gen <= generations; ++gen) {
            EXPECT_EQ(shown[CodeOf(db, QStringLiteral("M%1").arg(gen))], 1 << (gen - 1)) << gen;
            EXPECT_EQ(shown[CodeOf(db, QStringLiteral("W%1").arg(gen))], 1 << (gen - 1)) << gen;
        }
        EXPECT_EQ(marks, flag ? boxes - persons : 0);
        EXPECT_EQ(out.People, flag ? persons : boxes);
        // A parent family counts once for each person's first box (brother and sister count
        // theirs each, as in the ancestral tree), or for every box when repeats are not flagged.
        EXPECT_EQ(out.Families, flag ? 1 + 2 * (generations - 1) : boxes / 2);
    }
}

// Crown Prince Harald of Norway, five generations up: 63 places, of which the two above an
// ancestor with no recorded parents stay empty. The other 61 each name a person: 39 people,
// 22 of them met again and marked.
TEST_F(WheelRun, CollapsedRoyalPedigreeFillsItsPlaces)
{
    const QString path = gedtest::SharedFile(QStringLiteral("gedcom/samples/royal92.ged"));
    ORRIMBER_NEED_SHARED(path);
    gedtest::TImportRun db;
    ASSERT_TRUE(db.ImportFile(path));
    const int root = CodeOf(db, QStringLiteral("Harald"));
    EXPECT_EQ(root, 452);
    const TGenerationOutcome out = Run(db, CodeRequest(ckWheel, root, 5));
    ASSERT_TRUE(out.Ran) << out.Message.toStdString();
    int marks = 0;
    for (TChartText *t : ChartTexts(Canvas.Ed))
        if (t->Text == u"Duplicate") {
            ++marks;
            EXPECT_EQ(t->Font.Colour, RGBColour(255, 0, 0));
        }
    const std::vector<int> codes = ChartCodes(Canvas.Ed);
    EXPECT_EQ(codes.size(), 61u);
    EXPECT_EQ(QSet<int>(codes.begin(), codes.end()).size(), 39);
    EXPECT_EQ(out.People, 39);
    EXPECT_EQ(marks, 61 - 39);
}

// Forty generations of that: 2^41 places. The boxes are counted first, and the chart is refused
// with the "too big" message, told once, whatever "Flag duplicates" says and before anything
// changes; six generations of the same data are drawn.
TEST_F(WheelRun, CollapsedPedigreeBeyondTheLimitIsRefusedAsTooBig)
{
    gedtest::TImportRun db;
    ASSERT_TRUE(db.ImportLines(SiblingCouples(40)));
    TGenerationRequest r = CodeRequest(ckWheel, CodeOf(db, QStringLiteral("I1")));
    for (bool flag : {true, false}) {
        SCOPED_TRACE(flag ? "flagged" : "not flagged");
        Host.TooBig = 0;
        r.Root.FlagDuplicates = flag;
        const int32_t nextId = Canvas.Ed.NextId;
        const TGenerationOutcome out = Run(db, r);
        EXPECT_FALSE(out.Ran);
        EXPECT_EQ(out.Message, QStringLiteral("This chart is too big to import."));
        EXPECT_TRUE(out.TooBig);
        EXPECT_EQ(Host.TooBig, 1);
        EXPECT_TRUE(Canvas.Ed.Elements().empty());
        EXPECT_EQ(Canvas.Ed.NextId, nextId);
    }
    r.Root.AllGenerations = false;
    r.Root.Generations = 6;
    ASSERT_TRUE(Run(db, r).Ran);
    EXPECT_EQ(ChartCodes(Canvas.Ed).size(), 127u);
}

// A father line of 90 generations stops at the ring table's 80 and says so once.
TEST_F(WheelRun, DeepLineStopsAtEightyGenerations)
{
    gedtest::TImportRun db;
    QStringList records;
    for (int g = 0; g <= 90; ++g)
        records << Person(QStringLiteral("I%1").arg(g), true);
    for (int g = 0; g < 90; ++g)
        records << Family(QStringLiteral("F%1").arg(g), QStringLiteral("I%1").arg(g + 1), QString(), {QStringLiteral("I%1").arg(g)});
    ASSERT_TRUE(db.ImportLines(gedtest::Wrap(records)));
    TGenerationRequest r = CodeRequest(ckWheel, CodeOf(db, QStringLiteral("I0")));
    r.Root.Boxed = true;
    const TGenerationOutcome out = Run(db, r);
    ASSERT_TRUE(out.Ran);
    EXPECT_EQ(Host.TooBig, 1);
    EXPECT_FALSE(out.Warning.isEmpty());
    EXPECT_EQ(out.DeepestGeneration, WheelMaxDepth);
    EXPECT_EQ(out.People, WheelMaxDepth + 1);
}

// An abort in either pass leaves the chart as it was.
TEST_F(WheelRun, AbortLeavesTheChartUnchanged)
{
    gedtest::TImportRun db;
    ASSERT_TRUE(db.ImportLines(FullPedigree(3)));
    for (int step : {3, 15 + 5}) { // 15 persons a pass: in the first, then in the second
        SCOPED_TRACE(step);
        TAbortAt abort(step);
        Host.Steps = &abort;
        const int32_t nextId = Canvas.Ed.NextId;
        const TGenerationOutcome out = Run(db, CodeRequest(ckWheel, CodeOf(db, QStringLiteral("I1"))));
        EXPECT_FALSE(out.Ran);
        EXPECT_TRUE(out.Aborted);
        EXPECT_TRUE(Canvas.Ed.Elements().empty());
        EXPECT_EQ(Canvas.Ed.NextId, nextId);
        EXPECT_EQ(abort.Steps, step);
    }
    Host.Steps = nullptr;
}
