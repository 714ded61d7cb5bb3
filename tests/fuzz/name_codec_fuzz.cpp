// Names between bytes and 16-bit text: any name's bytes come back exactly from its text, any text
// that is given bytes reads back as itself, and no name shows a replacement character it does not
// hold. The input is read twice: as the bytes of a name, and as 16-bit units, two bytes each.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/name_codec.h"
#include "tests/fuzz/fuzz_input.h"

using namespace quillmark;

namespace {

constexpr std::string_view kEncodedReplacement = "\xEF\xBF\xBD";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::u16string text = NameFromBytes(bytes);
  const std::optional<std::string> back = NameToBytes(text);
  // A file system never holds the byte 0 in a name, and a text that holds U+0000 names no file.
  if (bytes.find('\0') == std::string::npos) {
    QUILLMARK_FUZZ_CHECK(back.has_value());
    QUILLMARK_FUZZ_CHECK(*back == bytes);
  } else {
    QUILLMARK_FUZZ_CHECK(!back.has_value());
  }
  if (bytes.find(kEncodedReplacement) == std::string::npos) {
    QUILLMARK_FUZZ_CHECK(text.find(u'\uFFFD') == std::u16string::npos);
  }

  std::u16string units;
  for (std::size_t i = 0; i + 1 < size; i += 2) units += static_cast<char16_t>((data[i] << 8) | data[i + 1]);
  if (const std::optional<std::string> unitBytes = NameToBytes(units)) {
    QUILLMARK_FUZZ_CHECK(unitBytes->find('\0') == std::string::npos);
    QUILLMARK_FUZZ_CHECK(NameFromBytes(*unitBytes) == units);
  }
  return 0;
}
