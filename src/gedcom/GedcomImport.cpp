/*
 * Imports a GEDCOM file into the family database's tables. TGedImporter is the line source that
 * MatchLine walks through the grammar. ReadRawLine and ParseLine turn pieces of each part file
 * into a level, identifier, tag, pointer and value, and MatchLine calls LoadLine for each line
 * that fits; LoadLine uses the node's action code to start records, store fields, collect notes,
 * make citations or keep pointers in Refs. Once every line is read, Run resolves the kept pointers
 * into links, citation documents and notes. It then removes surplus parents and children and
 * writes family descriptions, all inside one transaction that a failed or cancelled replacing
 * import rolls back. CheckGedcomFile separately decides from the first lines whether a file is
 * GEDCOM at all.
 */
#include "gedcom/GedcomImport.h"

#include "data/BulkLoad.h"
#include "data/FamilyDatabase.h"
#include "gedcom/GedcomCharset.h"
#include "gedcom/GedcomGrammar.h"
#include "gedcom/FlatHashMap.h"
#include "gedcom/GedcomTextReader.h"
#include "gedcom/RecordRegistry.h"
#include "data/DateWords.h"
#include "messages/HelpMessage.h"
#include "messages/MessageCatalogue.h"
#include "platform/Progress.h"
#include "platform/SettingsModel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextStream>
#include <QVarLengthArray>
#include <sqlite3.h>

#include <algorithm>
#include <initializer_list>
#include <limits>
#include <memory_resource>
#include <optional>
#include <set>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace {

// Deepest level accepted; ParseLine skips any deeper line, so TagPath, sized MaxLevel + 1, can
// always be indexed by Level.
constexpr int MaxLevel = 20;
// Longest value kept, in characters; LoadLine cuts a value to this length again once its bytes are
// decoded.
constexpr int MaxValueLength = 256;
// A value of a byte file is cut to MaxValueLength characters once its character set has been
// applied, as a UTF-8 or ANSEL character takes several bytes; before that only to as many
// bytes as that many characters may take.
constexpr int MaxRawValueBytes = 4 * MaxValueLength + 3;
// From this size of file on, an import into an empty database builds the indexes of people,
// families and citations after loading (some 1,000 people).
constexpr qint64 BulkLoadBytes = 256 * 1024;

// The fixed fields that the import sets for every record, resolved once for each table rather
// than looked up by name for every value.
enum TImportField {
    // Each enumerator is the position of its name in ImportFields below, so the two lists must
    // keep the same order and length (fourteen each).
    FldCode,
    FldMale,
    FldDead,
    FldFirstnames,
    FldSurname,
    FldTitle,
    FldOrder,
    FldRecordType,
    FldRecordCode,
    FldFieldName,
    FldDescription,
    FldPrivacyLevel,
    FldNotes,
    FldPersonCode
};
const TFieldNames ImportFields{
    "Code",       "Male",       "Dead",      "Firstnames",  "Surname",      "Title", "Order",
    "RecordType", "RecordCode", "FieldName", "Description", "PrivacyLevel", "Notes", "PersonCode"};

// The kinds of a note: each is the Tag of a note's TRefKey and selects, in WriteCollected, the
// memo field the note goes to (ADDR to Address, PUBL to Publication, any other to Notes).
const QString KindNote = QStringLiteral("NOTE");
const QString KindAddr = QStringLiteral("ADDR");
const QString KindPubl = QStringLiteral("PUBL");
// Owner tag of the notes and pointers that belong to a citation; the code paired with it is the
// citation's Order.
const QString CitationTag = QStringLiteral("_CITN");

// Codes whose lines keep a note being collected open (notes, their continuation lines and
// the lines of submitters).
bool KeepsNoteOpen(int c)
{
    // Marked by code in a table that every line reads.
    static const std::vector<bool> marked = [] {
        const std::initializer_list<int> codes = {
            250,  260,  350,  360,  420,  430,  450,  460,  477,  478,  484,  485,  550,  560,  561,  562,  580,  590,
            607,  608,  630,  640,  740,  750,  774,  776,  800,  810,  816,  817,  830,  840,  860,  870,  887,  888,
            894,  896,  940,  950,  970,  980,  1000, 1010, 1027, 1028, 1050, 1060, 1140, 1150, 1170, 1180, 1200, 1210,
            1227, 1228, 1234, 1236, 1290, 1300, 1301, 1302, 1320, 1330, 1347, 1348, 1370, 1380, 1410, 1420, 1530, 1570,
            1580, 1620, 1630, 1650, 1660, 1680, 1690, 1694, 1696, 1740, 1750, 2010, 2020, 2060, 2070, 2110, 2120, 2160,
            2170};
        // Sized by the largest listed code, 2170, so the table has 2171 entries; a code above it
        // is never marked by the table.
        std::vector<bool> table(size_t(std::max(codes)) + 1, false);
        for (const int code : codes)
            table[size_t(code)] = true;
        return table;
    }();
    // Two whole ranges are tested directly rather than listed; a negative code is never marked.
    return (c >= 380 && c <= 400) || (c >= 1810 && c <= 1850) ||
           (c >= 0 && size_t(c) < marked.size() && marked[size_t(c)]);
}

// Any step result other than a row counts as empty; the statement is reset so it can be stepped
// again from its start.
bool TableIsEmpty(TDatabase &db, const QString &table)
{
    sqlite3_stmt *s = db.Prepare(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(QuoteIdentifier(table)));
    const bool empty = sqlite3_step(s) != SQLITE_ROW;
    sqlite3_reset(s);
    return empty;
}

// A linear search, for the short lists of action codes that HandleAction and LoadLine test.
bool In(int c, std::initializer_list<int> list)
{
    for (int x : list)
        if (x == c)
            return true;
    return false;
}

// A short text, such as a tag, against a literal, compared in line: Qt's comparison with a
// Latin-1 literal is a call, and the import makes millions of them.
template <size_t N>
inline bool Is(const QString &s, const char (&literal)[N])
{
    // N counts the literal's terminating NUL, so "FAM" has N = 4 and matches only a three-unit
    // string; the match is exact, case included.
    if (s.size() != qsizetype(N - 1))
        return false;
    const QChar *d = s.constData();
    for (size_t i = 0; i + 1 < N; ++i)
        if (d[i].unicode() != static_cast<unsigned char>(literal[i]))
            return false;
    return true;
}

// "Y", "N" or nothing on an event line: whether it happened, not data of its own.
bool IsAssertion(const QString &value)
{
    // Blank counts as an assertion too, so an event line with no value or with "y" or " N " stores
    // no data of its own.
    const QString v = value.trimmed();
    return v.isEmpty() || v.compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0 ||
           v.compare(QLatin1String("N"), Qt::CaseInsensitive) == 0;
}

// Codes whose lines are accepted without any action; HandleAction checks this list last so that
// they are not reported as ignored tags.
bool IsNoAction(int c)
{
    return In(c, {200, 280, 282, 284, 286, 288, 472, 485, 488, 602, 680, 692, 882, 1022, 1222, 1342, 1390});
}

// The key of a pointer kept until every record is read: the owner's record tag and code, the tag
// of the line, and its place from OrderCounter. Refs is ordered by it, so ResolveCrossReferences
// meets each owner's pointers together, grouped by tag and in the order they were read.
struct TRefKey
{
    QString CodeTag;
    int Code = 0;
    QString Tag;
    int Order = 0;
    // Tags are short: compared here in line, by UTF-16 code unit as QString::compare does.
    static int CompareTags(const QString &a, const QString &b)
    {
        // Interned tags share one buffer, so two equal tags usually compare here without reading a
        // character.
        if (a.constData() == b.constData() && a.size() == b.size())
            return 0; // one tag, shared
        const qsizetype n = std::min(a.size(), b.size());
        const QChar *pa = a.constData(), *pb = b.constData();
        // Code unit by code unit, then the shorter first: "FAMC" < "FAMS" as 'C' < 'S', and "FAM"
        // < "FAMC" by length.
        for (qsizetype i = 0; i < n; ++i)
            if (pa[i] != pb[i])
                return pa[i] < pb[i] ? -1 : 1;
        return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
    }
    // Owner tag, owner code, line tag, then order: each owner's notes (tag "NOTE") are adjacent,
    // which the note collector relies on.
    bool operator<(const TRefKey &o) const
    {
        if (int c = CompareTags(CodeTag, o.CodeTag); c != 0)
            return c < 0;
        if (Code != o.Code)
            return Code < o.Code;
        if (int c = CompareTags(Tag, o.Tag); c != 0)
            return c < 0;
        return Order < o.Order;
    }
};

// A link by record type ("P" or "F") and codes, hashed without reading any string.
struct TLinkKey
{
    char16_t RecType = 0;
    int PersFam = 0;
    int ChildMarr = 0;
    TLinkKey() = default; // no link: marks an empty slot
    TLinkKey(const QString &recType, int persFam, int childMarr = 0)
        : RecType(recType.isEmpty() ? 0 : recType.front().unicode()), PersFam(persFam), ChildMarr(childMarr)
    {
    }
    bool operator==(const TLinkKey &) const = default;
};

struct TNumberHash
{
    size_t operator()(uint64_t v) const { return MixBits(v); }
};

struct TLinkKeyHash
{
    size_t operator()(const TLinkKey &k) const
    {
        // PersFam fills the upper 32 bits and ChildMarr the lower; the record type is mixed in at
        // bit 21 so that a person link and a family link with the same codes differ before
        // MixBits.
        return MixBits((uint64_t(uint32_t(k.PersFam)) << 32 | uint32_t(k.ChildMarr)) ^ (uint64_t(k.RecType) << 21));
    }
};

// XRefTag is the record type the pointer must reach (the node's XRefType, or KindNote for notes);
// GEDXRef is the identifier it names. Definite may be changed later by codes 511 and 1251 through
// LastRef.
struct TRefRow
{
    QString XRefTag;
    QString GEDXRef;
    bool Definite = true;
};

// A note finished while reading, kept by its id until the cross-reference phase joins it to its
// owners. Memo is at most 60 characters; Split keeps it from being joined to the owner's previous
// note.
struct TNoteRow
{
    QStringList Lines;
    QString Memo;
    int Privacy = 0;
    bool Split = false;
};

// The note being read: lines go on being added to it while lines keep it open, and FlushNote then
// moves it to NoteRecords under Id.
struct TPendingNote
{
    bool Active = false;
    QString Id;
    QString Kind;
    QStringList Lines;
    QString Description;
    int Privacy = 0;
    bool Split = false;
    QString OwnerTag;
    int OwnerCode = 0;
};

// NextValue is the next free code of a record tag; FirstValue is the first given in this import,
// so NextValue - FirstValue is the count FillStatistics reports.
struct TNextCode
{
    int NextValue = 1;
    int FirstValue = 1;
};

// The key is the record type and three tags joined by "|", so empty tags keep their places: ("R",
// "EVEN", "TYPE", "") gives "R|EVEN|TYPE|", which differs from ("R", "EVEN", "", "TYPE") giving
// "R|EVEN||TYPE".
QString FieldKey(const QString &recType, const QString &t1, const QString &t2, const QString &t3)
{
    // Made in one buffer: a key is made for nearly every value read.
    QString key;
    key.reserve(recType.size() + t1.size() + t2.size() + t3.size() + 3);
    for (const QString *part : {&recType, &t1, &t2}) {
        key += *part;
        key += u'|';
    }
    key += t3;
    return key;
}

// Holds the whole state of one import: ImportGedcom makes one per call and runs it. As a
// TGedLineSource it is driven by MatchLine, which reads through ReadNextLine and loads through
// LoadLine; the state of the current line, record and note is changed only by those two calls and
// by what they call.
class TGedImporter final : public TGedLineSource
{
public:
    TGedImporter(TFamilyTables &tables, bool interactive, const TGedImportOptions &options, TGedImportUi *ui,
                 TProgress *progress)
        : Tables(tables), Interactive(interactive), Options(options), Ui(ui), Progress(progress)
    {
    }

    TGedImportResult Run(const QString &path, const QString &errorFile, TGedImportTarget target);

    // TGedLineSource
    int LineLevel() const override { return Level; }
    const QString &LineTag() const override { return Tag; }
    bool ReadingEnded() const override { return Ended; }
    void ReadNextLine() override;
    void LoadLine(const TGmrNode &node) override;
    int &TagErrorThreshold() override { return Threshold; }
    void ReportError(const QString &message) override;

private:
    // ---- reading ----
    bool OpenPart();
    bool ReadRawLine(QStringView &line);
    bool NextPiece();
    bool ParseLine(QStringView raw);
    QString InternTag(QStringView tag);
    void AdvanceProgress();

    // ---- loading ----
    void ImportDialogStep();
    bool StartRecord(const TGmrNode &node);
    void AddReference(const QString &tag, const QString &xrefTag, const QString &pointer);
    bool KeepReference(const TRefKey &key, TRefRow row, const QString &tag);
    void HandleNote(const TGmrNode &node);
    void HandleContinuation();
    void HandleAction(int code);
    void FlushNote();
    void StartNote(const QString &id, const QString &kind, const QStringList &lines, const QString &ownerTag,
                   int ownerCode, bool reference);
    void AddNoteLine(const QString &text);
    void OwnerOfNotes(QString &tag, int &code) const;
    void CreateCitation(int code);
    bool GotoCitation();

    TTable *CurrentTable();
    // Every record other than a family, sources and repositories included, gets the person record
    // type for MapField and citations.
    QString RecType() const { return Is(RecTag, "FAM") ? FamilyRecType : PersonRecType; }
    QString MapField(const QString &recType, const QString &t1, const QString &t2 = {}, const QString &t3 = {}) const;
    bool IsDateField(TTable &t, const QString &field) const;
    // The tags are the line's and those above it, outermost first: a list made on the stack
    // for every value stored.
    void StoreMapped(std::initializer_list<QString> tags, bool *stored = nullptr);
    // Each store looks the field up by name once; index is where it is (-1: not there).
    bool StoreText(TTable &t, const QString &field, const QString &value)
    {
        return StoreText(t, t.FieldIndex(field), value);
    }
    bool StoreText(TTable &t, int index, const QString &value);
    bool StoreDate(TTable &t, const QString &field, const QString &value)
    {
        return StoreDate(t, field, t.FieldIndex(field), value);
    }
    bool StoreDate(TTable &t, const QString &field, int index, const QString &value);
    bool StoreValue(TTable &t, const QString &field, const QString &value)
    {
        return StoreValue(t, field, t.FieldIndex(field), value);
    }
    bool StoreValue(TTable &t, const QString &field, int index, const QString &value);
    // The held table is on its record while it is in an insert or edit state, even before it is
    // posted.
    bool OnRecord(TTable &t) const { return (&t == HeldTable && t.State() != TTable::Browse) || t.HasRecord(); }
    bool Hold(TTable &t);
    // The held table is not cancelled, so one failed field does not drop the record being read
    // from its insert buffer.
    void CancelEdit(TTable &t)
    {
        if (&t != HeldTable)
            t.Cancel();
    }
    void PostRecord();
    void AdditionalData(std::initializer_list<QString> tags, const QString &value);
    void SetDead();
    void HandleName();
    void WritePendingName();
    void AddAlias(const QString &surname, const QString &firstnames);
    // Tests the header's source system (set by code 20), which changes how several kinds of line
    // are loaded.
    bool SourceIs(const char *prefix) const { return SourceSystem.startsWith(QLatin1String(prefix)); }
    // Only TagPath[0] to TagPath[Level] belong to the current line; deeper entries still hold tags
    // of earlier lines. Above level 0 the answer is empty.
    QString ParentTag(int up = 1) const { return Level - up >= 0 ? TagPath[Level - up] : QString(); }
    int NextRecordCode(const QString &tag, const QString &xref, bool &ok);

    // ---- error file ----
    void WriteError(const QString &message);
    void WriteAdditional(const QString &text);
    void WritePhaseError(const QString &phase, const QString &message);

    // ---- after reading ----
    void ResolveCrossReferences();
    void WriteCollected();
    void CheckIntegrity();
    void UpdateDescriptions();
    void FillStatistics();

    TFamilyTables &Tables;
    bool Interactive;
    TGedImportOptions Options;
    TGedImportUi *Ui;
    TProgress *Progress;
    TGedImportResult Result;
    std::shared_ptr<TDatabase> Db;
    std::unique_ptr<TTable> People, Families, Docs, Repos, Citns, Aliases, Links, Notes, UFields;

    // files
    QString BasePath, PartPath;
    // -1 before the first OpenPart; 0 is the file itself and n > 0 the part named with n - 1.
    int PartNumber = -1;
    std::unique_ptr<TGedTextReader> Reader; // of the open part
    QString Text;                           // the piece of it being read
    qsizetype TextPos = 0;
    // Used by AdvanceProgress to turn a position in the decoded text back into a byte offset.
    qint64 PieceOffset = 0, PieceBytes = 0; // where the piece lies in the file
    bool PieceHasNul = false;               // whether a line of the piece may hold a NUL
    bool NulReported = false;
    bool LineHadNul = false;                // the line being parsed had NULs removed
    qint64 FileSize = 0, ProgressDone = 0, ProgressStep = 1;
    // True when the reader passes the bytes on undecoded; values are then decoded in LoadLine with
    // the header's character set.
    bool RawBytes = true;
    bool FirstPartUnicode = false;
    QString EncodingWarning;

    // the current line
    int Level = -1;
    // With Level -1 the first line is the synthetic one that matches the grammar's root node.
    QString Tag = QStringLiteral("GRAMMAR");
    QString XRef, Pointer, Value, RawLine;
    bool HasPointer = false;
    // Level of the last accepted line; a line may be at most one level deeper.
    int PrevLevel = -1;
    int SkipDeeperThan = -1; // lines deeper than this follow a skipped line
    std::unordered_map<std::u16string_view, QString> Tags; // keys view their own values
    // Indexed by level; LoadLine stores each line's tag at its level so that ParentTag can name
    // the lines above.
    QString TagPath[MaxLevel + 1];

    bool Ended = false;
    bool Cancelled = false;
    // Higher than any level a line can have (MaxLevel is 20), so unknown tags are reported at
    // every level until code 270 lowers it.
    int Threshold = 1000;

    // the current record
    QString RecTag;
    // Zero while no main record is open (header, note records, or a record whose start failed);
    // every field store tests it.
    int RecCode = 0;
    // Steps by 10 for each kept pointer and starts again at 10 for each main record and for the
    // header; it gives TRefKey.Order and, for FAMS and CHIL pointers, the link order.
    int OrderCounter = 10;
    // CitOrder is the Order of the citation being read (0 when none) and CitLevel the level of its
    // lines; a shallower line ends it.
    int CitOrder = 0, CitLevel = 0;
    TPendingNote Pending;
    TTable *HeldTable = nullptr; // holds the record being read in its insert buffer
    int NameCount = 0;
    // Without DupTagsFirst each record's latest NAME waits here and each earlier one becomes an
    // alias, so the last name read is the one written to the person.
    bool HavePendingName = false;
    QString PendingFirst, PendingSurname, PendingNameDate, PendingAliasDate;
    // The rowid of the alias posted last, for its date of change; 0 after a failed alias.
    qint64 LastAliasRow = 0;
    // The field a following data line (696, 1394) or a citation under a name (2000, 2100) refers
    // to.
    QString NamedTarget;
    // Set by codes 563 and 1303 and cleared by 564 and 1304; each note started meanwhile takes it
    // as its description.
    QString NoteTitle;
    // Key of the last pointer kept by AddReference, so that a following line can change its
    // Definite flag.
    bool LastRefValid = false;
    TRefKey LastRef;

    QString SourceSystem;
    TGedCharset Charset = TGedCharset::Ansi;
    bool DialogDone = false;
    bool DatabaseWasEmpty = true;
    // Numbers the ids "~~n" of notes without an identifier of their own; note records are kept
    // under their tag plus identifier, which never begins with "~~".
    int InlineNoteCounter = 1;
    // By record tag; Run creates the eight tags of GedRecordTags with the codes the database gives
    // next.
    std::map<QString, TNextCode> NextCodes;

    // working tables
    TRecordRegistry Registry;
    // UsedCodeKey never yields 0, the key the set is built with: tag numbers start at 1, so the
    // smallest key is 1 << 32.
    TFlatHashSet<uint64_t, TNumberHash> UsedCodes{0}; // codes taken from identifiers, by UsedCodeKey
    std::map<QString, int> CodeTags;                   // record tags numbered for UsedCodeKey
    uint64_t UsedCodeKey(const QString &tag, int code)
    {
        // A tag not yet numbered gets the map's size plus one; with tag number 2 and code 7 the
        // key is 2 << 32 | 7.
        const int tagNumber = CodeTags.try_emplace(tag, int(CodeTags.size()) + 1).first->second;
        return uint64_t(tagNumber) << 32 | uint32_t(code);
    }
    std::map<QString, int> HighestCode;
    std::pmr::monotonic_buffer_resource RefNodes; // the nodes of Refs, side by side and freed together
    std::pmr::map<TRefKey, TRefRow> Refs{&RefNodes};
    // By note id: "~~n" for inline notes, tag plus identifier for NOTE and SUBM records; a second
    // note with an id already here is refused.
    std::map<QString, TNoteRow> NoteRecords;
    // Keys are FieldKey strings from UFields; the first row for a key wins.
    std::unordered_map<QString, QString> FieldMap;  // UFields by tags
    // Lower-case names, so the test of a data line's field ignores case.
    std::set<std::pair<QString, QString>> UserFields; // (rec type, lower-case name)
    // People whose sex a SEX line gave, or a family already gave; the others take the sex their
    // HUSB or WIFE role implies.
    TFlatHashSet<uint64_t, TNumberHash> SexGiven{~uint64_t(0)}; // codes of people
    // The next citation Order, given here rather than by the table; Run starts it from the
    // database.
    int NextCitation = 1;
    TStatementRef SetCitationDocument{QStringLiteral("UPDATE \"Sources\" SET \"Document\" = ? WHERE \"Order\" = ?")};
    TStatementRef InsertLink{QStringLiteral("INSERT OR IGNORE INTO \"Links\" (\"RecType\", \"PersFam\", \"ChildMarr\", "
                                            "\"Order\", \"Definite\") VALUES (?, ?, ?, ?, ?)")};
    // Set by the first link added so the database is told only once during the phase; Run's end of
    // the phase tells it again.
    bool LinksAdded = false;
    // The highest order of the links added for each record type and code, so that pass 2 puts a
    // partner's or child's link after those of pass 1.
    TFlatHashMap<TLinkKey, double, TLinkKeyHash> LinkMaxOrder{TLinkKey()}; // by record type and code
    // Each link key is tried only once; a second pointer making the same link is dropped before
    // any SQL.
    TFlatHashSet<TLinkKey, TLinkKeyHash> LinksMade{TLinkKey()};

    // error file
    QSaveFile ErrFile; // replaces the previous error file only when the import ends
    QTextStream Err;
    // The last level-0 line read; written once, before the first error or extra data of its
    // record.
    QString RecordLine;
    bool RecordLineWritten = false;
    // The phase heading written last, so that a phase's messages share one heading.
    QString PhaseWritten;

    // collector of the cross-reference phase
    struct
    {
        bool Active = false;
        QString OwnerTag;
        int OwnerCode = 0;
        QString Kind;
        QStringList Lines;
        QString Description;
        int Privacy = 0;
    } Collector;
};

// ---------------------------------------------------------------------------------------------
// Reading

bool TGedImporter::OpenPart()
{
    // The parts after the first sit beside it: for "fam.ged", part 1 is "fam.G00" and part 2 is
    // "fam.G01".
    ++PartNumber;
    QString path = BasePath;
    if (PartNumber > 0) {
        const QFileInfo fi(BasePath);
        path = QDir(fi.path()).filePath(fi.completeBaseName() + QStringLiteral(".G%1").arg(PartNumber - 1, 2, 10, QChar(u'0')));
        // A missing part is asked for by folder until it is found; a refusal cancels the import.
        while (!QFileInfo(path).isFile()) {
            QString folder = QFileInfo(path).path();
            if (!Interactive || !Ui)
                return false; // without anyone to ask, the set ends here
            if (!Ui->AskNextFile(QFileInfo(path).fileName(), folder)) {
                Cancelled = true;
                return false;
            }
            path = QDir(folder).filePath(QFileInfo(path).fileName());
        }
    }
    auto reader = std::make_unique<TGedTextReader>();
    if (!reader->Open(path)) {
        // Only a failure to open the file itself is the import's failure; a later part that cannot
        // be opened just ends the reading.
        if (PartNumber == 0)
            Result.Failure = reader->Error();
        return false;
    }
    Reader = std::move(reader);
    const TGedEncoding enc = Reader->Encoding();
    Text.clear();
    TextPos = 0;
    PieceOffset = PieceBytes = 0;
    RawBytes = enc == TGedEncoding::Bytes;
    PartPath = path;
    if (PartNumber == 0) {
        // The encoding warning concerns only the first part; the header's CHAR line (code 230) may
        // set it for a byte file.
        FirstPartUnicode = !RawBytes;
        if (!RawBytes)
            EncodingWarning = FillMessage(MiscText[118], enc == TGedEncoding::Utf8 ? QStringLiteral("UTF-8") : QStringLiteral("Unicode"));
    }
    FileSize = Reader->FileSize();
    ProgressDone = 0;
    // Progress runs 1000 steps per part: a 5,000,000-byte part advances it by one for each 5000
    // bytes read.
    ProgressStep = std::max<qint64>(1, FileSize / 1000);
    if (Progress) {
        if (PartNumber > 0)
            Progress->End(); // the progress starts again for each part
        Progress->Begin(1000, MiscText[119] + path, true);
    }
    return true;
}

void TGedImporter::AdvanceProgress()
{
    // The byte position is estimated from the share of the piece's text read: at offset 100,000 in
    // a 20,000-byte piece, half of its text gives 110,000.
    if (Text.isEmpty() || !Progress)
        return;
    const qint64 pos = PieceOffset + qint64(double(TextPos) / double(Text.size()) * double(PieceBytes));
    // Several steps may be due at once; a cancel in the progress ends the reading at once.
    while (ProgressDone + ProgressStep <= pos) {
        ProgressDone += ProgressStep;
        if (!Progress->Step()) {
            Cancelled = true;
            Ended = true;
            return;
        }
    }
}

// The next piece of the open part; false at its end.
bool TGedImporter::NextPiece()
{
    TGedTextReader::TPiece piece;
    // At the end of the part the reader is dropped, so that ReadRawLine opens the next part; a
    // read error is written to the error file without a record line.
    if (!Reader->Next(piece)) {
        const QString error = Reader->Error();
        Reader.reset();
        if (!error.isEmpty()) {
            RawLine.clear();
            WriteError(QStringLiteral("Cannot read ") + PartPath + QStringLiteral(": ") + error);
        }
        return false;
    }
    Text = std::move(piece.Text);
    // Tested once per piece, so ParseLine searches a line for NULs only in a piece that has one.
    PieceHasNul = Text.contains(QChar(0));
    TextPos = 0;
    PieceOffset = piece.Offset;
    PieceBytes = piece.Bytes;
    return true;
}

// The line is a view into the piece being read; it is valid until the next line is read.
bool TGedImporter::ReadRawLine(QStringView &line)
{
    // Loops until text is at hand: the rest of the piece, then the next piece, then the next part;
    // Ended is set only when no part is left.
    while (TextPos >= Text.size()) {
        if (Ended || Cancelled)
            return false;
        if (Reader && NextPiece())
            continue;
        if (!OpenPart()) {
            Ended = true;
            return false;
        }
    }
    // A line ends at CR, LF, CR LF or LF CR.
    const qsizetype n = Text.size();
    qsizetype end = TextPos;
    const QChar *d = Text.constData();
    while (end < n && d[end] != u'\n' && d[end] != u'\r')
        ++end;
    line = QStringView(Text).mid(TextPos, end - TextPos);
    if (end < n) {
        const QChar first = d[end];
        ++end;
        // Two different break characters make one break, so CR LF and LF CR end one line, while CR
        // CR gives an empty line that ParseLine skips.
        if (end < n && (d[end] == u'\n' || d[end] == u'\r') && d[end] != first)
            ++end;
    }
    TextPos = end;
    // Counts every raw line, skipped and blank ones included, for the statistics.
    ++Result.LinesRead;
    AdvanceProgress();
    return true;
}

void TGedImporter::ReadNextLine()
{
    // Keeps reading until a line parses; ParseLine refuses blank and malformed lines, so MatchLine
    // sees only lines with a level and a tag.
    if (Ended)
        return;
    QStringView raw;
    while (!Ended) {
        if (!ReadRawLine(raw))
            break;
        if (ParseLine(raw))
            return;
    }
    Ended = true;
}

// A tag in upper case. A file uses a few dozen tags over and over: each is made once and then
// shared by every line that has it.
QString TGedImporter::InternTag(QStringView tag)
{
    // Only short ASCII tags are interned; a longer tag or one with other characters is upper-cased
    // by Qt each time and not kept.
    constexpr qsizetype MaxShortTag = 32;
    constexpr size_t MaxKept = 4096; // a damaged file may have any number of different tags
    char16_t upper[MaxShortTag];
    if (tag.size() > MaxShortTag)
        return tag.toString().toUpper();
    for (qsizetype i = 0; i < tag.size(); ++i) {
        const char16_t c = tag[i].unicode();
        if (c >= 0x80)
            return tag.toString().toUpper(); // as Unicode has it
        // ASCII upper case only: "birt" becomes "BIRT".
        upper[i] = c >= u'a' && c <= u'z' ? char16_t(c - (u'a' - u'A')) : c;
    }
    const std::u16string_view key(upper, size_t(tag.size()));
    if (const auto it = Tags.find(key); it != Tags.end())
        return it->second;
    QString made(reinterpret_cast<const QChar *>(upper), tag.size());
    // Past 4096 different tags a new one is made each time rather than kept.
    if (Tags.size() < MaxKept)
        Tags.emplace(std::u16string_view(reinterpret_cast<const char16_t *>(made.utf16()), size_t(made.size())), made);
    return made;
}

// Parses a raw line into the current line; false when it is skipped.
bool TGedImporter::ParseLine(QStringView raw)
{
    // A line with NULs is parsed again as a copy without them; LineHadNul is restored afterwards,
    // as the call is recursive.
    if (PieceHasNul && raw.contains(QChar(0))) {
        // NUL characters are dropped: no field, name or note may end early or carry one.
        QString withoutNul = raw.toString();
        withoutNul.remove(QChar(0));
        const bool wasNul = std::exchange(LineHadNul, true);
        const bool parsed = ParseLine(withoutNul);
        LineHadNul = wasNul;
        return parsed;
    }
    qsizetype i = 0;
    // Leading white space is skipped; a blank line is dropped with no error.
    while (i < raw.size() && raw[i].isSpace())
        ++i;
    if (i >= raw.size())
        return false;
    // Views into the line until the parts that are kept.
    const QStringView line = raw.mid(i);
    // The level and the tag are a few characters each: their ends are found by a plain loop.
    auto firstSpace = [](QStringView text) -> qsizetype {
        for (qsizetype k = 0; k < text.size(); ++k)
            if (text[k] == u' ')
                return k;
        return -1;
    };
    const qsizetype space = firstSpace(line);
    const QStringView levelText = space < 0 ? line : line.left(space);
    bool ok = false;
    int level = 0;
    // Only ASCII digits take the fast path; any other level text goes to toInt.
    if (levelText.size() <= 2 && !levelText.isEmpty() && levelText.front().isDigit() && levelText.back().isDigit() &&
        levelText.front().unicode() < 0x80 && levelText.back().unicode() < 0x80) {
        // One or two digits, as nearly every line has: read here rather than by the general
        // number parser, which takes signs and spaces the same way.
        for (const QChar c : levelText)
            level = level * 10 + (c.unicode() - u'0');
        ok = true;
    } else {
        level = levelText.toInt(&ok);
    }

    // The line as the error file shows it (into the same buffer from line to line).
    RawLine.setUnicode(line.data(), line.size());
    // Each level-0 line becomes the record line of the error file, even one skipped afterwards.
    if (ok && level == 0 && space >= 0) {
        RecordLine = RawLine;
        RecordLineWritten = false;
    }
    // The NUL warning is made once per import.
    if (LineHadNul && !std::exchange(NulReported, true))
        ReportError(QStringLiteral("NUL characters removed (here and in any later line)"));
    auto skip = [&](const QString &message, int assumedLevel) {
        ReportError(message);
        SkipDeeperThan = assumedLevel;
        return false;
    };
    // After a skipped line, deeper lines are dropped silently, as is a line with a space but no
    // number; the first other line ends skipping and is parsed as usual.
    if (SkipDeeperThan >= 0) {
        if (ok && level > SkipDeeperThan)
            return false; // below a line that was skipped
        if (!ok && space >= 0)
            return false;
        SkipDeeperThan = -1;
    }
    // The line is taken to be one level below the previous, so its own subordinate lines are
    // skipped with it.
    if (space < 0)
        return skip(QStringLiteral("Couldn't find level number"), PrevLevel + 1);
    if (!ok || level < 0)
        return skip(QStringLiteral("'%1' is not a valid integer value").arg(levelText), PrevLevel + 1);
    // A jump of more than one level skips the line and its subordinates: after a level-1 line, "3
    // DATE 1700" is reported and lines below level 3 are skipped.
    if (level > MaxLevel || level > PrevLevel + 1)
        return skip(QStringLiteral("Level %1 out of range").arg(level), level);

    QStringView rest = line.mid(space + 1);
    qsizetype p = 0;
    while (p < rest.size() && rest[p] == u' ')
        ++p;
    rest = rest.mid(p);
    QString xref;
    if (rest.startsWith(u'@')) {
        const qsizetype close = rest.indexOf(u'@', 1);
        // Covers "@@" (close is 1) and a missing closing sign (close is -1).
        if (close <= 1)
            return skip(QStringLiteral("Couldn't parse reference"), level);
        xref = rest.mid(1, close - 1).toString();
        rest = rest.mid(close + 1);
        p = 0;
        while (p < rest.size() && rest[p] == u' ')
            ++p;
        rest = rest.mid(p);
    }
    const qsizetype tagEnd = firstSpace(rest);
    QString tag = InternTag(tagEnd < 0 ? rest : rest.left(tagEnd));
    QString value;
    QString pointer;
    bool hasPointer = false;
    const bool cont = Is(tag, "CONT") || Is(tag, "CONC");
    if (tagEnd >= 0) {
        // A continuation keeps its value from the single space after its tag, leading spaces
        // included, as they are part of the text.
        if (cont) {
            value = rest.mid(tagEnd + 1).toString();
        } else {
            p = tagEnd;
            while (p < rest.size() && rest[p] == u' ')
                ++p;
            value = rest.mid(p).toString();
            // "@#D...@" is a calendar escape, not a pointer.
            // Text that merely begins with "@" (no closing sign, or a space before it) is a value.
            const qsizetype close = value.startsWith(u'@') ? value.indexOf(u'@', 1) : -1;
            const qsizetype blank = close > 1 ? value.indexOf(u' ') : -1;
            if (value.startsWith(u'@') && value.size() > 2 && value[1] != u'@' && value[1] != u'#' &&
                close > 1 && (blank < 0 || blank > close)) {
                pointer = value.mid(1, close - 1);
                hasPointer = true;
                value = value.mid(close + 1).trimmed();
            }
            // A doubled "@" becomes one, in values only; continuation lines keep theirs.
            if (value.contains(u'@'))
                value.replace(QStringLiteral("@@"), QStringLiteral("@"));
        }
    }
    if (value.size() > MaxValueLength)
        value.truncate(RawBytes ? MaxRawValueBytes : MaxValueLength);
    // "1 " or "1 @I1@" with no tag is refused as well.
    if (tag.isEmpty())
        return skip(QStringLiteral("Couldn't find level number"), level);

    // The current line changes only when the line is accepted, so a skipped line leaves the
    // previous one in place.
    Level = level;
    PrevLevel = level;
    Tag = std::move(tag);
    XRef = std::move(xref);
    Pointer = std::move(pointer);
    HasPointer = hasPointer;
    Value = std::move(value);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Error file

void TGedImporter::WriteError(const QString &message)
{
    // Errors are counted even without an error file.
    ++Result.Errors;
    if (!ErrFile.isOpen())
        return;
    if (!RecordLineWritten && !RecordLine.isEmpty()) {
        // A byte file's record line is decoded with the header's character set and code page for
        // the error file.
        Err << (RawBytes ? TranslateBytes(RecordLine, Charset, Options.CodePage) : RecordLine) << "\n";
        RecordLineWritten = true;
    }
    // The line as the user would read it, in the file's character set.
    Err << "  " << (RawBytes ? TranslateBytes(RawLine, Charset, Options.CodePage) : RawLine) << "\n";
    Err << "    *** " << message << "\n";
}

void TGedImporter::ReportError(const QString &message) { WriteError(message); }

void TGedImporter::WriteAdditional(const QString &text)
{
    // Extra data is not counted as an error.
    if (!ErrFile.isOpen())
        return;
    if (!RecordLineWritten && !RecordLine.isEmpty()) {
        Err << RecordLine << "\n";
        RecordLineWritten = true;
    }
    Err << "    " << text << "\n";
}

void TGedImporter::WritePhaseError(const QString &phase, const QString &message)
{
    // Counted like the reading errors, but with the phase as heading instead of a record line.
    ++Result.Errors;
    if (!ErrFile.isOpen())
        return;
    if (PhaseWritten != phase) {
        Err << phase << "\n";
        PhaseWritten = phase;
    }
    Err << "    *** " << message << "\n";
}

// ---------------------------------------------------------------------------------------------
// Fields

TTable *TGedImporter::CurrentTable()
{
    // With no main record open there is no table, so lines of the header, of notes and of a
    // refused record store no fields.
    if (RecCode <= 0)
        return nullptr;
    if (Is(RecTag, "INDI"))
        return People.get();
    if (Is(RecTag, "FAM"))
        return Families.get();
    if (Is(RecTag, "SOUR"))
        return Docs.get();
    if (Is(RecTag, "REPO"))
        return Repos.get();
    return nullptr;
}

QString TGedImporter::MapField(const QString &recType, const QString &t1, const QString &t2, const QString &t3) const
{
    // The events with fields of their own: the event, its date and its place.
    struct TEventFields
    {
        QString Event, Date, Place;
    };
    // The six common events have fixed fields: "BIRT" gives "Birth", ("BIRT", "DATE") "Birth date"
    // and ("BIRT", "PLAC") "Birth place", for any record type.
    static const std::unordered_map<QString, TEventFields> events = [] {
        std::unordered_map<QString, TEventFields> m;
        for (const auto &[tag, name] : {std::pair{"BIRT", "Birth"}, {"CHR", "Christening"}, {"DEAT", "Death"},
                                        {"BURI", "Burial"}, {"MARR", "Marriage"}, {"DIV", "Divorce"}}) {
            const QString n = QString::fromLatin1(name);
            m[QString::fromLatin1(tag)] = {n, n + QStringLiteral(" date"), n + QStringLiteral(" place")};
        }
        return m;
    }();
    const auto it = events.find(t1);
    // The fixed fields serve only one or two tags; ("BIRT", "SOUR") and any third tag go to the
    // user-defined fields.
    if (it != events.end() && t3.isEmpty()) {
        if (t2.isEmpty())
            return it->second.Event;
        if (Is(t2, "DATE"))
            return it->second.Date;
        if (Is(t2, "PLAC"))
            return it->second.Place;
    }
    const auto f = FieldMap.find(FieldKey(recType, t1, t2, t3));
    return f == FieldMap.end() ? QString() : f->second;
}

bool TGedImporter::IsDateField(TTable &t, const QString &field) const
{
    const int i = t.FieldIndex(field);
    return i >= 0 && t.Fields()[i].Type == TFieldType::Date;
}

bool TGedImporter::StoreText(TTable &t, int index, const QString &value)
{
    // False when the field does not exist or no record is current.
    if (index < 0 || !OnRecord(t))
        return false;
    // With DupTagsFirst the first value read stays; a later one counts as stored.
    if (Options.DupTagsFirst && !t.Value(index).toString().isEmpty())
        return true;
    // The held table keeps the value in its buffer; any other table is posted at once by Hold.
    if (!t.Edit() || !t.SetValue(index, value) || !Hold(t)) {
        CancelEdit(t);
        WriteError(t.LastError());
        return false;
    }
    return true;
}

// The record being read is written as one INSERT when it ends rather than as an insert
// followed by an update for every field; its values are read back from the buffer meanwhile.
bool TGedImporter::Hold(TTable &t) { return &t == HeldTable || t.Post(); }

void TGedImporter::PostRecord()
{
    // The held table is released first, so stores that come after the record ends are posted one
    // by one.
    TTable *t = std::exchange(HeldTable, nullptr);
    // A person's search date and description are made from the fields read before the record is
    // posted.
    if (t == People.get() && t->State() != TTable::Browse) {
        // Nothing read later changes the fields these are made of.
        SetSearchDate(*t);
        SetPersonDescription(*t);
    }
    if (t && t->State() != TTable::Browse && !t->Post()) {
        t->Cancel();
        WriteError(t->LastError());
    }
}

bool TGedImporter::StoreValue(TTable &t, const QString &field, int index, const QString &value)
{
    // The field's type decides: a date field goes through the date parser, anything else is stored
    // as text.
    const bool date = index >= 0 && t.Fields()[size_t(index)].Type == TFieldType::Date;
    return date ? StoreDate(t, field, index, value) : StoreText(t, index, value);
}

bool TGedImporter::StoreDate(TTable &t, const QString &field, int index, const QString &value)
{
    // The date's companion text field; DupTagsFirst reads it for a value already stored, and
    // without it nothing is stored.
    const int textField = DateCompanionIndex(t, field, index, 'D');
    if (!OnRecord(t) || textField < 0)
        return false;
    const QString text = value.trimmed();
    // A DATE with only spaces stores nothing.
    if (text.isEmpty())
        return false; // an empty DATE stores nothing
    if (Options.DupTagsFirst) {
        const QString existing = t.Value(textField).toString();
        // A "Y" assertion made before the date is only a placeholder for it.
        if (!existing.isEmpty() && !Is(existing, "Yes"))
            return true;
    }

    // GEDCOM forms made ready for the parser.
    QString prepared;
    GenDate date;
    QString error;
    bool parsed = false;
    QString work = text;
    bool phrase = false;
    bool julian = false;
    // The calendar escape comes first or after a qualifier ("ABT @#DJULIAN@ 1700").
    qsizetype from = work.startsWith(QLatin1String("@#")) ? 0 : -1;
    // After a qualifier: " @#" where the first "@" of the text is.
    if (const qsizetype at = from < 0 ? work.indexOf(u'@') - 1 : -1;
        at > 0 && at + 2 < work.size() && work[at] == u' ' && work[at + 2] == u'#') {
        QString before = work.left(at).trimmed();
        if (before.endsWith(u'.'))
            before.chop(1);
        int length = 0;
        if (!before.isEmpty() && GedcomQualifierWords().MatchPrefix(before, length) != QualNone && length == before.size())
            from = at + 1;
    }
    if (from >= 0) {
        const qsizetype close = work.indexOf(u'@', from + 2);
        // "@#DJULIAN@" gives "DJULIAN"; Julian and Gregorian escapes are removed ("ABT 1700" is
        // left), any other calendar keeps its text and is read as a phrase.
        const QString escape = close > 0 ? work.mid(from + 2, close - from - 2).toUpper() : QString();
        julian = Is(escape, "DJULIAN");
        if (julian || Is(escape, "DGREGORIAN"))
            work = (work.left(from) + work.mid(close + 1)).simplified();
        else
            phrase = true; // other calendars are kept as they are written
    }
    // A phrase or a text in parentheses goes to the parser behind a leading apostrophe, the
    // parentheses dropped.
    if (phrase || (work.startsWith(u'(') && work.endsWith(u')'))) {
        prepared = u'\'' + (phrase ? work : work.mid(1, work.size() - 2));
    } else {
        QString qualifier;
        static const char *const quals[] = {"ABT", "AFT", "BEF", "EST"};
        // A qualifier counts only as a whole word, in any case and with or without a full stop:
        // "abt. 1700" gives "ABT" and "1700", "ABOUT 1700" none.
        for (const char *q : quals)
            if (work.startsWith(QLatin1String(q), Qt::CaseInsensitive) &&
                (work.size() == 3 || work[3] == u' ' || work[3] == u'.')) {
                qualifier = QString::fromLatin1(q);
                work = work.mid(3);
                if (work.startsWith(u'.'))
                    work = work.mid(1);
                work = work.trimmed();
                break;
            }
        bool bc = false;
        // "1200 B.C." becomes "1200" with " BC" added at the end.
        if (work.endsWith(QLatin1String("B.C."), Qt::CaseInsensitive)) {
            bc = true;
            work = work.left(work.size() - 4).trimmed();
        }
        // The words, one space apart; a year given with its alternative ("1700/01") keeps
        // the first.
        QVarLengthArray<QStringView, 8> words;
        for (const QStringView word : QStringView(work).tokenize(u' ', Qt::SkipEmptyParts))
            words.push_back(word);
        // "1699/1700" keeps "1699"; a slash followed by something that is not a number is left as
        // it is.
        if (!words.isEmpty()) {
            QStringView &last = words.back();
            const qsizetype slash = last.indexOf(u'/');
            if (slash > 0) {
                bool num = false;
                (void)last.mid(slash + 1).toInt(&num); // only whether it is a number
                if (num)
                    last = last.left(slash);
            }
        }
        prepared.reserve(work.size() + 16);
        if (!qualifier.isEmpty())
            prepared += qualifier + u' ';
        // A year alone, or a month and year, get places for the day and month.
        if (words.size() == 1)
            prepared += QLatin1String("?? ??? ");
        else if (words.size() == 2)
            prepared += QLatin1String("?? ");
        for (qsizetype i = 0; i < words.size(); ++i) {
            if (i > 0)
                prepared += u' ';
            prepared += words[i];
        }
        if (bc)
            prepared += QStringLiteral(" BC");
    }
    {
        // A Julian date is read in the Julian calendar also after the calendar change, so its
        // day number is that of the day it names.
        std::optional<TCalendarChangeScope> julianCalendar;
        if (julian)
            julianCalendar.emplace(std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max());
        parsed = ParseDate(date, prepared, error, GedcomQualifierWords(), GedcomDayNames(), GedcomMonthTable(), false,
                           GedcomDateFormat());
    }
    // A date that does not parse is reported; only with InvalidDates is it kept, as its text (up
    // to MaxPhraseLength) with no day number.
    if (!parsed) {
        WriteError(error);
        if (!Options.InvalidDates)
            return false;
        ClearDate(date);
        date.Phrase = text.left(MaxPhraseLength);
        date.DayNumber = NoDateValue;
    }
    // Written as text in the user's own format and date words, not in the file's.
    const QString formatted = FormatDate(date, MaxDateTextLength, UserMonthTable(), false, UserQualifierWords(),
                                         UserDayNames(), Options.OutputFormat);
    if (!t.Edit() || !StoreDateFields(t, field, index, date, formatted) || !Hold(t)) {
        const QString why = t.LastError();
        CancelEdit(t);
        WriteError(QStringLiteral("Date field error: ") + why);
        return false;
    }
    return true;
}

void TGedImporter::AdditionalData(std::initializer_list<QString> tags, const QString &value)
{
    // A blank value adds nothing to notes or to the error file.
    if (value.trimmed().isEmpty())
        return;
    // The tags joined by spaces and then the value: ("BIRT", "AGE") with "32" gives "BIRT AGE:
    // 32".
    QString text;
    for (const QString &tag : tags) {
        if (&tag != tags.begin())
            text += u' ';
        text += tag;
    }
    text += QStringLiteral(": ") + value;
    // Either option, both or neither may be set; with neither the value is dropped.
    if (Options.AddNotes)
        AddNoteLine(text);
    if (Options.AddErrFile)
        WriteAdditional(text);
}

void TGedImporter::StoreMapped(std::initializer_list<QString> tags, bool *stored)
{
    if (stored)
        *stored = false;
    // Without a current record the value is dropped, not even kept as extra data.
    TTable *t = CurrentTable();
    if (!t)
        return;
    static const QString none;
    // Up to three tags are used; a missing one is empty.
    auto tag = [&](size_t i) -> const QString & {
        return i < tags.size() ? tags.begin()[i] : none;
    };
    const QString field = MapField(RecType(), tag(0), tag(1), tag(2));
    const int index = field.isEmpty() ? -1 : t->FieldIndex(field);
    // A value without a field of its own is kept as extra data.
    if (index < 0) {
        AdditionalData(tags, Value);
        return;
    }
    // A mapped field with an empty value is left as it is.
    if (Value.isEmpty())
        return;
    const bool ok = StoreValue(*t, field, index, Value);
    if (stored)
        *stored = ok;
}

void TGedImporter::SetDead()
{
    // Only for a person; a person already dead is left without an edit.
    if (!Is(RecTag, "INDI") || RecCode <= 0)
        return;
    if (People->Value(ImportFields, FldDead).toLongLong() != 0)
        return;
    if (!People->Edit() || !People->SetValue(ImportFields, FldDead, true) || !Hold(*People)) {
        CancelEdit(*People);
        WriteError(People->LastError());
    }
}

// ---------------------------------------------------------------------------------------------
// Names

void TGedImporter::AddAlias(const QString &surname, const QString &firstnames)
{
    // Aliases are posted at once, not held, and LastAliasRow remembers the row for a date of
    // change.
    if (!Aliases->Append() || !Aliases->SetValue(ImportFields, FldPersonCode, RecCode) ||
        !Aliases->SetValue(ImportFields, FldSurname, surname) ||
        !Aliases->SetValue(ImportFields, FldFirstnames, firstnames) || !Aliases->Post()) {
        Aliases->Cancel();
        WriteError(Aliases->LastError());
        LastAliasRow = 0;
        return;
    }
    LastAliasRow = Aliases->RowId();
}

void TGedImporter::WritePendingName()
{
    if (!HavePendingName || RecCode <= 0 || !Is(RecTag, "INDI"))
        return;
    HavePendingName = false;
    if (!People->Edit() || !People->SetValue(ImportFields, FldFirstnames, PendingFirst) ||
        !People->SetValue(ImportFields, FldSurname, PendingSurname) || !Hold(*People)) {
        CancelEdit(*People);
        WriteError(People->LastError());
    }
}

void TGedImporter::HandleName()
{
    if (!Is(RecTag, "INDI") || RecCode <= 0)
        return;
    QString first, surname;
    const QString v = Value.trimmed();
    // "John /Smith/ Jr" gives first names "John Jr" and surname "Smith"; "John /Smith" gives
    // "Smith" too; with no slash all of it is first names.
    const qsizetype s1 = v.indexOf(u'/');
    if (s1 < 0) {
        first = v;
    } else {
        const qsizetype s2 = v.indexOf(u'/', s1 + 1);
        first = v.left(s1).trimmed();
        surname = (s2 < 0 ? v.mid(s1 + 1) : v.mid(s1 + 1, s2 - s1 - 1)).trimmed();
        const QString suffix = s2 < 0 ? QString() : v.mid(s2 + 1).trimmed();
        if (!suffix.isEmpty())
            first = first.isEmpty() ? suffix : first + u' ' + suffix;
    }
    if (Options.Caps)
        surname = surname.toUpper();
    ++NameCount;
    // With DupTagsFirst the first NAME is the person's name and each later one an alias at once;
    // otherwise each NAME pushes the waiting one, with any date read for it, into the aliases.
    if (Options.DupTagsFirst) {
        if (NameCount == 1) {
            NamedTarget.clear();
            if (!People->Edit() || !People->SetValue(ImportFields, FldFirstnames, first) ||
                !People->SetValue(ImportFields, FldSurname, surname) || !Hold(*People)) {
                CancelEdit(*People);
                WriteError(People->LastError());
            }
        } else {
            AddAlias(surname, first);
            // Points a following DATE (code 720) and citations under the name to the alias's date
            // of change.
            NamedTarget = QStringLiteral("Date of change");
        }
    } else {
        if (HavePendingName) {
            AddAlias(PendingSurname, PendingFirst);
            if (LastAliasRow && !PendingAliasDate.isEmpty())
                StoreDate(*Aliases, QStringLiteral("Date of change"), PendingAliasDate);
        }
        PendingFirst = first;
        PendingSurname = surname;
        PendingAliasDate.clear();
        HavePendingName = true;
        NamedTarget = QStringLiteral("Date of change");
    }
}

// ---------------------------------------------------------------------------------------------
// Notes

void TGedImporter::OwnerOfNotes(QString &tag, int &code) const
{
    // Notes read inside a citation belong to the citation; all others to the record being read.
    if (CitOrder > 0) {
        tag = CitationTag;
        code = CitOrder;
    } else {
        tag = RecTag;
        code = RecCode;
    }
}

void TGedImporter::FlushNote()
{
    if (!Pending.Active)
        return;
    // Cleared first, so the note is moved only once; a note whose id is already kept is reported
    // and its lines dropped, the first one staying.
    Pending.Active = false;
    const auto [note, added] = NoteRecords.try_emplace(Pending.Id);
    if (!added) {
        WriteError(QStringLiteral("Duplicate NOTE reference"));
        return;
    }
    note->second = TNoteRow{Pending.Lines, Pending.Description.left(60), Pending.Privacy, Pending.Split};
}

void TGedImporter::StartNote(const QString &id, const QString &kind, const QStringList &lines, const QString &ownerTag,
                             int ownerCode, bool reference)
{
    // The previous note is finished first, as only one note is read at a time.
    FlushNote();
    Pending = TPendingNote();
    Pending.Active = true;
    Pending.Id = id;
    Pending.Kind = kind;
    Pending.Lines = lines;
    Pending.OwnerTag = ownerTag;
    Pending.OwnerCode = ownerCode;
    // Split is set for one source system, so that its notes are never joined in the
    // cross-reference phase.
    Pending.Split = SourceIs("FOLKWRIGHT_PRO");
    if (!NoteTitle.isEmpty()) {
        Pending.Description = NoteTitle;
    }
    // An inline note needs a pointer from its owner; a NOTE or SUBM record is reached through the
    // pointers to it instead.
    if (reference) {
        TRefKey key{ownerTag, ownerCode, kind.left(15), OrderCounter};
        OrderCounter += 10;
        KeepReference(key, TRefRow{KindNote, id, true}, Tag);
    }
}

void TGedImporter::AddNoteLine(const QString &text)
{
    QString ownerTag;
    int ownerCode = 0;
    OwnerOfNotes(ownerTag, ownerCode);
    // A line joins the note being read only when it has the same owner and is a plain note;
    // otherwise it starts a new inline note, so two "Date:" lines of one citation make one note.
    if (Pending.Active && Pending.OwnerTag == ownerTag && Pending.OwnerCode == ownerCode && Pending.Kind == KindNote) {
        Pending.Lines << text;
        return;
    }
    StartNote(QStringLiteral("~~") + QString::number(InlineNoteCounter++), KindNote, {text}, ownerTag, ownerCode, true);
}

void TGedImporter::HandleNote(const TGmrNode &node)
{
    QString ownerTag;
    int ownerCode = 0;
    OwnerOfNotes(ownerTag, ownerCode);
    // Only a submitter pointer of the header is kept, and it replaces any earlier one with the
    // same key; SUBM lines elsewhere add nothing.
    if (Is(Tag, "SUBM")) {
        // Only the header's submitter is shown (as the statistics dialog's submitter text).
        if (HasPointer && Is(RecTag, "HEAD")) {
            FlushNote();
            const TRefKey key{ownerTag, ownerCode, KindNote, OrderCounter};
            OrderCounter += 10;
            Refs[key] = TRefRow{KindNote, QStringLiteral("SUBM") + Pointer, true};
        }
        return;
    }
    // A pointer names the note record by "NOTE" plus its identifier, the id StartRecord gives NOTE
    // records.
    if (HasPointer) {
        FlushNote();
        const TRefKey key{ownerTag, ownerCode, KindNote, OrderCounter};
        OrderCounter += 10;
        KeepReference(key, TRefRow{KindNote, QStringLiteral("NOTE") + Pointer, true}, Tag);
        return;
    }
    QString label;
    // A note under an event of a person or family, outside a citation, is labelled with the
    // event's field: "2 NOTE x" under "1 BIRT" gives "Birth: x".
    if (Level >= 2 && CitOrder == 0 && (Is(RecTag, "INDI") || Is(RecTag, "FAM"))) {
        const QString field = MapField(RecType(), ParentTag());
        if (!field.isEmpty())
            label = field + u':';
    }
    QStringList lines;
    if (!Value.isEmpty())
        lines << (label.isEmpty() ? Value : label + u' ' + Value);
    else if (!label.isEmpty())
        lines << label;
    StartNote(QStringLiteral("~~") + QString::number(InlineNoteCounter++), KindNote, lines, ownerTag, ownerCode, true);
    (void)node;
}

void TGedImporter::HandleContinuation()
{
    const bool conc = Is(Tag, "CONC");
    // A continuation with no note being read starts a note of its own.
    if (!Pending.Active) {
        AddNoteLine(Value);
        return;
    }
    // CONC joins the last line, and CONT starts a new one, except for notes from one source
    // system, where CONT joins with a space. With ["abc"], CONC "def" gives "abcdef", or "abc def"
    // with SpaceCONCs.
    const bool joinWithSpace =
        Options.SpaceCONCs || (!conc && SourceIs("Folk_Wright") && Pending.Kind == KindNote);
    if ((conc || (SourceIs("Folk_Wright") && Pending.Kind == KindNote)) && !Pending.Lines.isEmpty()) {
        QString &last = Pending.Lines.last();
        if (joinWithSpace && !last.isEmpty() && !Value.isEmpty())
            last += u' ';
        last += Value;
    } else {
        Pending.Lines << Value;
    }
}

// ---------------------------------------------------------------------------------------------
// Records and references

int TGedImporter::NextRecordCode(const QString &tag, const QString &xref, bool &ok)
{
    ok = true;
    TNextCode &nc = NextCodes[tag];
    const bool fromIdentifier =
        DatabaseWasEmpty && (SourceIs("Folk_Wright") || SourceIs("FOLKWRIGHT_PRO") || SourceIs("Winfamily"));
    // The code is the tag's next one, unless the database was empty and the file comes from a
    // source system whose identifiers carry the codes.
    if (!fromIdentifier)
        return nc.NextValue++;
    bool num = false;
    int code = 0;
    if (SourceIs("Winfamily")) {
        code = xref.toInt(&num);
        if (!num) {
            WriteError(QStringLiteral("Invalid WinFamily ") + tag + QStringLiteral(" code: ") + xref);
            ok = false;
            return 0;
        }
    } else {
        // The identifier's first character is dropped: "I25" gives 25.
        code = xref.mid(1).toInt(&num);
        if (!num) {
            WriteError(QStringLiteral("Invalid FW ") + tag + QStringLiteral(" code: ") + xref);
            ok = false;
            return 0;
        }
    }
    // A source code below the first free one is raised to it.
    if (Is(tag, "SOUR") && code < nc.FirstValue)
        code = nc.FirstValue;
    // Codes that collide or are not positive get the next free one.
    if (code <= 0 || UsedCodes.Contains(UsedCodeKey(tag, code))) {
        WriteError(QStringLiteral("Invalid FW ") + tag + QStringLiteral(" code: ") + xref);
        // A code already taken or not positive takes the larger of the next code and the highest
        // given plus one: after 5 and 9, a second "I5" gets 10.
        code = std::max(nc.NextValue, HighestCode[tag] + 1);
    }
    nc.NextValue = std::max(nc.NextValue, code + 1);
    UsedCodes.Insert(UsedCodeKey(tag, code));
    HighestCode[tag] = std::max(HighestCode[tag], code);
    return code;
}

bool TGedImporter::StartRecord(const TGmrNode &node)
{
    // Only people, families, documents and repositories become rows of their own.
    const bool main = Is(Tag, "INDI") || Is(Tag, "FAM") || Is(Tag, "SOUR") ||
                      Is(Tag, "REPO");
    // Any record with an identifier resets the state of the record before it.
    RecTag = Tag;
    RecCode = 0;
    CitOrder = 0;
    NameCount = 0;
    HavePendingName = false;
    NamedTarget.clear();
    LastRefValid = false;
    if (main) {
        PostRecord();
        OrderCounter = 10;
        // Cut to 15 characters, as pointers' record types are, so that both sides of a pointer
        // meet in the registry.
        const QString registryTag = Tag.left(15);
        // A second record with the same identifier is reported and the line counts as handled;
        // RecCode stays 0, so none of its lines store anything.
        if (Registry.Find(registryTag, XRef)) {
            WriteError(QStringLiteral("Duplicate ") + Tag + QStringLiteral(" reference: ") + XRef);
            return true;
        }
        bool ok = true;
        const int code = NextRecordCode(Tag, XRef, ok);
        if (!ok)
            return true;
        TTable *t = Is(Tag, "INDI")  ? People.get()
                    : Is(Tag, "FAM") ? Families.get()
                    : Is(Tag, "SOUR") ? Docs.get()
                                                  : Repos.get();
        // A new person is male until a SEX line or the family says otherwise.
        bool posted = t->Append() && t->SetValue(ImportFields, FldCode, code);
        if (posted && Is(Tag, "INDI"))
            posted = t->SetValue(ImportFields, FldMale, true);
        if (!posted) {
            t->Cancel();
            WriteError(t->LastError());
            return true;
        }
        // The record stays in the insert buffer until the next level-0 line or the end posts it.
        HeldTable = t;
        Registry.Set(registryTag, XRef, code);
        RecCode = code;
        return true;
    }
    // Other record tags are counted for the statistics; only media records are registered for
    // pointers.
    if (const auto nc = NextCodes.find(Tag); nc != NextCodes.end()) {
        const int code = nc->second.NextValue++;
        // Multimedia records are not loaded, but pointers to them are not broken either.
        if (Is(Tag, "OBJE") && !Registry.Find(Tag, XRef))
            Registry.Set(Tag, XRef, code);
    }
    // A note or submitter record becomes a note under its tag plus identifier, with no owner code;
    // pointers reach it later.
    if (Is(Tag, "NOTE") || Is(Tag, "SUBM")) {
        QStringList lines;
        if (!Value.isEmpty())
            lines << Value;
        StartNote(Tag + XRef, KindNote, lines, Tag, 0, false);
        return true;
    }
    // The caller goes on to HandleAction with the line's code.
    return false; // other records: the line goes on with its code
    (void)node;
}

void TGedImporter::AddReference(const QString &tag, const QString &xrefTag, const QString &pointer)
{
    // Record tag and line tag are cut to 15 characters, as in the registry.
    TRefKey key{RecTag.left(15), RecCode, tag.left(15), OrderCounter};
    OrderCounter += 10;
    if (!KeepReference(key, TRefRow{xrefTag.left(15), pointer, true}, tag))
        return;
    LastRef = key;
    LastRefValid = true;
}

// Keeps a pointer to resolve once every record is read; a second one under the same key is
// turned away with an error.
bool TGedImporter::KeepReference(const TRefKey &key, TRefRow row, const QString &tag)
{
    // The first pointer under a key stays; a second is refused with an error naming its tag.
    if (Refs.try_emplace(key, std::move(row)).second)
        return true;
    WriteError(QStringLiteral("Couldn't process ") + tag + QStringLiteral(" tag"));
    return false;
}

bool TGedImporter::GotoCitation()
{
    // The citation's row is sought only when the table is not already on it.
    if (CitOrder <= 0)
        return false;
    if (Citns->HasRecord() && Citns->Value(ImportFields, FldOrder).toLongLong() == CitOrder)
        return true;
    return Citns->FindKey({CitOrder});
}

void TGedImporter::CreateCitation(int code)
{
    // Only people and families get citations.
    if (RecCode <= 0 || (!Is(RecTag, "INDI") && !Is(RecTag, "FAM")))
        return;
    QString target = Pointer;
    // A source written inline becomes a document whose title is its text or "(see notes)",
    // registered under "~~" plus its code so that the pointer below resolves; its text also
    // becomes a note of the document.
    if (!HasPointer) {
        // An inline source: a document of its own, whose text is its title and note.
        bool ok = true;
        TNextCode &nc = NextCodes[QStringLiteral("SOUR")];
        const int docCode = nc.NextValue++;
        (void)ok;
        if (!Docs->Append() || !Docs->SetValue(ImportFields, FldCode, docCode) ||
            !Docs->SetValue(ImportFields, FldTitle,
                            Value.isEmpty() ? QStringLiteral("(see notes)") : Value) ||
            !Docs->Post()) {
            Docs->Cancel();
            WriteError(Docs->LastError());
            return;
        }
        target = QStringLiteral("~~") + QString::number(docCode);
        Registry.Set(QStringLiteral("SOUR"), target, docCode);
        QStringList lines;
        if (!Value.isEmpty())
            lines << Value;
        const QString noteId = QStringLiteral("~~S") + QString::number(docCode);
        StartNote(noteId, KindNote, lines, QStringLiteral("SOUR"), docCode, false);
        // The note is attached at order 10 of the document, replacing any pointer kept there.
        Refs[TRefKey{QStringLiteral("SOUR"), docCode, KindNote, 10}] = TRefRow{KindNote, noteId, true};
    }
    QString field;
    // The field cited: the name, the field a NAME line pointed to, the record as a whole, or the
    // field of the line above; "~General" when none is found.
    if (code == 730)
        field = QStringLiteral("~Name");
    else if (code == 2000 || code == 2100)
        field = NamedTarget;
    else if (code == 570 || code == 1310)
        field = QStringLiteral("~General");
    else
        field = MapField(RecType(), ParentTag());
    if (field.isEmpty())
        field = QStringLiteral("~General");
    // The Order is given here and read back, so that the citation's lines and notes can find it.
    if (!Citns->Append() || !Citns->SetValue(ImportFields, FldOrder, NextCitation++) ||
        !Citns->SetValue(ImportFields, FldRecordType, RecType()) ||
        !Citns->SetValue(ImportFields, FldRecordCode, RecCode) ||
        !Citns->SetValue(ImportFields, FldFieldName, field) || !Citns->Post()) {
        Citns->Cancel();
        WriteError(Citns->LastError());
        return;
    }
    CitOrder = int(Citns->Value(ImportFields, FldOrder).toLongLong());
    // Lines deeper than the SOUR line belong to the citation.
    CitLevel = Level + 1;
    // The document is resolved after reading: pointer target, or the "~~" entry made above.
    TRefKey key{CitationTag, CitOrder, QStringLiteral("SOUR"), OrderCounter};
    OrderCounter += 10;
    Refs[key] = TRefRow{QStringLiteral("SOUR"), target, true};
}

// ---------------------------------------------------------------------------------------------
// Loading a line

void TGedImporter::ImportDialogStep()
{
    // Runs once, at the first level-0 line after the header, when the header's source system and
    // character set are known.
    if (DialogDone)
        return;
    DialogDone = true;
    // Options are set for two source systems before the dialog, where the user may still change
    // them.
    if (SourceIs("Folk_Wright")) {
        Options.DupTagsFirst = false;
        Options.AddNotes = false;
    } else if (SourceIs("FOLKWRIGHT_PRO")) {
        Options.SpaceCONCs = false;
        Options.DupTagsFirst = true;
    }
    if (Interactive && Ui) {
        const QString caption = MiscText[120] + QStringLiteral(" - ") + BasePath;
        if (!Ui->ShowImportDialog(caption, Result.HeaderList, EncodingWarning, Charset == TGedCharset::IbmPc, Options)) {
            Cancelled = true;
            Ended = true;
        }
    }
}

void TGedImporter::LoadLine(const TGmrNode &node)
{
    // The grammar's root is matched before any line is read and loads nothing.
    if (node.Level < 0)
        return; // the grammar's root
    const int code = node.Action;
    // Code 10 is the header's own line, so a later level-0 line ends the header.
    if (Level == 0 && code != 10)
        ImportDialogStep();
    if (Cancelled)
        return;
    // A byte value is decoded only when it has a non-ASCII byte; ASCII reads the same in every
    // character set.
    if (RawBytes && std::any_of(Value.cbegin(), Value.cend(), [](QChar c) { return c.unicode() >= 0x80; }))
        Value = TranslateBytes(Value, Charset, Options.CodePage);
    if (Value.size() > MaxValueLength)
        Value.truncate(MaxValueLength); // characters, now that the bytes are decoded
    ++Result.TagsProcessed;
    // Recorded before anything returns, so that subordinate lines find this tag through ParentTag.
    TagPath[Level] = Tag;

    if (In(code, {70, 148, 240, 250, 260})) {
        Result.HeaderList << Value;
        return;
    }
    // Any line that does not keep a note open ends the note being read.
    if (!KeepsNoteOpen(code))
        FlushNote();
    // A line at a shallower level than the citation's lines ends it.
    if (CitOrder > 0 && Level < CitLevel)
        CitOrder = 0;
    // A new level-0 line ends the record before it: the waiting name is written and the held row
    // posted.
    if (Level == 0) {
        WritePendingName();
        PostRecord();
    }

    // A line with an identifier where the grammar expects one starts a record.
    if (!XRef.isEmpty() && node.HasXRef && code != 0) {
        if (StartRecord(node))
            return;
    } else if (HasPointer && !node.HasXRef && code != 0 && !Is(Tag, "NOTE") && !Is(Tag, "SUBM")) {
        if (RecCode > 0) {
            if (Is(Tag, "SOUR"))
                CreateCitation(code);
            else
                AddReference(Tag, node.XRefType, Pointer);
        }
        return;
    }
    if ((Is(Tag, "NOTE") || Is(Tag, "SUBM")) && code != 0 && !node.HasXRef) {
        HandleNote(node);
        return;
    }
    if ((Is(Tag, "CONT") || Is(Tag, "CONC")) && code != 0 && KeepsNoteOpen(code)) {
        HandleContinuation();
        return;
    }
    HandleAction(code);
}

void TGedImporter::HandleAction(int code)
{
    // Computed once for the many cases that store a field under the line above.
    const QString parent = ParentTag();
    const QString grand = ParentTag(2);
    auto header = [&](const QString &prefix) { Result.HeaderList << prefix + Value; };
    // These codes start a citation on their line.
    const bool isCitationStart = In(code, {440, 570, 730, 850, 990, 1190, 1310, 2000, 2100});
    if (isCitationStart) {
        CreateCitation(code);
        return;
    }
    if (In(code, {470, 600, 760, 880, 1020, 1220, 1340, 2030, 2130})) {
        if (GotoCitation())
            StoreText(*Citns, QStringLiteral("Page"), Value);
        return;
    }
    if (In(code, {474, 604, 884, 1024, 1224, 1344})) {
        if (CitOrder > 0 && !Value.isEmpty())
            AddNoteLine(QStringLiteral("Date: ") + Value);
        return;
    }
    if (In(code, {476, 606, 886, 1026, 1226, 1346, 1692})) {
        if ((CitOrder > 0 || RecCode > 0) && !Value.isEmpty())
            AddNoteLine(Value);
        return;
    }
    // Quality 0 to 3 is stored as 3 to 0 and anything else as 4: "3" gives 0, "0" gives 3, "7"
    // gives 4. The citation row is posted at once.
    if (In(code, {480, 610, 770, 890, 1030, 1230, 1350, 2040, 2140})) {
        if (!GotoCitation())
            return;
        bool ok = false;
        const int v = Value.trimmed().toInt(&ok);
        if (!ok) {
            WriteError(QStringLiteral("Invalid QUAY value"));
            return;
        }
        if (Options.DupTagsFirst && !Citns->IsNull(QStringLiteral("Quay")))
            return;
        if (!Citns->Edit() || !Citns->SetValue(QStringLiteral("Quay"), v >= 0 && v <= 3 ? 3 - v : 4) || !Citns->Post()) {
            Citns->Cancel();
            WriteError(Citns->LastError());
        }
        return;
    }

    switch (code) {
    // The header starts: earlier header text is dropped and notes read until the first record
    // belong to the header.
    case 10:
        Result.HeaderList.clear();
        RecTag = QStringLiteral("HEAD");
        RecCode = 0;
        CitOrder = 0;
        OrderCounter = 10;
        return;
    case 20:
        // Read by every later SourceIs test.
        SourceSystem = Value;
        header(QStringLiteral("Source system: "));
        return;
    case 30: header(QStringLiteral("Source sys version: ")); return;
    case 40: header(QStringLiteral("Source sys name: ")); return;
    case 50: header(QStringLiteral("Source sys producer: ")); return;
    case 60:
    case 80: Result.HeaderList << Value; return;
    case 140: header(QStringLiteral("Phone: ")); return;
    case 142: header(QStringLiteral("Data: ")); return;
    case 144: header(QStringLiteral("Data date: ")); return;
    case 146:
    case 190: header(QStringLiteral("Data copyright: ")); return;
    case 150: header(QStringLiteral("Destination system: ")); return;
    case 160: header(QStringLiteral("File creation date: ")); return;
    case 180: header(QStringLiteral("File name: ")); return;
    case 210: header(QStringLiteral("GEDCOM version: ")); return;
    case 220: header(QStringLiteral("GEDCOM form: ")); return;
    case 230: {
        header(QStringLiteral("Character set: "));
        TGedCharset cs;
        if (!CharsetFromName(Value, cs)) {
            WriteError(QStringLiteral("Invalid character set"));
            return;
        }
        Charset = cs;
        // A byte file whose header names UTF-8 or Unicode gets the encoding warning for the
        // dialog.
        if (RawBytes && PartNumber == 0 && EncodingWarning.isEmpty() &&
            (cs == TGedCharset::Utf8 || cs == TGedCharset::Unicode))
            EncodingWarning = FillMessage(MiscText[118], cs == TGedCharset::Utf8 ? QStringLiteral("UTF-8") : QStringLiteral("Unicode"));
        return;
    }
    case 270:
        // For one source system only levels 0 and 1 report unknown tags from then on.
        if (SourceIs("Folk_Wright"))
            Threshold = 1;
        else
            WriteError(QStringLiteral("Tag ignored"));
        return;
    case 697: case 698: case 699: case 1395: case 1396: case 1397:
        if (!SourceIs("Folk_Wright"))
            WriteError(QStringLiteral("Tag ignored"));
        return;
    case 511:
    case 1251:
        // The value sets whether the pointer kept last is definite: true only when it starts with
        // "Y".
        if (SourceIs("FOLKWRIGHT_PRO") && LastRefValid) {
            auto it = Refs.find(LastRef);
            if (it != Refs.end())
                it->second.Definite = Value.trimmed().startsWith(u'Y', Qt::CaseInsensitive);
        }
        return;
    // Marks the note being read so that it is not joined with others.
    case 561:
    case 1301:
        Pending.Description = Value.left(60);
        Pending.Split = true;
        return;
    case 562:
    case 1302: {
        bool ok = false;
        const int v = Value.trimmed().toInt(&ok);
        if (!ok)
            WriteError(QStringLiteral("'%1' is not a valid integer value").arg(Value));
        else
            Pending.Privacy = v;
        Pending.Split = true;
        return;
    }
    case 563:
    case 1303: NoteTitle = Value; return;
    case 564:
    case 1304: NoteTitle.clear(); return;
    case 690: {
        // The value is two integers, x and y, for a family only.
        if (!Is(RecTag, "FAM") || RecCode <= 0)
            return;
        const QStringList parts = Value.trimmed().split(u' ', Qt::SkipEmptyParts);
        bool okX = false, okY = false;
        const int x = parts.value(0).toInt(&okX);
        const int y = parts.value(1).toInt(&okY);
        if (!okX || !okY) {
            WriteError(QStringLiteral("Invalid family rect position"));
            return;
        }
        if (!Families->Edit() || !Families->SetValue(QStringLiteral("FamRectX"), x) ||
            !Families->SetValue(QStringLiteral("FamRectY"), y) || !Hold(*Families)) {
            CancelEdit(*Families);
            WriteError(Families->LastError());
        }
        return;
    }
    case 694:
    case 1392: NamedTarget = Value.trimmed(); return;
    case 696:
    // Only a user-defined field of this record type may be written this way; otherwise the data
    // becomes a note line "field: value".
    case 1394: {
        if (NamedTarget.isEmpty()) {
            WriteError(QStringLiteral("Field not specified for data: ") + Value);
            return;
        }
        TTable *t = CurrentTable();
        if (!t)
            return;
        // Only user-defined fields may be written this way.
        if (!UserFields.count({RecType(), NamedTarget.toLower()}) || !t->HasField(NamedTarget)) {
            AddNoteLine(NamedTarget + QStringLiteral(": ") + Value);
            return;
        }
        StoreValue(*t, NamedTarget, Value);
        return;
    }

    // Families
    case 302: case 513: case 520: case 530: StoreMapped({Tag}); return;
    case 310: {
        // An empty value or a file from one source system stores nothing; a value other than "Y"
        // is stored as data unless it is "N".
        if (SourceIs("Folk_Wright") || Value.isEmpty())
            return;
        if (Value.trimmed().compare(QLatin1String("Y"), Qt::CaseInsensitive) != 0) {
            if (!IsAssertion(Value))
                StoreMapped({Tag});
            return;
        }
        TTable *t = CurrentTable();
        if (!t)
            return;
        const QString mapped = MapField(RecType(), Tag);
        QString field;
        // For a "Y" the first field found among the mapped name, name plus " date" and name plus
        // "Date" is used.
        for (const QString &candidate : {mapped, mapped + QStringLiteral(" date"), mapped + QStringLiteral("Date")})
            if (!mapped.isEmpty() && t->HasField(candidate)) {
                field = candidate;
                break;
            }
        if (field.isEmpty()) {
            WriteError(QStringLiteral("Y assertion invalid for this tag"));
            return;
        }
        // InvalidDates is forced on while "Yes" is stored and set back afterwards.
        const bool wasFirst = Options.InvalidDates;
        Options.InvalidDates = true; // "Yes" is kept as a phrase whatever the option
        if (IsDateField(*t, field)) {
            // Not a date: kept as the phrase "Yes" without an error of its own.
            if (!(Options.DupTagsFirst && !t->AsString(field + QStringLiteral("~D")).isEmpty())) {
                GenDate date;
                date.Phrase = QStringLiteral("Yes");
                date.DayNumber = NoDateValue;
                if (!t->Edit() || !StoreDateFields(*t, field, date, QStringLiteral("Yes")) || !Hold(*t)) {
                    CancelEdit(*t);
                    WriteError(QStringLiteral("Date field error: ") + t->LastError());
                }
            }
        } else {
            StoreText(*t, field, QStringLiteral("Yes"));
        }
        Options.InvalidDates = wasFirst;
        return;
    }
    case 314: case 330: case 402: case 404: case 406: StoreMapped({parent, Tag}); return;
    case 320: StoreMapped({parent, QStringLiteral("DATE")}); return;
    case 487: case 489: StoreMapped({grand, parent, Tag}); return;

    // People
    case 704: case 790: case 1254: case 1256: case 1260: case 1270: StoreMapped({Tag}); return;
    case 811: case 813: case 822: case 824: case 826: case 904: case 920: case 952: case 953: case 955:
    case 1104: case 1153: case 1154: case 1155:
        StoreMapped({parent, Tag});
        return;
    case 1120: {
        bool stored = false;
        StoreMapped({parent, Tag}, &stored);
        // A death or burial place with a value makes the person dead.
        if (!Value.isEmpty() && (Is(parent, "DEAT") || Is(parent, "BURI")))
            SetDead();
        return;
    }
    case 812: case 910: StoreMapped({parent, QStringLiteral("DATE")}); return;
    case 1110:
        StoreMapped({parent, QStringLiteral("DATE")});
        if (!Value.isEmpty() && (Is(parent, "DEAT") || Is(parent, "BURI")))
            SetDead();
        return;
    case 900:
    case 1100:
        // "Y" on a death or burial marks the person dead; other assertions store nothing.
        if ((Is(Tag, "DEAT") || Is(Tag, "BURI")) && Value.trimmed().startsWith(u'Y', Qt::CaseInsensitive))
            SetDead();
        else if (!IsAssertion(Value))
            StoreMapped({Tag});
        return;
    case 780:
        if (Is(RecTag, "INDI") && RecCode > 0) {
            const QString v = Value.trimmed();
            // An empty or "U" value leaves the default and the person out of SexGiven, so the
            // family may set the sex.
            if (v.isEmpty() || v.startsWith(u'U', Qt::CaseInsensitive))
                return; // unknown: the family it belongs to may tell
            SexGiven.Insert(uint64_t(uint32_t(RecCode)));
            // Only a value starting with "F" makes a woman.
            const bool male = !v.startsWith(u'F', Qt::CaseInsensitive);
            if (!People->Edit() || !People->SetValue(ImportFields, FldMale, male) ||
                !Hold(*People)) {
                CancelEdit(*People);
                WriteError(People->LastError());
            }
        }
        return;
    case 710: HandleName(); return;
    case 720:
        // A DATE here applies only after a NAME line, as the date of change of the alias.
        if (!Is(NamedTarget, "Date of change"))
            return;
        if (Options.DupTagsFirst) {
            if (LastAliasRow)
                StoreDate(*Aliases, NamedTarget, Value);
        } else {
            PendingAliasDate = Value;
        }
        return;
    case 721: case 722: case 725: case 726: case 727: {
        TTable *t = CurrentTable();
        // The name's part lines map through the NAME tag and are stored only into an existing
        // field.
        const QString field = MapField(PersonRecType, QStringLiteral("NAME"), Tag);
        if (t && Is(RecTag, "INDI") && !field.isEmpty() && t->HasField(field))
            StoreValue(*t, field, Value);
        return;
    }
    case 724:
        if (Is(RecTag, "INDI") && RecCode > 0) {
            // Each comma-separated part becomes an alias with the surname read for the person so
            // far.
            const QString surname =
                HavePendingName ? PendingSurname : People->AsString(ImportFields, FldSurname);
            for (const QString &part : Value.split(u','))
                if (!part.trimmed().isEmpty())
                    AddAlias(surname, part.trimmed());
        }
        return;

    // Sources and repositories
    case 1510: if (TTable *t = CurrentTable()) StoreText(*t, QStringLiteral("Name"), Value); return;
    case 1550: if (TTable *t = CurrentTable()) StoreText(*t, QStringLiteral("Phone"), Value); return;
    case 1610: if (TTable *t = CurrentTable()) StoreText(*t, QStringLiteral("Author"), Value); return;
    case 1640: if (TTable *t = CurrentTable()) StoreText(*t, QStringLiteral("Title"), Value); return;
    case 1710: if (TTable *t = CurrentTable()) StoreText(*t, QStringLiteral("Repositorys ref"), Value); return;
    case 1720: if (TTable *t = CurrentTable()) StoreText(*t, QStringLiteral("Media"), Value); return;
    case 1520:
    case 1540:
    case 1670:
        if (RecCode > 0) {
            const QString kind = code == 1670 ? KindPubl : KindAddr;
            QStringList lines;
            lines << Value;
            // An address or publication is a note of its own kind under the record.
            StartNote(QStringLiteral("~~") + QString::number(InlineNoteCounter++), kind, lines, RecTag, RecCode, true);
        }
        return;

    // Submitters
    case 1810: AddNoteLine(QStringLiteral("Submitter: ") + Value); return;
    case 1820: case 1830: case 1840:
        if (!Value.isEmpty())
            AddNoteLine(Value);
        return;
    case 1850: AddNoteLine(QStringLiteral("Phone: ") + Value); return;

    // The end of the file's data ends the reading.
    case 10000: Ended = true; return;
    default: break;
    }
    // Codes that keep a note open are reported here only for lines not handled above; any other
    // unknown code is reported as ignored.
    if (IsNoAction(code) || (code != 0 && KeepsNoteOpen(code)) || code == 1845)
        return;
    WriteError(QStringLiteral("Tag ignored"));
}

// ---------------------------------------------------------------------------------------------
// Cross-references

void TGedImporter::WriteCollected()
{
    auto &c = Collector;
    if (!c.Active)
        return; // nothing collected: every write leaves the collector as new
    // An empty collection leaves nothing.
    if (c.Lines.isEmpty()) {
        c = {};
        return;
    }
    const QString text = c.Lines.join(QStringLiteral("\r\n"));
    // Appends to the memo already in the field, separated by CR LF; a field the table lacks is
    // left out.
    auto appendMemo = [&](TTable &t, const QString &field) {
        if (!t.HasField(field))
            return;
        const QString old = t.AsString(field);
        if (!t.Edit() || !t.SetValue(field, old.isEmpty() ? text : old + QStringLiteral("\r\n") + text) || !t.Post()) {
            t.Cancel();
            WritePhaseError(QStringLiteral("Processing cross references..."), t.LastError());
        }
    };
    const QString memoField = c.Kind == KindAddr ? QStringLiteral("Address")
                              : c.Kind == KindPubl ? QStringLiteral("Publication")
                                                   : QStringLiteral("Notes");
    // A person's or family's notes become one row of the Notes table.
    if (Is(c.OwnerTag, "INDI") || Is(c.OwnerTag, "FAM")) {
        if (c.OwnerCode > 0) {
            if (!Notes->Append() ||
                !Notes->SetValue(ImportFields, FldRecordType,
                                 Is(c.OwnerTag, "INDI") ? PersonRecType : FamilyRecType) ||
                !Notes->SetValue(ImportFields, FldRecordCode, c.OwnerCode) ||
                !Notes->SetValue(ImportFields, FldDescription, c.Description) ||
                !Notes->SetValue(ImportFields, FldPrivacyLevel, c.Privacy) ||
                !Notes->SetValue(ImportFields, FldNotes, text) || !Notes->Post()) {
                Notes->Cancel();
                WritePhaseError(QStringLiteral("Processing cross references..."), Notes->LastError());
            }
        }
    } else if (c.OwnerTag == CitationTag) {
        if (c.OwnerCode > 0 && Citns->FindKey({c.OwnerCode}))
            appendMemo(*Citns, memoField);
    } else if (Is(c.OwnerTag, "SOUR")) {
        if (c.OwnerCode > 0 && Docs->FindKey({c.OwnerCode}))
            appendMemo(*Docs, memoField);
    } else if (Is(c.OwnerTag, "REPO")) {
        if (c.OwnerCode > 0 && Repos->FindKey({c.OwnerCode}))
            appendMemo(*Repos, memoField);
    } else if (Is(c.OwnerTag, "HEAD")) {
        Result.Submitter += (Result.Submitter.isEmpty() ? QString() : QStringLiteral("\r\n")) + text;
    }
    c = {};
}

void TGedImporter::ResolveCrossReferences()
{
    // Two passes over Refs in key order. Pass 1 joins notes, looks every pointer up in the
    // registry, and makes FAMS and CHIL links, citation documents and repositories. Pass 2 makes
    // HUSB, WIFE and FAMC links, which must come after every link of pass 1 so that their orders
    // follow them.
    const QString phase = QStringLiteral("Processing cross references...");
    Links->SetIndex(QString());
    Citns->SetIndex(QString());
    bool citationsChanged = false;
    // The records pointed to, by the pointers' places in Refs: looked up in the first pass and
    // kept for the second, as no record is added meanwhile.
    std::vector<std::optional<int>> targets(Refs.size());
    for (int pass = 1; pass <= 2 && !Cancelled; ++pass) {
        if (Progress)
            Progress->Begin(qint64(Refs.size()) + 1, FillMessage(MiscText[125], QString::number(pass)), true);
        Collector = {};
        size_t ordinal = 0;
        for (const auto &[key, row] : Refs) {
            std::optional<int> &target = targets[ordinal++];
            if (Progress && !Progress->Step()) {
                Cancelled = true;
                break;
            }
            // Note pointers are used in pass 1 only; consecutive ones with the same owner and kind
            // join into one note unless the note is Split, and the last one's description and
            // privacy win.
            if (row.XRefTag == KindNote) {
                if (pass != 1)
                    continue;
                const auto note = NoteRecords.find(row.GEDXRef);
                if (note == NoteRecords.end())
                    continue;
                auto &c = Collector;
                if (!(c.Active && c.OwnerTag == key.CodeTag && c.OwnerCode == key.Code && c.Kind == key.Tag &&
                      !note->second.Split)) {
                    WriteCollected();
                    c.Active = true;
                    c.OwnerTag = key.CodeTag;
                    c.OwnerCode = key.Code;
                    c.Kind = key.Tag;
                }
                c.Lines << note->second.Lines;
                c.Description = note->second.Memo;
                c.Privacy = note->second.Privacy;
                continue;
            }
            // Any other pointer ends the note being collected.
            WriteCollected();
            if (pass == 1)
                if (const int *found = Registry.Find(row.XRefTag, row.GEDXRef))
                    target = *found;
            if (!target) {
                // A pointer where no record type is expected is named by its line's tag.
                WritePhaseError(phase, row.XRefTag.isEmpty()
                                           ? key.Tag + QStringLiteral(" pointer ") + row.GEDXRef +
                                                 QStringLiteral(" to a record of unknown type not found")
                                           : row.XRefTag + QStringLiteral(" record reference ") + row.GEDXRef +
                                                 QStringLiteral(" not found"));
                continue;
            }
            const int targetCode = *target;
            // Links made here are remembered; the unique primary key turns away one that the
            // database held before.
            auto addLink = [&](const QString &recType, int persFam, int childMarr, double order, bool definite) {
                if (!LinksMade.Insert(TLinkKey(recType, persFam, childMarr)))
                    return;
                // Written directly: tens of thousands of them, and no cursor stands on them yet.
                sqlite3_stmt *s = InsertLink.Get(*Db);
                TDatabase::Bind(s, 1, recType);
                sqlite3_bind_int64(s, 2, persFam);
                sqlite3_bind_int64(s, 3, childMarr);
                sqlite3_bind_double(s, 4, order);
                sqlite3_bind_int(s, 5, definite ? 1 : 0);
                StepDone(*Db, s);
                if (sqlite3_changes(Db->Handle()) == 0)
                    return; // a duplicate key: the link is there already
                if (!std::exchange(LinksAdded, true))
                    Db->NoteRowsChanged(QStringLiteral("Links")); // cursors on the links read them again
                double &highest = *LinkMaxOrder.Insert(TLinkKey(recType, persFam)).first;
                highest = std::max(highest, order);
            };
            if (pass == 1) {
                // FAMS links the person to the family at the pointer's own order; CHIL links the
                // family to the child.
                if (Is(key.Tag, "FAMS"))
                    addLink(PersonRecType, key.Code, targetCode, key.Order, row.Definite);
                else if (Is(key.Tag, "CHIL"))
                    addLink(FamilyRecType, key.Code, targetCode, key.Order, row.Definite);
                else if (Is(key.Tag, "SOUR") && key.CodeTag == CitationTag) {
                    // One statement per citation, as for the links.
                    try {
                        sqlite3_stmt *s = SetCitationDocument.Get(*Db);
                        sqlite3_bind_int64(s, 1, targetCode);
                        sqlite3_bind_int64(s, 2, key.Code);
                        StepDone(*Db, s);
                        citationsChanged = true;
                    } catch (const TDatabaseError &e) {
                        WritePhaseError(phase, e.Message());
                    }
                } else if (Is(key.Tag, "REPO") && Is(key.CodeTag, "SOUR")) {
                    if (Docs->FindKey({key.Code}) &&
                        (!Docs->Edit() || !Docs->SetValue(QStringLiteral("Repository"), targetCode) || !Docs->Post())) {
                        Docs->Cancel();
                        WritePhaseError(phase, Docs->LastError());
                    }
                }
            } else if (Is(key.Tag, "HUSB") || Is(key.Tag, "WIFE") || Is(key.Tag, "FAMC")) {
                const bool partner = !Is(key.Tag, "FAMC");
                const QString recType = partner ? PersonRecType : FamilyRecType;
                // A partner whose sex no SEX line gave takes that of the role, once; a later
                // family does not change it.
                if (partner && !SexGiven.Contains(uint64_t(uint32_t(targetCode))) && People->FindKey({targetCode})) {
                    // A person without a sex of their own takes the one the family gives them.
                    const bool male = Is(key.Tag, "HUSB");
                    if ((People->Value(ImportFields, FldMale).toLongLong() != 0) != male &&
                        (!People->Edit() || !People->SetValue(ImportFields, FldMale, male) ||
                         !People->Post()))
                        People->Cancel();
                    SexGiven.Insert(uint64_t(uint32_t(targetCode)));
                }
                const double *highest = LinkMaxOrder.Find(TLinkKey(recType, targetCode));
                const double order = highest ? *highest + 10 : 10;
                addLink(recType, targetCode, key.Code, order, true);
            }
        }
        WriteCollected();
        if (Progress)
            Progress->End();
    }
    if (LinksAdded)
        Db->NoteRowsChanged(QStringLiteral("Links"));
    LinksAdded = false;
    if (citationsChanged)
        Db->State(QStringLiteral("Sources")).NoteColumnsChanged({Citns->FieldIndex(QStringLiteral("Document"))});
}

void TGedImporter::CheckIntegrity()
{
    // Links are read and sorted by type, then ChildMarr, then PersFam. For family links each child
    // keeps the lowest family and loses the others. For person links each family keeps the first
    // partner and one of the other sex: with males 3 and 5 and female 9 in family 7, 5 is removed.
    const QString phase = QStringLiteral("Checking integrity...");
    struct TLinkRow
    {
        QString RecType;
        int PersFam, ChildMarr;
    };
    std::vector<TLinkRow> rows;
    // One query each for the links and the sexes: the order is made below, and a walk of
    // the cursor would read every row on its own.
    // Nearly every record type is "P" or "F": such rows share the one string rather than
    // each making its own.
    auto recType = [](sqlite3_stmt *s) {
        if (sqlite3_column_type(s, 0) == SQLITE_TEXT && sqlite3_column_bytes(s, 0) == 1) {
            const QLatin1String text(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)), 1);
            if (PersonRecType == text)
                return PersonRecType;
            if (FamilyRecType == text)
                return FamilyRecType;
        }
        return TDatabase::Column(s, 0).toString();
    };
    sqlite3_stmt *s = Db->Prepare(QStringLiteral("SELECT \"RecType\", \"PersFam\", \"ChildMarr\" FROM \"Links\""));
    while (sqlite3_step(s) == SQLITE_ROW)
        rows.push_back(
            {recType(s), int(sqlite3_column_int64(s, 1)), int(sqlite3_column_int64(s, 2))});
    sqlite3_reset(s);
    std::unordered_map<qint64, bool> male; // person code -> male
    s = Db->Prepare(QStringLiteral("SELECT \"Code\", \"Male\" FROM \"People\" ORDER BY rowid"));
    while (sqlite3_step(s) == SQLITE_ROW)
        male.emplace(sqlite3_column_int64(s, 0), sqlite3_column_int64(s, 1) != 0);
    sqlite3_reset(s);
    // Equal keys in person/family order, whatever the engine's order for them.
    std::stable_sort(rows.begin(), rows.end(), [](const TLinkRow &a, const TLinkRow &b) {
        if (a.RecType != b.RecType)
            return a.RecType < b.RecType;
        if (a.ChildMarr != b.ChildMarr)
            return a.ChildMarr < b.ChildMarr;
        return a.PersFam < b.PersFam;
    });
    if (Progress)
        Progress->Begin(qint64(rows.size()) + 1, MiscText[127], true);
    std::vector<TLinkRow> doomed;
    // Reset at the start of each family's group.
    bool haveMale = false, haveFemale = false;
    for (size_t i = 0; i < rows.size() && !Cancelled; ++i) {
        if (Progress && !Progress->Step()) {
            Cancelled = true;
            break;
        }
        const TLinkRow &r = rows[i];
        const bool firstOfGroup = i == 0 || rows[i - 1].RecType != r.RecType || rows[i - 1].ChildMarr != r.ChildMarr;
        if (r.RecType == FamilyRecType) {
            if (!firstOfGroup) {
                WritePhaseError(phase, QStringLiteral("Child [P%1] removed from [F%2]").arg(r.ChildMarr).arg(r.PersFam));
                doomed.push_back(r);
            }
            continue;
        }
        if (r.RecType != PersonRecType)
            continue;
        // One husband and one wife per family.
        if (firstOfGroup)
            haveMale = haveFemale = false;
        const auto person = male.find(r.PersFam);
        const bool found = person != male.end();
        // A partner with no person row is reported, and removed unless it is the first of its
        // family.
        if (!found)
            WritePhaseError(phase, QStringLiteral("Record for person [P%1] not found").arg(r.PersFam));
        if (firstOfGroup) {
            if (found)
                (person->second ? haveMale : haveFemale) = true;
            continue;
        }
        const bool isMale = found && person->second;
        if (found && (isMale ? !haveMale : !haveFemale)) {
            (isMale ? haveMale : haveFemale) = true;
            continue;
        }
        WritePhaseError(phase, QStringLiteral("Parent [P%1] removed from [F%2]").arg(r.PersFam).arg(r.ChildMarr));
        doomed.push_back(r);
    }
    // Removed after the walk, so that the sorted rows stay as they were read.
    Links->SetIndex(QString());
    for (const TLinkRow &r : doomed)
        if (Links->FindKey({r.RecType, r.PersFam, r.ChildMarr}))
            Links->Delete();
    if (Progress)
        Progress->End();
}

void TGedImporter::UpdateDescriptions()
{
    People->SetIndex(QString());
    Families->SetIndex(QString());
    // People got theirs when they were written (PostRecord); families name their partners,
    // taken in reverse order of their identifiers.
    std::vector<std::pair<QString, int>> families;
    // Only the families this import registered are described.
    for (const TRecordRegistry::TEntry &e : Registry.Entries())
        if (Is(e.Tag, "FAM"))
            families.emplace_back(e.Id, e.Code);
    // Sorted by identifier as text, highest first.
    std::sort(families.begin(), families.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    if (Progress)
        Progress->Begin(qint64(families.size()) + 1, MiscText[126], true);
    // Read and written directly, as the links are: tens of thousands of rows, one field each.
    const int field = Families->FieldIndex(QStringLiteral("Description"));
    const int size = Families->Fields()[size_t(field)].Size;
    TStatementRef write(QStringLiteral("UPDATE \"Families\" SET \"Description\" = ? WHERE rowid = ?"));
    bool written = false;
    // The families' rows and their partners are read in one walk each, not a query per family.
    struct TFamilyRow
    {
        qint64 RowId = 0;
        QString Date, Place;
    };
    std::unordered_map<qlonglong, TFamilyRow> rows;
    std::unordered_map<qlonglong, TFamilyPartners> partners;
    if (!families.empty()) {
        // One query covers the range from the lowest to the highest family code; families in the
        // range but not imported are read and not used.
        const auto [first, last] =
            std::minmax_element(families.begin(), families.end(),
                                [](const auto &a, const auto &b) { return a.second < b.second; });
        try {
            sqlite3_stmt *r = Db->Prepare(
                QStringLiteral("SELECT \"Code\", rowid, \"Marriage date~D\", \"Marriage place\" "
                               "FROM \"Families\" WHERE \"Code\" BETWEEN ? AND ?"));
            sqlite3_bind_int64(r, 1, first->second);
            sqlite3_bind_int64(r, 2, last->second);
            while (sqlite3_step(r) == SQLITE_ROW)
                rows.try_emplace(sqlite3_column_int64(r, 0),
                                 TFamilyRow{sqlite3_column_int64(r, 1),
                                            TDatabase::Column(r, 2).toString(),
                                            TDatabase::Column(r, 3).toString()});
            sqlite3_reset(r);
            partners = FamilyPartnersBetween(*Db, first->second, last->second);
        } catch (const TDatabaseError &e) {
            WritePhaseError(QStringLiteral("Updating descriptions..."), e.Message());
            // After a failed read no description is written.
            families.clear();
        }
    }
    const TFamilyPartners noPartners;
    for (const auto &[id, code] : families) {
        if (Progress && !Progress->Step()) {
            Cancelled = true;
            break;
        }
        const auto row = rows.find(code);
        if (row == rows.end())
            continue;
        try {
            const auto found = partners.find(code);
            QString description =
                FamilyDescription(code, found == partners.end() ? noPartners : found->second,
                                  row->second.Date, row->second.Place);
            // Cut to the field's size when it has one.
            if (size > 0 && description.size() > size)
                description.truncate(size);
            sqlite3_stmt *w = write.Get(*Db);
            TDatabase::Bind(w, 1, description);
            sqlite3_bind_int64(w, 2, row->second.RowId);
            StepDone(*Db, w);
            written = true;
        } catch (const TDatabaseError &e) {
            WritePhaseError(QStringLiteral("Updating descriptions..."), e.Message());
        }
    }
    if (written)
        Db->State(QStringLiteral("Families")).NoteColumnsChanged({field}); // cursors read the rows again
    if (Progress)
        Progress->End();
}

void TGedImporter::FillStatistics()
{
    Result.Stats1 = QString::number(Result.LinesRead) + MiscText[121] + QStringLiteral("\r\n") +
                    QString::number(Result.TagsProcessed) + MiscText[122] + QStringLiteral("\r\n") +
                    QString::number(Result.Errors) + MiscText[123] + QStringLiteral("\r\n");
    Result.Stats2.clear();
    for (const QString &tag : GedRecordTags()) {
        const auto it = NextCodes.find(tag);
        // With FirstValue 101 and NextValue 151, 50 INDI records; a tag never started counts 0.
        const int n = it == NextCodes.end() ? 0 : it->second.NextValue - it->second.FirstValue;
        Result.RecordCounts[tag] = std::max(0, n);
        if (n > 0)
            Result.Stats2 += QString::number(n) + u' ' + tag + MiscText[124] + QStringLiteral("\r\n");
    }
}

// ---------------------------------------------------------------------------------------------
// The import

TGedImportResult TGedImporter::Run(const QString &path, const QString &errorFile, TGedImportTarget target)
{
    Db = Tables.Database();
    if (!Db) {
        Result.Failure = QStringLiteral("No database");
        return Result;
    }
    // Nothing is changed for a file that is not GEDCOM.
    if (QString why; !CheckGedcomFile(path, why)) {
        Result.Refused = true;
        Result.Failure = why;
        return Result;
    }
    auto open = [&](std::unique_ptr<TTable> &t, const char *name) {
        t = std::make_unique<TTable>(Db, QString::fromLatin1(name));
        if (!t->Open()) {
            Result.Failure = t->LastError();
            return false;
        }
        return true;
    };
    if (!open(People, "People") || !open(Families, "Families") || !open(Docs, "Documents") ||
        !open(Repos, "Repositories") || !open(Citns, "Sources") || !open(Aliases, "Aliases") || !open(Links, "Links") ||
        !open(Notes, "Notes") || !open(UFields, "UFields"))
        return Result;

    // UFields: the user-defined fields and the tags that lead to them.
    for (bool ok = UFields->First(); ok && !UFields->Eof(); ok = UFields->Next()) {
        const QString rt = UFields->AsString(QStringLiteral("RecType"));
        const QString name = UFields->AsString(ImportFields, FldFieldName);
        UserFields.insert({rt, name.toLower()});
        const QString key = FieldKey(rt, UFields->AsString(QStringLiteral("GEDTag1")).toUpper(),
                                     UFields->AsString(QStringLiteral("GEDTag2")).toUpper(),
                                     UFields->AsString(QStringLiteral("GEDTag3")).toUpper());
        if (!FieldMap.count(key))
            FieldMap[key] = name;
    }

    // Absolute, so that the next parts are looked for beside it.
    BasePath = QFileInfo(path).absoluteFilePath();
    // Opened before the transaction, so a file that cannot be read changes nothing.
    if (!OpenPart()) {
        if (Result.Failure.isEmpty())
            Result.Failure = QStringLiteral("Cannot open ") + path;
        if (Progress)
            Progress->End();
        return Result;
    }

    // Emptying the tables and the import are one transaction, so that a replacing import that
    // fails or is cancelled (or a process that is killed) leaves the data as it was.
    const bool replace = target == TGedImportTarget::Replace;
    // Inside a caller's transaction the import neither commits nor rolls back.
    const bool ownTransaction = !Db->InTransaction();
    try {
        if (ownTransaction)
            Db->Begin();
        if (replace)
            ClearImportedTables(*Db);
        // Each tag starts at the next code the database gives; FirstValue stays for the
        // statistics.
        auto start = [&](const char *tag, int value) {
            NextCodes[QString::fromLatin1(tag)] = TNextCode{value, value};
        };
        start("FAM", NextCode(*Db, TCodeKind::Families));
        start("INDI", NextCode(*Db, TCodeKind::People));
        start("OBJE", 1);
        start("NOTE", 1);
        start("REPO", NextCode(*Db, TCodeKind::Repositories));
        start("SOUR", NextCode(*Db, TCodeKind::Documents));
        start("SUBN", 1);
        start("SUBM", 1);
        // Citations are numbered here, as the table's own numbering would (highest plus one),
        // which spares the database a second write of every citation.
        NextCitation = NextCode(*Db, TCodeKind::Sources);
        // Empty means no people and no families; records are then numbered from their identifiers
        // for some source systems.
        DatabaseWasEmpty = NextCodes["INDI"].FirstValue == 1 && NextCodes["FAM"].FirstValue == 1;
    } catch (const TDatabaseError &e) {
        Result.Failure = e.Message();
        if (ownTransaction)
            Db->Rollback();
        if (Progress)
            Progress->End();
        return Result;
    }
    Result.Started = true;

    if (!errorFile.isEmpty()) {
        ErrFile.setFileName(errorFile);
        // An error file that cannot be opened does not stop the import; its reason is in the
        // result.
        if (ErrFile.open(QIODevice::WriteOnly | QIODevice::Text)) {
            Err.setDevice(&ErrFile);
            Err << "Importing GEDCOM file " << BasePath << "\n";
            Err << "---------------------\n\n";
        } else {
            Result.ErrorFileFailure = ErrFile.errorString();
        }
    }

    // Into an empty database, the name, date and place indexes of people and families, and
    // those of citations, are built once over the finished tables; the import itself seeks
    // them only by their unique keys. A small file is loaded with its indexes in place:
    // setting them aside and making them again would cost more than it saves.
    std::optional<TBulkLoad> bulk;
    bool failed = false;
    try {
        if (DatabaseWasEmpty && FileSize >= BulkLoadBytes)
            bulk.emplace(*Db, QStringList{QStringLiteral("People"), QStringLiteral("Families"), QStringLiteral("Sources")},
                         TBulkTriggers::SetAside); // citations are numbered here
        // Reads and loads the whole file: MatchLine calls ReadNextLine and LoadLine until the
        // lines end.
        MatchLine(*GrammarRoot(), *this);
        // The end of the file ends the last note, name and record, as a level-0 line would.
        FlushNote();
        WritePendingName();
        PostRecord();
        if (Progress)
            Progress->End();
        if (Err.device())
            Err << "\n";
        // After a cancel the kept pointers are not resolved.
        if (!Cancelled) {
            {
                // The links are all made here; their indexes follow in one pass, before the
                // checks and descriptions that walk them. The made links are remembered, so no
                // key comes twice and the unique key can wait too. A small file keeps them in
                // place, as it does those of people and families: setting an index aside changes
                // the schema, and every prepared statement is compiled again after it.
                std::optional<TBulkLoad> links;
                if (DatabaseWasEmpty && FileSize >= BulkLoadBytes && TableIsEmpty(*Db, QStringLiteral("Links")))
                    links.emplace(*Db, QStringList{QStringLiteral("Links")}, TBulkTriggers::Keep, TBulkUnique::SetAside);
                ResolveCrossReferences();
                if (links)
                    links->Finish();
            }
            if (!Cancelled)
                CheckIntegrity();
            if (!Cancelled)
                UpdateDescriptions();
        }
    } catch (const std::exception &e) {
        RawLine.clear();
        WriteError(QString::fromUtf8(e.what()));
        if (replace)
            Result.Failure = QString::fromUtf8(e.what());
        failed = true;
        if (Progress)
            Progress->End();
        try {
            // The held record is posted or cancelled even after a failure; an error from it is
            // ignored.
            PostRecord();
        } catch (const std::exception &) {
        }
    }
    // A replacing import keeps nothing of a failed or cancelled run; an appending one keeps
    // what it loaded, as nothing that was there before is lost by it.
    const bool rollBack = replace && (failed || Cancelled);
    // The indexes set aside are made again only when the data is kept.
    if (bulk && !rollBack) {
        try {
            bulk->Finish();
        } catch (const TDatabaseError &e) {
            RawLine.clear();
            WriteError(e.Message());
        }
    }
    if (ownTransaction) {
        try {
            if (rollBack) {
                Db->Rollback();
                if (bulk)
                    bulk->Abandon(); // the rollback brought its indexes and triggers back
                Result.RolledBack = true;
            } else {
                Db->Commit();
                // A replaced temporary database's picture files are deleted only once the commit
                // succeeds.
                if (replace && Tables.IsTemporary())
                    DeleteTempPictureFiles(Tables.DatabaseName());
            }
        } catch (const TDatabaseError &e) {
            Result.Failure = e.Message();
            if (!rollBack) {
                // A commit that fails leaves the transaction open: end it, keeping the old data.
                try {
                    Db->Rollback();
                } catch (const TDatabaseError &) {
                }
                Result.RolledBack = true;
            }
        }
    }
    Result.Cancelled = Cancelled;
    if (Err.device()) {
        if (Cancelled)
            Err << "*** Aborted by user\n";
        else if (Result.RolledBack)
            Err << "*** " << Result.Failure << "\n";
        if (Result.RolledBack)
            Err << "*** The database keeps the data it held before the import.\n";
        if (!Cancelled)
            Err << "\n---------------------\n" << Result.Errors << MiscText[123] << "\n";
        Err.flush();
        // QSaveFile replaces the previous error file only here, when everything was written.
        if (Err.status() != QTextStream::Ok || !ErrFile.commit())
            Result.ErrorFileFailure = ErrFile.errorString().isEmpty() ? QStringLiteral("Write error") : ErrFile.errorString();
        Err.setDevice(nullptr);
    }
    FillStatistics();
    // The beep and statistics follow only an import that kept its data.
    if (!Cancelled && !Result.RolledBack && Interactive && Ui) {
        Ui->Beep();
        if (Options.DisplayStats)
            Ui->ShowStatistics(Result.Submitter, Result.Stats1, Result.Stats2, errorFile);
    }
    return Result;
}

// ---------------------------------------------------------------------------------------------
// Recognising a GEDCOM file

// A GEDCOM line: a level of one or two digits, a space, an optional "@identifier@" and a tag.
bool IsGedcomLine(QStringView line, bool &isHead)
{
    // "0 HEAD" and "0 @I1@ INDI" are lines, with isHead set for the first; "123 X" (three digits)
    // and "1 BIRT-X" are not.
    line = line.trimmed();
    qsizetype i = 0;
    while (i < line.size() && i < 3 && line[i] >= u'0' && line[i] <= u'9')
        ++i;
    if (i == 0 || i > 2 || i >= line.size() || line[i] != u' ')
        return false;
    const int level = line.left(i).toInt();
    QStringView rest = line.mid(i).trimmed();
    if (rest.startsWith(u'@')) {
        const qsizetype close = rest.indexOf(u'@', 1);
        if (close <= 1)
            return false;
        rest = rest.mid(close + 1).trimmed();
    }
    qsizetype t = 0;
    while (t < rest.size() && (rest[t].isLetterOrNumber() || rest[t] == u'_'))
        ++t;
    if (t == 0 || (t < rest.size() && rest[t] != u' '))
        return false;
    isHead = level == 0 && rest.left(t).compare(QLatin1String("HEAD"), Qt::CaseInsensitive) == 0;
    return true;
}

} // namespace

TGedImportOptions TGedImportOptions::FromSettings(const TSettings &s)
{
    // Mirrors ToSettings; an option added to one needs adding to the other.
    TGedImportOptions o;
    o.DupTagsFirst = s.GEDITags;
    o.AddNotes = s.GEDINotes;
    o.AddErrFile = s.GEDIErrFile;
    o.InvalidDates = s.GEDIDates;
    o.SpaceCONCs = s.GEDICONC;
    o.Caps = s.GEDICaps;
    o.DisplayStats = s.GEDIStats;
    o.CodePage = s.GEDICodePage;
    return o;
}

void TGedImportOptions::ToSettings(TSettings &s) const
{
    s.GEDITags = DupTagsFirst;
    s.GEDINotes = AddNotes;
    s.GEDIErrFile = AddErrFile;
    s.GEDIDates = InvalidDates;
    s.GEDICONC = SpaceCONCs;
    s.GEDICaps = Caps;
    s.GEDIStats = DisplayStats;
    s.GEDICodePage = CodePage;
}

const QStringList &GedRecordTags()
{
    // The record tags counted in the statistics; Run starts a code counter for each of them.
    static const QStringList tags = {QStringLiteral("FAM"),  QStringLiteral("INDI"), QStringLiteral("OBJE"),
                                     QStringLiteral("NOTE"), QStringLiteral("REPO"), QStringLiteral("SOUR"),
                                     QStringLiteral("SUBN"), QStringLiteral("SUBM")};
    return tags;
}

QString DefaultGedErrorFilePath()
{
    // The error file goes to a folder of the user's documents, or beside the program when there is
    // none or it cannot be made.
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!docs.isEmpty()) {
        const QString folder = QDir(docs).filePath(QStringLiteral("Orrimber"));
        if (QDir().mkpath(folder))
            return QDir(folder).filePath(QStringLiteral("GedErr.txt"));
    }
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("GedErr.txt"));
}

TGedImportResult ImportGedcom(const QString &path, bool interactive, TFamilyTables &tables, const QString &errorFile,
                              const TGedImportOptions &options, TGedImportUi *ui, TProgress *progress,
                              TGedImportTarget target)
{
    // The grammar is loaded by the first import of a run; a failure stops the import before any
    // file or table is touched.
    if (!LoadGrammar()) {
        TGedImportResult r;
        r.Failure = FillMessage(MsgInfo[15], GrammarFilePath());
        if (interactive)
            ShowHelpMessage(MsgText[15], r.Failure, MsgDo[15], 0, mbOK, mkError);
        return r;
    }
    TGedImporter importer(tables, interactive, options, ui, progress);
    return importer.Run(path, errorFile, target);
}

bool CheckGedcomFile(const QString &path, QString &why, bool *unreadable)
{
    // Up to 64 KiB of the file are decoded and up to 20 non-blank lines looked at; a level-0 HEAD
    // line among them makes it GEDCOM.
    if (unreadable)
        *unreadable = false;
    // Enough of the file for its first lines, however long a header line may be.
    constexpr qint64 LookBytes = 64 * 1024;
    constexpr int LookLines = 20;
    const QString name = QFileInfo(path).fileName();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        why = QStringLiteral("The file %1 cannot be read: %2").arg(path, f.errorString());
        if (unreadable)
            *unreadable = true;
        return false;
    }
    const QByteArray head = f.read(LookBytes);
    int bom = 0;
    const TGedEncoding encoding = DetectEncoding(head, bom);
    const QString text = DecodeGedcomText(head, encoding, bom);
    if (text.trimmed().isEmpty()) {
        why = QStringLiteral("The file %1 is empty: it is not a GEDCOM file.").arg(name);
        return false;
    }
    bool anyLine = false;
    int looked = 0;
    for (qsizetype from = 0; from < text.size();) {
        qsizetype end = from;
        while (end < text.size() && text[end] != u'\n' && text[end] != u'\r')
            ++end;
        const QStringView line = QStringView(text).mid(from, end - from);
        from = end + 1;
        // Blank lines, such as the empty one between a CR and an LF, are not counted among the 20.
        if (line.trimmed().isEmpty())
            continue;
        bool isHead = false;
        if (IsGedcomLine(line, isHead)) {
            if (isHead)
                return true;
            anyLine = true;
        }
        if (++looked >= LookLines)
            break;
    }
    // The reason differs when some GEDCOM lines were found but none was the header.
    why = anyLine ? QStringLiteral("The file %1 is not a GEDCOM file: it does not begin with a header (\"0 HEAD\").").arg(name)
                  : QStringLiteral("The file %1 is not a GEDCOM file: none of its first lines is a GEDCOM line.").arg(name);
    return false;
}
