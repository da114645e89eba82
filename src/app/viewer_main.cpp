#include "app/ViewerWindow.h"
#include "platform/RuntimeEnvironment.h"

#include <QApplication>

int main(int argc, char **argv)
{
    PrepareRuntimeEnvironment(false);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("OrrimberViewer"));
    TViewerWindow window;
    window.show();
    return app.exec();
}
