/*
 * Expands a tree link's format against one person or family record in a linked database folder,
 * and keeps that folder open between calls. OpenFolder caches a connection, its four tables and a
 * read snapshot in one TOpenDatabase. Expand marks the fields the format reads, positions the
 * table on the record unless the last position can be reused, then expands with import or update
 * settings and optional replacements. A database error during expansion drops the cached folder,
 * so the next call reopens it. BeginRun and Close destroy the cache, which ends the snapshot's
 * transaction.
 */
#include "generate/LinkExpander.h"

#include "chart/ChartState.h"
#include "data/FamilyDatabase.h"
#include "data/SqliteDatabase.h"
#include "data/TableCursor.h"

#include <QDir>
#include <QFileInfo>

// Everything tied to one opened folder, destroyed as a whole by Open.reset(). Members are
// destroyed in reverse order, so Snapshot commits before the tables and Db go.
struct TLinkExpander::TOpenDatabase
{
    QString Folder;
    QString AskedAs; // the folder as last asked for, before cleaning: a generation asks the same each time
    std::shared_ptr<TDatabase> Db;
    TTable People, Families, Notes, UFields;
    // Declared after Notes and UFields, so both tables exist when the expander is built on them.
    TFormatExpander Expander{Notes, UFields};
    // The fields the formats expanded so far read: only those are loaded from the records.
    std::vector<bool> PeopleFields, FamilyFields;
    std::unique_ptr<TReadSnapshot> Snapshot;
    // The record the table was last positioned on; reused while the snapshot holds (or the
    // records are known to stay as they are).
    const TTable *Positioned = nullptr;
    // Meaningful only while Positioned is non-null.
    qint64 PositionedCode = 0;
};

TReadSnapshot::TReadSnapshot(std::shared_ptr<TDatabase> db) : Db(std::move(db))
{
    // Only a read-only connection that is not already in a transaction gets BEGIN. Otherwise Began
    // stays false, Holding() reports no snapshot, and Expand re-finds each record unless
    // RecordsSteady is set.
    if (!Db || !Db->ReadOnly() || Db->InTransaction())
        return;
    try {
        Db->Exec(QStringLiteral("BEGIN"));
        Began = true;
    } catch (const TDatabaseError &) {
        // Reads then lock statement by statement.
    }
}

TReadSnapshot::~TReadSnapshot()
{
    // Commits only its own transaction, and only if the connection is still in one.
    if (!Began || !Db->InTransaction())
        return;
    try {
        Db->Exec(QStringLiteral("COMMIT"));
    } catch (const TDatabaseError &) {
        // Nothing was written; the connection ends the transaction when it closes.
    }
}

void ApplyStoredSettings(TLinkExpander &expander, const TSettings &settings)
{
    expander.Replacements = settings.Replacements;
    expander.ReplaceOnImport = settings.RepImpCB;
    expander.ReplaceOnUpdate = settings.RepUpdCB;
    expander.UpdateSettings.PrivacyLimit = settings.PSFPriv;
    expander.UpdateSettings.KeepBirthsPrivate = settings.PSFPrivate;
}

TLinkExpander::TLinkExpander() = default;
TLinkExpander::~TLinkExpander() = default;

void TLinkExpander::Close() { Open.reset(); }

// The list is emptied and the database closed, so the next OpenFolder reopens it and sees changes
// made since.
void TLinkExpander::BeginRun()
{
    UnreadableList.clear();
    Close();
}

bool TLinkExpander::OpenFolder(const QString &folder, QString *error)
{
    // The raw string is compared first, so repeated asks skip cleanPath. A differently written
    // path to the same folder (for example with a trailing slash) matches after cleaning and
    // becomes the new AskedAs.
    if (Open && Open->AskedAs == folder)
        return true;
    const QString clean = QDir::cleanPath(folder);
    if (Open && Open->Folder == clean) {
        Open->AskedAs = folder;
        return true;
    }
    // The old folder is closed before the new one is checked, so a failed open leaves nothing
    // open.
    Open.reset();
    if (!LinkedDatabaseUsable(clean)) {
        if (error)
            *error = QStringLiteral("No family database in %1").arg(folder);
        return false;
    }
    // Built in a local: any early return destroys it and leaves Open empty.
    auto o = std::make_unique<TOpenDatabase>();
    o->Folder = clean;
    o->AskedAs = folder;
    try {
        o->Db = TDatabase::Open(clean, true, false);
        // The snapshot begins before the tables open, so the opens and all later reads see one
        // state of the file.
        o->Snapshot = std::make_unique<TReadSnapshot>(o->Db);
        const std::pair<TTable *, const char *> tables[] = {
            {&o->People, "People"}, {&o->Families, "Families"}, {&o->Notes, "Notes"}, {&o->UFields, "UFields"}};
        for (const auto &[table, name] : tables) {
            table->SetDatabase(o->Db);
            table->SetTableName(QLatin1String(name));
            table->SetReadOnly(true);
            if (!table->Open()) {
                if (error)
                    *error = table->LastError();
                return false;
            }
        }
        // FindKey in Expand looks the record code up through the index set here.
        if (!o->People.SetIndex(QString()) || !o->Families.SetIndex(QString())) {
            if (error)
                *error = o->People.LastError();
            return false;
        }
    } catch (const TDatabaseError &e) {
        if (error)
            *error = e.Message();
        return false;
    }
    Open = std::move(o);
    return true;
}

bool TLinkExpander::Expand(const TTreeLink &link, const QString &folder, bool forUpdate, QString &text, QString *error)
{
    const bool person = link.TableName == u"People";
    if (!person && link.TableName != u"Families") {
        if (error)
            *error = QStringLiteral("Unknown table %1").arg(link.TableName);
        return false;
    }
    if (!OpenFolder(folder, error))
        return false;
    TTable &table = person ? Open->People : Open->Families;
    try {
        std::vector<bool> &wanted = person ? Open->PeopleFields : Open->FamilyFields;
        // Reset to all false when the field count differs, as on first use of the table.
        if (wanted.size() != table.Fields().size())
            wanted.assign(table.Fields().size(), false);
        // A format that reads a field not loaded yet has the record read again.
        const bool more = Open->Expander.MarkFields(link.Format, table, wanted);
        if (more)
            table.SetLoadedFields(wanted);
        // Reuse needs four things: no newly loaded fields; records that cannot change (a held
        // snapshot or RecordsSteady); the same table and code as the last find; and a current
        // record. Example: two texts for person 12 in a row, where the second skips FindKey.
        const bool reuse = !more && (Open->Snapshot->Holding() || RecordsSteady) && Open->Positioned == &table &&
                           Open->PositionedCode == link.RecordCode && table.HasRecord();
        // Cleared before finding, so a failed or throwing FindKey leaves no stale position behind.
        Open->Positioned = nullptr;
        if (!reuse && !table.FindKey({link.RecordCode})) {
            if (error)
                *error = QStringLiteral("No %1 with code %2").arg(person ? u"person" : u"family").arg(link.RecordCode);
            return false;
        }
        Open->Positioned = &table;
        Open->PositionedCode = link.RecordCode;
        // One expander serves both kinds of call, so its settings are chosen on every call.
        Open->Expander.Settings = forUpdate ? UpdateSettings : ImportSettings;
        QString result = Open->Expander.ExpandFormat(link.Format, table, person ? PersonRecType : FamilyRecType,
                                                     link.RecordCode);
        if (forUpdate ? ReplaceOnUpdate : ReplaceOnImport)
            result = ApplyReplacements(result, Replacements);
        text = result;
    } catch (const TDatabaseError &e) {
        if (error)
            *error = e.Message();
        // After a database error the cached connection is dropped and the next call opens the
        // folder afresh.
        Open.reset();
        return false;
    }
    return true;
}

QString TLinkExpander::LinkFolder(const TTreeLink &link, const std::vector<TDBLink *> &links) const
{
    // A negative index gives TempFolder. An index past the list or a null entry gives an empty
    // string.
    if (link.DbIndex < 0)
        return TempFolder;
    if (size_t(link.DbIndex) < links.size() && links[size_t(link.DbIndex)])
        return links[size_t(link.DbIndex)]->Path;
    return {};
}

bool TLinkExpander::ExpandLink(const TTreeLink &link, const TDBLink &database, QString &text)
{
    // Always expands with the update settings and replacement switch, and discards the error text.
    return Expand(link, database.Path, true, text);
}

void TLinkExpander::ReportUnreadable(const QString &path)
{
    // Linear check keeps each path once, in the order first reported.
    if (!UnreadableList.contains(path))
        UnreadableList += path;
}
