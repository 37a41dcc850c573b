#include "support/testlocale.h"
#include "window/look.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    // Every test runs headless, whatever the caller's environment says.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    kivrel::test::useEnglishLocale();
    QApplication app(argc, argv);
    kivrel::applyLook(app);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
