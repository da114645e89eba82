#pragma once
#include <QString>

namespace testpaths {
inline QString fixture(const QString &name) { return QStringLiteral(ORRIMBER_FIXTURES "/") + name; }
inline QString sharedTestData(const QString &name) { return QStringLiteral(ORRIMBER_SHARED_TESTDATA "/") + name; }
inline QString binary(const QString &name) { return QStringLiteral(ORRIMBER_BIN_DIR "/") + name; }
} // namespace testpaths
