// The fake's own promise: a script that does not fit the run fails the test.
#include "tests/fake/fake_platform.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace quillmark::testing {
namespace {

// With an empty queue the complaint reaches gtest as a nonfatal failure quoting the box text, and
// the box is answered Cancel.
TEST(FakePlatform, AConfirmationWithoutAScriptedAnswerFailsTheTestAndIsRefused) {
  EXPECT_NONFATAL_FAILURE(
      {
        FakePlatform platform;
        EXPECT_EQ(platform.ShowMessage(u"Go on?", MessageButtons::OkCancel), MessageResult::Cancel);
      },
      "no answer was scripted for: \"Go on?\"");
}

// The leftover answer is reported by the destructor when the block inside the macro ends.
TEST(FakePlatform, AnAnswerNoBoxAskedForFailsTheTestAtItsEnd) {
  EXPECT_NONFATAL_FAILURE(
      {
        FakePlatform platform;
        platform.answers = {MessageResult::Ok};
      },
      "1 scripted answer(s) left over");
}

// The OK box uses no answer, so Cancel goes to the first confirmation and Ok to the second. A
// given title is recorded, and a missing one is stored as nullopt.
TEST(FakePlatform, AnswersConfirmationsInOrderAndClosesOkBoxesWithoutAnAnswer) {
  FakePlatform platform;
  platform.answers = {MessageResult::Cancel, MessageResult::Ok};
  EXPECT_EQ(platform.ShowMessage(u"Note", MessageButtons::Ok), MessageResult::Ok);
  EXPECT_EQ(platform.ShowMessage(u"First?", MessageButtons::OkCancel, u"Asking"), MessageResult::Cancel);
  EXPECT_EQ(platform.ShowMessage(u"Second?", MessageButtons::OkCancel), MessageResult::Ok);
  EXPECT_EQ(platform.messages, (std::vector<ShownMessage>{{u"Note", MessageButtons::Ok, std::nullopt},
                                                          {u"First?", MessageButtons::OkCancel, u"Asking"},
                                                          {u"Second?", MessageButtons::OkCancel, std::nullopt}}));
  EXPECT_EQ(platform.unexpectedMessages, 0);
}

}  // namespace
}  // namespace quillmark::testing
