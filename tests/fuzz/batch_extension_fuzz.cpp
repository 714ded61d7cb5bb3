// The extension rule on any name: nothing, or a suffix of the name of 3 to 5 units that begins
// with ".", the one that the dot farthest from the end (among L-4, L-3, L-2) gives.
#include "engine/batch_rename.h"
#include "tests/fuzz/fuzz_input.h"

using namespace quillmark;
using namespace quillmark::fuzzing;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  const std::u16string name = input.Text();

  const std::optional<std::u16string> extension = BatchExtension(name);

  QUILLMARK_FUZZ_CHECK(extension == ExpectedExtension(name));
  if (extension) {
    QUILLMARK_FUZZ_CHECK(extension->size() >= 3 && extension->size() <= 5);
    QUILLMARK_FUZZ_CHECK(extension->front() == u'.');
    QUILLMARK_FUZZ_CHECK(name.ends_with(*extension));
  }
  return 0;
}
