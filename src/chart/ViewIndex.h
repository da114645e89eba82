#pragma once
// A spatial index of the chart's top-level elements, so that painting a small part of a huge
// chart looks only at the elements near it. It is a cache over the element list: a change to
// the list marks it stale (rebuilt on the next query), and an element that may have moved is
// touched (its new box is taken at the next query without a rebuild, while few have moved).
//
// A query answers a superset of the elements whose box meets a rectangle, in painting order;
// the caller keeps its own exact test. Boxes of lines grow with the view scale (their handles'
// room), so the caller widens the rectangle by that room.
#include "chart/ChartTypes.h"

#include <cstdint>
#include <vector>

class TChartElement;

class TViewIndex
{
public:
    // The top-level list changed (elements added, removed, reordered, grouped, a different
    // state made live).
    void Invalidate() { Stale = true; }
    // An element, or something inside it, may have moved or resized.
    void Touch(TChartElement *element);

    // The top-level elements of `list` whose box, as last indexed, meets `rect` widened by
    // `margin` on every side, in list order. The answer stays valid until the next query.
    const std::vector<TChartElement *> &Query(const std::vector<TChartElement *> &list,
                                              const TRectI &rect, int32_t margin);

    // How often the index was built from scratch; lets tests see that moves are taken in step.
    int64_t Rebuilds = 0;

private:
    struct TEntry
    {
        TChartElement *Element;
        int64_t Left, Top, Right, Bottom; // inclusive of the right and bottom edges, as the box test
        bool Loose;                       // moved since the build: found in Loose, not in the cells
    };

    void Rebuild(const std::vector<TChartElement *> &list);
    bool TakeTouched(const std::vector<TChartElement *> &list);
    void CellRange(const TEntry &e, int32_t &c0, int32_t &r0, int32_t &c1, int32_t &r1) const;

    std::vector<TEntry> Entries;      // in list order
    std::vector<uint32_t> CellStart;  // Cols * Rows + 1 offsets into CellItems
    std::vector<uint32_t> CellItems;  // entry numbers per cell
    std::vector<uint32_t> Wide;       // entries over too many cells: always looked at
    std::vector<uint32_t> Loose;      // entries that moved since the build
    std::vector<TChartElement *> Touched;
    std::vector<uint8_t> Marks;       // per entry, while a query runs
    std::vector<uint32_t> Found;
    std::vector<TChartElement *> Answer;
    int64_t GridLeft = 0, GridTop = 0;
    int64_t CellSize = 1;
    int32_t Cols = 0, Rows = 0;
    // What the list looked like at the build, to notice a change nobody reported.
    const void *ListData = nullptr;
    size_t ListSize = 0;
    bool Stale = true;
};
