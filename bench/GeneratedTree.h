#pragma once
// A generated population (GeneratedGedcom.h) imported into a family database in a temporary
// folder, and the person in it with the most descendants: what the benchmarks of big
// descendant trees lay out.
#include "GeneratedGedcom.h"
#include "data/FamilyDatabase.h"
#include "data/SqliteDatabase.h"
#include "gedcom/GedcomGrammar.h"
#include "gedcom/GedcomImport.h"
#include "generate/FamilyLinks.h"
#include "generate/GenerationRun.h"
#include "generate/ImportOptions.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <sqlite3.h>
#include <unordered_map>
#include <vector>

namespace generated_tree {

// The grammar installed beside the benchmark program, as beside the viewer.
inline void UseInstalledGrammar()
{
    const QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    SetGrammarFilePath(QDir(QFileInfo(exe).path()).filePath(QStringLiteral("GED55.GMR")));
}

// The person without parents who has the most descendants.
inline int64_t BiggestRoot(TDatabase &db)
{
    TFamilyLinks links;
    links.Load(db);
    std::unordered_map<int64_t, int64_t> memo;
    std::function<int64_t(int64_t)> count = [&](int64_t p) -> int64_t {
        if (auto it = memo.find(p); it != memo.end())
            return it->second;
        memo[p] = 1; // a loop in the data counts once
        int64_t n = 1;
        for (int32_t f : links.Marriages(p))
            for (const auto &c : links.Children(f))
                n += count(c.Code);
        return memo[p] = n;
    };
    sqlite3_stmt *s = db.Prepare(QStringLiteral("SELECT Code FROM People"));
    int64_t best = 1, most = 0;
    std::vector<int64_t> codes;
    while (sqlite3_step(s) == SQLITE_ROW)
        codes.push_back(sqlite3_column_int64(s, 0));
    sqlite3_reset(s);
    for (int64_t p : codes)
        if (links.ParentFamily(p) == 0)
            if (const int64_t n = count(p); n > most) {
                most = n;
                best = p;
            }
    return best;
}

// A generated file of `people` persons (a founder dynasty or not), imported into a database
// that lives as long as this object. Ready is false when the import failed.
struct TGeneratedDatabase
{
    QTemporaryDir Dir;
    TFamilyTables Tables;
    bool Ready = false;

    TGeneratedDatabase(int people, bool dynasty)
    {
        UseInstalledGrammar();
        const QString path = Dir.filePath(QStringLiteral("generated.ged"));
        generated_gedcom::WriteGeneratedGedcom(path, people, dynasty);
        const QString folder = Dir.filePath(QStringLiteral("db"));
        CreateFamilyDatabase(folder);
        Tables.SetDatabaseAlias(folder, true);
        Tables.ActivateDatabase(false);
        const TGedImportResult r = ImportGedcom(path, false, Tables, Dir.filePath(QStringLiteral("GedErr.txt")), {});
        Ready = r.Started && Tables.ActivateDatabase(true);
    }

    // A descendant tree from the biggest root, laid out as the viewer lays it out (without
    // asking about the grid); `selected`: the new chart ends selected, as in the viewer.
    TGenerationRequest BiggestTree(bool selected)
    {
        TGenerationRequest request;
        request.RootCode = BiggestRoot(*Tables.Database());
        request.Options = DefaultImportOptions();
        request.AdjustGrid = false;
        request.SelectResult = selected;
        return request;
    }
};

} // namespace generated_tree
