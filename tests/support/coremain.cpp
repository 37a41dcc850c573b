/*
 * Runs the GoogleTest tests without creating a Qt application object.
 */
#include "support/testlocale.h"

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    kivrel::test::useEnglishLocale();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
