#pragma once
// The elements of a chart as a JSON list, for `orrimber info --elements`.
#include <QJsonArray>
#include <vector>

class TChartElement;

// Every element in file order, depth first through groups (a group before its children).
QJsonArray ElementsListJson(const std::vector<TChartElement *> &elements);
