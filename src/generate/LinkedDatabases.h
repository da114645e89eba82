#pragma once
// The chart's list of linked family databases: finding or adding an entry, counting the texts
// that use each, and making a linked database the active one.
#include <QString>
#include <vector>

class TChartEditor;
class TChartElement;
class TFamilyTables;
struct TDBLink;

// The index of the entry whose path equals path (compared after cleaning, case-sensitive);
// a new entry with no uses is appended when there is none.
int AddNewLinkDB(std::vector<TDBLink *> &links, const QString &path);

// Sets every entry's use count to the number of linked texts that name it (groups included).
void RecountLinkUses(const std::vector<TChartElement *> &elements, std::vector<TDBLink *> &links);

// Points entry index at another database folder (the linked-databases dialog's "&Replace"):
// an undo step is taken first, the entry keeps its uses, the chart is marked modified. False
// for an index outside the list or an empty path.
bool ReplaceLinkedDatabase(TChartEditor &editor, int index, const QString &path);

// Makes folder the active database of the tables. A folder that is not an absolute, existing
// folder holding a database, or that fails to open, is refused with message set ("Error
// accessing Folkwright Pro database in ..." and the reason); the previously active database
// is then opened again. The temporary database is never chosen this way.
bool ActivateLinkedDatabase(TFamilyTables &tables, const QString &folder, QString &message);
