#include "app/MainForm.h"
#include "platform/HeapReserve.h"
#include "platform/RuntimeEnvironment.h"

#include <QApplication>

// The windows are made by the main window in this order: the main window, the chart view
// control, the enlarge-text pop-up, the page setup and the message dialog.
int main(int argc, char **argv)
{
    ReserveHugePageHeap();
    PrepareRuntimeEnvironment(false);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("OrrimberViewer"));
    QStringList args = QApplication::arguments();
    args.removeFirst();
    TMainForm window(args);
    window.ShowAsPlaced();
    return app.exec();
}
