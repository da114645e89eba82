#pragma once
// Moves the point geometry an element holds besides its box: a line's two end points, and a
// curved line's end points and circle box. Box-like elements have none.
#include <cstdint>

class TChartElement;

void MoveElementPoints(TChartElement *element, int32_t dx, int32_t dy);
