/*
 * Builds a throwaway family database in a temporary folder and fills it through the table layer,
 * so format tests read realistic People, Notes and Families records. GedDate parses date text with
 * the GEDCOM word tables and reports a bad parse as a test failure. SetDate stores that parsed
 * date together with the text it came from. The FormatDb constructor adds the private Occupation
 * user field before it opens People and writes the three people, then adds the notes and finally
 * the family. Person and Note each insert one row, set its fields and post it.
 */
#pragma once
// A small family database for the format tests, written through the data layer.
#include "data/DateWords.h"
#include "data/FamilyDatabase.h"
#include "data/SqliteDatabase.h"
#include "data/TableCursor.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <ostream>

// Lets gtest print QString values in failure messages as quoted UTF-8 text instead of raw bytes.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

inline GenDate GedDate(const QString &text)
{
    GenDate d;
    QString err;
    // The check is a soft EXPECT, so an unparsable text still returns the default GenDate and the
    // caller carries on after the failure is recorded.
    EXPECT_TRUE(ParseDate(d, text, err, GedcomQualifierWords(), GedcomDayNames(), GedcomMonthTable(), false,
                          GedcomDateFormat()))
        << qPrintable(text);
    return d;
}

inline void SetDate(TTable &t, const QString &field, const QString &text)
{
    // Passing the original text as well keeps the stored date and its source text side by side in
    // the record.
    StoreDateFields(t, field, GedDate(text), text);
}

// People 1 (Åsa Öberg, dead, notes at levels 0, 5 and 2), 2 (Jörg Ñúñez, living, a christening
// date but no place) and 3 (a name only); family 1 (married on High STREET). The user field
// "Occupation" of People is private below level 4.
class FormatDb
{
public:
    // Dir is declared before Db, so Db is destroyed first and the database is closed before the
    // temporary folder is removed.
    QTemporaryDir Dir;
    QString Folder;
    std::shared_ptr<TDatabase> Db;

    FormatDb()
    {
        // The database sits in a "db" subfolder, so Dir.path() itself is a folder with no database
        // in it, which the link tests use as a refused target.
        Folder = Dir.filePath(QStringLiteral("db"));
        CreateFamilyDatabase(Folder);
        Db = TDatabase::Open(Folder, false, false);
        QString error;
        EXPECT_TRUE(AddUserField(*Db, PersonRecType, QStringLiteral("Occupation"), false, 40, {}, error))
            << qPrintable(error);
        // The new field's row in UFields is found by its record type and name, then edited to
        // raise its PrivacyLevel to 4.
        TTable uf(Db, QStringLiteral("UFields"));
        EXPECT_TRUE(uf.Open());
        EXPECT_TRUE(uf.FindKey({PersonRecType, QStringLiteral("Occupation")}));
        uf.Edit();
        uf.SetValue(QStringLiteral("PrivacyLevel"), 4);
        EXPECT_TRUE(uf.Post()) << qPrintable(uf.LastError());

        TTable p(Db, QStringLiteral("People"));
        EXPECT_TRUE(p.Open());
        // The spaces around " Åsa " and after "Street  " are stored as given, so format tests see
        // values that still need trimming.
        Person(p, 1, QStringLiteral(" Åsa "), QStringLiteral("Öberg"), false, true, [&] {
            SetDate(p, QStringLiteral("Birth date"), QStringLiteral("12 MAR 1850"));
            p.SetValue(QStringLiteral("Birth place"), QStringLiteral("Street  "));
            SetDate(p, QStringLiteral("Death date"), QStringLiteral("BEF 1900"));
            p.SetValue(QStringLiteral("Occupation"), QStringLiteral("Weaver"));
        });
        Person(p, 2, QStringLiteral("Jörg"), QStringLiteral("Ñúñez"), true, false, [&] {
            SetDate(p, QStringLiteral("Birth date"), QStringLiteral("1 JAN 1990"));
            p.SetValue(QStringLiteral("Birth place"), QStringLiteral("Oslo"));
            SetDate(p, QStringLiteral("Christening date"), QStringLiteral("3 FEB 1990"));
            SetDate(p, QStringLiteral("Search date"), QStringLiteral("1 JAN 1990"));
        });
        // Person 3 gets only a name, sex and dead flag, so an empty callback is passed.
        Person(p, 3, QStringLiteral("Carl"), QStringLiteral("Ash"), true, true, [] {});

        TTable n(Db, QStringLiteral("Notes"));
        EXPECT_TRUE(n.Open());
        // Leading spaces and a trailing CRLF are stored untrimmed; the notes have privacy levels
        // 0, 5 and 2 so level filters can be tested.
        Note(n, PersonRecType, 1, 0, QStringLiteral("  First note \r\n"));
        Note(n, PersonRecType, 1, 5, QStringLiteral("Secret"));
        Note(n, PersonRecType, 1, 2, QStringLiteral("Second"));
        Note(n, FamilyRecType, 1, 0, QStringLiteral("Family note"));

        TTable f(Db, QStringLiteral("Families"));
        EXPECT_TRUE(f.Open());
        EXPECT_TRUE(f.Insert());
        f.SetValue(QStringLiteral("Code"), 1);
        SetDate(f, QStringLiteral("Marriage date"), QStringLiteral("ABT 1875"));
        f.SetValue(QStringLiteral("Marriage place"), QStringLiteral("High STREET"));
        EXPECT_TRUE(f.Post()) << qPrintable(f.LastError());
    }

    // The extra callback runs between Insert and Post, while the row is still being inserted, so
    // it can set any further fields before the row is written.
    template <class Extra>
    void Person(TTable &p, int code, const QString &first, const QString &surname, bool male, bool dead, Extra extra)
    {
        EXPECT_TRUE(p.Insert());
        p.SetValue(QStringLiteral("Code"), code);
        p.SetValue(QStringLiteral("Firstnames"), first);
        p.SetValue(QStringLiteral("Surname"), surname);
        p.SetValue(QStringLiteral("Male"), male);
        p.SetValue(QStringLiteral("Dead"), dead);
        extra();
        EXPECT_TRUE(p.Post()) << qPrintable(p.LastError());
    }

    // Notes are tied to a record by RecordType and RecordCode, so the same code 1 can hold notes
    // for both a person and a family.
    static void Note(TTable &n, const QString &type, int code, int privacy, const QString &text)
    {
        EXPECT_TRUE(n.Insert());
        n.SetValue(QStringLiteral("RecordType"), type);
        n.SetValue(QStringLiteral("RecordCode"), code);
        n.SetValue(QStringLiteral("PrivacyLevel"), privacy);
        n.SetValue(QStringLiteral("Notes"), text);
        EXPECT_TRUE(n.Post()) << qPrintable(n.LastError());
    }
};
