#include "chart/ViewIndex.h"

#include "chart/ChartElement.h"
#include "chart/ChartGroup.h"

#include <algorithm>
#include <cmath>

namespace {

// The box as the area test reads it, edges in order: a damaged file may give a negative extent.
void TakeBox(const TChartElement *e, int64_t &left, int64_t &top, int64_t &right, int64_t &bottom)
{
    const int64_t l = e->Left, t = e->Top, r = l + e->Width, b = t + e->Height;
    left = std::min(l, r);
    right = std::max(l, r);
    top = std::min(t, b);
    bottom = std::max(t, b);
}

// An element over more cells than this is kept aside and looked at by every query.
constexpr int64_t MaxCellsPerEntry = 64;
// More moved elements than this (or a share of the chart) and the index is built again.
constexpr size_t MaxLoose = 256;

} // namespace

void TViewIndex::Touch(TChartElement *element)
{
    if (Stale)
        return;
    // A long edit touches many: past the limit a rebuild is cheaper than the bookkeeping.
    if (Touched.size() >= MaxLoose) {
        Stale = true;
        Touched.clear();
        return;
    }
    Touched.push_back(element);
}

void TViewIndex::CellRange(const TEntry &e, int32_t &c0, int32_t &r0, int32_t &c1, int32_t &r1) const
{
    auto cell = [this](int64_t v, int64_t origin, int32_t count) {
        const int64_t c = (v - origin) / CellSize;
        return int32_t(std::clamp<int64_t>(c, 0, count - 1));
    };
    c0 = cell(e.Left, GridLeft, Cols);
    c1 = cell(e.Right, GridLeft, Cols);
    r0 = cell(e.Top, GridTop, Rows);
    r1 = cell(e.Bottom, GridTop, Rows);
}

void TViewIndex::Rebuild(const std::vector<TChartElement *> &list)
{
    ++Rebuilds;
    Stale = false;
    Touched.clear();
    Loose.clear();
    Wide.clear();
    ListData = list.data();
    ListSize = list.size();
    Entries.clear();
    Entries.reserve(list.size());
    int64_t left = INT64_MAX, top = INT64_MAX, right = INT64_MIN, bottom = INT64_MIN;
    double area = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        TChartElement *e = list[i];
        e->IndexSlot = uint32_t(i);
        TEntry entry{e, 0, 0, 0, 0, false};
        TakeBox(e, entry.Left, entry.Top, entry.Right, entry.Bottom);
        left = std::min(left, entry.Left);
        top = std::min(top, entry.Top);
        right = std::max(right, entry.Right);
        bottom = std::max(bottom, entry.Bottom);
        area += double(entry.Right - entry.Left + 1) * double(entry.Bottom - entry.Top + 1);
        Entries.push_back(entry);
    }
    Marks.assign(Entries.size(), 0);
    if (Entries.empty()) {
        Cols = Rows = 1;
        GridLeft = GridTop = 0;
        CellSize = 1;
        CellStart.assign(2, 0);
        CellItems.clear();
        return;
    }
    // Cells about the size of a typical element, and not many more cells than elements.
    const double width = double(right - left + 1), height = double(bottom - top + 1);
    double cell = std::sqrt(area / double(Entries.size()));
    cell = std::max({cell, std::sqrt(width * height / double(Entries.size())), 16.0});
    cell = std::max({cell, width / 4096.0, height / 4096.0});
    CellSize = int64_t(std::ceil(cell));
    GridLeft = left;
    GridTop = top;
    Cols = int32_t(std::min<int64_t>(4096, (right - left) / CellSize + 1));
    Rows = int32_t(std::min<int64_t>(4096, (bottom - top) / CellSize + 1));

    // Counted first, then filled: two passes over flat arrays.
    CellStart.assign(size_t(Cols) * Rows + 1, 0);
    for (uint32_t n = 0; n < Entries.size(); ++n) {
        int32_t c0, r0, c1, r1;
        CellRange(Entries[n], c0, r0, c1, r1);
        if (int64_t(c1 - c0 + 1) * (r1 - r0 + 1) > MaxCellsPerEntry) {
            Wide.push_back(n);
            continue;
        }
        for (int32_t r = r0; r <= r1; ++r)
            for (int32_t c = c0; c <= c1; ++c)
                ++CellStart[size_t(r) * Cols + c + 1];
    }
    for (size_t k = 1; k < CellStart.size(); ++k)
        CellStart[k] += CellStart[k - 1];
    CellItems.assign(CellStart.back(), 0);
    std::vector<uint32_t> fill(CellStart.begin(), CellStart.end() - 1);
    size_t wide = 0;
    for (uint32_t n = 0; n < Entries.size(); ++n) {
        if (wide < Wide.size() && Wide[wide] == n) {
            ++wide;
            continue;
        }
        int32_t c0, r0, c1, r1;
        CellRange(Entries[n], c0, r0, c1, r1);
        for (int32_t r = r0; r <= r1; ++r)
            for (int32_t c = c0; c <= c1; ++c)
                CellItems[fill[size_t(r) * Cols + c]++] = n;
    }
}

// Takes the boxes of the touched elements; false when the list changed under them.
bool TViewIndex::TakeTouched(const std::vector<TChartElement *> &list)
{
    for (TChartElement *e : Touched) {
        while (e->Group)
            e = e->Group;
        const uint32_t n = e->IndexSlot;
        if (n >= Entries.size() || Entries[n].Element != e || list[n] != e)
            return false;
        TEntry &entry = Entries[n];
        int64_t l, t, r, b;
        TakeBox(e, l, t, r, b);
        if (l == entry.Left && t == entry.Top && r == entry.Right && b == entry.Bottom)
            continue;
        entry.Left = l;
        entry.Top = t;
        entry.Right = r;
        entry.Bottom = b;
        if (!entry.Loose) {
            entry.Loose = true;
            Loose.push_back(n);
            if (Loose.size() > MaxLoose)
                return false;
        }
    }
    Touched.clear();
    return true;
}

const std::vector<TChartElement *> &TViewIndex::Query(const std::vector<TChartElement *> &list,
                                                      const TRectI &rect, int32_t margin)
{
    // A list that changed without a word (a different size or storage, another first or
    // last element) is indexed again as well.
    const bool changed = list.data() != ListData || list.size() != ListSize ||
                         (!list.empty() && (Entries.empty() || list.front() != Entries.front().Element ||
                                            list.back() != Entries.back().Element));
    if (Stale || changed || !TakeTouched(list))
        Rebuild(list);

    const int64_t ql = int64_t(rect.left) - margin, qt = int64_t(rect.top) - margin;
    const int64_t qr = int64_t(rect.right) + margin, qb = int64_t(rect.bottom) + margin;
    auto meets = [&](const TEntry &e) { return !(qr < e.Left || e.Right < ql || qb < e.Top || e.Bottom < qt); };

    Found.clear();
    auto take = [&](uint32_t n) {
        if (Marks[n])
            return;
        const TEntry &e = Entries[n];
        if (!meets(e))
            return;
        Marks[n] = 1;
        Found.push_back(n);
    };
    for (uint32_t n : Wide)
        take(n);
    for (uint32_t n : Loose)
        take(n);
    if (!Entries.empty() && !(qr < GridLeft || qb < GridTop)) {
        TEntry probe{nullptr, ql, qt, qr, qb, false};
        int32_t c0, r0, c1, r1;
        CellRange(probe, c0, r0, c1, r1);
        for (int32_t r = r0; r <= r1; ++r)
            for (int32_t c = c0; c <= c1; ++c) {
                const size_t k = size_t(r) * Cols + c;
                for (uint32_t i = CellStart[k]; i < CellStart[k + 1]; ++i) {
                    const uint32_t n = CellItems[i];
                    // A moved element's old cells no longer speak for it.
                    if (!Entries[n].Loose)
                        take(n);
                }
            }
    }

    Answer.clear();
    Answer.reserve(Found.size());
    if (Found.size() * 16 < Entries.size()) {
        std::sort(Found.begin(), Found.end());
        for (uint32_t n : Found) {
            Marks[n] = 0;
            Answer.push_back(Entries[n].Element);
        }
    } else {
        // Most of the chart: a walk over the marks keeps the order without sorting.
        for (size_t n = 0; n < Marks.size(); ++n)
            if (Marks[n]) {
                Marks[n] = 0;
                Answer.push_back(Entries[n].Element);
            }
    }
    return Answer;
}
