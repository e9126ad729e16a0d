/*
 * Registers the shared test environment with GoogleTest, which then owns it, and returns the
 * result of all tests as the exit code.
 */
#include "LookTestSupport.h"

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    ::testing::AddGlobalTestEnvironment (new LookTestEnvironment());
    return RUN_ALL_TESTS();
}
