// The view's spatial index against a plain walk over the chart: after every kind of change
// (adding, moving, resizing, deleting, grouping, ungrouping, reordering, undo and redo, a
// zoom) a query answers exactly the elements the walk finds, in painting order.
#include "app/FamilyGridChart.h"
#include "chart/ChartEditor.h"
#include "chart/ChartGroup.h"
#include "chart/ChartLine.h"
#include "chart/ChartShape.h"
#include "chart/ChartText.h"
#include "chart/ElementPoints.h"
#include "chart/UndoHistory.h"
#include "messages/MessageCatalogue.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The reference answer: each shown top-level element whose box meets r, in list order, which is
// painting order.
std::vector<TChartElement *> Walk(TChartEditor &ed, const TRectI &r)
{
    std::vector<TChartElement *> found;
    for (TChartElement *e : ed.Elements())
        if (e->Shown && e->IntersectsRect(r, false))
            found.push_back(e);
    return found;
}

// The index's candidates pass through the same filter as Walk, so extra candidates drop out; a
// result equal to Walk's shows the index missed none and kept their order.
std::vector<TChartElement *> Indexed(TChartEditor &ed, const TRectI &r)
{
    // The room the view gives lines, whose boxes grow with the scale.
    const int32_t room = int32_t(std::ceil(ed.HandleWidth() * double(ed.Draw.S))) + 2;
    std::vector<TChartElement *> found;
    for (TChartElement *e : ed.ViewIndex.Query(ed.Elements(), r, room))
        if (e->Shown && e->IntersectsRect(r, false))
            found.push_back(e);
    return found;
}

// Windows of three sizes over the chart and around it, each compared with the walk.
void ExpectInStep(TChartEditor &ed, const std::string &when)
{
    // The bounds start at 0,0 so the origin is always inside the area tried.
    TRectI all{0, 0, 0, 0};
    for (TChartElement *e : ed.Elements()) {
        all.left = std::min(all.left, e->Left);
        all.top = std::min(all.top, e->Top);
        all.right = std::max(all.right, e->Left + e->Width);
        all.bottom = std::max(all.bottom, e->Top + e->Height);
    }
    int windows = 0, hits = 0;
    for (int32_t size : {250, 1800, 9000}) {
        // Windows step by 70% of their size, so neighbours overlap, and start and end a full size
        // beyond the chart so empty windows around it are tried too.
        for (int64_t y = int64_t(all.top) - size; y <= all.bottom + size; y += size * 7 / 10)
            for (int64_t x = int64_t(all.left) - size; x <= all.right + size; x += size * 7 / 10) {
                const TRectI r{int32_t(x), int32_t(y), int32_t(x + size), int32_t(y + size)};
                const auto expected = Walk(ed, r);
                ASSERT_EQ(Indexed(ed, r), expected) << when << ": window " << x << "," << y << " size " << size;
                ++windows;
                hits += expected.empty() ? 0 : 1;
            }
    }
    // At least one window must find something, or all the comparisons could pass on empty answers;
    // the whole chart is compared last.
    ASSERT_GT(hits, 0) << when;
    ASSERT_EQ(Indexed(ed, all), Walk(ed, all)) << when << ": the whole chart";
}

struct ViewIndexFixture : ::testing::Test
{
    TChartEditor Ed;
    TScopedEditor Scope{Ed};
    TChartText *Loose = nullptr;
    TChartLine *Line = nullptr;

    void SetUp() override
    {
        LoadLanguageTable(LangEnglish);
        // An 8 by 8 family grid gives the many groups the changes below pick by position.
        familygrid::Generate(Ed, 8, 8);
        // A frame over much of the chart (more cells than an element is filed under), a
        // top-level text and a line on their own.
        auto *frame = new TChartShape(0);
        frame->Left = -200;
        frame->Top = -200;
        frame->Width = 4000;
        frame->Height = 1100;
        frame->Brush.Style = bsClearCode;
        Ed.AddElement(frame);
        Loose = new TChartText(0);
        Loose->Text = QStringLiteral("Notes");
        Loose->Left = 1500;
        Loose->Top = 1300;
        // The wrap width is set before Measure, which lays out the text from it.
        Loose->TextWidth = 300;
        Loose->Measure();
        Ed.AddElement(Loose);
        Line = new TChartLine(0);
        Line->X1 = 100;
        Line->Y1 = 1200;
        Line->X2 = 2600;
        Line->Y2 = 1200;
        Line->Pen.Width = 1;
        // A line's bounds come from its end points, so UpdateBounds must follow any change to
        // them.
        Line->UpdateBounds();
        Ed.AddElement(Line);
    }

    // The nth top-level group in list order, or null if there are fewer.
    TChartGroup *GroupAt(size_t n)
    {
        size_t seen = 0;
        for (TChartElement *e : Ed.Elements())
            if (e->Kind == ekGroup && seen++ == n)
                return static_cast<TChartGroup *>(e);
        return nullptr;
    }
};

struct TChange
{
    const char *Name;
    std::function<void(ViewIndexFixture &)> Apply;
};

// Edits made directly on fields are followed by Invalidate or UpdateBounds, which is how the view
// learns of them; the index must stay in step either way.
const TChange Changes[] = {
    {"add a box far away", [](ViewIndexFixture &f) {
         auto *box = new TChartShape(0);
         box->Left = 40000;
         box->Top = 30000;
         box->Width = box->Height = 80;
         f.Ed.AddElement(box);
     }},
    {"move a group", [](ViewIndexFixture &f) { f.GroupAt(3)->MoveBy(2500, 900); }},
    {"move a line's ends", [](ViewIndexFixture &f) {
         MoveElementPoints(f.Line, 300, 5000);
         f.Line->UpdateBounds();
     }},
    {"grow a text with its font", [](ViewIndexFixture &f) {
         TFontSpec font = f.Loose->Font;
         font.Height *= 6;
         f.Loose->SetFont(font);
     }},
    {"delete a group", [](ViewIndexFixture &f) {
         TChartGroup *g = f.GroupAt(10);
         auto &top = f.Ed.Elements();
         // The group is taken out of the top-level list before it is deleted.
         top.erase(std::find(top.begin(), top.end(), g));
         delete g;
     }},
    {"group three elements", [](ViewIndexFixture &f) {
         auto *g = new TChartGroup(0);
         g->AddChild(f.GroupAt(20));
         g->AddChild(f.Loose);
         g->AddChild(f.Line);
         g->RecalcBounds();
         f.Ed.AddElement(g);
     }},
    {"ungroup a couple", [](ViewIndexFixture &f) {
         TChartGroup *g = f.GroupAt(5);
         // The children are released before the empty group is removed and deleted.
         g->ReleaseChildren(true);
         auto &top = f.Ed.Elements();
         top.erase(std::find(top.begin(), top.end(), g));
         delete g;
     }},
    {"bring an element forward", [](ViewIndexFixture &f) {
         auto &top = f.Ed.Elements();
         // Swapping changes painting order; both elements are invalidated so the index follows.
         std::swap(top[2], top[3]);
         top[2]->Invalidate();
         top[3]->Invalidate();
     }},
    {"a box of negative size, as a damaged file may hold", [](ViewIndexFixture &f) {
         auto *box = new TChartShape(0);
         box->Left = 3000;
         box->Top = 900;
         // A negative width and height put the box's far edges left of and above its Left and Top.
         box->Width = -700;
         box->Height = -300;
         f.Ed.AddElement(box);
     }},
    {"hide a group", [](ViewIndexFixture &f) { f.GroupAt(7)->Shown = false; }},
    {"zoom out to 2 %", [](ViewIndexFixture &f) {
         // A scale of 50 is a zoom of 2%; bounds are updated, and the room given to lines grows
         // with the scale.
         f.Ed.Draw.S = 50.0f;
         for (TChartElement *e : f.Ed.Elements())
             e->UpdateBounds();
     }},
    {"move more groups than are taken one by one", [](ViewIndexFixture &f) {
         // Sixty groups are each moved five times; the answers must match however the index takes
         // that many moves.
         for (size_t n = 0; n < 60; ++n)
             for (int k = 0; k < 5; ++k)
                 f.GroupAt(n)->MoveBy(37, -11);
     }},
};

// Lets the test framework print a change by its name.
void PrintTo(const TChange &change, std::ostream *os)
{
    *os << change.Name;
}

class ViewIndexChange : public ViewIndexFixture, public ::testing::WithParamInterface<TChange>
{
};

TEST_P(ViewIndexChange, AnswersWhatTheWalkFinds)
{
    ExpectInStep(Ed, "before");
    GetParam().Apply(*this);
    ExpectInStep(Ed, std::string("after: ") + GetParam().Name);
}

// Test names keep letters and digits only; every other character of a change's name becomes an
// underscore.
INSTANTIATE_TEST_SUITE_P(Changes, ViewIndexChange, ::testing::ValuesIn(Changes),
                         [](const auto &info) {
                             std::string name = info.param.Name;
                             for (char &c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

TEST_F(ViewIndexFixture, UndoAndRedoOfAMoveStayInStep)
{
    TUndoHistory history(Ed);
    ExpectInStep(Ed, "before");
    // The snapshot is taken before the move so Undo restores the earlier positions, which the
    // index must follow, and Redo moves them back.
    history.TakeSnapshot(QStringLiteral("move"), QString());
    GroupAt(2)->MoveBy(-900, 3000);
    // The line is invalidated too, though it does not move.
    Line->Invalidate();
    ExpectInStep(Ed, "moved");
    ASSERT_TRUE(history.Undo());
    ExpectInStep(Ed, "undone");
    ASSERT_TRUE(history.Redo());
    ExpectInStep(Ed, "redone");
}

TEST_F(ViewIndexFixture, AFewMovesAreTakenWithoutBuildingAgain)
{
    ExpectInStep(Ed, "before");
    // Rebuilds counts full rebuilds of the index: two moves add none, while adding an element,
    // which changes the list, adds exactly one.
    const int64_t built = Ed.ViewIndex.Rebuilds;
    GroupAt(1)->MoveBy(5000, 0);
    Loose->Left += 700;
    Loose->Invalidate();
    ExpectInStep(Ed, "after two moves");
    EXPECT_EQ(Ed.ViewIndex.Rebuilds, built);
    // Adding an element changes the list: built again.
    auto *box = new TChartShape(0);
    box->Width = box->Height = 10;
    Ed.AddElement(box);
    ExpectInStep(Ed, "after an addition");
    EXPECT_EQ(Ed.ViewIndex.Rebuilds, built + 1);
}

TEST(ViewIndex, AnEmptyChartAnswersNothing)
{
    TChartEditor ed;
    TScopedEditor scope(ed);
    // An empty chart answers nothing, one box added is found, and after ClearChart nothing is
    // found again.
    EXPECT_TRUE(ed.ViewIndex.Query(ed.Elements(), TRectI{0, 0, 100, 100}, 5).empty());
    auto *box = new TChartShape(0);
    box->Left = 50;
    box->Width = box->Height = 10;
    ed.AddElement(box);
    EXPECT_EQ(ed.ViewIndex.Query(ed.Elements(), TRectI{0, 0, 100, 100}, 5).size(), 1u);
    ed.ClearChart();
    EXPECT_TRUE(ed.ViewIndex.Query(ed.Elements(), TRectI{0, 0, 100, 100}, 5).empty());
}

} // namespace
