/*
 * Holds a single test that always succeeds.
 */
#include <gtest/gtest.h>
TEST(Build, Works) { SUCCEED(); }
