#include <gtest/gtest.h>

#include <cstdlib>

#include "support/ChildProcess.h"

int main(int argc, char** argv) {
    // The shipped content and the test fixtures, unless the environment names other ones.
    setenv("KPX_RESOURCES", KPX_DEFAULT_RESOURCES, 0);
    setenv("KPX_TEST_RESOURCES", KPX_DEFAULT_TEST_RESOURCES, 0);
    int exitCode = 0;
    if (kpxtest::runChildIfAsked(argc, argv, exitCode)) return exitCode;
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
