// Replacing files atomically: the permissions a file gets, and the process umask left alone.
#include "platform/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <atomic>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {
std::atomic<int> UmaskChanges{0};
}

// Stands in for the C library's umask in this test program, to count the calls that change
// the mask: the mask belongs to the whole process, and changing it even for a moment gives
// files that other threads create meanwhile the wrong permissions.
extern "C" mode_t umask(mode_t mask) noexcept
{
    const mode_t previous = mode_t(syscall(SYS_umask, mask));
    if (previous != mask)
        ++UmaskChanges;
    return previous;
}

namespace {

mode_t ModeOf(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// Sets the umask for one test and restores it after.
struct TUmaskScope
{
    explicit TUmaskScope(mode_t mask) : Previous(mode_t(syscall(SYS_umask, mask))) {}
    ~TUmaskScope() { syscall(SYS_umask, Previous); }
    mode_t Previous;
};

mode_t CurrentUmask()
{
    const mode_t mask = mode_t(syscall(SYS_umask, 0));
    syscall(SYS_umask, mask);
    return mask;
}

} // namespace

TEST(AtomicFile, NewFilesGetThePlainModeAndTheUmaskIsNeverChanged)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const mode_t mask : {mode_t(022), mode_t(027), mode_t(077)}) {
        TUmaskScope scope(mask);
        const QString path = dir.filePath(QStringLiteral("new-%1.orc").arg(mask, 0, 8));
        UmaskChanges = 0;
        QString error;
        ASSERT_TRUE(WriteFileAtomically(path, "chart", &error)) << error.toStdString();
        EXPECT_EQ(UmaskChanges.load(), 0) << "the process umask was changed";
        EXPECT_EQ(CurrentUmask(), mask);
        EXPECT_EQ(ModeOf(path), mode_t(0666 & ~mask)) << "umask " << std::oct << mask;
    }

    // A file being replaced keeps its own permissions, whatever the umask.
    TUmaskScope scope(022);
    const QString kept = dir.filePath(QStringLiteral("kept.orc"));
    ASSERT_TRUE(WriteFileAtomically(kept, "one"));
    ASSERT_EQ(::chmod(QFile::encodeName(kept).constData(), 0600), 0);
    UmaskChanges = 0;
    ASSERT_TRUE(WriteFileAtomically(kept, "two"));
    EXPECT_EQ(ModeOf(kept), mode_t(0600));
    EXPECT_EQ(UmaskChanges.load(), 0);
    QFile f(kept);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("two"));
    // No temporary file is left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 4);
}
