// The one-character rule of the filter boxes: a box keeps nothing, one unit, "sp" or "spc", and
// refuses any other text with exactly one message and no file touched.
#include "engine/filter_rename.h"
#include "tests/fake/fake_platform.h"
#include "tests/fuzz/fuzz_input.h"

using namespace quillmark;
using namespace quillmark::fuzzing;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  const std::u16string text = input.Text();
  const bool accepted = text.size() < 2 || text == u"sp" || text == u"spc";

  QUILLMARK_FUZZ_CHECK(FilterBoxAccepts(text) == accepted);

  testing::FakePlatform platform;
  const FilterBoxVerdict verdict = CheckFilterBox(text, platform);
  QUILLMARK_FUZZ_CHECK((verdict == FilterBoxVerdict::Keep) == accepted);
  QUILLMARK_FUZZ_CHECK(platform.fileCalls.empty());
  if (accepted) {
    QUILLMARK_FUZZ_CHECK(platform.messages.empty());
    return 0;
  }
  const testing::ShownMessage refusal{u"You can only filter one character at a time, for blank spaces type spc",
                                      MessageButtons::Ok, std::nullopt};
  QUILLMARK_FUZZ_CHECK(platform.messages == std::vector{refusal});
  // Emptying the box is a change of its own, and the empty text it leaves is kept quietly.
  QUILLMARK_FUZZ_CHECK(CheckFilterBox(u"", platform) == FilterBoxVerdict::Keep);
  QUILLMARK_FUZZ_CHECK(platform.messages.size() == 1);
  return 0;
}
