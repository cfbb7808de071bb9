/*
 * Runs a child role when runChildRole handles the command line, and starts GoogleTest only
 * otherwise.
 */
#include "tests/platform/ChildProcess.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    bool handled = false;
    const int childExitCode = platformtest::runChildRole(argc, argv, handled);
    if (handled)
        return childExitCode;
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
