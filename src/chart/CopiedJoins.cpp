#include "chart/CopiedJoins.h"

#include "chart/ChartEditor.h"
#include "chart/ChartElement.h"

#include <algorithm>

namespace {

// The copy-reference entry whose source is the line, or null.
const TCopyXRef *FindCopyRef(const std::vector<TCopyXRef> &refs, const TChartElement *line)
{
    const int64_t id = line->Id;
    int64_t low = 0, high = int64_t(refs.size()) - 1;
    while (low < high - 1) {
        const int64_t middle = low + (high - low) / 2;
        if (refs[middle].Source == line)
            return &refs[middle];
        if (refs[middle].Source->Id < id)
            low = middle;
        else
            high = middle;
    }
    for (int64_t i = low; i <= high; ++i)
        if (refs[i].Source == line)
            return &refs[i];
    // Elements that share an Id (only a damaged chart has them) can hide the line beside the
    // range the search closed in on; look through the run of equal Ids.
    for (int64_t i = low - 1; i >= 0 && refs[i].Source->Id == id; --i)
        if (refs[i].Source == line)
            return &refs[i];
    for (int64_t i = high + 1; i < int64_t(refs.size()) && refs[i].Source->Id == id; ++i)
        if (refs[i].Source == line)
            return &refs[i];
    return nullptr;
}

} // namespace

void SortCopyRefs()
{
    std::vector<TCopyXRef> &refs = Editor().CopyRefs;
    std::stable_sort(refs.begin(), refs.end(), [](const TCopyXRef &a, const TCopyXRef &b) {
        return a.Source->Id < b.Source->Id;
    });
}

void RelinkCopiedJoins(TChartElement *source, TChartElement *copy)
{
    const std::vector<TCopyXRef> &refs = Editor().CopyRefs;
    if (refs.empty() || !source || !copy || source == copy)
        return;
    for (const TJoin *join : source->Joins) {
        if (!join->Line)
            continue;
        const TCopyXRef *ref = FindCopyRef(refs, join->Line);
        if (!ref || !ref->Copy || ref->Copy->Kind != ekLine)
            continue;
        copy->AttachLine(static_cast<TChart1D *>(ref->Copy), join->AtStart != 0);
    }
}
