#pragma once
// The family database: the thirteen tables people, families and their sources live in, the
// table components the program keeps pointed at the active database, and the lookups and
// derived fields that the import and the chart layouts share.
#include "data/GenDate.h"
#include "data/TableCursor.h"

#include <QString>
#include <memory>
#include <unordered_map>
#include <vector>

inline constexpr int PeopleStandardFieldCount = 39;
inline constexpr int FamiliesStandardFieldCount = 24;
inline const QString PersonRecType = QStringLiteral("P");
inline const QString FamilyRecType = QStringLiteral("F");

// The four fields of a date named X: X, X~D, X~J, X~B.
std::vector<TFieldDef> DateFieldDefs(const QString &name);
// The thirteen tables in the order they are created.
const std::vector<TTableDef> &FamilyTableDefs();

// Creates the thirteen tables, empty, in the folder (created when missing). Throws
// TDatabaseError.
void CreateFamilyDatabase(const QString &folder);
// The same in an open database (one in memory, say).
void CreateFamilyTables(TDatabase &db);
// True when the folder holds a database with a People table.
bool FamilyDatabaseExists(const QString &folder);
// True when folder may be opened as a linked database: an absolute path of an existing folder
// that holds the database file.
bool LinkedDatabaseUsable(const QString &folder);

// Writes a date to X~D (the formatted text), X~J (the day number; empty for a phrase) and
// X~B (the stored record) of the current edit buffer.
bool StoreDateFields(TTable &table, const QString &field, const GenDate &date, const QString &formatted);
// The index of a date field's companion field + "~" + kind ('D', 'J' or 'B'); -1 when the
// table has none.
int DateCompanionIndex(const TTable &table, const QString &field, char kind);
// The same two for a caller that has looked the date field up already: base is its index
// (-1 when the table lacks it).
bool StoreDateFields(TTable &table, const QString &field, int base, const GenDate &date,
                     const QString &formatted);
int DateCompanionIndex(const TTable &table, const QString &field, int base, char kind);
// Reads X~B; false when the field is empty or not a well-formed record.
bool ReadDateField(const TTable &table, const QString &field, GenDate &date);

// The table components of the main window, each pointed at the active database.
class TFamilyTables
{
public:
    TFamilyTables();
    TTable PersonTable, FamilyTable, NotesTable, PicsTable, LinksTable, LinksTable2, AliasTable, RepoTable,
        CitnTable, DocTable, FieldsTable, AnyTable;
    // The People or Families components of the selection windows; they follow the database.
    void AddFollower(TTable *table);
    void RemoveFollower(TTable *table);

    // Closes every component, points all of them at the folder and opens them again. The
    // temporary database is opened for writing and created when missing; any other folder is
    // opened read-only and must exist. False when any step fails.
    bool SetDatabaseAlias(const QString &folder, bool isTemporary);
    // The same for a database already open (one in memory, say).
    bool SetDatabase(const std::shared_ptr<TDatabase> &db, bool isTemporary);
    // Opens (or closes) the components in their fixed order; false on the first failure.
    bool ActivateDatabase(bool open);
    // Empties the tables of the temporary database that an import fills, keeping UFields,
    // Layers, PLayers and Objects, and deletes the files in its "Pictures" folder.
    bool ClearTempDatabase();

    const std::shared_ptr<TDatabase> &Database() const { return Db; }
    const QString &DatabaseName() const { return Folder; }
    bool IsTemporary() const { return Temporary; }
    const QString &LastError() const { return Error; }

private:
    std::vector<TTable *> OpenOrder() ;
    std::vector<TTable *> AllTables();
    std::shared_ptr<TDatabase> Db;
    QString Folder;
    bool Temporary = false;
    QString Error;
    std::vector<TTable *> Followers;
};

// Empties the tables an import fills (see ClearTempDatabase) inside the caller's transaction.
// Throws TDatabaseError.
void ClearImportedTables(TDatabase &db);
// Deletes the files in the "Pictures" folder of a temporary database folder.
void DeleteTempPictureFiles(const QString &folder);

// The temporary GEDCOM database: "Orrimber_Temp" in the per-user "Orrimber Viewer" data folder.
QString TempDatabaseFolder(const QString &userDataFolder);

// The components the main window uses.
TFamilyTables &FamilyTables();

enum class TCodeKind { People = 1, Families = 2, Documents = 3, Repositories = 4, Pictures = 5, Sources = 6, Layers = 7 };
// The highest Code (Order for Sources) of the table plus 1; 1 for an empty table. Throws
// TDatabaseError.
int NextCode(TDatabase &db, TCodeKind kind);

// The Order for a link added after the others of its group (a person's families, a family's
// children): the highest Order of the group plus 10, or 10 for the first.
double NextLinkOrder(TDatabase &db, const QString &recType, int persFam);

// Whether a field may be shown at the given privacy level: true when UFields has no row for it
// or when the level is at least the row's PrivacyLevel.
bool FieldIsVisible(TTable &ufields, const QString &recType, const QString &fieldName, int privacyLevel);
// The first partner of the family of the given sex, or 0.
int FindPartner(int familyCode, bool male, TTable &people, TTable &links);
// The first family in which the person is a child, or 0.
int FindParentFamily(int personCode, TTable &links);
// The number of children of the family (links on "OrderIdx").
int CountChildren(TTable &links, int familyCode);

// Derived fields of the current People or Families row (editing it first when needed; the
// caller posts).
void SetSearchDate(TTable &people);
void SetPersonDescription(TTable &people);
void SetFamilyDescription(TTable &families);
// A family's description: its code, its first man and first woman by their descriptions, and
// the marriage ("m. " date, place).
QString FamilyDescription(TDatabase &db, qlonglong code, const QString &marriageDate, const QString &marriagePlace);
// The partners a family's description names: the descriptions of its first man and first
// woman ("[]" for one it lacks).
struct TFamilyPartners
{
    QString Husband = QStringLiteral("[]"), Wife = QStringLiteral("[]");
    bool HaveHusband = false, HaveWife = false;
};
// The partners of every family whose code lies between first and last, read in one pass.
std::unordered_map<qlonglong, TFamilyPartners> FamilyPartnersBetween(TDatabase &db, qlonglong first,
                                                                     qlonglong last);
QString FamilyDescription(qlonglong code, const TFamilyPartners &partners,
                          const QString &marriageDate, const QString &marriagePlace);

// User-defined fields of People ("P") or Families ("F"). The database's components must be
// closed around these calls and opened again afterwards. A date field becomes the four date
// fields; any other a string of 1 to 255 characters. False with an error text when refused.
bool AddUserField(TDatabase &db, const QString &recType, const QString &name, bool isDate, int size,
                  const QStringList &gedTags, QString &error);
bool RemoveUserField(TDatabase &db, const QString &recType, const QString &name, QString &error);
// Renames a user-defined field and/or changes its kind: a date field brings its companions
// (renamed with it or added), a string field loses them. Data is kept where the kind stays;
// the UFields row and the field's citations follow the new name.
bool ChangeUserField(TDatabase &db, const QString &recType, const QString &oldName, const QString &newName, bool isDate,
                     int size, const QStringList &gedTags, QString &error);
// The user-defined fields of the table (no companions), in table order.
QStringList UserFieldNames(TDatabase &db, const QString &recType);
