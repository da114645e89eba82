#pragma once
#include <QFileInfo>
#include <QString>
#include <QtGlobal>
#include <gtest/gtest.h>

namespace testpaths {
inline QString fixture(const QString &name) { return QStringLiteral(ORRIMBER_FIXTURES "/") + name; }
// Real-world files kept beside the checkout (../shared/testdata), never in the repository.
inline QString sharedTestData(const QString &name) { return QStringLiteral(ORRIMBER_SHARED_TESTDATA "/") + name; }
inline QString binary(const QString &name) { return QStringLiteral(ORRIMBER_BIN_DIR "/") + name; }
// With ORRIMBER_REQUIRE_SHARED=1 (CI sets it) missing shared test data fails a test, so that
// a green run has really read every file.
inline bool sharedDataRequired() { return qEnvironmentVariableIntValue("ORRIMBER_REQUIRE_SHARED") == 1; }
} // namespace testpaths

// Ends the test when a file or folder of the shared test data is missing: it fails when the
// shared data is required, and is skipped otherwise.
#define ORRIMBER_NEED_SHARED(path)                                                                        \
    do {                                                                                                  \
        const QString orrimberSharedPath_ = (path);                                                       \
        if (!QFileInfo::exists(orrimberSharedPath_)) {                                                    \
            if (testpaths::sharedDataRequired())                                                          \
                FAIL() << "shared test data missing: " << orrimberSharedPath_.toStdString()               \
                       << " (ORRIMBER_REQUIRE_SHARED=1)";                                                 \
            else                                                                                          \
                GTEST_SKIP() << "shared test data missing: " << orrimberSharedPath_.toStdString();        \
        }                                                                                                 \
    } while (false)
