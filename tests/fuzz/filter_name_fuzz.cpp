// The filter rule on any name: everything from the first dot on is kept, nothing changes when no
// A stands before the first dot, and a name over 999 units comes back whole.
#include "engine/filter_rename.h"
#include "tests/fuzz/fuzz_input.h"

using namespace quillmark;
using namespace quillmark::fuzzing;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  const std::u16string oldName = input.Text();
  const std::u16string a = input.Text();
  const std::u16string b = input.Text();
  const bool convert = (ByteAt(input.Bytes(), 0) & 1) == 0;

  const std::u16string result = FilterName(oldName, a, b, convert ? FilterMode::Convert : FilterMode::Delete);

  const std::size_t dot = oldName.find(u'.');
  if (dot != std::u16string::npos) {
    const std::u16string kept = oldName.substr(dot);
    QUILLMARK_FUZZ_CHECK(result.size() >= kept.size());
    QUILLMARK_FUZZ_CHECK(result.compare(result.size() - kept.size(), kept.size(), kept) == 0);
  }
  const bool aBeforeTheDot = a.size() == 1 && oldName.substr(0, dot).find(a[0]) != std::u16string::npos;
  if (!aBeforeTheDot || oldName.size() > 999) QUILLMARK_FUZZ_CHECK(result == oldName);
  QUILLMARK_FUZZ_CHECK(result == ExpectedFilterName(oldName, a, b, convert));
  return 0;
}
