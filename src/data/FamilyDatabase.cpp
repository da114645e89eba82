/*
 * Defines the family database layout (tables, fields and indexes) and the operations over it. It
 * creates missing tables, opens a linked database read-only or the temporary one writable into a
 * shared set of table components, and hands out next codes and link orders. It also finds partners
 * and parent families, builds the derived search and description fields, and adds, changes or
 * removes user-defined fields by rebuilding their table. A date made through DateFieldDefs is four
 * columns: the date, its ~D text, its ~J day number and its ~B stored bytes, placed together so
 * companions can be found by position. Each user-field change runs in one transaction that also
 * updates the UFields and Sources rows.
 */
#include "data/FamilyDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <limits>
#include <sqlite3.h>

namespace {

using FT = TFieldType;

// A text field of the given size.
TFieldDef Str(const char *name, int size) { return {QString::fromLatin1(name), FT::String, size}; }
// A field whose type carries no size, so its size is 0.
TFieldDef Fld(const char *name, FT type) { return {QString::fromLatin1(name), type, 0}; }

// Appends the date and its three companions in DateFieldDefs order: date, ~D, ~J, ~B.
void AddDate(std::vector<TFieldDef> &fields, const char *name)
{
    for (const TFieldDef &f : DateFieldDefs(QString::fromLatin1(name)))
        fields.push_back(f);
}

// The field list is split on semicolons, so "Surname;Firstnames" names two fields, and a name may
// carry a companion suffix such as "Birth date~J".
TIndexDef Ix(const char *name, const char *fields, unsigned options)
{
    return {QString::fromLatin1(name), QString::fromLatin1(fields).split(u';'), options};
}

// Shorthands for the option flags used in the index lists below.
constexpr unsigned PU = IxPrimary | IxUnique;
constexpr unsigned U = IxUnique;
constexpr unsigned CI = IxCaseInsensitive;
constexpr unsigned UCI = IxUnique | IxCaseInsensitive;
constexpr unsigned None = IxNone;

TTableDef Table(const QString &name, const QString &description)
{
    TTableDef t;
    t.Name = name;
    t.Description = description;
    return t;
}

// Field order here is the stored column order. Every date added through AddDate keeps its
// companions right after it, which the positional lookup in DateCompanionIndex depends on.
std::vector<TTableDef> BuildDefs()
{
    std::vector<TTableDef> defs;

    TTableDef people = Table(QStringLiteral("People"), QStringLiteral("FWPro People"));
    auto &p = people.Fields;
    p = {Fld("Code", FT::Integer), Str("Description", 120), Str("Surname", 60), Str("Firstnames", 60),
         Fld("Male", FT::Boolean)};
    AddDate(p, "Birth date");
    p.push_back(Str("Birth place", 60));
    AddDate(p, "Christening date");
    p.push_back(Str("Christening place", 60));
    AddDate(p, "Death date");
    p.push_back(Str("Death place", 60));
    AddDate(p, "Burial date");
    p.push_back(Str("Burial place", 60));
    p.push_back(Fld("Tag", FT::SmallInt));
    AddDate(p, "Search date");
    p.push_back(Str("Search place", 60));
    p.push_back(Fld("Dead", FT::Boolean));
    AddDate(p, "Change date");
    p.push_back(Fld("Changed", FT::Boolean));
    p.push_back(Str("Soundex", 4));
    p.push_back(Str("Metaphone", 10));
    // Date-ordered indexes sort on the ~J day number rather than the date or its text.
    people.Indexes = {
        Ix("Primary", "Code", PU),
        Ix("IdxBirthDate", "Birth date~J;Christening date~J;Surname;Firstnames", CI),
        Ix("IdxBirthPlace", "Birth place;Birth date~J;Christening date~J;Surname", CI),
        Ix("IdxFirstNames", "Firstnames;Surname;Search date~J", CI),
        Ix("IdxSurname", "Surname;Firstnames;Search date~J", CI),
        Ix("IdxSearchDate", "Search date~J;Surname;Firstnames", CI),
        Ix("IdxSearchPlace", "Search place;Search date~J;Surname", CI),
        Ix("IdxChange", "Change date~J;Code", None),
        Ix("IdxSoundex", "Soundex;Surname;Firstnames;Search date~J", CI),
        Ix("IdxMetaphone", "Metaphone;Surname;Firstnames;Search date~J", CI),
    };
    defs.push_back(people);

    TTableDef aliases = Table(QStringLiteral("Aliases"), QStringLiteral("FWPro Aliases"));
    // Aliases spells its date fields out in a different order. "Date of change~D" still follows
    // the date, but ~J and ~B do not, so DateCompanionIndex finds those two by name.
    aliases.Fields = {Fld("PersonCode", FT::Integer),    Fld("Date of change~J", FT::Integer),
                      Fld("Order", FT::AutoInc),         Fld("Date of change", FT::Date),
                      Str("Date of change~D", 60),       {QStringLiteral("Date of change~B"), FT::Bytes, 70},
                      Str("Surname", 60),                Str("Firstnames", 60),
                      Str("Soundex", 4),                 Str("Metaphone", 10)};
    // Order, an auto-increment field, is part of the primary key, so one person may have several
    // aliases with the same change date.
    aliases.Indexes = {Ix("Primary", "PersonCode;Date of change~J;Order", PU), Ix("SurnIdx", "PersonCode;Surname;Order", CI),
                       Ix("IdxSoundex", "Soundex;Surname;Firstnames", CI),
                       Ix("IdxMetaphone", "Metaphone;Surname;Firstnames", CI)};
    defs.push_back(aliases);

    TTableDef families = Table(QStringLiteral("Families"), QStringLiteral("FWPro Families"));
    auto &f = families.Fields;
    f = {Fld("Code", FT::Integer), Str("Description", 120)};
    AddDate(f, "Marriage date");
    f.push_back(Str("Marriage place", 60));
    AddDate(f, "Divorce date");
    f.push_back(Str("Divorce place", 60));
    f.push_back(Fld("FamRect", FT::Integer));
    f.push_back(Fld("FamRectX", FT::Integer));
    f.push_back(Fld("FamRectY", FT::Integer));
    f.push_back(Str("FamRectName", 100));
    f.push_back(Str("Fathers name", 60));
    f.push_back(Str("Mothers name", 60));
    AddDate(f, "Change date");
    f.push_back(Fld("Changed", FT::Boolean));
    f.push_back(Fld("Layer", FT::Integer));
    families.Indexes = {Ix("Primary", "Code", PU),
                        Ix("IdxMarrDate", "Marriage date~J;Marriage place", CI),
                        Ix("IdxMarrPlace", "Marriage place;Marriage date~J", CI),
                        Ix("IdxFather", "Fathers name;Marriage date~J", CI),
                        Ix("IdxMother", "Mothers name;Marriage date~J", CI),
                        Ix("IdxChange", "Change date~J;Code", None),
                        Ix("IdxLayer", "Layer;Code", None)};
    defs.push_back(families);

    TTableDef links = Table(QStringLiteral("Links"), QStringLiteral("FWPro People/Family links"));
    // Order is a float, and NextLinkOrder hands out values 10 apart.
    links.Fields = {Str("RecType", 1), Fld("PersFam", FT::Integer), Fld("ChildMarr", FT::Integer), Fld("Order", FT::Float),
                    Fld("Definite", FT::Boolean)};
    // The primary key allows one link of each record type per person and family pair.
    links.Indexes = {Ix("Primary", "RecType;PersFam;ChildMarr", PU), Ix("CFMIdx", "RecType;ChildMarr", None),
                     Ix("OrderIdx", "RecType;PersFam;Order", None)};
    defs.push_back(links);

    TTableDef sources = Table(QStringLiteral("Sources"), QStringLiteral("FWPro Source citations"));
    sources.Fields = {Fld("Order", FT::Integer), Str("RecordType", 1), Fld("RecordCode", FT::Integer), Str("FieldName", 30),
                      Fld("Document", FT::Integer), Str("Page", 60), Fld("Quay", FT::SmallInt), Fld("Notes", FT::Memo)};
    sources.Indexes = {Ix("Primary", "Order", PU), Ix("RecordIdx", "RecordType;RecordCode;FieldName;Order", None),
                       Ix("QuayIdx", "RecordType;RecordCode;FieldName;Quay", None), Ix("SourceIdx", "Document;Page;Order", None),
                       Ix("FieldIdx", "RecordType;FieldName;Order", None)};
    // Sources number their rows through Order rather than Code, and NextCode reads this same field
    // for them.
    sources.AutoNumberField = QStringLiteral("Order");
    defs.push_back(sources);

    TTableDef documents = Table(QStringLiteral("Documents"), QStringLiteral("FWPro Source documents"));
    documents.Fields = {Fld("Code", FT::Integer), Str("Title", 60),           Str("Author", 60), Fld("Publication", FT::Memo),
                        Fld("Repository", FT::Integer), Str("Repositorys ref", 60), Str("Media", 60), Fld("Notes", FT::Memo)};
    documents.Indexes = {Ix("Primary", "Code", PU), Ix("TitleIdx", "Title;Code", CI), Ix("RepoIdx", "Repository;Code", None)};
    defs.push_back(documents);

    TTableDef repos = Table(QStringLiteral("Repositories"), QStringLiteral("FWPro Source repositories"));
    repos.Fields = {Fld("Code", FT::Integer), Str("Name", 60),      Fld("Address", FT::Memo), Str("Phone", 20),
                    Str("Email", 60),         Str("Web site", 60), Fld("Notes", FT::Memo)};
    repos.Indexes = {Ix("Primary", "Code", PU), Ix("NameIdx", "Name;Code", CI)};
    defs.push_back(repos);

    TTableDef pictures = Table(QStringLiteral("Pictures"), QStringLiteral("FWPro Pictures"));
    pictures.Fields = {Str("RecordType", 1),      Fld("RecordCode", FT::Integer), Fld("Code", FT::Integer),
                       Fld("Order", FT::Float),   Fld("InPrints", FT::Boolean),   Str("Description", 150),
                       Str("Filename", 60),       Fld("Width", FT::SmallInt),     Fld("Height", FT::SmallInt),
                       Fld("Image", FT::Graphic)};
    // CodeIdx makes picture codes unique across the whole table, matching NextCode taking the
    // maximum over every row.
    pictures.Indexes = {Ix("Primary", "RecordType;RecordCode;Code", PU), Ix("CodeIdx", "Code", U),
                        Ix("OrderIdx", "RecordType;RecordCode;Order", U)};
    defs.push_back(pictures);

    TTableDef objects = Table(QStringLiteral("Objects"), QStringLiteral("FWPro OLE Objects"));
    objects.Fields = {Str("RecordType", 1), Fld("RecordCode", FT::Integer), Fld("Code", FT::AutoInc), Fld("Order", FT::Float),
                      Str("Description", 150), Fld("Object", FT::Blob)};
    objects.Indexes = {Ix("Primary", "RecordType;RecordCode;Code", PU), Ix("OrderIdx", "RecordType;RecordCode;Order", U)};
    defs.push_back(objects);

    TTableDef notes = Table(QStringLiteral("Notes"), QStringLiteral("FWPro Notes"));
    notes.Fields = {Str("RecordType", 1), Fld("RecordCode", FT::Integer), Fld("Code", FT::AutoInc), Str("Description", 60),
                    Fld("PrivacyLevel", FT::SmallInt), Fld("Notes", FT::Memo)};
    notes.Indexes = {Ix("Primary", "RecordType;RecordCode;Code", PU)};
    defs.push_back(notes);

    TTableDef ufields = Table(QStringLiteral("UFields"), QStringLiteral("FWPro User-defined fields"));
    ufields.Fields = {Str("RecType", 1), Str("FieldName", 25), Str("GEDTag1", 5), Str("GEDTag2", 5), Str("GEDTag3", 5),
                      Fld("PrivacyLevel", FT::SmallInt)};
    ufields.Indexes = {Ix("Primary", "RecType;FieldName", PU), Ix("GEDIdx", "RecType;GEDTag1;GEDTag2;GEDTag3", None)};
    defs.push_back(ufields);

    TTableDef layers = Table(QStringLiteral("Layers"), QStringLiteral("FWPro Layers"));
    layers.Fields = {Fld("Code", FT::Integer), Str("Description", 60)};
    // Layer descriptions must be unique regardless of letter case.
    layers.Indexes = {Ix("Primary", "Code", PU), Ix("DescIdx", "Description", UCI)};
    defs.push_back(layers);

    TTableDef players = Table(QStringLiteral("PLayers"), QStringLiteral("FWPro Person Layers"));
    players.Fields = {Fld("PersonCode", FT::Integer), Fld("LayerCode", FT::Integer)};
    players.Indexes = {Ix("Primary", "PersonCode;LayerCode", PU), Ix("LayerIdx", "LayerCode", None)};
    defs.push_back(players);
    return defs;
}

// The value as integer text; a null value gives "0".
QString NumberText(const QVariant &v) { return QString::number(v.toLongLong()); }

// Restores a component's index when a lookup borrowed it.
class TIndexKeeper
{
public:
    // Saves the current index name now and sets it back in the destructor, however the scope is
    // left, exceptions included.
    explicit TIndexKeeper(TTable &t) : Table(t), Saved(t.IndexName()) {}
    ~TIndexKeeper() { Table.SetIndex(Saved); }

private:
    TTable &Table;
    QString Saved;
};

bool EnsureEditing(TTable &t)
{
    // A row already being edited or inserted counts as ready; otherwise Edit is tried and its
    // result decides.
    return t.State() == TTable::Editing || t.State() == TTable::Inserting || t.Edit();
}

} // namespace

// For "Birth date" this gives "Birth date", "Birth date~D" (text up to 60), "Birth date~J"
// (integer) and "Birth date~B" (GenDateStorageSize bytes). DateCompanionIndex expects exactly this
// order at offsets 1, 2 and 3.
std::vector<TFieldDef> DateFieldDefs(const QString &name)
{
    return {{name, FT::Date, 0},
            {name + QStringLiteral("~D"), FT::String, 60},
            {name + QStringLiteral("~J"), FT::Integer, 0},
            {name + QStringLiteral("~B"), FT::Bytes, GenDateStorageSize}};
}

const std::vector<TTableDef> &FamilyTableDefs()
{
    // Built on the first call and shared by every caller after it.
    static const std::vector<TTableDef> defs = BuildDefs();
    return defs;
}

// Opens the folder's database for writing, creating it when missing, and adds whatever family
// tables it lacks.
void CreateFamilyDatabase(const QString &folder) { CreateFamilyTables(*TDatabase::Open(folder, false, true)); }

void CreateFamilyTables(TDatabase &database)
{
    TDatabase *db = &database;
    // Every table is created inside one transaction, committed only after the last one is made.
    TTransaction tx(*db);
    // Tables that already exist keep their rows: creating never destroys data.
    for (const TTableDef &def : FamilyTableDefs())
        if (!db->TableExists(def.Name))
            CreateTable(*db, def);
    tx.Commit();
}

bool LinkedDatabaseUsable(const QString &folder)
{
    // Empty and relative paths are refused before the file system is consulted.
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder))
        return false;
    const QFileInfo dir(folder);
    if (!dir.isDir())
        return false;
    // The folder must hold a regular file named TDatabase::FileName; the file itself is not
    // opened.
    return QFileInfo(QDir(folder).filePath(QLatin1String(TDatabase::FileName))).isFile();
}

bool FamilyDatabaseExists(const QString &folder)
{
    // A database is counted as a family database only if it opens read-only without being created
    // and has a People table; any open error gives false.
    if (!TDatabase::Exists(folder))
        return false;
    try {
        return TDatabase::Open(folder, true, false)->TableExists(QStringLiteral("People"));
    } catch (const TDatabaseError &) {
        return false;
    }
}

int DateCompanionIndex(const TTable &table, const QString &field, char kind)
{
    return DateCompanionIndex(table, field, table.FieldIndex(field), kind);
}

int DateCompanionIndex(const TTable &table, const QString &field, int base, char kind)
{
    // The layouts put a date's companions right after it, in the order ~D, ~J, ~B: found there
    // without building their names. Any other layout is searched by name.
    const int offset = kind == 'D' ? 1 : kind == 'J' ? 2 : 3;
    const auto &fields = table.Fields();
    // A base of -1 (field not found) or an offset past the last field skips the positional check.
    if (base >= 0 && size_t(base + offset) < fields.size()) {
        const QString &name = fields[size_t(base + offset)].Name;
        // The candidate must be exactly the field name, a tilde and the kind letter, compared with
        // case. For "Birth date" at index 5 and 'J', field 7 must be "Birth date~J".
        if (name.size() == field.size() + 2 && name[field.size()] == u'~' && name[field.size() + 1] == QLatin1Char(kind) &&
            QStringView(name).left(field.size()) == field)
            return base + offset;
    }
    // The name search may return -1 when the table has no such companion.
    return table.FieldIndex(field + u'~' + QLatin1Char(kind));
}

bool StoreDateFields(TTable &table, const QString &field, const GenDate &date, const QString &formatted)
{
    return StoreDateFields(table, field, table.FieldIndex(field), date, formatted);
}

bool StoreDateFields(TTable &table, const QString &field, int base, const GenDate &date,
                     const QString &formatted)
{
    // When no index is found, SetValue by name is still tried, so the result is whatever that call
    // reports.
    auto set = [&](char kind, const QVariant &value) {
        const int i = DateCompanionIndex(table, field, base, kind);
        return i >= 0 ? table.SetValue(i, value) : table.SetValue(field + u'~' + QLatin1Char(kind), value);
    };
    // Writes text, day number and bytes in that order and stops at the first failed SetValue,
    // leaving later companions unchanged. The base date field is not written here. The text is cut
    // to MaxDateTextLength, and a phrase date gets a null day number.
    return set('D', formatted.left(MaxDateTextLength)) &&
           set('J', date.IsPhrase() ? QVariant() : QVariant(qlonglong(date.DayNumber))) && set('B', GenDateToBytes(date));
}

bool ReadDateField(const TTable &table, const QString &field, GenDate &date)
{
    // The date is rebuilt from the ~B bytes alone. A null value returns false and leaves date as
    // it was.
    const QVariant v = table.Value(field + QStringLiteral("~B"));
    if (v.isNull())
        return false;
    return GenDateFromBytes(date, v.toByteArray());
}

// ---------------------------------------------------------------------------------------------
// Table components

TFamilyTables::TFamilyTables()
{
    // The components are only named and given indexes here; they receive a database and are opened
    // in SetDatabase.
    PersonTable.SetTableName(QStringLiteral("People"));
    FamilyTable.SetTableName(QStringLiteral("Families"));
    NotesTable.SetTableName(QStringLiteral("Notes"));
    PicsTable.SetTableName(QStringLiteral("Pictures"));
    LinksTable.SetTableName(QStringLiteral("Links"));
    // Both Links components start on OrderIdx, and the citation component starts on RecordIdx.
    LinksTable.SetIndex(QStringLiteral("OrderIdx"));
    LinksTable2.SetTableName(QStringLiteral("Links"));
    LinksTable2.SetIndex(QStringLiteral("OrderIdx"));
    AliasTable.SetTableName(QStringLiteral("Aliases"));
    RepoTable.SetTableName(QStringLiteral("Repositories"));
    CitnTable.SetTableName(QStringLiteral("Sources"));
    CitnTable.SetIndex(QStringLiteral("RecordIdx"));
    DocTable.SetTableName(QStringLiteral("Documents"));
    FieldsTable.SetTableName(QStringLiteral("UFields"));
    // AnyTable is named People but is left out of OpenOrder, so ActivateDatabase never opens it;
    // it is only closed and given a database with the rest.
    AnyTable.SetTableName(QStringLiteral("People"));
}

void TFamilyTables::AddFollower(TTable *table)
{
    // Null and already registered tables are ignored. A new follower takes the current database
    // and the read-only rule of the built-in components, but is not opened here.
    if (table && std::find(Followers.begin(), Followers.end(), table) == Followers.end()) {
        Followers.push_back(table);
        table->SetDatabase(Db);
        table->SetReadOnly(!Temporary);
    }
}

// Removes every occurrence of the table; a table that was never added is left as is.
void TFamilyTables::RemoveFollower(TTable *table) { std::erase(Followers, table); }

std::vector<TTable *> TFamilyTables::OpenOrder()
{
    std::vector<TTable *> order = {&PersonTable, &FamilyTable, &NotesTable, &PicsTable, &LinksTable, &LinksTable2,
                                   &AliasTable,  &RepoTable,   &CitnTable,  &DocTable,  &FieldsTable};
    // Followers open after the built-in components, in the order they were added.
    order.insert(order.end(), Followers.begin(), Followers.end());
    return order;
}

std::vector<TTable *> TFamilyTables::AllTables()
{
    std::vector<TTable *> all = OpenOrder();
    all.push_back(&AnyTable);
    return all;
}

bool TFamilyTables::SetDatabaseAlias(const QString &folder, bool isTemporary)
{
    Error.clear();
    // A linked database is named by an absolute path; the temporary one is ours.
    if (!isTemporary && QDir::isRelativePath(folder)) {
        Error = QStringLiteral("Database path %1 is not absolute").arg(folder);
        return false;
    }
    std::shared_ptr<TDatabase> db;
    try {
        // A linked database is only read, and a missing one is never created.
        db = TDatabase::Open(folder, !isTemporary, isTemporary);
    } catch (const TDatabaseError &e) {
        // On an open failure every component is closed before the error is returned.
        for (TTable *t : AllTables())
            t->Close();
        Error = e.Message();
        return false;
    }
    return SetDatabase(db, isTemporary);
}

bool TFamilyTables::SetDatabase(const std::shared_ptr<TDatabase> &db, bool isTemporary)
{
    Error.clear();
    // Components are closed before the database pointer is replaced, so none keeps working on the
    // old one.
    for (TTable *t : AllTables())
        t->Close();
    Db = db;
    Folder = db->Folder();
    Temporary = isTemporary;
    for (TTable *t : AllTables()) {
        t->SetDatabase(Db);
        t->SetReadOnly(!isTemporary); // linked databases are only read
    }
    // The result is that of opening every component in OpenOrder, with Error set by the first
    // failure.
    return ActivateDatabase(true);
}

// With open false, every component in OpenOrder is closed and true is returned. With open true
// they open in order, and the first without a database or failing to open stops the loop, leaving
// earlier ones open.
bool TFamilyTables::ActivateDatabase(bool open)
{
    Error.clear();
    for (TTable *t : OpenOrder()) {
        if (!open) {
            t->Close();
            continue;
        }
        if (!t->Database() || !t->Open()) {
            Error = t->Database() ? t->LastError() : QStringLiteral("No database");
            return false;
        }
    }
    return true;
}

void ClearImportedTables(TDatabase &db)
{
    // UFields, Objects, Layers and PLayers are not in the list, so their rows survive.
    static const char *const emptied[] = {"People", "Families", "Notes", "Pictures", "Links", "Aliases",
                                          "Repositories", "Sources", "Documents"};
    for (const char *name : emptied) {
        const QString table = QString::fromLatin1(name);
        if (!db.TableExists(table))
            continue;
        db.Exec(QStringLiteral("DELETE FROM %1").arg(QuoteIdentifier(table)));
        // Each emptied table is reported to the database as having changed rows.
        db.NoteRowsChanged(table);
    }
}

void DeleteTempPictureFiles(const QString &folder)
{
    // An empty folder means nothing to delete.
    if (folder.isEmpty())
        return;
    // Only regular files directly inside the folder go; links are not followed.
    const QDir pictures(QDir(folder).filePath(QStringLiteral("Pictures")));
    const QFileInfo pinfo(pictures.absolutePath());
    // A Pictures entry that is itself a symbolic link is left alone, so no deletion goes through
    // it.
    if (pinfo.isDir() && !pinfo.isSymLink()) {
        const QFileInfoList files =
            pictures.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot | QDir::NoSymLinks);
        for (const QFileInfo &fi : files)
            if (fi.isFile() && !fi.isSymLink())
                QFile::remove(fi.absoluteFilePath());
    }
}

bool TFamilyTables::ClearTempDatabase()
{
    Error.clear();
    // Only an active temporary database may be cleared; a linked one is refused with an error.
    if (!Db || !Temporary) {
        Error = QStringLiteral("The temporary database is not active");
        return false;
    }
    // Whether the components were open is judged by PersonTable alone, and they are reopened only
    // in that case.
    const bool wasOpen = PersonTable.Active();
    // Components are closed before the rows go, and they stay closed if the delete fails.
    ActivateDatabase(false);
    try {
        TTransaction tx(*Db);
        ClearImportedTables(*Db);
        tx.Commit();
    } catch (const TDatabaseError &e) {
        Error = e.Message();
        return false;
    }
    // Picture files are deleted only after the row deletion has been committed.
    DeleteTempPictureFiles(Folder);
    return wasOpen ? ActivateDatabase(true) : true;
}

QString TempDatabaseFolder(const QString &userDataFolder)
{
    return QDir(userDataFolder).filePath(QStringLiteral("Orrimber_Temp"));
}

TFamilyTables &FamilyTables()
{
    // One shared set of components for the whole program, built on first use.
    static TFamilyTables tables;
    return tables;
}

// ---------------------------------------------------------------------------------------------
// Lookups

int NextCode(TDatabase &db, TCodeKind kind)
{
    // Every kind numbers its rows through Code except Sources, which uses Order; an unknown kind
    // throws.
    QString table, field = QStringLiteral("Code");
    switch (kind) {
    case TCodeKind::People: table = QStringLiteral("People"); break;
    case TCodeKind::Families: table = QStringLiteral("Families"); break;
    case TCodeKind::Documents: table = QStringLiteral("Documents"); break;
    case TCodeKind::Repositories: table = QStringLiteral("Repositories"); break;
    case TCodeKind::Pictures: table = QStringLiteral("Pictures"); break; // ordered by "CodeIdx"

    case TCodeKind::Sources:
        table = QStringLiteral("Sources");
        field = QStringLiteral("Order");
        break;
    case TCodeKind::Layers: table = QStringLiteral("Layers"); break;
    default: throw TDatabaseError(QStringLiteral("Unknown code kind"));
    }
    // The last row of an order that leads with the code holds the highest one; read it
    // without moving any component.
    const QString sql = QStringLiteral("SELECT max(%1) FROM %2").arg(QuoteIdentifier(field), QuoteIdentifier(table));
    sqlite3_stmt *s = db.Prepare(sql);
    const int rc = sqlite3_step(s);
    // The error text is read before the reset, and the reset runs before the throw so the
    // statement can be used again.
    if (rc != SQLITE_ROW) {
        const QString msg = db.ErrorMessage();
        sqlite3_reset(s);
        throw TDatabaseError(msg);
    }
    const QVariant v = TDatabase::Column(s, 0);
    sqlite3_reset(s);
    if (v.isNull())
        return 1;
    // Codes are 32-bit: past the largest there is no next one, and wrapping round to negative
    // codes would give records numbers that other records may already use.
    const qlonglong highest = v.toLongLong();
    // A highest code of 2147483647 throws here instead of wrapping to a negative code.
    if (highest >= std::numeric_limits<int>::max())
        throw TDatabaseError(QStringLiteral("No code is left after %1 in table %2").arg(highest).arg(table));
    return int(highest + 1);
}

double NextLinkOrder(TDatabase &db, const QString &recType, int persFam)
{
    // The next order is 10 past the highest for this record type and owner, or 10.0 when there is
    // none, so a list grows as 10, 20, 30.
    sqlite3_stmt *s = db.Prepare(QStringLiteral("SELECT max(\"Order\") FROM \"Links\" WHERE \"RecType\" = ? AND \"PersFam\" = ?"));
    TDatabase::Bind(s, 1, recType);
    TDatabase::Bind(s, 2, persFam);
    QVariant v;
    if (sqlite3_step(s) == SQLITE_ROW)
        v = TDatabase::Column(s, 0);
    sqlite3_reset(s);
    return v.isNull() ? 10.0 : v.toDouble() + 10.0;
}

bool FieldIsVisible(TTable &ufields, const QString &recType, const QString &fieldName, int privacyLevel)
{
    // The lookup switches ufields to its primary order, and the keeper restores the caller's index
    // on return.
    TIndexKeeper keep(ufields);
    // A field with no UFields row, or an index that cannot be set, counts as visible.
    if (!ufields.SetIndex(QString()) || !ufields.FindKey({recType, fieldName}))
        return true;
    // Visible when the caller's level reaches the field's, so level 2 sees fields set to 0, 1 or
    // 2.
    return privacyLevel >= ufields.AsInteger(QStringLiteral("PrivacyLevel"));
}

int FindPartner(int familyCode, bool male, TTable &people, TTable &links)
{
    // Any database error inside the search gives 0, and both tables get their indexes back either
    // way.
    try {
        TIndexKeeper keepLinks(links);
        TIndexKeeper keepPeople(people);
        if (!links.SetIndex(QStringLiteral("CFMIdx")) || !people.SetIndex(QString()))
            return 0;
        // FindKey lands on the family's first person link in CFMIdx order, and the loop ends as
        // soon as RecType or ChildMarr changes.
        if (!links.FindKey({PersonRecType, familyCode}))
            return 0;
        while (!links.Eof() && links.AsString(QStringLiteral("RecType")) == PersonRecType &&
               links.AsInteger(QStringLiteral("ChildMarr")) == familyCode) {
            const int person = int(links.AsInteger(QStringLiteral("PersFam")));
            // A link whose person row is missing, or whose sex does not match, is passed over.
            if (people.FindKey({person}) && people.AsBoolean(QStringLiteral("Male")) == male)
                return person;
            if (!links.Next())
                break;
        }
    } catch (const TDatabaseError &) {
    }
    return 0;
}

int FindParentFamily(int personCode, TTable &links)
{
    try {
        TIndexKeeper keep(links);
        // In family-type links ChildMarr holds the child and PersFam the family, so the first such
        // link of the person gives the parent family; 0 when none is found or on error.
        if (links.SetIndex(QStringLiteral("CFMIdx")) && links.FindKey({FamilyRecType, personCode}))
            return int(links.AsInteger(QStringLiteral("PersFam")));
    } catch (const TDatabaseError &) {
    }
    return 0;
}

int CountChildren(TTable &links, int familyCode)
{
    // The range is applied in links' current index, which must lead with RecType and the family
    // code, as OrderIdx does. The index is neither set nor restored here, and errors pass to the
    // caller.
    if (!links.SetRange({FamilyRecType, familyCode}, {FamilyRecType, familyCode}))
        return 0;
    const int n = int(links.RecordCount());
    links.CancelRange();
    return n;
}

// ---------------------------------------------------------------------------------------------
// Derived fields

void SetSearchDate(TTable &people)
{
    // A row that cannot be put into edit mode is left unchanged.
    if (!EnsureEditing(people))
        return;
    // Each date as its four fields: the date, its text, its day number and its stored form.
    enum { Search = 0, Birth = 4, Christening = 8, BirthPlace = 12, ChristeningPlace, SearchPlace };
    static const TFieldNames fields{
        "Search date",      "Search date~D",      "Search date~J",      "Search date~B",
        "Birth date",       "Birth date~D",       "Birth date~J",       "Birth date~B",
        "Christening date", "Christening date~D", "Christening date~J", "Christening date~B",
        "Birth place",      "Christening place",  "Search place"};
    auto copyDate = [&](int from) {
        for (int i = 0; i < 4; ++i)
            people.SetValue(fields, Search + i, people.Value(fields, from + i));
    };
    const QString birthPlace = people.AsString(fields, BirthPlace);
    const QString chrPlace = people.AsString(fields, ChristeningPlace);
    // Birth wins whenever its date text is not empty, then christening, and the place gets " (b)"
    // or " (c)". For example, no birth date but christening text "1850" in "Leeds" gives search
    // date 1850 and place "Leeds (c)".
    if (!people.AsString(fields, Birth + 1).isEmpty()) {
        copyDate(Birth);
        // The marker is added even to an empty place, giving " (b)".
        people.SetValue(fields, SearchPlace, birthPlace + QStringLiteral(" (b)"));
    } else if (!people.AsString(fields, Christening + 1).isEmpty()) {
        copyDate(Christening);
        people.SetValue(fields, SearchPlace, chrPlace + QStringLiteral(" (c)"));
    } else {
        // With neither date, the search date fields are cleared, but the place still falls back
        // from birth to christening.
        for (int i = 0; i < 4; ++i)
            people.SetValue(fields, Search + i, QVariant());
        if (!birthPlace.isEmpty())
            people.SetValue(fields, SearchPlace, birthPlace + QStringLiteral(" (b)"));
        else if (!chrPlace.isEmpty())
            people.SetValue(fields, SearchPlace, chrPlace + QStringLiteral(" (c)"));
        else
            people.SetValue(fields, SearchPlace, QString());
    }
}

namespace {

// "b. 1 Jan 1850, London": word, date and place as available.
void AppendEventText(QString &text, QLatin1String word, const QString &date, const QString &place)
{
    // The word and a space always come first, so an empty date and place leave "b. ".
    text += word;
    text += u' ';
    text += date;
    if (!date.isEmpty() && !place.isEmpty())
        text += QLatin1String(", ");
    text += place;
}

} // namespace

// Builds text such as "[P12] John Smith b. 1 Jan 1850, London". It falls back to christening only
// when birth has neither date nor place, and it ends with a space when neither event has anything.
void SetPersonDescription(TTable &people)
{
    if (!EnsureEditing(people))
        return;
    enum {
        BirthDate,
        BirthPlace,
        ChristeningDate,
        ChristeningPlace,
        Code,
        Firstnames,
        Surname,
        Description
    };
    // Only the ~D text of each date is read, never the date itself.
    static const TFieldNames fields{"Birth date~D",      "Birth place", "Christening date~D",
                                    "Christening place", "Code",        "Firstnames",
                                    "Surname",           "Description"};
    const QString bDate = people.AsString(fields, BirthDate);
    const QString bPlace = people.AsString(fields, BirthPlace);
    const QString first = people.AsString(fields, Firstnames),
                  last = people.AsString(fields, Surname);
    QString text;
    text.reserve(40 + first.size() + last.size() + bDate.size() + bPlace.size());
    text += QLatin1String("[P");
    text += NumberText(people.Value(fields, Code));
    text += QLatin1String("] ");
    text += first;
    text += u' ';
    text += last;
    text += u' ';
    if (!bDate.isEmpty() || !bPlace.isEmpty()) {
        AppendEventText(text, QLatin1String("b."), bDate, bPlace);
    } else {
        const QString cDate = people.AsString(fields, ChristeningDate),
                      cPlace = people.AsString(fields, ChristeningPlace);
        if (!cDate.isEmpty() || !cPlace.isEmpty())
            AppendEventText(text, QLatin1String("c."), cDate, cPlace);
    }
    people.SetValue(fields, Description, text);
}

namespace {

// The links of families to their partners joined to the partners' rows, in the order of the
// links by family (CFMIdx): a family's first man and first woman come first.
QString PartnersSql(const char *families)
{
    // The join leaves out links whose person row is missing. Ordering by family, then person code,
    // then rowid puts a family's lowest-coded partner first.
    return QStringLiteral(
               "SELECT l.\"ChildMarr\", p.\"Male\", p.\"Description\" FROM \"Links\" l "
               "JOIN \"People\" p ON p.\"Code\" = l.\"PersFam\" WHERE l.\"RecType\" = ? AND ") +
           QLatin1String(families) +
           QStringLiteral(" ORDER BY l.\"ChildMarr\", l.\"PersFam\", l.rowid");
}

// Takes the partner of the current row when the family has none of that sex yet.
void AddPartner(TFamilyPartners &partners, sqlite3_stmt *s)
{
    // Male is read as an integer, so a NULL is taken as female.
    const bool male = sqlite3_column_int64(s, 1) != 0;
    if (male && !partners.HaveHusband) {
        partners.Husband = TDatabase::Column(s, 2).toString();
        partners.HaveHusband = true;
    } else if (!male && !partners.HaveWife) {
        partners.Wife = TDatabase::Column(s, 2).toString();
        partners.HaveWife = true;
    }
}

} // namespace

// Reads partner rows until a husband and a wife are both set, then formats the description from
// them.
QString FamilyDescription(TDatabase &db, qlonglong code, const QString &marriageDate, const QString &marriagePlace)
{
    TFamilyPartners partners;
    static const QString sql = PartnersSql("l.\"ChildMarr\" = ?");
    sqlite3_stmt *s = db.Prepare(sql);
    TDatabase::Bind(s, 1, PersonRecType);
    sqlite3_bind_int64(s, 2, code);
    // Stepping stops early once both partners are known, and the reset below readies the statement
    // for the next call either way.
    while (!(partners.HaveHusband && partners.HaveWife) && sqlite3_step(s) == SQLITE_ROW)
        AddPartner(partners, s);
    sqlite3_reset(s);
    return FamilyDescription(code, partners, marriageDate, marriagePlace);
}

// Collects the partners of a whole range of family codes with one query. A family gets an entry on
// its first partner row, so families with no partner links are absent from the map.
std::unordered_map<qlonglong, TFamilyPartners> FamilyPartnersBetween(TDatabase &db, qlonglong first,
                                                                     qlonglong last)
{
    std::unordered_map<qlonglong, TFamilyPartners> families;
    static const QString sql = PartnersSql("l.\"ChildMarr\" BETWEEN ? AND ?");
    sqlite3_stmt *s = db.Prepare(sql);
    TDatabase::Bind(s, 1, PersonRecType);
    sqlite3_bind_int64(s, 2, first);
    sqlite3_bind_int64(s, 3, last);
    while (sqlite3_step(s) == SQLITE_ROW)
        AddPartner(families[sqlite3_column_int64(s, 0)], s);
    sqlite3_reset(s);
    return families;
}

// With code 12, partners A and B and marriage "1900" at "Leeds" this gives "[F12] - A = B m. 1900,
// Leeds". Missing partners leave their places empty.
QString FamilyDescription(qlonglong code, const TFamilyPartners &partners,
                          const QString &marriageDate, const QString &marriagePlace)
{
    // "[F12] - husband = wife m. date, place", made in one buffer.
    QString text;
    text.reserve(32 + partners.Husband.size() + partners.Wife.size() + marriageDate.size() +
                 marriagePlace.size());
    text += QLatin1String("[F");
    text += QString::number(code);
    text += QLatin1String("] - ");
    text += partners.Husband;
    text += QLatin1String(" = ");
    text += partners.Wife;
    text += u' ';
    if (!marriageDate.isEmpty() || !marriagePlace.isEmpty())
        AppendEventText(text, QLatin1String("m."), marriageDate, marriagePlace);
    return text;
}

void SetFamilyDescription(TTable &families)
{
    if (!EnsureEditing(families))
        return;
    // Date and place come from the row being edited, but the partners come from the Links and
    // People rows stored in the database.
    families.SetValue(QStringLiteral("Description"),
                      FamilyDescription(*families.Database(), families.AsInteger(QStringLiteral("Code")),
                                        families.AsString(QStringLiteral("Marriage date~D")), families.AsString(QStringLiteral("Marriage place"))));
}

// ---------------------------------------------------------------------------------------------
// User-defined fields

namespace {

// Only the person and family record types have a table; any other type gives an empty name, which
// callers treat as unknown.
QString TableOfRecType(const QString &recType)
{
    if (recType == PersonRecType)
        return QStringLiteral("People");
    if (recType == FamilyRecType)
        return QStringLiteral("Families");
    return QString();
}

int StandardFieldCount(const QString &recType)
{
    // Any type other than the person type gets the family count, so callers check TableOfRecType
    // first.
    return recType == PersonRecType ? PeopleStandardFieldCount : FamiliesStandardFieldCount;
}

} // namespace

// Returns an empty list for an unknown record type or a table that cannot be read.
QStringList UserFieldNames(TDatabase &db, const QString &recType)
{
    QStringList names;
    TTableDef def;
    const QString table = TableOfRecType(recType);
    if (table.isEmpty() || !ReadTableDef(db, table, def))
        return names;
    // User fields are those after the standard count; names containing '~' are companions and are
    // skipped, so a date field is listed once.
    for (size_t i = size_t(StandardFieldCount(recType)); i < def.Fields.size(); ++i)
        if (!def.Fields[i].Name.contains(u'~'))
            names << def.Fields[i].Name;
    return names;
}

// The checks shared by adding and changing a user-defined field: a known table, a name that
// starts with a letter (or a later character) and never looks like a companion, a text size
// from 1 to 255.
static bool CheckUserFieldDefinition(const QString &table, const QString &name, bool isDate, int size, QString &error)
{
    if (table.isEmpty()) {
        error = QStringLiteral("Unknown record type");
        return false;
    }
    // A first character at or below 64 is refused, which covers digits, spaces, most punctuation
    // and '@'. The 25-character limit matches the FieldName size in UFields.
    if (name.isEmpty() || name.size() > 25 || name[0].unicode() <= 64 || name.contains(u'~')) {
        error = QStringLiteral("Invalid field name");
        return false;
    }
    // The size is checked only for text fields; a date ignores it.
    if (!isDate && (size < 1 || size > 255)) {
        error = QStringLiteral("Invalid field size");
        return false;
    }
    return true;
}

bool AddUserField(TDatabase &db, const QString &recType, const QString &name, bool isDate, int size,
                  const QStringList &gedTags, QString &error)
{
    const QString table = TableOfRecType(recType);
    if (!CheckUserFieldDefinition(table, name, isDate, size, error))
        return false;
    try {
        TTableDef def;
        if (!ReadTableDef(db, table, def)) {
            error = QStringLiteral("Table %1 does not exist").arg(table);
            return false;
        }
        // A date adds four columns and a text field adds one.
        const std::vector<TFieldDef> add = isDate ? DateFieldDefs(name) : std::vector<TFieldDef>{{name, FT::String, size}};
        // Every new name is checked without case against every existing field, so a date "Wedding"
        // clashes with an existing "wedding~J".
        for (const TFieldDef &n : add)
            for (const TFieldDef &f : def.Fields)
                if (f.Name.compare(n.Name, Qt::CaseInsensitive) == 0) {
                    error = QStringLiteral("A field named %1 already exists").arg(n.Name);
                    return false;
                }
        TTransaction tx(db);
        AddFields(db, table, add);
        // INSERT OR REPLACE overwrites any UFields row with the same key, and the privacy level
        // starts at 0.
        sqlite3_stmt *s = db.Prepare(QStringLiteral("INSERT OR REPLACE INTO \"UFields\" (\"RecType\", \"FieldName\", "
                                                    "\"GEDTag1\", \"GEDTag2\", \"GEDTag3\", \"PrivacyLevel\") VALUES (?, ?, ?, ?, ?, 0)"));
        TDatabase::Bind(s, 1, recType);
        TDatabase::Bind(s, 2, name);
        for (int i = 0; i < 3; ++i)
            TDatabase::Bind(s, 3 + i, i < gedTags.size() ? gedTags[i].left(5) : QString());
        StepDone(db, s);
        db.NoteRowsChanged(QStringLiteral("UFields"));
        // The new columns and the UFields row are committed together or not at all.
        tx.Commit();
    } catch (const TDatabaseError &e) {
        error = e.Message();
        return false;
    }
    return true;
}

bool ChangeUserField(TDatabase &db, const QString &recType, const QString &oldName, const QString &newName, bool isDate,
                     int size, const QStringList &gedTags, QString &error)
{
    const QString table = TableOfRecType(recType);
    if (!CheckUserFieldDefinition(table, newName, isDate, size, error))
        return false;
    try {
        TTableDef def;
        if (!ReadTableDef(db, table, def)) {
            error = QStringLiteral("Table %1 does not exist").arg(table);
            return false;
        }
        const int standard = StandardFieldCount(recType);
        auto isCompanionOf = [](const QString &field, const QString &base) {
            return field.compare(base + QStringLiteral("~D"), Qt::CaseInsensitive) == 0 ||
                   field.compare(base + QStringLiteral("~J"), Qt::CaseInsensitive) == 0 ||
                   field.compare(base + QStringLiteral("~B"), Qt::CaseInsensitive) == 0;
        };
        int at = -1;
        // The search starts after the standard fields, so a standard field can never be changed,
        // and the last case-insensitive match wins.
        for (int i = standard; i < int(def.Fields.size()); ++i)
            if (def.Fields[i].Name.compare(oldName, Qt::CaseInsensitive) == 0)
                at = i;
        if (at < 0) {
            error = QStringLiteral("%1 is not a user-defined field").arg(oldName);
            return false;
        }
        // The new name may be the old one, but no other field's.
        for (int i = 0; i < int(def.Fields.size()); ++i) {
            const QString &n = def.Fields[i].Name;
            // The field itself and its old companions are exempt, so a case-only rename or a
            // change between text and date passes.
            if (i == at || isCompanionOf(n, oldName))
                continue;
            // For a date, the three new companion names must be free as well.
            if (n.compare(newName, Qt::CaseInsensitive) == 0 || (isDate && isCompanionOf(n, newName))) {
                error = QStringLiteral("A field named %1 already exists").arg(newName);
                return false;
            }
        }
        std::vector<TFieldDef> fields;
        std::map<QString, QString> renamedFrom;
        const QString oldField = def.Fields[at].Name;
        for (int i = 0; i < int(def.Fields.size()); ++i) {
            // The old companions are dropped here. The field's own place receives the new field
            // and, for a date, its new companions right after it.
            if (i >= standard && isCompanionOf(def.Fields[i].Name, oldName))
                continue; // companions follow the field below
            if (i != at) {
                fields.push_back(def.Fields[i]);
                continue;
            }
            const std::vector<TFieldDef> replaced =
                isDate ? DateFieldDefs(newName) : std::vector<TFieldDef>{{newName, FT::String, size}};
            for (const TFieldDef &f : replaced) {
                fields.push_back(f);
                // The suffix is empty for the base and "~D", "~J" or "~B" for companions. Renaming
                // date "Event" to "Occasion" maps "Occasion~J" to "Event~J", so the rebuild can
                // carry its values over.
                const QString suffix = f.Name.mid(newName.size());
                renamedFrom[f.Name] = oldField + suffix;
            }
        }
        TTransaction tx(db);
        // The table rebuild and the UFields and Sources updates share one transaction.
        RebuildTable(db, table, fields, renamedFrom);
        sqlite3_stmt *s = db.Prepare(QStringLiteral("DELETE FROM \"UFields\" WHERE \"RecType\" = ? AND \"FieldName\" = ?"));
        TDatabase::Bind(s, 1, recType);
        TDatabase::Bind(s, 2, oldName);
        StepDone(db, s);
        s = db.Prepare(QStringLiteral("INSERT OR REPLACE INTO \"UFields\" (\"RecType\", \"FieldName\", "
                                      "\"GEDTag1\", \"GEDTag2\", \"GEDTag3\", \"PrivacyLevel\") VALUES (?, ?, ?, ?, ?, 0)"));
        TDatabase::Bind(s, 1, recType);
        TDatabase::Bind(s, 2, newName);
        for (int i = 0; i < 3; ++i)
            TDatabase::Bind(s, 3 + i, i < gedTags.size() ? gedTags[i].left(5) : QString());
        StepDone(db, s);
        // Citations attached to the field follow it to its new name.
        if (newName != oldName) {
            s = db.Prepare(QStringLiteral("UPDATE \"Sources\" SET \"FieldName\" = ? WHERE \"RecordType\" = ? AND \"FieldName\" = ?"));
            TDatabase::Bind(s, 1, newName);
            TDatabase::Bind(s, 2, recType);
            TDatabase::Bind(s, 3, oldName);
            StepDone(db, s);
        }
        db.NoteRowsChanged(QStringLiteral("UFields"));
        db.NoteRowsChanged(QStringLiteral("Sources"));
        tx.Commit();
    } catch (const TDatabaseError &e) {
        error = e.Message();
        return false;
    }
    return true;
}

bool RemoveUserField(TDatabase &db, const QString &recType, const QString &name, QString &error)
{
    const QString table = TableOfRecType(recType);
    TTableDef def;
    try {
        // An unknown record type and an unreadable table give the same error.
        if (table.isEmpty() || !ReadTableDef(db, table, def)) {
            error = QStringLiteral("Unknown table");
            return false;
        }
        const int standard = StandardFieldCount(recType);
        std::vector<TFieldDef> kept;
        bool found = false;
        for (int i = 0; i < int(def.Fields.size()); ++i) {
            const QString &n = def.Fields[i].Name;
            // Matches the name and its three companion names, all without case.
            const bool ours = n.compare(name, Qt::CaseInsensitive) == 0 ||
                              n.compare(name + QStringLiteral("~D"), Qt::CaseInsensitive) == 0 ||
                              n.compare(name + QStringLiteral("~J"), Qt::CaseInsensitive) == 0 ||
                              n.compare(name + QStringLiteral("~B"), Qt::CaseInsensitive) == 0;
            // Matches among the standard fields are kept, so removal never touches a standard
            // field or its companions.
            if (ours && i >= standard)
                found = true;
            else
                kept.push_back(def.Fields[i]);
        }
        if (!found) {
            error = QStringLiteral("%1 is not a user-defined field").arg(name);
            return false;
        }
        TTransaction tx(db);
        RebuildTable(db, table, kept);
        sqlite3_stmt *s = db.Prepare(QStringLiteral("DELETE FROM \"UFields\" WHERE \"RecType\" = ? AND \"FieldName\" = ?"));
        TDatabase::Bind(s, 1, recType);
        TDatabase::Bind(s, 2, name);
        StepDone(db, s);
        // Citations attached to the removed field are deleted with it, in the same transaction.
        s = db.Prepare(QStringLiteral("DELETE FROM \"Sources\" WHERE \"RecordType\" = ? AND \"FieldName\" = ?"));
        TDatabase::Bind(s, 1, recType);
        TDatabase::Bind(s, 2, name);
        StepDone(db, s);
        db.NoteRowsChanged(QStringLiteral("UFields"));
        db.NoteRowsChanged(QStringLiteral("Sources"));
        tx.Commit();
    } catch (const TDatabaseError &e) {
        error = e.Message();
        return false;
    }
    return true;
}
