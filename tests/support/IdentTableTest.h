// A test that uses the identifier table: set up before each test and freed
// after it, whether the test passed or stopped at an ASSERT.
#pragma once

#include <gtest/gtest.h>

#include "names/FncTree.h"

class WithIdentTable : public ::testing::Test {
protected:
    void SetUp() override { InitIdentTable(); }
    void TearDown() override { FreeIdentTable(); }
};
