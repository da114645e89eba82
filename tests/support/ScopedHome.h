#pragma once
// HOME and XDG_DATA_HOME pointed into a test's own folder while it runs, so that what goes to
// the desktop trash lands there and never in the user's trash. The old values come back at
// the end.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QString>
#include <vector>

class TScopedHome
{
public:
    explicit TScopedHome(const QString &home) : Home(home)
    {
        for (const char *name : {"HOME", "XDG_DATA_HOME"})
            Saved.push_back({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
        QDir().mkpath(DataHome());
        qputenv("HOME", QFile::encodeName(home));
        qputenv("XDG_DATA_HOME", QFile::encodeName(DataHome()));
    }
    ~TScopedHome()
    {
        for (const TSaved &v : Saved) {
            if (v.WasSet)
                qputenv(v.Name, v.Value);
            else
                qunsetenv(v.Name);
        }
    }
    TScopedHome(const TScopedHome &) = delete;
    TScopedHome &operator=(const TScopedHome &) = delete;

    QString DataHome() const { return Home + QStringLiteral("/.local/share"); }
    // Where trashed files land: below the data folder, which Qt's test mode moves too.
    QString TrashFiles() const
    {
        return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash/files");
    }

private:
    struct TSaved
    {
        const char *Name;
        QByteArray Value;
        bool WasSet;
    };
    QString Home;
    std::vector<TSaved> Saved;
};
