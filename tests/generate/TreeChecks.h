/*
 * Builds and checks descendant charts in tests. Leaves, Texts and Lines flatten the chart's groups
 * so that person and family texts can be found by their record links. TLinksTable reads the family
 * structure straight from the Links table, which gives the set of people a tree should hold
 * independently of the generator. The geometric checks return counts, so a correct chart gives
 * zero. TTreeFixture ties a GEDCOM import, a recording editor and a counting host together: Load
 * or LoadFile first, then Run with a root code, then compare PeopleOnChart with Descendants and
 * run the checks.
 */
#pragma once
// Generating a descendant tree from GEDCOM text or files in tests, and the checks every tree
// must pass: who is on it, no overlapping person texts, children below (or right of) their
// parents' marriage.
#include "chart/ChartEditor.h"
#include "chart/ChartGroup.h"
#include "chart/ChartLine.h"
#include "chart/ChartText.h"
#include "data/SqliteDatabase.h"
#include "gedcom/GedcomTestSupport.h"
#include "generate/GenerationRun.h"

#include <QSet>
#include <algorithm>
#include <map>
#include <set>
#include <sqlite3.h>

namespace treetest {

// Every leaf element of the chart, depth first.
inline void Leaves(const std::vector<TChartElement *> &elements, std::vector<TChartElement *> &out)
{
    // Groups are walked recursively and are not themselves added, so nested groups leave only
    // their drawable leaves.
    for (TChartElement *e : elements) {
        if (e->Kind == ekGroup)
            Leaves(static_cast<TChartGroup *>(e)->Children, out);
        else
            out.push_back(e);
    }
}

// The static_cast relies on Kind matching the element's class; Lines below does the same for
// lines.
inline std::vector<TChartText *> Texts(TChartEditor &ed)
{
    std::vector<TChartElement *> all;
    Leaves(ed.Elements(), all);
    std::vector<TChartText *> texts;
    for (TChartElement *e : all)
        if (e->Kind == ekText)
            texts.push_back(static_cast<TChartText *>(e));
    return texts;
}

inline std::vector<TChartLine *> Lines(TChartEditor &ed)
{
    std::vector<TChartElement *> all;
    Leaves(ed.Elements(), all);
    std::vector<TChartLine *> lines;
    for (TChartElement *e : all)
        if (e->Kind == ekLine)
            lines.push_back(static_cast<TChartLine *>(e));
    return lines;
}

// A RecordCode above zero excludes texts that carry no record, for example titles or an unset
// link.
inline bool IsPerson(const TChartText *t) { return t->Link.TableName == u"People" && t->Link.RecordCode > 0; }
inline bool IsFamily(const TChartText *t) { return t->Link.TableName == u"Families" && t->Link.RecordCode > 0; }

// A set, so a person drawn in several texts is counted once.
inline std::set<int> PeopleOnChart(TChartEditor &ed)
{
    std::set<int> codes;
    for (TChartText *t : Texts(ed))
        if (IsPerson(t))
            codes.insert(t->Link.RecordCode);
    return codes;
}

// The family data as the Links table has it.
struct TLinksTable
{
    // Marriages maps a person to the families they are a partner in, Partners maps a family to its
    // partners, and Children maps a family to its children.
    std::map<int, std::vector<int>> Marriages, Children, Partners;
    explicit TLinksTable(TDatabase &db)
    {
        sqlite3_stmt *s = db.Prepare(QStringLiteral("SELECT RecType, PersFam, ChildMarr FROM Links"));
        while (sqlite3_step(s) == SQLITE_ROW) {
            // Rows of type "P" link a person in PersFam to a family in ChildMarr. Every other type
            // is read as a family in PersFam with a child in ChildMarr.
            const QString type = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)));
            const int a = sqlite3_column_int(s, 1), b = sqlite3_column_int(s, 2);
            if (type == u"P") {
                Marriages[a].push_back(b);
                Partners[b].push_back(a);
            } else {
                Children[a].push_back(b);
            }
        }
        // The statement is reset after the walk so it can be stepped again from its first row.
        sqlite3_reset(s);
    }
    // The root, its descendants and their spouses, down `generations` generations (-1: all).
    std::set<int> Descendants(int root, int generations = -1) const
    {
        // seen holds the answer. walked ensures each person's marriages are expanded once, even
        // when the same person is reached along two paths.
        std::set<int> seen{root}, walked;
        std::vector<std::pair<int, int>> todo{{root, 0}};
        while (!todo.empty()) {
            auto [p, depth] = todo.back();
            todo.pop_back();
            if (!walked.insert(p).second)
                continue;
            auto m = Marriages.find(p);
            if (m == Marriages.end())
                continue;
            for (int f : m->second) {
                if (auto pa = Partners.find(f); pa != Partners.end())
                    for (int partner : pa->second)
                        if (partner != p) {
                            seen.insert(partner);
                            break; // the first partner who is not the person
                        }
                // Spouses are added even at the limit, but children are not. For example, root 1
                // with spouse 2 and child 3 in one family, and generations 1, gives {1, 2, 3}; 3's
                // spouses are then added, but 3's children are not, since depth 1 is not below 1.
                if (generations >= 0 && depth >= generations)
                    continue;
                if (auto c = Children.find(f); c != Children.end())
                    for (int child : c->second) {
                        seen.insert(child);
                        todo.push_back({child, depth + 1});
                    }
            }
        }
        return seen;
    }
};

// Pairs of texts of different persons whose boxes overlap (a sweep over the left edges). The
// texts of one person are stacked on the grid and may share the blank below a text's last
// line (its descent).
inline int OverlappingPersonTexts(TChartEditor &ed, QString *first = nullptr)
{
    std::vector<TChartText *> texts;
    for (TChartText *t : Texts(ed))
        if (IsPerson(t))
            texts.push_back(t);
    // Sorting by left edge lets the inner loop stop at the first text that starts at or beyond
    // text i's right extent, since every later text starts further right.
    std::sort(texts.begin(), texts.end(), [](auto *a, auto *b) { return a->Left < b->Left; });
    int overlaps = 0;
    for (size_t i = 0; i < texts.size(); ++i)
        for (size_t j = i + 1; j < texts.size() && texts[j]->Left < texts[i]->ExtentRight(); ++j) {
            const TChartText *a = texts[i], *b = texts[j];
            // Texts of the same record are skipped because one person's texts are stacked. The
            // strict comparisons count edges that only touch as no overlap.
            if (a->Link.RecordCode != b->Link.RecordCode && a->Top < b->ExtentBottom() && b->Top < a->ExtentBottom()) {
                // Only the first overlap is described, to give a failing test one concrete pair to
                // report.
                if (first && overlaps == 0)
                    *first = QStringLiteral("%1 (%2,%3 %4x%5) / %6 (%7,%8 %9x%10)")
                                 .arg(a->Text).arg(a->Left).arg(a->Top).arg(a->Width).arg(a->Height)
                                 .arg(b->Text).arg(b->Left).arg(b->Top).arg(b->Width).arg(b->Height);
                ++overlaps;
            }
        }
    return overlaps;
}

// Children drawn that do not lie below (vertical) or right of (horizontal) a text of their
// parents' marriage.
inline int ChildrenOutOfPlace(TChartEditor &ed, const TLinksTable &links, bool vertical)
{
    // Texts are grouped by record code: person texts under the person, marriage texts under the
    // family.
    std::map<int, std::vector<TChartText *>> names, marriages;
    for (TChartText *t : Texts(ed)) {
        if (IsFamily(t))
            marriages[t->Link.RecordCode].push_back(t);
        else if (IsPerson(t))
            names[t->Link.RecordCode].push_back(t);
    }
    int wrong = 0;
    for (const auto &[family, texts] : marriages) {
        auto c = links.Children.find(family);
        if (c == links.Children.end())
            continue;
        // Children with no text on the chart are skipped, since a generation limit may leave them
        // out.
        for (int child : c->second) {
            auto n = names.find(child);
            if (n == names.end())
                continue;
            for (TChartText *m : texts) {
                // Each marriage text is checked on its own, and the child is in place if any of
                // its texts starts at or past that text's bottom (or right) extent. A family drawn
                // in two texts can therefore add two to the count for one child.
                const bool placed = std::any_of(n->second.begin(), n->second.end(), [&](TChartText *t) {
                    return vertical ? t->Top >= m->ExtentBottom() : t->Left >= m->ExtentRight();
                });
                wrong += placed ? 0 : 1;
            }
        }
    }
    return wrong;
}

inline int FirstPersonCode(TDatabase &db)
{
    // min over an empty table yields one NULL row, which sqlite3_column_int reads as 0, so an
    // empty table gives code 0.
    sqlite3_stmt *s = db.Prepare(QStringLiteral("SELECT min(Code) FROM People"));
    const int code = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int(s, 0) : 0;
    sqlite3_reset(s);
    return code;
}

// Gives 0 when no one has these first names, and the first row returned when several do.
inline int CodeOf(TDatabase &db, const QString &firstNames)
{
    sqlite3_stmt *s = db.Prepare(QStringLiteral("SELECT Code FROM People WHERE Firstnames = ?"));
    TDatabase::Bind(s, 1, firstNames);
    const int code = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int(s, 0) : 0;
    sqlite3_reset(s);
    return code;
}

// Counts what the run asks of its host.
class TCountingHost : public TGenerationHost
{
public:
    // Each callback counts its calls. Every grid-spacing question gets Answer, and the last cycle
    // report's code is kept in CycleCode.
    int TooBig = 0, Cycles = 0, GridQuestions = 0;
    int64_t CycleCode = 0;
    TGridAnswer Answer = TGridAnswer::Yes;
    TProgress *Bar = nullptr;
    TGridAnswer AskGridSpacing(int) override
    {
        ++GridQuestions;
        return Answer;
    }
    void ChartTooBig() override { ++TooBig; }
    void PersonIsOwnRelative(int64_t code) override
    {
        ++Cycles;
        CycleCode = code;
    }
    TProgress *Progress() override { return Bar; }
};

// An editor that records the undo steps asked of it.
class TRecordingEditor : public TChartEditor
{
public:
    int Snapshots = 0, Modified = 0;
    QString LastUndoName;
    void TakeUndoSnapshot(const QString &action) override
    {
        ++Snapshots;
        LastUndoName = action;
    }
    void MarkModified() override { ++Modified; }
};

// A GEDCOM import and the chart generated from it.
class TTreeFixture
{
public:
    gedtest::TImportRun Import;
    TRecordingEditor Editor;
    TCountingHost Host;
    TGenerationRequest Request;
    TGenerationOutcome Outcome;

    TTreeFixture()
    {
        Request.Options = DefaultImportOptions();
        Request.UndoName = QStringLiteral("descendant tree from test");
    }
    TDatabase &Db() { return *Import.Tables->Database(); }
    // Loading succeeds only if the import returned true and its result shows the import started.
    bool Load(const QStringList &records) { return Import.ImportLines(gedtest::Wrap(records)) && Import.Result.Started; }
    bool LoadFile(const QString &path) { return Import.ImportFile(path) && Import.Result.Started; }
    // Request is reused across calls, so each Run only replaces the root code, and the last
    // outcome stays in Outcome for inspection.
    const TGenerationOutcome &Run(int root)
    {
        Request.RootCode = root;
        Outcome = RunGeneration(Editor, *Import.Tables, Request, -1, Host);
        return Outcome;
    }
};

} // namespace treetest
