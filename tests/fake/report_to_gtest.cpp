// Linked into a GoogleTest program: a script that does not fit the run fails the running test.
#include <gtest/gtest.h>

#include "tests/fake/fake_platform.h"

namespace {

[[maybe_unused]] const bool kInstalled = [] {
  quillmark::testing::SetFakeFailureReporter([](const std::string& complaint) { ADD_FAILURE() << complaint; });
  return true;
}();

}  // namespace
