#pragma once
// Loading a chart file for the companion's commands.
#include "chart/ChartFile.h"

#include <QString>
#include <QTextStream>
#include <optional>

class QJsonObject;
class TChartEditor;
class TPageSetup;
struct TPageBlock;

// Reads the chart file into the editor's chart. Answers the read code (0 read, 1 read failure,
// 2 not a chart file, 3 version 1 file); on failure writes the message to `err`.
int LoadChartForCli(const QString &path, TChartEditor &editor, TChartReadResult &result,
                    QTextStream &err);

// The union of the top-level elements' extents, or an empty box for an empty chart.
TRectI ChartExtent(const std::vector<TChartElement *> &elements);

// "C1,R1,C2,R2": a block of page cells, corners in either order; false for anything else.
bool ParsePageBlock(const QString &text, TPageBlock &block);

// The block a command prints or exports: the one asked for, else the chart's selected block,
// else every cell that holds elements. False with `error` set when the chart has nothing to
// print or the block would need more pages than a command makes at once. The page setup's
// cell size must be set (SetNonPrinterDependant).
bool ChoosePageBlock(TChartEditor &editor, const TPageSetup &setup, const std::optional<TPageBlock> &asked,
                     TPageBlock &block, QString &error);

// Writes a command's result as indented JSON.
void WriteJson(QTextStream &out, const QJsonObject &object);
