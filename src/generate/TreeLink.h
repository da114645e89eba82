#pragma once
// Attaching or editing the database link of one text element: the fields a format may name
// for a table, the description of a record, fields dropped into a format, and storing the
// new link with its text.
#include <QString>
#include <QStringList>

class TChartEditor;
class TChartText;
class TLinkExpander;

// What the database-link dialog chose for a text.
struct TTreeLinkChoice
{
    QString Path;          // the database folder; empty: no database (the link is removed)
    bool Family = false;   // the Families table, otherwise People
    int32_t Code = 0;
    QString Format;        // lines joined with CR LF
    bool Locked = false;
};

// The table name of a choice: "People" or "Families".
QString TreeLinkTable(bool family);

// The fields a format may name for a table of the database in folder (see FormatFieldList);
// empty when the folder holds no usable database or the table cannot be read.
QStringList LinkFieldList(const QString &folder, bool family);

// The Description of the person or family with the code; false when the database, the table
// or the record cannot be read.
bool LinkRecordDescription(const QString &folder, bool family, qint64 code, QString &description);

// Fields dropped into a format at position pos (clamped to the text): a blank, "<", the name
// and ">" for each field in order. The caret position after the insertion is answered in caret.
QString InsertDroppedFields(const QString &format, int pos, const QStringList &fields, int *caret = nullptr);

// Stores the choice as the text's link: an undo step is taken, the old database entry counts
// one use less, the chosen path's entry (added when new) one more, and the text is expanded
// afresh (an unreadable record or an empty result keeps the old text) and measured. With no
// database only the index -1 is stored. The chart is marked modified.
void ApplyTreeLink(TChartEditor &editor, TChartText &text, const TTreeLinkChoice &choice, TLinkExpander &expander);
