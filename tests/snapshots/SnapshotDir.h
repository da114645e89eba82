#pragma once
// The pictures written for a person to look at go to the folder ORRIMBER_SNAPSHOT_DIR names
// (scripts/snapshots sets it). They are not checks, so they are no CTest tests.
#include <QApplication>
#include <QDir>
#include <QWidget>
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

// Shows `w` at its natural size and saves its picture as `name` in the snapshot folder.
inline void SaveSnapshot(QWidget &w, const QString &name)
{
    const QString path = SnapshotPath(name);
    ASSERT_FALSE(path.isEmpty());
    w.adjustSize();
    w.show();
    QApplication::processEvents();
    EXPECT_TRUE(w.grab().save(path)) << path.toStdString();
    w.hide();
}
