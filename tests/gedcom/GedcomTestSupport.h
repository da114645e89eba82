#pragma once
// Imports GEDCOM text or files into a fresh database in a temporary folder.
#include "data/FamilyDatabase.h"
#include "gedcom/GedcomGrammar.h"
#include "gedcom/GedcomImport.h"
#include "platform/Progress.h"
#include "support/TestPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <optional>
#include <gtest/gtest.h>

// Readable strings in failure messages.
inline void PrintTo(const QString &s, std::ostream *os)
{
    QString e = s;
    e.replace(QStringLiteral("\r"), QStringLiteral("\\r")).replace(QStringLiteral("\n"), QStringLiteral("\\n"));
    *os << '"' << e.toStdString() << '"';
}

namespace gedtest {

// Real-world files: the shared folder beside the project, or the one ORRIMBER_SHARED_TESTDATA
// names when the project sits elsewhere.
inline QString SharedFile(const QString &name)
{
    const QString beside = testpaths::sharedTestData(name);
    if (QFileInfo::exists(beside))
        return beside;
    const QByteArray env = qgetenv("ORRIMBER_SHARED_TESTDATA");
    if (!env.isEmpty())
        return QDir(QString::fromLocal8Bit(env)).filePath(name);
    return beside;
}

inline QString GrammarPath() { return testpaths::binary(QStringLiteral("GED55.GMR")); }

class TImportRun
{
public:
    TImportRun() { Tables.reset(new TFamilyTables); }
    ~TImportRun() { Tables->ActivateDatabase(false); }

    // Imports a file; false when the database could not be prepared.
    bool ImportFile(const QString &path, const TGedImportOptions &options = {}, bool interactive = false,
                    TGedImportUi *ui = nullptr)
    {
        SetGrammarFilePath(GrammarPath());
        const QString folder = Dir.filePath(QStringLiteral("db"));
        CreateFamilyDatabase(folder);
        if (BeforeImport)
            BeforeImport(*TDatabase::Open(folder, false, false));
        if (!Tables->SetDatabaseAlias(folder, true))
            return false;
        Tables->ClearTempDatabase();
        ErrorFile = Dir.filePath(QStringLiteral("GedErr.txt"));
        Result = ImportGedcom(path, interactive, *Tables, ErrorFile, options, ui, Progress);
        return true;
    }
    // Writes the bytes to a file first.
    bool ImportBytes(const QByteArray &bytes, const TGedImportOptions &options = {}, const QString &name = QStringLiteral("in.ged"))
    {
        const QString path = Dir.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return false;
        f.write(bytes);
        f.close();
        return ImportFile(path, options);
    }
    // Lines joined with CR LF.
    bool ImportLines(const QStringList &lines, const TGedImportOptions &options = {})
    {
        return ImportBytes((lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1(), options);
    }

    QString ErrorText() const
    {
        QFile f(ErrorFile);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // Rows of a query, fields joined with "|".
    // A date field of one person, or nothing when the person or the date is not there.
    std::optional<GenDate> PersonDate(int code, const char *field) const
    {
        TTable t(Tables->Database(), QStringLiteral("People"));
        GenDate d;
        if (!t.Open() || !t.FindKey({code}) || !ReadDateField(t, QString::fromLatin1(field), d))
            return std::nullopt;
        return d;
    }

    QStringList Rows(const QString &table, const QStringList &fields, const QString &index = {})
    {
        TTable t(Tables->Database(), table);
        QStringList out;
        if (!t.Open() || !t.SetIndex(index))
            return out;
        for (bool ok = t.First(); ok && !t.Eof(); ok = t.Next()) {
            QStringList values;
            for (const QString &f : fields)
                values << t.AsString(f);
            out << values.join(u'|');
        }
        return out;
    }
    qint64 Count(const QString &table)
    {
        TTable t(Tables->Database(), table);
        return t.Open() ? t.RecordCount() : -1;
    }
    // One person's field by code.
    QString Person(int code, const QString &field)
    {
        TTable t(Tables->Database(), QStringLiteral("People"));
        return t.Open() && t.FindKey({code}) ? t.AsString(field) : QStringLiteral("<none>");
    }

    std::function<void(TDatabase &)> BeforeImport; // e.g. user-defined fields
    TProgress *Progress = nullptr;
    QTemporaryDir Dir;
    std::unique_ptr<TFamilyTables> Tables;
    QString ErrorFile;
    TGedImportResult Result;
};

// A minimal file around the given record lines.
inline QStringList Wrap(const QStringList &records, const QString &charset = QStringLiteral("ANSI"))
{
    QStringList lines = {QStringLiteral("0 HEAD"), QStringLiteral("1 SOUR TEST"), QStringLiteral("1 CHAR ") + charset};
    lines << records << QStringLiteral("0 TRLR");
    return lines;
}

// Asks to abort at the fifth step of the import's progress.
class TAbortingProgress : public TProgress
{
public:
    void Begin(int64_t, const QString &, bool) override {}
    bool Step() override { return ++Steps < 5; }
    void End() override {}
    int Steps = 0;
};

} // namespace gedtest
