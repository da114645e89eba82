#pragma once
// The update-text run: regenerates the texts of a chart that are linked to family databases,
// for every linked database or a chosen few, over the whole chart or the selection.
#include <QString>
#include <QStringList>
#include <vector>

class TChartEditor;
class TLinkExpander;

struct TUpdateTextChoice
{
    bool SelectionOnly = false;
    bool AllDatabases = true;
    std::vector<int> Databases; // indexes into the chart's linked-database list
};

// Sets the linked databases' update flags as chosen, takes an undo step and refreshes the
// linked texts (top-level elements in chart order, groups through their members). Texts whose
// record cannot be read keep their text. Answers the databases that could not be read.
QStringList UpdateLinkedTexts(TChartEditor &editor, TLinkExpander &source, const TUpdateTextChoice &choice);

// The same without an undo step, for every database: what opening a chart with auto-update does.
QStringList AutoUpdateLinkedTexts(TChartEditor &editor, TLinkExpander &source);

// The report after a run that could not read some databases; empty when there were none.
QString UnreadableDatabasesText(const QStringList &paths);
