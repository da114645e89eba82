#pragma once
// Shared by the wheel and ancestral tree tests: a family database imported from GEDCOM lines or
// a shared file, a request whose names show the person's code, the ancestors computed straight
// from the Links table, and a host that counts what it was told.
#include "chart/ChartEditor.h"
#include "chart/ChartGroup.h"
#include "chart/ChartText.h"
#include "gedcom/GedcomTestSupport.h"
#include "generate/GenerationRun.h"

#include <QSet>
#include <functional>
#include <map>
#include <vector>

namespace ancestors {

// Name texts show "#" + the person's code, so a chart can be read back without links.
inline TGenerationRequest CodeRequest(int kind, int root, int generations = 0)
{
    TGenerationRequest r;
    r.Kind = kind;
    r.RootCode = root;
    r.UndoName = QStringLiteral("test chart");
    r.SourceText = QStringLiteral("\"test.ged\"");
    r.Options = DefaultImportOptions();
    r.Options.Formats[dtName] = {QStringLiteral("#<Code>")};
    r.Root.AllGenerations = generations <= 0;
    r.Root.Generations = generations;
    r.Root.Statistics = false;
    r.Root.MarriageDetails = false;
    r.Root.PersonDetails = false;
    return r;
}

// The codes of the persons a chart shows, once for each time they are shown.
inline void CollectCodes(const TChartElement *e, std::vector<int> &codes)
{
    if (e->Kind == ekGroup) {
        for (const TChartElement *c : static_cast<const TChartGroup *>(e)->Children)
            CollectCodes(c, codes);
    } else if (e->Kind == ekText) {
        const QString &text = static_cast<const TChartText *>(e)->Text;
        if (text.startsWith(u'#'))
            codes.push_back(text.mid(1).toInt());
    }
}
inline std::vector<int> ChartCodes(TChartEditor &ed)
{
    std::vector<int> codes;
    for (const TChartElement *e : ed.Elements())
        CollectCodes(e, codes);
    return codes;
}

// Every text element of the chart, groups opened.
inline void CollectTexts(TChartElement *e, std::vector<TChartText *> &out)
{
    if (e->Kind == ekGroup) {
        for (TChartElement *c : static_cast<TChartGroup *>(e)->Children)
            CollectTexts(c, out);
    } else if (e->Kind == ekText) {
        out.push_back(static_cast<TChartText *>(e));
    }
}
inline std::vector<TChartText *> ChartTexts(TChartEditor &ed)
{
    std::vector<TChartText *> out;
    for (TChartElement *e : ed.Elements())
        CollectTexts(e, out);
    return out;
}

// The ancestors of root up to the given number of generations (all when 0 or less), read
// straight from the Links and People tables: a child's family is the first "F" row naming the
// child, a family's father and mother its first male and first female partner.
inline QSet<int> AncestorsFromLinks(TDatabase &db, int root, int generations)
{
    TTable links(std::shared_ptr<TDatabase>(&db, [](TDatabase *) {}), QStringLiteral("Links"));
    TTable people(std::shared_ptr<TDatabase>(&db, [](TDatabase *) {}), QStringLiteral("People"));
    EXPECT_TRUE(links.Open() && people.Open() && links.SetIndex(QStringLiteral("CFMIdx")));
    std::map<int, int> familyOf;
    std::map<int, std::pair<int, int>> partners;
    for (bool ok = links.First(); ok && !links.Eof(); ok = links.Next()) {
        const int pf = int(links.AsInteger(QStringLiteral("PersFam"))), cm = int(links.AsInteger(QStringLiteral("ChildMarr")));
        if (links.AsString(QStringLiteral("RecType")) == QStringLiteral("F")) {
            familyOf.emplace(cm, pf);
        } else if (people.FindKey({pf})) {
            auto &p = partners[cm];
            int &slot = people.AsBoolean(QStringLiteral("Male")) ? p.first : p.second;
            if (slot == 0)
                slot = pf;
        }
    }
    QSet<int> seen{root};
    std::vector<int> level{root};
    for (int g = 0; (generations <= 0 || g < generations) && !level.empty(); ++g) {
        std::vector<int> next;
        for (int person : level) {
            auto f = familyOf.find(person);
            if (f == familyOf.end())
                continue;
            for (int parent : {partners[f->second].first, partners[f->second].second})
                if (parent > 0 && !seen.contains(parent)) {
                    seen.insert(parent);
                    next.push_back(parent);
                }
        }
        level = std::move(next);
    }
    return seen;
}

class TCountingHost : public TGenerationHost
{
public:
    void ChartTooBig() override { ++TooBig; }
    TProgress *Progress() override { return Steps ? Steps : nullptr; }
    void SwitchSnapOff() override { ++SnapOff; }
    void PersonIsOwnRelative(int64_t code) override { OwnRelatives.push_back(code); }
    int TooBig = 0, SnapOff = 0;
    std::vector<int64_t> OwnRelatives;
    TProgress *Steps = nullptr;
};

// Asks to abort at the given step.
class TAbortAt : public TProgress
{
public:
    explicit TAbortAt(int step) : At(step) {}
    void Begin(int64_t, const QString &, bool) override {}
    bool Step() override { return ++Steps < At; }
    void End() override {}
    int At, Steps = 0;
};

// GEDCOM lines for individuals and families: person(xref, sex), family(xref, husband, wife,
// children).
inline QStringList Person(const QString &id, bool male)
{
    return {QStringLiteral("0 @%1@ INDI").arg(id), QStringLiteral("1 NAME %1 /Test/").arg(id),
            male ? QStringLiteral("1 SEX M") : QStringLiteral("1 SEX F")};
}
inline QStringList Family(const QString &id, const QString &husband, const QString &wife, const QStringList &children)
{
    QStringList l{QStringLiteral("0 @%1@ FAM").arg(id)};
    if (!husband.isEmpty())
        l << QStringLiteral("1 HUSB @%1@").arg(husband);
    if (!wife.isEmpty())
        l << QStringLiteral("1 WIFE @%1@").arg(wife);
    for (const QString &c : children)
        l << QStringLiteral("1 CHIL @%1@").arg(c);
    return l;
}

// A full pedigree of the given number of generations above the root I1: person n has the
// parents 2n (father) and 2n + 1 (mother), in family Fn.
inline QStringList FullPedigree(int generations)
{
    QStringList records;
    const int last = (1 << (generations + 1)) - 1;
    for (int n = 1; n <= last; ++n)
        records << Person(QStringLiteral("I%1").arg(n), n == 1 || n % 2 == 0);
    for (int n = 1; 2 * n + 1 <= last; ++n)
        records << Family(QStringLiteral("F%1").arg(n), QStringLiteral("I%1").arg(2 * n), QStringLiteral("I%1").arg(2 * n + 1),
                          {QStringLiteral("I%1").arg(n)});
    return gedtest::Wrap(records);
}

// A line of eight generations above the root I1 (Mg and Wg the parents in generation g),
// then couples who are brother and sister up to generation `generations`, so that every
// couple from generation 8 upward shares its ancestors.
inline QStringList CollapsedPedigree(int generations)
{
    QStringList records;
    records << Person(QStringLiteral("I1"), true);
    for (int g = 1; g <= generations; ++g) {
        records << Person(QStringLiteral("M%1").arg(g), true) << Person(QStringLiteral("W%1").arg(g), false);
        const QStringList children = g == 1 ? QStringList{QStringLiteral("I1")}
                                     : g <= 8 ? QStringList{QStringLiteral("M%1").arg(g - 1)}
                                              : QStringList{QStringLiteral("M%1").arg(g - 1), QStringLiteral("W%1").arg(g - 1)};
        records << Family(QStringLiteral("F%1").arg(g), QStringLiteral("M%1").arg(g), QStringLiteral("W%1").arg(g), children);
    }
    return gedtest::Wrap(records);
}

// Everybody descends from one couple: the root I1 is the child of M1 and W1, and for every
// generation g below `generations` Mg and Wg are brother and sister, the children of Mg+1 and
// Wg+1. Generation g fills its 2^g places with Mg and Wg alone.
inline QStringList SiblingCouples(int generations)
{
    QStringList records;
    records << Person(QStringLiteral("I1"), true);
    for (int g = 1; g <= generations; ++g) {
        records << Person(QStringLiteral("M%1").arg(g), true)
                << Person(QStringLiteral("W%1").arg(g), false);
        const QStringList children = g == 1 ? QStringList{QStringLiteral("I1")}
                                            : QStringList{QStringLiteral("M%1").arg(g - 1),
                                                          QStringLiteral("W%1").arg(g - 1)};
        records << Family(QStringLiteral("F%1").arg(g), QStringLiteral("M%1").arg(g),
                          QStringLiteral("W%1").arg(g), children);
    }
    return gedtest::Wrap(records);
}

// The code the import gave the individual with this xref.
inline int CodeOf(gedtest::TImportRun &run, const QString &name)
{
    TTable t(run.Tables->Database(), QStringLiteral("People"));
    EXPECT_TRUE(t.Open());
    for (bool ok = t.First(); ok && !t.Eof(); ok = t.Next())
        if (t.AsString(QStringLiteral("Firstnames")) == name)
            return int(t.AsInteger(QStringLiteral("Code")));
    ADD_FAILURE() << "no person " << name.toStdString();
    return 0;
}

} // namespace ancestors

// The roots the ancestral and wheel tests take from the shared files: each child of a GEDCOM
// test file and a grandchild of Queen Victoria.
struct TSharedRoot
{
    const char *File;
    const char *FirstNames;
};
inline constexpr TSharedRoot SharedRoots[] = {{"gedcom/torture/TGC55C.ged", "Chris Locked"},
                                              {"gedcom/torture/TGC55C.ged", "Sandy Privacy"},
                                              {"gedcom/torture/TGC55C.ged", "Pat Smith"},
                                              {"gedcom/samples/royal92.ged", "George_V"}};
