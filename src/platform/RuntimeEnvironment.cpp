/*
 * Sets two environment variables for Qt, each only when the session left it empty, so a value
 * given by the user always wins.
 */
#include "platform/RuntimeEnvironment.h"

#include <QDir>
#include <QFile>
#include <QtGlobal>
#include <unistd.h>

void PrepareRuntimeEnvironment(bool windowless)
{
    // This has to run before the Qt application object is created, as the platform is chosen then.
    if (windowless && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QString dir = QDir::tempPath() + QStringLiteral("/runtime-") + QString::number(getuid());
        if (QDir().mkpath(dir)) {
            // Owner-only access, whatever mode the folder was created with.
            QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir));
        }
    }
}
