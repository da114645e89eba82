#include "platform/RuntimeEnvironment.h"

#include <QApplication>
#include <gtest/gtest.h>

// Every test program runs inside a QApplication so that fonts, painting and widgets work;
// without a display it uses the offscreen platform.
int main(int argc, char **argv)
{
    PrepareRuntimeEnvironment(true);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
