/*
 * Turns data text formats into text for one database row. Compile splits a format into lines of
 * literal and field pieces and caches the result by table name and format. ExpandFormat walks
 * those pieces and asks FieldValue for each field; FieldValue consults Visible, which reads the
 * UFields privacy levels once until Reset, and NotesText, which collects the Notes rows at or
 * under the privacy limit. MarkFields uses the same compiled form to report which columns an
 * expansion reads. ValidateFormat checks a format's brackets and names against a column list
 * without compiling it, and ApplyReplacements and the default formats stand apart from the
 * expander.
 */
#include "generate/DataFormat.h"

#include "data/DateWords.h"
#include "data/FamilyDatabase.h"
#include "data/SqliteDatabase.h"
#include "data/TableCursor.h"

namespace {

// The pseudo-field that stands for the record's notes rather than a column; it is matched without
// regard to case, so "<~notes>" names it too.
const QString NotesField = QStringLiteral("~Notes");
// The length handed to FormatDate for every date value that is expanded.
constexpr int MaxDateLength = 60;

bool IsNotesField(const QString &name) { return name.compare(NotesField, Qt::CaseInsensitive) == 0; }

} // namespace

// Built once, on the first call; the order matches the TDataType values, so
// names[dtMarriageDetails] is "Marriage details".
const QStringList &DataTypeNames()
{
    static const QStringList names = {QStringLiteral("Name"), QStringLiteral("Child's name"),
                                      QStringLiteral("Person details"), QStringLiteral("Marriage details"),
                                      QStringLiteral("Marriage indicator")};
    return names;
}

QStringList DefaultFormat(int dataType)
{
    // Unknown data types, negative ones included, get an empty list, that is, a format with no
    // lines.
    switch (dataType) {
    case dtName:
    // Name and child's name share one default format.
    case dtChildName: return {QStringLiteral("[P<Code>] <Firstnames> <Surname>")};
    case dtPersonDetails:
        return {QStringLiteral("b. <Birth date> <Birth place>"), QStringLiteral("c. <Christening date> <Christening place>"),
                QStringLiteral("d. <Death date> <Death place>"), QStringLiteral("bur. <Burial date> <Burial place>")};
    case dtMarriageDetails: return {QStringLiteral("m. [F<Code>] <Marriage date> <Marriage place>")};
    case dtMarriageIndicator: return {QStringLiteral("m.")};
    default: return {};
    }
}

// CR LF goes between lines and none after the last; an empty list gives an empty string.
QString JoinFormat(const QStringList &lines) { return lines.join(QStringLiteral("\r\n")); }

// ---- replacements ----

QString ApplyReplacements(const QString &text, const TReplacementList &replacements)
{
    QString result = text;
    // Later rules see the output of earlier ones, because each rule scans result rather than the
    // original text.
    for (const TReplaceRule &r : replacements) {
        // An empty search text would match at every position, so the rule is skipped.
        if (r.Find.isEmpty())
            continue;
        const Qt::CaseSensitivity cs = r.MatchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
        qsizetype pos = 0;
        while (pos < result.size()) {
            const qsizetype at = result.indexOf(r.Find, pos, cs);
            if (at < 0)
                break;
            result.replace(at, r.Find.size(), r.With);
            // Example: replacing "a" with "aa" in "ab" gives "aab" and resumes at position 2, so
            // the inserted "a" is not matched again.
            pos = at + r.With.size();
        }
    }
    return result;
}

// ---- expansion ----

struct TFormatExpander::TFieldRef
{
    QString Name;       // as written in the format
    int Column = -1;    // in the record's table; -1: not a column
    bool Notes = false; // ~Notes
    bool Date = false;  // a date column with a ~B companion
    int DateRecord = -1; // the ~B companion
    bool BirthLike = false; // hidden for the living while births are kept private
    TFieldType Type = TFieldType::String;
};

// A format split into complete lines. Each line is a run of literal pieces and fields; the
// text after the last line feed, or after a stray bracket, is not part of it.
struct TFormatExpander::TCompiled
{
    // A piece is either literal text (Field -1) or a reference to one entry of Fields; field
    // pieces carry an empty Literal.
    struct TPiece
    {
        QString Literal;
        int Field = -1; // index into Fields, or -1 for a literal
    };
    struct TLine
    {
        std::vector<TPiece> Pieces;
        // True when the line holds at least one field piece; only such lines can be dropped as
        // blank.
        bool HasFields = false;
    };
    std::vector<TLine> Lines;
    std::vector<TFieldRef> Fields;
    // Index of the "Dead" column in the table, or -1; ExpandFormat reads it for private births,
    // and MarkFields always marks it.
    int DeadColumn = -1;
};

// Only references are kept, so both tables must outlive the expander.
TFormatExpander::TFormatExpander(TTable &notes, TTable &ufields) : Notes(notes), UFields(ufields) {}

TFormatExpander::~TFormatExpander() = default;

// Clears the privacy map so that Visible reloads it, and drops every compiled format. Recent is
// emptied as well, because its raw pointers point into Cache entries and would dangle otherwise.
void TFormatExpander::Reset()
{
    UFieldsLoaded = false;
    FieldPrivacy.clear();
    Cache.clear();
    Recent.fill(TRecent());
}

const TFormatExpander::TCompiled &TFormatExpander::Compile(const QString &format, const TTable &record)
{
    // Recent is checked first with plain string comparisons, which avoids building the cache key;
    // a hit needs both the same table name and the same format.
    for (const TRecent &r : Recent)
        if (r.Compiled && r.Format == format && r.Table == record.TableName())
            return *r.Compiled;
    // remember records the compiled form in Recent round-robin, overwriting the oldest of the four
    // slots.
    auto remember = [this, &format, &record](const TCompiled &c) -> const TCompiled & {
        Recent[NextRecent] = {record.TableName(), format, &c};
        NextRecent = (NextRecent + 1) % Recent.size();
        return c;
    };
    // A NUL separates the table name from the format, so different splits of the same characters
    // cannot give the same key.
    const QString key = record.TableName() + QChar(0) + format;
    auto found = Cache.constFind(key);
    if (found != Cache.constEnd())
        return remember(**found);

    // The shared_ptr keeps each TCompiled at one address while the hash grows, so the returned
    // references and the pointers in Recent stay valid until Reset.
    auto c = std::make_shared<TCompiled>();
    c->DeadColumn = record.FieldIndex(QStringLiteral("Dead"));
    QString text = format;
    // A format always ends in a line feed.
    if (!text.endsWith(u'\n'))
        text += text.endsWith(u'\r') ? QStringLiteral("\n") : QStringLiteral("\r\n");

    TCompiled::TLine line;
    QString literal, name;
    bool inField = false;
    // Example: the format "<Surname> b." has no line feed, so CR LF is appended and its one line
    // gets the pieces [field Surname, literal " b.\r\n"]. A line is moved into Lines only at a
    // line feed, so after a break the partial line and any open field are lost.
    for (const QChar ch : std::as_const(text)) {
        if (ch == u'<') {
            if (inField)
                break;
            inField = true;
            name.clear();
        } else if (ch == u'>') {
            if (!inField)
                break;
            inField = false;
            // Literal text read before the field is flushed as its own piece, so the pieces keep
            // their order.
            if (!literal.isEmpty())
                line.Pieces.push_back({literal, -1});
            literal.clear();
            TFieldRef f;
            f.Name = name;
            // "~Notes" becomes a notes reference; any other name containing "~" keeps Column -1
            // and expands to nothing.
            if (IsNotesField(name)) {
                f.Notes = true;
            } else if (!name.contains(u'~')) {
                f.Column = record.FieldIndex(name);
                if (f.Column >= 0) {
                    const TFieldDef &def = record.Fields()[size_t(f.Column)];
                    // The table's own spelling replaces the one written, so privacy lookups and
                    // the "~B" companion use it; for example "birth DATE" becomes "Birth date".
                    f.Name = def.Name;
                    f.Type = def.Type;
                    if (def.Type == TFieldType::Date) {
                        // A date column is shown from its "~B" companion. Without a companion,
                        // Date stays false and the column is printed by its type.
                        f.DateRecord = record.FieldIndex(def.Name + QStringLiteral("~B"));
                        f.Date = f.DateRecord >= 0;
                        f.BirthLike = def.Name == u"Birth date" || def.Name == u"Christening date" ||
                                      def.Name == u"Search date";
                    }
                }
            }
            c->Fields.push_back(f);
            // The field piece stores the index of the field that was just appended.
            line.Pieces.push_back({QString(), int(c->Fields.size()) - 1});
            line.HasFields = true;
        } else if (inField) {
            name += ch;
        } else {
            literal += ch;
            // The line feed ends both the literal and the line, so the literal piece carries CR LF
            // into the output.
            if (ch == u'\n') {
                line.Pieces.push_back({literal, -1});
                literal.clear();
                c->Lines.push_back(std::move(line));
                line = {};
            }
        }
    }
    // The reference is taken before the move into Cache; the object itself does not move.
    const TCompiled &result = *c;
    Cache.insert(key, std::move(c));
    return remember(result);
}

bool TFormatExpander::Visible(const QString &recType, const QString &field)
{
    // UFields is read once per Reset: each row maps RecType plus the lower-cased field name to its
    // PrivacyLevel.
    if (!UFieldsLoaded) {
        UFieldsLoaded = true;
        FieldPrivacy.clear();
        if (UFields.Active()) {
            try {
                if (UFields.SetIndex(QString()) && UFields.First()) {
                    do {
                        FieldPrivacy.insert(UFields.AsString(QStringLiteral("RecType")) +
                                                UFields.AsString(QStringLiteral("FieldName")).toLower(),
                                            int(UFields.AsInteger(QStringLiteral("PrivacyLevel"))));
                    } while (UFields.Next() && !UFields.Eof());
                }
            } catch (const TDatabaseError &) {
                // On a database error the map is emptied, which makes every field visible.
                // UFieldsLoaded stays true, so the read is not retried until Reset.
                FieldPrivacy.clear();
            }
        }
    }
    // With no rows, or with a closed table, every field is visible.
    if (FieldPrivacy.isEmpty())
        return true;
    auto it = FieldPrivacy.constFind(recType + field.toLower());
    // A field is hidden only when it has an entry above the limit: with PrivacyLimit 2, level 3
    // hides it and level 2 does not.
    return it == FieldPrivacy.constEnd() || Settings.PrivacyLimit >= *it;
}

QString TFormatExpander::NotesText(const QString &recType, qint64 code)
{
    if (!Notes.Active())
        return {};
    QStringList texts;
    try {
        if (!Notes.SetIndex(QString()))
            return {};
        const QVariantList key{recType, code};
        // The range restricts the rows to those whose key is exactly recType and code.
        if (!Notes.SetRange(key, key))
            return {};
        for (bool ok = Notes.First(); ok && !Notes.Eof(); ok = Notes.Next()) {
            // Notes above the privacy limit are skipped; the rest are trimmed and joined with CR
            // LF in the order they are read.
            if (Notes.AsInteger(QStringLiteral("PrivacyLevel")) <= Settings.PrivacyLimit)
                texts += Notes.AsString(QStringLiteral("Notes")).trimmed();
        }
        // The range is cancelled on both the normal and the error path, so the shared Notes table
        // is left unrestricted for the next call.
        Notes.CancelRange();
    } catch (const TDatabaseError &) {
        Notes.CancelRange();
        return {};
    }
    return texts.join(QStringLiteral("\r\n"));
}

QString TFormatExpander::FieldValue(const TFieldRef &field, const TTable &record, const QString &recType, qint64 code)
{
    if (field.Notes)
        return NotesText(recType, code);
    // Names that are not columns, and fields hidden by privacy, give an empty value, which counts
    // as no data for their line.
    if (field.Column < 0 || !Visible(recType, field.Name))
        return {};
    if (field.Date) {
        GenDate date;
        // The date is decoded from the companion column's bytes; empty or undecodable bytes give
        // no text.
        const QByteArray bytes = record.Value(field.DateRecord).toByteArray();
        if (bytes.isEmpty() || !GenDateFromBytes(date, bytes))
            return {};
        return FormatDate(date, MaxDateLength, UserMonthTable(), false, UserQualifierWords(), UserDayNames(),
                          Settings.OutputFormat);
    }
    const QVariant v = record.Value(field.Column);
    if (v.isNull())
        return {};
    switch (field.Type) {
    // The value is read as a number, and any non-zero value prints "True".
    case TFieldType::Boolean: return v.toLongLong() != 0 ? QStringLiteral("True") : QStringLiteral("False");
    case TFieldType::Integer:
    case TFieldType::SmallInt:
    case TFieldType::AutoInc: return QString::number(v.toLongLong());
    // Printed with 15 significant digits, so 2.5 prints "2.5" and 1e20 prints "1e+20".
    case TFieldType::Float: return QString::number(v.toDouble(), 'g', 15);
    case TFieldType::Bytes:
    case TFieldType::Blob:
    case TFieldType::Graphic: return {}; // binary: no text
    // Text and other types are trimmed, so a value made only of spaces counts as empty.
    default: return v.toString().trimmed();
    }
}

bool TFormatExpander::MarkFields(const QString &format, const TTable &record, std::vector<bool> &fields)
{
    const TCompiled &c = Compile(format, record);
    bool added = false;
    auto mark = [&](int field) {
        // Indices outside fields are ignored, and added becomes true only for a flag that was
        // false before.
        if (field >= 0 && size_t(field) < fields.size() && !fields[size_t(field)]) {
            fields[size_t(field)] = true;
            added = true;
        }
    };
    // Dead is marked even when the format does not name it, because ExpandFormat may read it for
    // private births.
    mark(c.DeadColumn);
    for (const TFieldRef &f : c.Fields) {
        mark(f.Column);
        // A date field is read from its companion column, so the companion is marked as well.
        mark(f.DateRecord);
    }
    return added;
}

QString TFormatExpander::ExpandFormat(const QString &format, const TTable &record, const QString &recType, qint64 code)
{
    const TCompiled &c = Compile(format, record);
    bool privateBirths = false;
    // Births are private only for a person row whose Dead value converts to 0 (a null value does
    // too). In that case every BirthLike field is skipped and contributes no data.
    if (Settings.KeepBirthsPrivate && recType == PersonRecType && c.DeadColumn >= 0)
        privateBirths = record.Value(c.DeadColumn).toLongLong() == 0;

    // Lines are written straight into the result; a line that is dropped is cut off again.
    QString &out = Building;
    // truncate keeps Building's allocated room for the next expansion.
    out.truncate(0);
    for (const TCompiled::TLine &l : c.Lines) {
        // lineStart is where this line begins in out, so a blank line can be cut back to it.
        // Example: "b. <Birth date> <Birth place>" with both values empty writes "b.  \r\n", which
        // is then removed.
        const qsizetype lineStart = out.size();
        bool hasData = false;
        for (const TCompiled::TPiece &p : l.Pieces) {
            if (p.Field < 0) {
                out += p.Literal;
                continue;
            }
            const TFieldRef &f = c.Fields[size_t(p.Field)];
            if (privateBirths && f.BirthLike)
                continue;
            QString value;
            try {
                value = FieldValue(f, record, recType, code);
            } catch (const TDatabaseError &) {
                value.clear(); // a field that cannot be read contributes nothing
            }
            if (!value.isEmpty()) {
                out += value;
                hasData = true;
            }
        }
        // A line whose fields all came out empty is dropped; a line of literal text only stays.
        if (Settings.IgnoreBlankLines && l.HasFields && !hasData)
            out.truncate(lineStart);
    }
    // Only the final CR LF is removed, so the last line has no line break; the size check makes
    // sure two characters are there.
    if (out.size() > 1 && out.endsWith(QStringLiteral("\r\n")))
        out.chop(2);
    // The copy is made at the text's length so the result does not share Building, which the next
    // call overwrites; an empty result is a null QString.
    return out.isEmpty() ? QString() : QString(out.constData(), out.size());
}

// ---- validation ----

bool ValidateFormat(const QString &format, const QStringList &columns, QString &detail, TFormatProblem *problem)
{
    detail.clear();
    TFormatProblem dummy;
    // Writing through dummy when no pointer is given lets the code set kind unconditionally.
    TFormatProblem &kind = problem ? *problem : dummy;
    kind = TFormatProblem::None;
    QString text = format;
    // An empty last line is not part of the format.
    if (text.endsWith(QStringLiteral("\r\n")))
        text.chop(2);
    else if (text.endsWith(u'\n'))
        text.chop(1);
    // The excerpt shows up to ten characters from four before the bracket: for "ab<cd<ef" at index
    // 5 it gives "b<cd<ef".
    auto excerpt = [&](qsizetype at) { return text.mid(std::max<qsizetype>(0, at - 4), 10); };
    bool inField = false;
    QString name;
    // Unlike Compile, which stops quietly at a stray bracket, this reports the bracket as a
    // problem.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (ch == u'<') {
            if (inField) {
                kind = TFormatProblem::UnexpectedOpen;
                detail = QStringLiteral("Unexpected \"<\" found in \"%1\"").arg(excerpt(i));
                return false;
            }
            inField = true;
            name.clear();
        } else if (ch == u'>') {
            if (!inField) {
                kind = TFormatProblem::UnexpectedClose;
                detail = QStringLiteral("Unexpected \">\" found in \"%1\"").arg(excerpt(i));
                return false;
            }
            inField = false;
            // Same naming rule as Compile ("~Notes" in any case, or a column without "~"). An
            // unknown name that ExpandFormat would expand to nothing is an error here.
            const bool known = IsNotesField(name) ||
                               (!name.contains(u'~') && columns.contains(name, Qt::CaseInsensitive));
            if (!known) {
                kind = TFormatProblem::UnknownField;
                detail = QStringLiteral("Unknown field \"<%1>\"").arg(name);
                return false;
            }
        } else if (inField) {
            name += ch;
        }
    }
    // Only this case leaves detail empty.
    if (inField)
        kind = TFormatProblem::Unterminated;
    return !inField;
}

QStringList FormatFieldList(const QStringList &columns)
{
    QStringList list;
    for (const QString &c : columns)
        if (!c.contains(u'~'))
            list += c;
    // Columns are sorted without regard to case, and "~Notes" is appended after the sort, so it
    // always comes last.
    list.sort(Qt::CaseInsensitive);
    list += NotesField;
    return list;
}
