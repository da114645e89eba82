/*
 * Builds the window with the product name as its title and an 800 by 600 size. A centred "No chart
 * open" label fills the middle, and the product title shows in the status bar. The window's editor
 * is held in a TScopedEditor while the constructor runs.
 */
#include "app/ViewerWindow.h"

#include "platform/ProductInfo.h"

#include <QLabel>
#include <QStatusBar>

TViewerWindow::TViewerWindow()
{
    TScopedEditor scope(EditorState);
    setWindowTitle(ProductName());
    resize(800, 600);
    auto *view = new QLabel(this);
    view->setAlignment(Qt::AlignCenter);
    view->setText(QStringLiteral("No chart open"));
    setCentralWidget(view);
    statusBar()->showMessage(ProductTitle());
}

TViewerWindow::~TViewerWindow() = default;
