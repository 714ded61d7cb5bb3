#pragma once

namespace quillmark {

// The one place that knows how this platform separates directories in a path.
#ifdef _WIN32
inline constexpr char16_t kPathSeparator = u'\\';
#else
inline constexpr char16_t kPathSeparator = u'/';
#endif

}  // namespace quillmark
