#pragma once

#include <string>

namespace quillmark {

// A non-negative number in decimal digits: no sign, no leading zeros, no group separators.
inline std::u16string DecimalText(int value) {
  const std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

}  // namespace quillmark
