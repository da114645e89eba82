// Feeds arbitrary bytes to the GEDCOM import, as a whole file, through every character set and
// the loader into a scratch database. The text-level pieces alone have a faster target of
// their own (fuzz_gedcom_text). The database lives in memory: a file would cost a disk flush
// for every commit, a few hundred runs a minute.
#include "data/FamilyDatabase.h"
#include "gedcom/GedcomGrammar.h"
#include "gedcom/GedcomImport.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

namespace {

// The input and the error file go to memory where the system offers it: the error file is
// written safely, with a flush to the disk and a rename on every run.
QString ScratchTemplate()
{
    const QFileInfo shm(QStringLiteral("/dev/shm"));
    const QString base = shm.isDir() && shm.isWritable() ? shm.absoluteFilePath() : QDir::tempPath();
    return QDir(base).filePath(QStringLiteral("fuzz_gedcom_reader-XXXXXX"));
}

struct TFuzzWorld
{
    QTemporaryDir Dir{ScratchTemplate()};
    TFamilyTables Tables;
    QString Input, Errors;
    TFuzzWorld()
    {
        // The grammar installed beside this program.
        const QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
        SetGrammarFilePath(QDir(QFileInfo(exe).path()).filePath(QStringLiteral("GED55.GMR")));
        const auto db = TDatabase::OpenInMemory();
        CreateFamilyTables(*db);
        Tables.SetDatabase(db, true);
        Tables.ActivateDatabase(false); // the import needs only the database
        Input = Dir.filePath(QStringLiteral("input.ged"));
        Errors = Dir.filePath(QStringLiteral("GedErr.txt"));
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static TFuzzWorld world;
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));

    QFile f(world.Input);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    f.write(bytes);
    f.close();
    TGedImportOptions options;
    options.DupTagsFirst = size % 2 == 0; // both ways of keeping doubled fields
    // Each run replaces what the one before loaded, in the import's own transaction. The error
    // file is written on one run in sixteen: writing it safely (a new file linked in, renamed
    // over the old one) costs more system calls than a small import.
    const QString errors = size % 16 == 0 ? world.Errors : QString();
    ImportGedcom(world.Input, false, world.Tables, errors, options, nullptr, nullptr, TGedImportTarget::Replace);
    return 0;
}
