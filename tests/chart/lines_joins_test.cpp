// Joins among copies: cloning boxes and lines and re-creating the joins between the copies.
#include "chart/ChartLine.h"
#include "chart/ChartShape.h"
#include "chart/CopiedJoins.h"
#include "lines_support.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <memory>
#include <random>

namespace {

int CountJoins(const TChartElement &box, const TChart1D *line, bool atStart)
{
    return int(std::count_if(box.Joins.begin(), box.Joins.end(), [&](const TJoin *j) {
        return j->Line == line && j->AtStart == (atStart ? 1 : 0);
    }));
}

} // namespace

TEST(CopiedJoins, BoxCopiedWithOneOfItsTwoLinesKeepsOnlyThatJoin)
{
    TLineCanvas canvas(10, 10);
    auto box = std::make_unique<TChartShape>(0);
    auto first = std::make_unique<TChartLine>(0);
    auto second = std::make_unique<TChartLine>(0);
    box->AttachLine(first.get(), true);
    box->AttachLine(second.get(), false);

    std::unique_ptr<TChartElement> lineCopy(first->Clone());
    std::unique_ptr<TChartElement> boxCopy(box->Clone());
    auto *copiedLine = static_cast<TChartLine *>(lineCopy.get());
    EXPECT_EQ(copiedLine->StartBox, nullptr); // a clone is free until relinked
    SortCopyRefs();
    ASSERT_EQ(canvas.Ed.CopyRefs.front().Source, box.get());
    for (const TCopyXRef &ref : canvas.Ed.CopyRefs)
        RelinkCopiedJoins(ref.Source, ref.Copy);

    ASSERT_EQ(boxCopy->Joins.size(), 1u);
    EXPECT_EQ(CountJoins(*boxCopy, copiedLine, true), 1);
    EXPECT_EQ(copiedLine->StartBox, boxCopy.get());
    EXPECT_EQ(copiedLine->EndBox, nullptr);
    // The originals are untouched.
    EXPECT_EQ(box->Joins.size(), 2u);
    EXPECT_EQ(first->StartBox, box.get());
    EXPECT_EQ(second->EndBox, box.get());

    // Freeing the copied box leaves the copied line free, and the originals joined.
    boxCopy.reset();
    EXPECT_EQ(copiedLine->StartBox, nullptr);
    EXPECT_EQ(first->StartBox, box.get());
}

TEST(CopiedJoins, EveryPositionInTheSortedListIsFound)
{
    // Lines at every place of lists of several lengths, with Ids out of creation order, so
    // that the search meets its answer at the edges and in the middle.
    for (int count = 1; count <= 9; ++count) {
        SCOPED_TRACE(count);
        TLineCanvas canvas(10, 10);
        std::vector<int32_t> ids;
        for (int i = 0; i < count; ++i)
            ids.push_back(100 + 7 * i);
        std::shuffle(ids.begin(), ids.end(), std::mt19937(count));
        auto box = std::make_unique<TChartShape>(50);
        std::vector<std::unique_ptr<TChartLine>> lines;
        for (int i = 0; i < count; ++i) {
            lines.push_back(std::make_unique<TChartLine>(ids[i]));
            box->AttachLine(lines.back().get(), i % 2 == 0);
        }
        std::vector<std::unique_ptr<TChartElement>> copies;
        for (auto &line : lines)
            copies.emplace_back(line->Clone());
        std::unique_ptr<TChartElement> boxCopy(box->Clone());
        SortCopyRefs();
        RelinkCopiedJoins(box.get(), boxCopy.get());
        ASSERT_EQ(boxCopy->Joins.size(), size_t(count));
        for (int i = 0; i < count; ++i) {
            auto *copy = static_cast<TChartLine *>(copies[i].get());
            EXPECT_EQ(CountJoins(*boxCopy, copy, i % 2 == 0), 1) << "line " << i;
            EXPECT_EQ(i % 2 == 0 ? copy->StartBox : copy->EndBox, boxCopy.get());
        }
        copies.clear(); // lines before boxes, either order must be safe
    }
}

TEST(CopiedJoins, NothingHappensWithoutCopiesAndLinesSharingAnIdAreStillFound)
{
    TLineCanvas canvas(10, 10);
    auto box = std::make_unique<TChartShape>(1);
    auto line = std::make_unique<TChartLine>(2);
    box->AttachLine(line.get(), true);
    std::unique_ptr<TChartElement> boxCopy(box->Clone());
    canvas.Ed.CopyRefs.clear();
    RelinkCopiedJoins(box.get(), boxCopy.get());
    EXPECT_TRUE(boxCopy->Joins.empty());

    // A damaged chart may hold two elements with one Id: both joins are re-created.
    auto twin = std::make_unique<TChartLine>(2);
    auto other = std::make_unique<TChartShape>(3);
    box->AttachLine(twin.get(), false);
    canvas.Ed.CopyRefs.clear();
    boxCopy.reset(box->Clone());
    std::unique_ptr<TChartElement> lineCopy(line->Clone());
    std::unique_ptr<TChartElement> twinCopy(twin->Clone());
    std::unique_ptr<TChartElement> otherCopy(other->Clone());
    SortCopyRefs(); // box 1, line 2, twin 2, other 3: the search closes in on the line's place
    RelinkCopiedJoins(box.get(), boxCopy.get());
    EXPECT_EQ(CountJoins(*boxCopy, static_cast<TChart1D *>(lineCopy.get()), true), 1);
    EXPECT_EQ(CountJoins(*boxCopy, static_cast<TChart1D *>(twinCopy.get()), false), 1);
}
