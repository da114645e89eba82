#pragma once
// The pictures written for a person to look at go to the folder ORRIMBER_SNAPSHOT_DIR names
// (scripts/snapshots sets it). They are not checks, so they are no CTest tests.
#include <QDir>
#include <QString>
#include <gtest/gtest.h>

// The path of a file in the snapshot folder, which is created when missing; empty (with a
// failure reported) when the folder is not given or cannot be made.
inline QString SnapshotPath(const QString &name)
{
    const QString dir = qEnvironmentVariable("ORRIMBER_SNAPSHOT_DIR");
    if (dir.isEmpty()) {
        ADD_FAILURE() << "set ORRIMBER_SNAPSHOT_DIR to the folder for the pictures (scripts/snapshots does)";
        return {};
    }
    if (!QDir().mkpath(dir)) {
        ADD_FAILURE() << "cannot create " << dir.toStdString();
        return {};
    }
    return QDir(dir).filePath(name);
}
