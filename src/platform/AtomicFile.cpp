#include "platform/AtomicFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool Fail(QString *error, const QString &what, int err)
{
    if (error)
        *error = what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(err));
    return false;
}

// Creates a new file with a name no other file has, beside the target. It is created with mode
// 0666 like any new file, so the kernel applies the umask (and a folder's default ACL): the
// process umask is never changed, which would race with files other threads create.
int CreateTemporaryBeside(const QFileInfo &target, QByteArray &name)
{
    const QString prefix = target.absolutePath() + QStringLiteral("/.") + target.fileName() + u'.';
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = QFile::encodeName(prefix + QString::number(QRandomGenerator::system()->generate64(), 36));
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

} // namespace

bool WriteFileAtomically(const QString &path, const QByteArray &data, QString *error)
{
    // Saving through a symbolic link replaces the file it points to and keeps the link.
    QFileInfo info(path);
    if (info.isSymLink()) {
        const QString real = info.canonicalFilePath();
        if (!real.isEmpty())
            info = QFileInfo(real);
    }
    const QByteArray target = QFile::encodeName(info.absoluteFilePath());
    QByteArray temp;
    const int fd = CreateTemporaryBeside(info, temp);
    if (fd < 0)
        return Fail(error, path, errno);

    auto abandon = [&](int err) {
        ::close(fd);
        ::unlink(temp.constData());
        return Fail(error, path, err);
    };

    // Keep the permissions of the file being replaced; a new file keeps the ones it was
    // created with, as any new file.
    struct stat st;
    if (::stat(target.constData(), &st) == 0 && ::fchmod(fd, st.st_mode & 07777) != 0)
        return abandon(errno);

    const char *p = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return abandon(errno);
        }
        if (n == 0)
            return abandon(ENOSPC);
        p += n;
        left -= n;
    }
    if (::fsync(fd) != 0)
        return abandon(errno);
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(temp.constData());
        return Fail(error, path, err);
    }
    if (::rename(temp.constData(), target.constData()) != 0) {
        const int err = errno;
        ::unlink(temp.constData());
        return Fail(error, path, err);
    }
    return true;
}
