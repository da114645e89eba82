#pragma once
// Data text formats: short templates of literal text and <field names> that are expanded
// against one person or family of a family database, the five standard formats, and the
// replacement list applied to expanded text.
#include "data/GenDate.h"
#include "platform/SettingsModel.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <vector>

class TTable;

// The five data types, in the order of the format list.
enum TDataType : int { dtName = 0, dtChildName = 1, dtPersonDetails = 2, dtMarriageDetails = 3, dtMarriageIndicator = 4 };
inline constexpr int DataTypeCount = 5;
// "Name", "Child's name", "Person details", "Marriage details", "Marriage indicator".
const QStringList &DataTypeNames();
// The default format of a data type, as its list of lines.
QStringList DefaultFormat(int dataType);
// True for the data types expanded against a person, false for those of a family.
inline bool DataTypeIsPerson(int dataType) { return dataType < dtMarriageDetails; }
// A format's lines joined with CR LF, as links store them.
QString JoinFormat(const QStringList &lines);

// Settings that every expansion uses.
struct TExpandSettings
{
    int PrivacyLimit = 0;
    bool KeepBirthsPrivate = false;
    bool IgnoreBlankLines = true;
    DateFormat OutputFormat{6, u' ', 0};
};

// The replacement list of the settings file ([Replace]).
using TReplacementList = std::vector<TReplaceRule>;

// Each replacement in list order over the whole text; the search resumes just after the
// inserted text, so a replacement that contains its own search text does not loop. An empty
// search text does nothing.
QString ApplyReplacements(const QString &text, const TReplacementList &replacements);

// Expands formats against the rows of one family database. The Notes and UFields tables
// belong to the same database as the records; they are read through the given tables, which
// may be closed (then there are no notes and every field is visible).
class TFormatExpander
{
public:
    TFormatExpander(TTable &notes, TTable &ufields);
    ~TFormatExpander();

    TExpandSettings Settings;

    // The text of format (CR LF between lines) for the current row of record, whose record type
    // letter ("P" or "F") and code are given. Field names are matched without regard to case.
    QString ExpandFormat(const QString &format, const TTable &record, const QString &recType, qint64 code);
    // Marks in fields (one flag for each field of record) the fields that expanding format
    // reads from the record. True when it marked any that was not marked yet.
    bool MarkFields(const QString &format, const TTable &record, std::vector<bool> &fields);
    // Forgets what was read from UFields (call after the database or its fields changed).
    void Reset();

private:
    struct TCompiled;
    struct TFieldRef;
    const TCompiled &Compile(const QString &format, const TTable &record);
    bool Visible(const QString &recType, const QString &field);
    QString FieldValue(const TFieldRef &field, const TTable &record, const QString &recType, qint64 code);
    QString NotesText(const QString &recType, qint64 code);

    TTable &Notes;
    TTable &UFields;
    bool UFieldsLoaded = false;
    QHash<QString, int> FieldPrivacy; // recType + lower-case name -> PrivacyLevel
    QHash<QString, std::shared_ptr<TCompiled>> Cache; // by table name + '\0' + format
    // The last few formats compiled or found: a generation uses a handful of them in turn.
    struct TRecent
    {
        QString Table, Format;
        const TCompiled *Compiled = nullptr;
    };
    std::array<TRecent, 4> Recent;
    size_t NextRecent = 0;
    // Where a text is put together; it keeps its room from text to text, and each result is
    // copied out at its own length.
    QString Building;
};

enum class TFormatProblem { None, UnexpectedOpen, UnexpectedClose, UnknownField, Unterminated };
// Checks a format against the columns of a table (ValidateFormat without its question): true
// when valid; otherwise detail receives the message ("Unexpected ...", "Unknown field ...", or
// empty when the format ends inside a field name). An empty last line is ignored. The scan
// stops at the first problem.
bool ValidateFormat(const QString &format, const QStringList &columns, QString &detail,
                    TFormatProblem *problem = nullptr);
// The fields a format may name for a table: its columns without "~", sorted, and "~Notes".
QStringList FormatFieldList(const QStringList &columns);
