#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The record of a command's private work folder, and the decision whether a later listing may
// remove such a folder: the part of that design (see platform/file_ops.h) that is the same on every
// platform. Standard C++ only; each platform supplies the facts (its host, its boot, whether a
// process still lives).
namespace quillmark {

// Who made a work folder: enough to tell, on a later listing, that it is ours and that its maker is
// dead, without a lock.
struct WorkRecord {
  std::string platform;            // "linux" or "windows"
  std::string host;                // Linux: /etc/machine-id, else the host name
  std::string boot;                // Linux: /proc/sys/kernel/random/boot_id
  std::uint64_t process = 0;       // the process id
  std::uint64_t processStart = 0;  // when that process started, in the platform's own unit
  std::string token;               // the random part of the work folder's name
  bool operator==(const WorkRecord&) const = default;
};

// A work folder is named kWorkFolderPrefix followed by its token; the record is the file
// kWorkRecordName inside it, and every other file the program puts there starts with one of the
// prefixes below, followed by a random part.
inline constexpr std::string_view kWorkFolderPrefix = ".quillmark-work-";
inline constexpr std::string_view kWorkRecordName = "record";
inline constexpr std::string_view kPartialPrefix = "partial-";    // a copy being written
inline constexpr std::string_view kReservedPrefix = "reserved-";  // names a placeholder and its mark
inline constexpr std::string_view kAsidePrefix = "aside-";        // what a clean-up moved out of a name

// A fresh random token: 32 lowercase hexadecimal digits.
std::string NewWorkToken();

// The work folder's name for a token, and the token of a name that is one (nullopt otherwise).
std::string WorkFolderName(std::string_view token);
std::optional<std::string> WorkFolderToken(std::string_view name);

// A name the program gives a file in its work folder: `prefix` and a fresh random part.
std::string NewWorkFileName(std::string_view prefix);
// Whether a name in a work folder is a partial copy or a placeholder's companion, which a clean-up
// may delete (never the record, which goes last, and never what was moved aside).
bool IsRemovableWorkFileName(std::string_view name);

// The record as text, and back; a text that is cut short, has a field twice or a field too many,
// or lacks one, does not parse.
std::string FormatWorkRecord(const WorkRecord& record);
std::optional<WorkRecord> ParseWorkRecord(std::string_view text);

// What the platform knows of a process named by a record.
enum class ProcessState { Alive, Gone, Unknown };

// The facts a clean-up decides by: this machine as a record of ours would name it, and whether the
// recorded process is alive (asked only when the record is otherwise this machine's, this boot's).
struct WorkFacts {
  std::string platform;
  std::string host;
  std::string boot;
};

// True only when the record parsed, its token is the folder's, it names this platform and this
// host (both known), and either its boot is not this one or its process is gone. Anything else
// (no record, another host, a live or unknown owner) keeps the folder.
template <typename ProcessStateOf>
bool MayRemoveWork(const std::optional<WorkRecord>& record, std::string_view folderToken, const WorkFacts& here,
                   ProcessStateOf processStateOf) {
  if (!record || record->token.empty() || record->token != folderToken) return false;
  if (here.platform.empty() || record->platform != here.platform) return false;
  if (here.host.empty() || record->host != here.host) return false;
  if (!here.boot.empty() && !record->boot.empty() && record->boot != here.boot) return true;
  if (here.boot.empty() || record->boot != here.boot) return false;  // not known to be another boot
  return processStateOf(record->process, record->processStart) == ProcessState::Gone;
}

}  // namespace quillmark
