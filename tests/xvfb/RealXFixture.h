#pragma once
// The main window under a real X server: each test has its own folder and settings file.
#include "app/MainForm.h"

#include <QGuiApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

class RealX : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { QStandardPaths::setTestModeEnabled(true); }
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run these under Xvfb";
    }
    QString Path(const QString &name) const { return Dir.filePath(name); }
    std::unique_ptr<TMainForm> MakeWindow(const QStringList &args)
    {
        auto w = std::make_unique<TMainForm>(args, Path(QStringLiteral("OrrimberViewer.ini")));
        w->resize(900, 650);
        w->move(20, 20);
        return w;
    }
    QTemporaryDir Dir;
};
