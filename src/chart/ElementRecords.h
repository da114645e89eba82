#pragma once
// Element records in chart data: creating an element from its kind code and reading one
// record into a list.
#include <cstdint>
#include <vector>

class TChartElement;
class TChartReader;

// A new element of the kind, or none for an unknown kind code.
TChartElement *CreateElementOfKind(uint8_t kind, int32_t id);

// Reads one element record (kind, Id from version 400 on, the rest by the element itself) and
// appends the element to `list`; a failed record leaves nothing behind.
bool ReadElement(std::vector<TChartElement *> &list, TChartReader &stream);

// Frees an element that was read but never placed in a chart (a group with its children),
// leaving the chart's database link counts as they are.
void FreeUnplacedElement(TChartElement *element);
