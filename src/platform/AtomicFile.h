#pragma once
// Replacing a file without ever leaving it half-written: the data goes to a temporary file
// beside it, is flushed to disk, and only then renamed over the old file. Every write is
// checked (a short write on a full disk is a failure, not a success).
#include <QByteArray>
#include <QString>

bool WriteFileAtomically(const QString &path, const QByteArray &data, QString *error = nullptr);
