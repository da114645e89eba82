#pragma once
// A main window made and started as the program starts it, for the window tests.
#include "app/MainForm.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

// Makes the window with `args` and the settings file `settings`, calls `afterMade` (the
// window installs its own message handling, which a test's own goes over), shows it unless
// `show` is false, and runs its start-up.
template <class AfterMade>
std::unique_ptr<TMainForm> StartMainWindow(const QStringList &args, const QString &settings, AfterMade afterMade,
                                           bool show = true)
{
    auto form = std::make_unique<TMainForm>(args, settings);
    afterMade();
    form->resize(800, 600);
    if (show) {
        form->show();
        QApplication::setActiveWindow(form.get());
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    form->RunStartup();
    QApplication::processEvents();
    return form;
}
