#include "cli/CliCommand.h"
#include "platform/HeapReserve.h"
#include "platform/RuntimeEnvironment.h"

#include <QGuiApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    // The companion draws and measures text but never opens a window.
    ReserveHugePageHeap();
    PrepareRuntimeEnvironment(true);
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QTextStream out(stdout);
    QTextStream err(stderr);
    return RunCli(args, out, err);
}
