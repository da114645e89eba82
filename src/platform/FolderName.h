#pragma once
// Folder names typed by the user and the folders the folder dialog starts from. A typed name
// is one path component: it never leads out of the folder it is made in.
#include <QString>

// Whether `name` can name a folder inside another: not empty, not "." or "..", no "/" and no
// NUL (which the system would cut the name at).
bool FolderNameUsable(const QString &name);

// The first name of "base", "base_1", "base_2", ... that nothing in `parent` has yet.
QString FreeFolderName(const QString &parent, const QString &base);

// The folder a tree of folders starts at: `root` when it is an existing folder, the system's
// root folder when `root` is empty. A root that does not exist is never made: the answer is
// then empty.
QString FolderTreeRoot(const QString &root);

// `folder` cleaned when it is an existing folder at or below `root`; empty otherwise.
QString FolderToOpen(const QString &root, const QString &folder);
