#include <gtest/gtest.h>

#include "random.h"
#include "test_support.h"

int main(int argc, char** argv) {
    // Taken before any test draws a number: the state the program starts with.
    g_fastStateAtStart = RandomState();
    g_referenceStateAtStart = reference::RandomState();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
