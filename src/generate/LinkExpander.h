#pragma once
// Expands the links of data texts: opens the link's database (read-only), finds the person or
// family by its code and expands the link's format against it. It is the chart's source of
// linked texts for "Update text" and auto-update.
#include "chart/ChartText.h"
#include "generate/DataFormat.h"

#include <memory>

class TDatabase;

class TLinkExpander : public TLinkedTextSource
{
public:
    TLinkExpander();
    ~TLinkExpander() override;

    // Settings of the current generation, and those stored for the linked run (updates).
    TExpandSettings ImportSettings;
    TExpandSettings UpdateSettings;
    TReplacementList Replacements;
    bool ReplaceOnImport = true; // "R&eplace during import"
    bool ReplaceOnUpdate = true; // "Replace during &update"
    // The temporary GEDCOM database, for links with a negative database index.
    QString TempFolder;
    // Set while a generation run reads its database, which nothing writes meanwhile: the
    // record found for one text then serves the next texts of the same record, also where the
    // connection may write (the temporary database's) and no read transaction can be held.
    bool RecordsSteady = false;

    // The text of the link's format for its record in the database folder. False (text
    // untouched, error set) when the database cannot be opened, the table name is not "People"
    // or "Families", or the record does not exist.
    bool Expand(const TTreeLink &link, const QString &folder, bool forUpdate, QString &text, QString *error = nullptr);
    // The folder of a link: the temporary database for a negative index.
    QString LinkFolder(const TTreeLink &link, const std::vector<TDBLink *> &links) const;

    // TLinkedTextSource: an update of one linked text.
    bool ExpandLink(const TTreeLink &link, const TDBLink &database, QString &text) override;
    void ReportUnreadable(const QString &path) override;

    // The databases that could not be read since the last BeginRun, each once, in order.
    const QStringList &Unreadable() const { return UnreadableList; }
    // Starts a refresh run: empties the unreadable list and closes the open database so that
    // changes made to it since are seen.
    void BeginRun();
    // Closes the open database. The open database is read inside one read transaction, which
    // keeps writers out: close it when a generation or update run ends.
    void Close();

private:
    struct TOpenDatabase;
    bool OpenFolder(const QString &folder, QString *error);
    std::unique_ptr<TOpenDatabase> Open;
    QStringList UnreadableList;
};

// Takes the replacement list, its two switches and the settings stored for the linked run (the
// root selection's privacy level and "Keep births private") into the expander's update
// settings. The import options of a generation (blank lines, output date format) stay as set.
void ApplyStoredSettings(TLinkExpander &expander, const TSettings &settings);

// Holds a read transaction on a read-only connection for its lifetime, so that a run of reads
// takes the file lock once instead of once a statement, and sees one state of the file. A
// connection that may write, or that is already in a transaction, is left alone.
class TReadSnapshot
{
public:
    explicit TReadSnapshot(std::shared_ptr<TDatabase> db);
    ~TReadSnapshot();
    TReadSnapshot(const TReadSnapshot &) = delete;
    TReadSnapshot &operator=(const TReadSnapshot &) = delete;
    // True while this object holds the transaction: nothing can change the file meanwhile.
    bool Holding() const { return Began; }

private:
    std::shared_ptr<TDatabase> Db;
    bool Began = false;
};
