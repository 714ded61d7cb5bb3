// Linked into a QtTest program: a script that does not fit the run fails the running test.
#include <QTest>

#include "tests/fake/fake_platform.h"

namespace {

[[maybe_unused]] const bool kInstalled = [] {
  quillmark::testing::SetFakeFailureReporter(
      [](const std::string& complaint) { QTest::qFail(complaint.c_str(), __FILE__, __LINE__); });
  return true;
}();

}  // namespace
