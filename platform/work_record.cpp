/*
 * Writes and reads the record that says which process owns a work folder, and makes and recognizes
 * the names of work folders and work files. FormatWorkRecord lays out eight lines: a first line,
 * six key=value fields in a fixed order, and a last line. ParseWorkRecord accepts only that exact
 * shape, so a cut or altered record yields nullopt. Tokens and work file names are random
 * lowercase hex, drawn by RandomHex.
 */
#include "platform/work_record.h"

#include <charconv>
#include <random>

namespace quillmark {
namespace {

// The first line says what the file is; the last one, that it was written whole.
constexpr std::string_view kFirstLine = "quillmark-2000 work record 1";
constexpr std::string_view kLastLine = "end";
// Tokens are exactly this many lowercase hex digits; IsToken checks the length first.
constexpr std::size_t kTokenLength = 32;

// Drawn afresh each time from the system's source: a process forked from another must not repeat
// its tokens, and a work folder is made rarely.
std::string RandomHex(std::size_t length) {
  std::random_device device;
  // The seed takes two draws from the device, the first shifted into the high half and the second
  // XORed in.
  std::mt19937_64 random{(static_cast<std::uint64_t>(device()) << 32) ^ device()};
  constexpr std::string_view kHex = "0123456789abcdef";
  std::string text(length, '0');
  // Every output of the 64-bit engine is used, and 16 divides 2^64, so each digit is equally
  // likely.
  for (char& c : text) c = kHex[random() % kHex.size()];
  return text;
}

bool IsToken(std::string_view text) {
  if (text.size() != kTokenLength) return false;
  for (const char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

// A value is one line of printable text; anything else would let a value pose as another field.
bool IsValue(std::string_view text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
  }
  return true;
}

std::optional<std::uint64_t> Number(std::string_view text) {
  std::uint64_t value = 0;
  // Twenty digits is the most a 64-bit value can need; a longer text, or an overflow reported by
  // from_chars, gives nullopt.
  if (text.empty() || text.size() > 20) return std::nullopt;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::string NewWorkToken() { return RandomHex(kTokenLength); }

std::string WorkFolderName(std::string_view token) { return std::string(kWorkFolderPrefix) + std::string(token); }

std::optional<std::string> WorkFolderToken(std::string_view name) {
  if (!name.starts_with(kWorkFolderPrefix)) return std::nullopt;
  const std::string_view token = name.substr(kWorkFolderPrefix.size());
  if (!IsToken(token)) return std::nullopt;
  return std::string(token);
}

std::string NewWorkFileName(std::string_view prefix) { return std::string(prefix) + RandomHex(16); }

bool IsRemovableWorkFileName(std::string_view name) {
  for (const std::string_view prefix : {kPartialPrefix, kReservedPrefix}) {
    // Only a name made of a prefix plus exactly 16 lowercase hex digits counts; a matching length
    // with any other character returns false.
    if (name.size() == prefix.size() + 16 && name.starts_with(prefix)) {
      for (const char c : name.substr(prefix.size())) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
      }
      return true;
    }
  }
  return false;
}

std::string FormatWorkRecord(const WorkRecord& record) {
  const auto clean = [](std::string_view value) {
    std::string text(value);
    for (char& c : text) {
      // Control characters become '?', so a value can never break into a line of its own and pose
      // as another field.
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    }
    return text;
  };
  std::string text(kFirstLine);
  text += "\nplatform=" + clean(record.platform);
  text += "\nhost=" + clean(record.host);
  text += "\nboot=" + clean(record.boot);
  text += "\nprocess=" + std::to_string(record.process);
  text += "\nstart=" + std::to_string(record.processStart);
  text += "\ntoken=" + clean(record.token);
  text += "\n" + std::string(kLastLine) + "\n";
  return text;
}

std::optional<WorkRecord> ParseWorkRecord(std::string_view text) {
  // The fields in their one order: a record is written by this function's other half only.
  constexpr std::string_view kKeys[] = {"platform", "host", "boot", "process", "start", "token"};
  std::string_view lines[8];
  std::size_t count = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    // A text whose last line lacks its newline, or that has more than eight lines, is refused
    // before any field is read.
    if (end == std::string_view::npos || count == std::size(lines)) return std::nullopt;
    lines[count++] = text.substr(0, end);
    text.remove_prefix(end + 1);
  }
  if (count != std::size(lines) || lines[0] != kFirstLine || lines[7] != kLastLine) return std::nullopt;
  std::string_view values[std::size(kKeys)];
  for (std::size_t i = 0; i < std::size(kKeys); ++i) {
    const std::string_view line = lines[i + 1];
    // Each line must be its key followed by '='; an empty value passes here, but an empty platform
    // or host is refused below.
    if (!line.starts_with(kKeys[i]) || line.size() <= kKeys[i].size() || line[kKeys[i].size()] != '=') {
      return std::nullopt;
    }
    values[i] = line.substr(kKeys[i].size() + 1);
    if (!IsValue(values[i])) return std::nullopt;
  }
  const std::optional<std::uint64_t> process = Number(values[3]);
  const std::optional<std::uint64_t> start = Number(values[4]);
  if (!process || !start || !IsToken(values[5]) || values[0].empty() || values[1].empty()) return std::nullopt;
  return WorkRecord{std::string(values[0]), std::string(values[1]), std::string(values[2]), *process, *start,
                    std::string(values[5])};
}

}  // namespace quillmark
