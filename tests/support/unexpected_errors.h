// The check that ends every test of the unit and database test programs: the
// plugin caught no unexpected error at its callback boundary while the test
// ran. A test that makes a handler fail on purpose takes its errors first.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>

namespace testing_support {

// Fails the running test when the plugin caught an unexpected error since the
// test began (or since the last check or take), naming the last one.
void expectNoUnexpectedErrors();

// The number of unexpected errors since the test began (or the last check or
// take); the end-of-test check no longer sees them.
std::size_t takeUnexpectedErrors();

// The listener, installed in every test program, that runs the check at the end of each test.
testing::TestEventListener& unexpectedErrorCheck();

}  // namespace testing_support
