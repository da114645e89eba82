/*
 * Checks names the user types for folders, finds an unused folder name, and works out which folder
 * a folder tree starts at and which folder it opens. Every answer reflects the file system at the
 * moment of the call.
 */
#include "platform/FolderName.h"

#include <QDir>
#include <QFileInfo>

bool FolderNameUsable(const QString &name)
{
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(QLatin1Char('/')) &&
           !name.contains(QChar(0));
}

QString FreeFolderName(const QString &parent, const QString &base)
{
    const QDir dir(parent);
    QString name = base;
    // A symbolic link counts as taken even when its target is missing, because exists() follows
    // the link. With "data" and "data_1" present, the loop returns "data_2".
    for (int n = 1; dir.exists(name) || QFileInfo(dir.filePath(name)).isSymLink(); ++n)
        name = base + QLatin1Char('_') + QString::number(n);
    return name;
}

QString FolderTreeRoot(const QString &root)
{
    if (root.isEmpty())
        return QDir::rootPath();
    const QFileInfo info(root);
    return info.isDir() ? QDir::cleanPath(info.absoluteFilePath()) : QString();
}

QString FolderToOpen(const QString &root, const QString &folder)
{
    if (folder.isEmpty() || root.isEmpty())
        return {};
    const QFileInfo info(folder);
    if (!info.isDir())
        return {};
    const QString path = QDir::cleanPath(info.absoluteFilePath());
    const QString top = QDir::cleanPath(root);
    // The system root contains every absolute path. For any other root, adding "/" stops
    // "/home/ab" from counting as below "/home/a".
    const bool below = top == QDir::rootPath() || path == top || path.startsWith(top + QLatin1Char('/'));
    return below ? path : QString();
}
