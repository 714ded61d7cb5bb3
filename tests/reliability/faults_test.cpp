// Faults a desktop meets between the listing and the last file operation: another program at
// work in the folder, permissions that forbid the operation, a disk that fails half-way through a
// copy, a folder that goes away. Each must cost only the file it hits, silently, and lose nothing.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/batch_rename.h"
#include "tests/reliability/scenario_runner.h"
#include "tests/support/permission_bits.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "platform/file_ops.h"
#include "platform/file_ops_internal.h"
#include "platform/folder_listing.h"
#include "platform/work_record.h"

namespace quillmark::testing {
namespace {

#ifndef _WIN32
// Sets the hooks of the file operations for one test and puts the program's own back after it.
class FileOpsHooks {
 public:
  explicit FileOpsHooks(const internal::FileOpsTestHooks& hooks) { internal::SetFileOpsHooksForTesting(hooks); }
  ~FileOpsHooks() { internal::SetFileOpsHooksForTesting({}); }
  FileOpsHooks(const FileOpsHooks&) = delete;
  FileOpsHooks& operator=(const FileOpsHooks&) = delete;
};

// A disk that fills up once 8 KiB of a copy are written, with the copy made in 4 KiB steps.
internal::FileOpsTestHooks WriteFailsAfter8KiB(internal::CopyMethod method) {
  internal::FileOpsTestHooks hooks;
  hooks.firstCopyMethod = method;
  hooks.copyChunkLimit = 4096;
  hooks.afterCopyChunk = [](std::uint64_t written) { return written < 8192; };
  return hooks;
}
#endif

const std::string kFolderSlash = std::string(TempFolder::kFolder) + "/";
const std::vector<std::string> kFiles = {"a.txt", "b.txt", "c.txt"};

// The fault always hits the middle file; it is the only one big enough to copy in several steps.
std::string ContentOf(const std::string& name) {
  if (name != "b.txt") return "content of " + name;
  std::string content;
  for (int i = 0; content.size() < 64 * 1024; ++i) content += "line " + std::to_string(i) + " of b\n";
  return content;
}

struct FaultRow {
  const char* name;
  // Why Windows cannot stage the fault, or nullptr where it can.
  const char* posixOnly;
  // What another program does while the confirmation is open, after the listing.
  std::function<void(const TempFolder&)> otherProgram;
  // A permission taken away at the same moment, and given back once the command is over.
  std::function<void(const TempFolder&)> restrict;
  std::function<void(const TempFolder&)> lift;
  std::optional<int> copyMethod;  // for a write that fails half-way: the copy method it hits
  // The entries (1 = a.txt, 2 = b.txt, 3 = c.txt) that take their new names N1.txt to N3.txt.
  std::vector<int> renamed;
  std::vector<int> copied;
};
void PrintTo(const FaultRow& row, std::ostream* os) { *os << row.name; }

void SetMode(const TempFolder& world, const std::string& relative, fs::perms perms) {
  fs::permissions(world.Path(relative), perms, fs::perm_options::replace);
}

void ReplaceB(const TempFolder& world, void (*make)(const fs::path&)) {
  const fs::path b = world.Path(kFolderSlash + "b.txt");
  fs::remove(b);
  make(b);
}

// Moves the listed folder away and puts `make` at its path, with files of the same names in the
// folder "elsewhere" beside it (which `make` may link to or move there).
void ReplaceFolder(const TempFolder& world, void (*make)(const fs::path&)) {
  world.Folder("elsewhere");
  for (const std::string& name : kFiles) world.Write("elsewhere/" + name, "unlisted " + name);
  fs::rename(world.Path(TempFolder::kFolder), world.Path("moved away"));
  make(world.Path(TempFolder::kFolder));
}

constexpr const char* kNoSpecialFiles = "fifos, sockets and devices in a folder are POSIX files";
constexpr const char* kNoLinks = "symbolic links need a privilege on Windows";
constexpr const char* kNoModes =
    "Windows has no mode bits: a read-only attribute forbids nothing in a folder, and a file is made "
    "unreadable only by an access list";
constexpr const char* kNoCopySeams = "the full disk is injected through the seams of the POSIX copy";

#ifdef _WIN32
void MakeFifo(const fs::path&) { ADD_FAILURE() << kNoSpecialFiles; }
void MakeSocket(const fs::path&) { ADD_FAILURE() << kNoSpecialFiles; }
void MakeNullDevice(const fs::path&) { ADD_FAILURE() << kNoSpecialFiles; }
#else
void MakeFifo(const fs::path& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }

// The null device's numbers; where the sandbox forbids making one, the name is simply gone.
void MakeNullDevice(const fs::path& path) { mknod(path.c_str(), S_IFCHR | 0600, makedev(1, 3)); }

void MakeSocket(const fs::path& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string native = path.string();
  ASSERT_LT(native.size(), sizeof(address.sun_path));
  native.copy(address.sun_path, native.size());
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
  close(fd);
}
#endif

const FaultRow kFaults[] = {
    {"FileDeletedByAnotherProgram",
     nullptr,
     [](const TempFolder& w) { fs::remove(w.Path(kFolderSlash + "b.txt")); },
     nullptr,
     nullptr,
     std::nullopt,
     {1, 3},
     {1, 3}},
    {"FileRenamedByAnotherProgram",
     nullptr,
     [](const TempFolder& w) { fs::rename(w.Path(kFolderSlash + "b.txt"), w.Path(kFolderSlash + "b moved.txt")); },
     nullptr,
     nullptr,
     std::nullopt,
     {1, 3},
     {1, 3}},
    {"NewNameTakenByAnotherProgram",
     nullptr,
     [](const TempFolder& w) { w.Write(kFolderSlash + "N2.txt", "written by another program"); },
     nullptr,
     nullptr,
     std::nullopt,
     {1, 3},
     {1, 3}},
    // A file is listed, then something that is not one stands under its name: the command skips it.
    {"FileReplacedByAFolder",
     nullptr,
     [](const TempFolder& w) { ReplaceB(w, [](const fs::path& p) { fs::create_directory(p); }); },
     nullptr,
     nullptr,
     std::nullopt,
     {1, 3},
     {1, 3}},
    {"FileReplacedByAFifo",
     kNoSpecialFiles,
     [](const TempFolder& w) { ReplaceB(w, MakeFifo); },
     nullptr,
     nullptr,
     std::nullopt,
     {1, 3},
     {1, 3}},
    {"FileReplacedByASocket",
     kNoSpecialFiles,
     [](const TempFolder& w) { ReplaceB(w, MakeSocket); },
     nullptr,
     nullptr,
     std::nullopt,
     {1, 3},
     {1, 3}},
    {"FileReplacedByADevice",
     kNoSpecialFiles,
     [](const TempFolder& w) { ReplaceB(w, MakeNullDevice); },
     nullptr,
     nullptr,
     std::nullopt,
     {1, 3},
     {1, 3}},
    {"FileReplacedByALinkToAFolder",
     kNoLinks,
     [](const TempFolder& w) {
       w.Folder("outside/sub");
       ReplaceB(w, [](const fs::path& p) { fs::create_symlink("../outside/sub", p); });
     },
     nullptr,
     nullptr,
     std::nullopt,
     {1, 3},
     {1, 3}},
    {"FolderMovedAwayByAnotherProgram",
     nullptr,
     [](const TempFolder& w) { fs::rename(w.Path(TempFolder::kFolder), w.Path("moved away")); },
     nullptr,
     nullptr,
     std::nullopt,
     {},
     {}},
    // The folder's path leads elsewhere once the confirmation is answered: nothing there was listed.
    {"FolderReplacedByALinkToAnotherFolder",
     kNoLinks,
     [](const TempFolder& w) {
       ReplaceFolder(w, [](const fs::path& p) { fs::create_directory_symlink("elsewhere", p); });
     },
     nullptr,
     nullptr,
     std::nullopt,
     {},
     {}},
    {"FolderReplacedByAnotherFolder",
     nullptr,
     [](const TempFolder& w) {
       ReplaceFolder(w, [](const fs::path& p) { fs::rename(p.parent_path() / "elsewhere", p); });
     },
     nullptr,
     nullptr,
     std::nullopt,
     {},
     {}},
    {"FolderDeletedByAnotherProgram",
     nullptr,
     [](const TempFolder& w) { fs::remove_all(w.Path(TempFolder::kFolder)); },
     nullptr,
     nullptr,
     std::nullopt,
     {},
     {}},
    {"ReadOnlyFolder",
     kNoModes,
     nullptr,
     [](const TempFolder& w) { SetMode(w, TempFolder::kFolder, fs::perms::owner_read | fs::perms::owner_exec); },
     [](const TempFolder& w) { SetMode(w, TempFolder::kFolder, fs::perms::owner_all); },
     std::nullopt,
     {},
     {}},
    // Renaming needs only the folder's permission, so only the copy fails.
    {"UnreadableSource",
     kNoModes,
     nullptr,
     [](const TempFolder& w) { SetMode(w, kFolderSlash + "b.txt", fs::perms::none); },
     [](const TempFolder& w) {
       // It may have been renamed meanwhile.
       for (const auto& entry : fs::directory_iterator(w.Path(TempFolder::kFolder))) {
         fs::permissions(entry.path(), fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add);
       }
     },
     std::nullopt,
     {1, 2, 3},
     {1, 3}},
};

// A rename writes no content, so these concern copying alone.
const FaultRow kCopyFaults[] = {
    {"WriteFailsHalfWayCopyingInTheKernel",
     kNoCopySeams,
     nullptr,
     nullptr,
     nullptr,
     static_cast<int>(internal::CopyMethod::CopyFileRange),
     {},
     {1, 3}},
    {"WriteFailsHalfWaySendingTheFile",
     kNoCopySeams,
     nullptr,
     nullptr,
     nullptr,
     static_cast<int>(internal::CopyMethod::SendFile),
     {},
     {1, 3}},
    {"WriteFailsHalfWayReadingAndWriting",
     kNoCopySeams,
     nullptr,
     nullptr,
     nullptr,
     static_cast<int>(internal::CopyMethod::ReadWrite),
     {},
     {1, 3}},
};

class Faults : public ::testing::TestWithParam<std::tuple<FaultRow, ApplyMode>> {};

TEST_P(Faults, CostOnlyTheFileTheyHitAndLoseNothing) {
  const auto& [row, mode] = GetParam();
#ifdef _WIN32
  if (row.posixOnly) GTEST_SKIP() << row.posixOnly;
#endif
  TempFolder world;
  std::vector<std::u16string> texts;
  for (const std::string& name : kFiles) {
    world.Write(kFolderSlash + name, ContentOf(name));
    texts.push_back(NameFromBytes(name));
  }
  const ListedFiles list(world, texts);

  std::optional<PermissionBitsApply> permissions;
  if (row.restrict) {
    permissions.emplace();
    if (permissions->failed()) GTEST_SKIP() << "running as root, and root's capabilities cannot be laid down here";
  }
#ifndef _WIN32
  std::optional<FileOpsHooks> hooks;
  if (row.copyMethod) hooks.emplace(WriteFailsAfter8KiB(static_cast<internal::CopyMethod>(*row.copyMethod)));
#endif

  FakePlatform platform;
  platform.useRealFiles = true;
  platform.answers = {MessageResult::Ok};
  TreeState atConfirmation;
  platform.onMessage = [&](const ShownMessage& message) {
    if (message.buttons != MessageButtons::OkCancel) return;
    if (row.otherProgram) row.otherProgram(world);
    atConfirmation = world.State();
    if (row.restrict) row.restrict(world);
  };

  RunBatchCommand(BatchRequest{u"N", mode, list, world.FolderPath()}, platform, platform);

  if (row.lift) row.lift(world);
  permissions.reset();
  std::vector<Effect> effects;
  for (const int n : mode == ApplyMode::Rename ? row.renamed : row.copied) {
    effects.push_back({kFiles[static_cast<std::size_t>(n - 1)], "N" + std::to_string(n) + ".txt"});
  }
  const TreeState after = world.State();
  EXPECT_EQ(after, WithEffects(atConfirmation, effects, mode));
  const std::size_t lost = BytesLost(atConfirmation, after);
  EXPECT_EQ(lost, 0u);
  TheTally().bytesLost += lost;
  EXPECT_EQ(platform.fileCalls.size(), kFiles.size()) << "the command stopped at the fault";
  EXPECT_EQ(platform.messages.size(), 1u) << "a fault was reported";
  ++TheTally().faultsInjected;
}

// A row of any of these tables, named after the row and the way it is applied.
template <typename Row>
std::string FaultName(const ::testing::TestParamInfo<std::tuple<Row, ApplyMode>>& info) {
  return std::string(std::get<0>(info.param).name) +
         (std::get<1>(info.param) == ApplyMode::Rename ? "_Rename" : "_Copy");
}

INSTANTIATE_TEST_SUITE_P(RenameAndCopy, Faults,
                         ::testing::Combine(::testing::ValuesIn(kFaults),
                                            ::testing::Values(ApplyMode::Rename, ApplyMode::Copy)),
                         FaultName<FaultRow>);
INSTANTIATE_TEST_SUITE_P(CopyOnly, Faults,
                         ::testing::Combine(::testing::ValuesIn(kCopyFaults), ::testing::Values(ApplyMode::Copy)),
                         FaultName<FaultRow>);

#ifndef _WIN32
// --- Another program at a step of the file operations, and a program killed between two ---
// The seams of the POSIX file operations pause a step of the middle file (b.txt) while another
// program acts; a forked child plays a command killed at a step.

// What an editor does to save: write a temporary file, then rename it over the name.
void SaveOver(const TempFolder& world, const std::string& name, const std::string& content) {
  world.Write(kFolderSlash + ".editor-temp", content);
  fs::rename(world.Path(kFolderSlash + ".editor-temp"), world.Path(kFolderSlash + name));
}

const std::string kA = ContentOf("a.txt");
const std::string kB = ContentOf("b.txt");
const std::string kC = ContentOf("c.txt");
constexpr const char* kSaved = "saved by another program";

struct StepFault {
  const char* name;
  internal::RenameMethod method;  // NoReplaceRename, or ReserveThenRename as on FAT through FUSE
  internal::FileOpsStep step;
  std::function<void(const TempFolder&)> otherProgram;
  TreeState renamed;  // the folder afterwards
  TreeState copied;
};
void PrintTo(const StepFault& row, std::ostream* os) { *os << row.name; }

const internal::RenameMethod kNoReplace = internal::RenameMethod::NoReplaceRename;
const internal::RenameMethod kReserving = internal::RenameMethod::ReserveThenRename;
using Step = internal::FileOpsStep;
void SaveN2(const TempFolder& w) { SaveOver(w, "N2.txt", kSaved); }
void SaveB(const TempFolder& w) { SaveOver(w, "b.txt", kSaved); }

// clang-format off
const StepFault kStepFaults[] = {
    // The other program's save stays under the name it saved; nothing is moved back to the old name.
    {"NewNameSavedRightAfterTheRename", kNoReplace, Step::Moved, SaveN2, {{"N1.txt", kA}, {"N2.txt", kSaved}, {"N3.txt", kC}}, {{"a.txt", kA}, {"b.txt", kB}, {"c.txt", kC}, {"N1.txt", kA}, {"N2.txt", kSaved}, {"N3.txt", kC}}},
    {"NewNameSavedRightAfterTheRenameWithoutNoReplace", kReserving, Step::Moved, SaveN2, {{"N1.txt", kA}, {"N2.txt", kSaved}, {"N3.txt", kC}}, {{"a.txt", kA}, {"b.txt", kB}, {"c.txt", kC}, {"N1.txt", kA}, {"N2.txt", kSaved}, {"N3.txt", kC}}},
    // Up to the last check before the one rename, a save of the new name is seen and kept.
    {"NewNameSavedWhileItIsReserved", kReserving, Step::NameReserved, SaveN2, {{"N1.txt", kA}, {"b.txt", kB}, {"N2.txt", kSaved}, {"N3.txt", kC}}, {{"a.txt", kA}, {"b.txt", kB}, {"c.txt", kC}, {"N1.txt", kA}, {"N2.txt", kSaved}, {"N3.txt", kC}}},
    // A rename's one call moves what the old name holds then, and nothing more happens; a copy
    // reads only the file it checked.
    {"OldNameSavedAfterTheCheck", kNoReplace, Step::SourceChecked, SaveB, {{"N1.txt", kA}, {"N2.txt", kSaved}, {"N3.txt", kC}}, {{"a.txt", kA}, {"b.txt", kSaved}, {"c.txt", kC}, {"N1.txt", kA}, {"N3.txt", kC}}},
};
// clang-format on

class StepFaults : public ::testing::TestWithParam<std::tuple<StepFault, ApplyMode>> {};

TEST_P(StepFaults, LeaveEveryProgramsFileWhereItPutIt) {
  const auto& [row, mode] = GetParam();
  TempFolder world;
  std::vector<std::u16string> texts;
  for (const std::string& name : kFiles) {
    world.Write(kFolderSlash + name, ContentOf(name));
    texts.push_back(NameFromBytes(name));
  }
  const ListedFiles list(world, texts);
  internal::FileOpsTestHooks hooks;
  hooks.firstRenameMethod = row.method;
  hooks.noAnonymousFiles = row.method != kNoReplace;
  int reached = 0;
  hooks.betweenSteps = [&](internal::FileOpsStep step) {
    if (step == row.step && ++reached == 2) row.otherProgram(world);
  };
  const FileOpsHooks seams(hooks);
  FakePlatform platform;
  platform.useRealFiles = true;
  platform.answers = {MessageResult::Ok};

  RunBatchCommand(BatchRequest{u"N", mode, list, world.FolderPath()}, platform, platform);

  EXPECT_GE(reached, 2) << "the middle file never reached that step";
  EXPECT_EQ(world.State(), TempFolder::WithFolder(mode == ApplyMode::Rename ? row.renamed : row.copied));
}

INSTANTIATE_TEST_SUITE_P(RenameAndCopy, StepFaults,
                         ::testing::Combine(::testing::ValuesIn(kStepFaults),
                                            ::testing::Values(ApplyMode::Rename, ApplyMode::Copy)),
                         FaultName<StepFault>);

// A command killed at a step, then the next listing of the folder.
struct Killed {
  const char* name;
  ApplyMode mode;
  internal::RenameMethod method;
  bool anonymous;                             // the file system has anonymous files
  std::optional<internal::FileOpsStep> step;  // where it dies; none: half-way through writing the copy
  std::function<void(const TempFolder&)> afterDeath;
  TreeState afterListing;
};
void PrintTo(const Killed& row, std::ostream* os) { *os << row.name; }

constexpr std::size_t kBigSize = 1024 * 1024;
const std::string kBig(kBigSize, 'x');
void UserSavesAnEmptyN1(const TempFolder& w) { SaveOver(w, "N1.txt", ""); }

// clang-format off
const Killed kKilled[] = {
    {"RenameKilledWhileItsNameIsReserved", ApplyMode::Rename, kReserving, false, Step::NameReserved, nullptr, {{"a.txt", kBig}}},
    {"CopyKilledWhileItsNameIsReserved", ApplyMode::Copy, kReserving, false, Step::NameReserved, nullptr, {{"a.txt", kBig}}},
    {"CopyKilledHalfWay", ApplyMode::Copy, kNoReplace, true, std::nullopt, nullptr, {{"a.txt", kBig}}},
    {"CopyKilledHalfWayThroughAPartialFile", ApplyMode::Copy, kNoReplace, false, std::nullopt, nullptr, {{"a.txt", kBig}}},
    {"CopyKilledWrittenWhileItWaitsForItsName", ApplyMode::Copy, kNoReplace, true, Step::CopyWritten, nullptr, {{"a.txt", kBig}}},
    // An empty file is nobody's placeholder by being empty: the user's own stays.
    {"UsersOwnEmptyFileWhereAKilledRenameHadReserved", ApplyMode::Rename, kReserving, false, Step::NameReserved, UserSavesAnEmptyN1, {{"a.txt", kBig}, {"N1.txt", ""}}},
};
// clang-format on

class KilledCommands : public ::testing::TestWithParam<Killed> {};

TEST_P(KilledCommands, LeaveNothingThatTheNextListingKeeps) {
  const Killed& row = GetParam();
  TempFolder world;
  world.Write(kFolderSlash + "a.txt", kBig);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    internal::FileOpsTestHooks hooks;
    hooks.firstRenameMethod = row.method;
    hooks.noAnonymousFiles = !row.anonymous;
    hooks.copyChunkLimit = 64 * 1024;
    if (row.step) {
      const internal::FileOpsStep dieAt = *row.step;
      hooks.betweenSteps = [dieAt](internal::FileOpsStep step) {
        if (step == dieAt) _exit(0);
      };
    } else {
      hooks.afterCopyChunk = [](std::uint64_t written) {
        if (written >= kBigSize / 4) _exit(0);
        return true;
      };
    }
    internal::SetFileOpsHooksForTesting(hooks);
    const std::u16string folder = world.FolderPath() + u"/";
    if (row.mode == ApplyMode::Rename) {
      SafeRenameFile(folder + u"a.txt", folder + u"N1.txt");
    } else {
      SafeCopyFile(folder + u"a.txt", folder + u"N1.txt");
    }
    _exit(1);  // it should have died on the way
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the command did not die at its step";

  // What a copy killed half-way left holds no more room than it wrote.
  for (const auto& entry : fs::directory_iterator(world.Path(TempFolder::kFolder))) {
    struct stat st {};
    ASSERT_EQ(lstat(entry.path().c_str(), &st), 0);
    if (!row.step && entry.path().filename() != "a.txt") {
      EXPECT_LE(st.st_blocks * 512, static_cast<off_t>(kBigSize / 2)) << entry.path();
    }
  }
  if (row.afterDeath) row.afterDeath(world);
  ASSERT_TRUE(ListFolder(world.FolderPath()));
  EXPECT_EQ(world.State(), TempFolder::WithFolder(row.afterListing));
}

INSTANTIATE_TEST_SUITE_P(AtEachStep, KilledCommands, ::testing::ValuesIn(kKilled),
                         [](const ::testing::TestParamInfo<Killed>& info) { return std::string(info.param.name); });

// A listing while a command is under way takes nothing of it away.
TEST(KilledCommands, ALiveCommandKeepsWhatItHoldsThroughAListing) {
  for (const ApplyMode mode : {ApplyMode::Rename, ApplyMode::Copy}) {
    SCOPED_TRACE(mode == ApplyMode::Rename ? "rename" : "copy");
    TempFolder world;
    world.Write(kFolderSlash + "a.txt", kBig);
    internal::FileOpsTestHooks hooks;
    hooks.firstRenameMethod = kReserving;
    hooks.noAnonymousFiles = true;
    hooks.copyChunkLimit = 64 * 1024;
    int listings = 0;
    hooks.betweenSteps = [&](internal::FileOpsStep step) {
      if (step == Step::NameReserved && ListFolder(world.FolderPath())) ++listings;
    };
    const FileOpsHooks seams(hooks);
    const std::u16string folder = world.FolderPath() + u"/";
    if (mode == ApplyMode::Rename) {
      EXPECT_TRUE(SafeRenameFile(folder + u"a.txt", folder + u"N1.txt"));
      EXPECT_EQ(world.State(), TempFolder::WithFolder({{"N1.txt", kBig}}));
    } else {
      EXPECT_TRUE(SafeCopyFile(folder + u"a.txt", folder + u"N1.txt"));
      EXPECT_EQ(world.State(), TempFolder::WithFolder({{"a.txt", kBig}, {"N1.txt", kBig}}));
    }
    EXPECT_EQ(listings, 1);
  }
}

// Whether the file system of `folder` makes anonymous files (O_TMPFILE).
bool MakesAnonymousFiles(const char* folder) {
  const int file = open(folder, O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (file < 0) return false;
  close(file);
  return true;
}

// A copy's content reaches the disk before its name appears, and the names of a command's copies
// when its scope ends: a power cut leaves each copy whole under its new name or no new name at all,
// and once the command is over every name is on disk. The moments are those the seams mark: written
// and flushed, given its name, and the folder flushed, once, after the last copy got its name. An
// anonymous copy is named once the next one is written, the last one when the scope ends.
TEST(DurableCopies, AreFlushedBeforeTheirNameAppearsAndTheFolderOnceTheirScopeEnds) {
  for (const bool anonymous : {true, false}) {
    SCOPED_TRACE(anonymous ? "anonymous" : "through a partial file");
    TempFolder world;
    world.Write(kFolderSlash + "a.txt", kBig);
    world.Write(kFolderSlash + "b.txt", "b");
    // Where the file system makes no anonymous files (sshfs), a copy always goes the other way.
    if (anonymous && !MakesAnonymousFiles(world.Path(kFolderSlash).c_str())) continue;
    internal::FileOpsTestHooks hooks;
    hooks.noAnonymousFiles = !anonymous;
    std::vector<internal::FileOpsStep> steps;
    // Which of the two new names stand at each moment.
    std::vector<std::pair<bool, bool>> namedAtStep;
    hooks.betweenSteps = [&](internal::FileOpsStep step) {
      if (step != Step::CopyWritten && step != Step::Moved && step != Step::FolderFlushed) return;
      steps.push_back(step);
      namedAtStep.emplace_back(fs::exists(world.Path(kFolderSlash + "N1.txt")),
                               fs::exists(world.Path(kFolderSlash + "N2.txt")));
    };
    const FileOpsHooks seams(hooks);
    std::unique_ptr<FileSteps> scope = SafeFileOperations().BeginSteps(world.FolderPath() + u"/", {});
    EXPECT_TRUE(scope->Copy(u"a.txt", {}, u"N1.txt"));
    // An anonymous copy waits for its name, its write-back under way, until the next one is written.
    const std::vector<Step> oneCopy{Step::CopyWritten, Step::Moved};
    EXPECT_EQ(steps, anonymous ? std::vector<Step>{} : oneCopy);
    EXPECT_TRUE(scope->Copy(u"b.txt", {}, u"N2.txt"));
    const std::vector<Step> twoCopies{Step::CopyWritten, Step::Moved, Step::CopyWritten, Step::Moved};
    EXPECT_EQ(steps, anonymous ? oneCopy : twoCopies);
    scope.reset();
    EXPECT_EQ(steps,
              (std::vector{Step::CopyWritten, Step::Moved, Step::CopyWritten, Step::Moved, Step::FolderFlushed}));
    EXPECT_EQ(namedAtStep, (std::vector<std::pair<bool, bool>>{
                               {false, false}, {true, false}, {true, false}, {true, true}, {true, true}}));
    EXPECT_EQ(world.State(),
              TempFolder::WithFolder({{"a.txt", kBig}, {"b.txt", "b"}, {"N1.txt", kBig}, {"N2.txt", "b"}}));
  }
}

// A copy that waits for its name while the next one is written takes no name that another program
// took meanwhile: it is dropped, the other program's file stays, and the next copy is named.
TEST(DurableCopies, AWaitingCopyTakesNoNameThatAnotherProgramTookMeanwhile) {
  TempFolder world;
  world.Write(kFolderSlash + "a.txt", kBig);
  world.Write(kFolderSlash + "b.txt", "b");
  internal::FileOpsTestHooks hooks;
  int checked = 0;
  hooks.betweenSteps = [&](internal::FileOpsStep step) {
    if (step == Step::SourceChecked && ++checked == 2) SaveOver(world, "N1.txt", "written by another program");
  };
  const FileOpsHooks seams(hooks);
  {
    const std::unique_ptr<FileSteps> scope = SafeFileOperations().BeginSteps(world.FolderPath() + u"/", {});
    EXPECT_TRUE(scope->Copy(u"a.txt", {}, u"N1.txt"));
    EXPECT_TRUE(scope->Copy(u"b.txt", {}, u"N2.txt"));
  }
  EXPECT_EQ(world.State(),
            TempFolder::WithFolder(
                {{"a.txt", kBig}, {"b.txt", "b"}, {"N1.txt", "written by another program"}, {"N2.txt", "b"}}));
}

// A scope that gave no copy a name has no folder to flush.
TEST(DurableCopies, AScopeWithoutACopyFlushesNothing) {
  TempFolder world;
  world.Write(kFolderSlash + "a.txt", "a");
  world.Write(kFolderSlash + "taken.txt", "t");
  internal::FileOpsTestHooks hooks;
  int flushes = 0;
  hooks.betweenSteps = [&](internal::FileOpsStep step) { flushes += step == Step::FolderFlushed ? 1 : 0; };
  const FileOpsHooks seams(hooks);
  {
    const std::unique_ptr<FileSteps> scope = SafeFileOperations().BeginSteps(world.FolderPath() + u"/", {});
    EXPECT_FALSE(scope->Copy(u"a.txt", {}, u"taken.txt"));
    EXPECT_TRUE(scope->Rename(u"a.txt", {}, u"b.txt"));
  }
  EXPECT_EQ(flushes, 0);
}

// A new name longer than the file system allows is refused before a byte of the copy is written.
TEST(LongNames, AreRefusedBeforeTheCopyIsWritten) {
  for (const bool anonymous : {true, false}) {
    SCOPED_TRACE(anonymous ? "anonymous" : "through a partial file");
    TempFolder world;
    world.Write(kFolderSlash + "a.txt", kBig);
    internal::FileOpsTestHooks hooks;
    hooks.noAnonymousFiles = !anonymous;
    static std::uint64_t written;
    written = 0;
    hooks.afterCopyChunk = [](std::uint64_t bytes) {
      written = bytes;
      return true;
    };
    const FileOpsHooks seams(hooks);
    const std::u16string folder = world.FolderPath() + u"/";
    EXPECT_FALSE(SafeCopyFile(folder + u"a.txt", folder + std::u16string(300, u'n') + u".txt"));
    EXPECT_EQ(written, 0u);
    EXPECT_EQ(world.State(), TempFolder::WithFolder({{"a.txt", kBig}}));
  }
}

// --- What a listing may remove, and what another program does meanwhile ---

// A hidden file is nobody's leftover by its name, and a work folder goes only when its record
// proves it this machine's, from this platform, and its maker dead; of what it holds, only the
// files named as ours go.
TEST(Listings, RemoveOnlyWorkThatItsRecordProvesOursAndDead) {
  const WorkFacts& here = internal::ThisMachine();
  // A process surely gone: a child that has ended and been waited for.
  const pid_t ended = fork();
  ASSERT_GE(ended, 0);
  if (ended == 0) _exit(0);
  ASSERT_EQ(waitpid(ended, nullptr, 0), ended);
  const std::string token = NewWorkToken();
  const std::string work = WorkFolderName(token) + "/";
  const auto record = [&](const std::function<void(WorkRecord&)>& change) {
    WorkRecord made{here.platform, here.host, here.boot, static_cast<std::uint64_t>(ended), 1, token};
    change(made);
    return FormatWorkRecord(made);
  };
  const auto same = [](WorkRecord&) {};
  const std::string partial = work + "partial-0123456789abcdef";
  const std::string dead = record(same);
  const std::string foreign = record([](WorkRecord& r) { r.token = NewWorkToken(); });
  const std::string elsewhere = record([](WorkRecord& r) { r.host = "elsewhere"; });
  struct Row {
    const char* what;
    TreeState files;  // in the folder, beside a.txt
    TreeState kept;
  };
  const TreeState hiddenLookAlikes = {{".thesis.odt.quillmark-partial-draft2", "draft"},
                                      {".notes.quillmark-reserved-2024v1", "notes"}};
  const Row rows[] = {
      {"hidden files named like leftovers", hiddenLookAlikes, hiddenLookAlikes},
      {"the work of a dead process of ours", {{work + "record", dead}, {partial, "half"}}, {}},
      {"the work of an earlier boot", {{work + "record", record([](WorkRecord& r) { r.boot = "earlier"; })}}, {}},
      {"no record", {{partial, "half"}}, {{partial, "half"}}},
      {"a record cut short", {{work + "record", dead.substr(0, 60)}}, {{work + "record", dead.substr(0, 60)}}},
      {"another host's work", {{work + "record", elsewhere}}, {{work + "record", elsewhere}}},
      {"a record of another folder", {{work + "record", foreign}}, {{work + "record", foreign}}},
      {"someone else's file in a dead work folder",
       {{work + "record", dead}, {partial, "half"}, {work + "notes.txt", "mine"}},
       {{work + "record", dead}, {work + "notes.txt", "mine"}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TempFolder world;
    world.Write(kFolderSlash + "a.txt", kA);
    TreeState expected = {{"a.txt", kA}};
    for (const auto& [name, content] : row.files) {
      if (name.starts_with(work)) world.Folder(kFolderSlash + WorkFolderName(token));
      world.Write(kFolderSlash + name, content);
    }
    for (const auto& [name, content] : row.kept) {
      expected[name] = content;
      if (name.starts_with(work)) expected[WorkFolderName(token)] = "<folder>";
    }
    ASSERT_TRUE(ListFolder(world.FolderPath()));
    EXPECT_EQ(world.State(), TempFolder::WithFolder(expected));
  }
}

// A second instance of the program lists the folder while the first one's command is paused at a
// step, with its work in the folder: nothing of it is touched, with or without locks, and the
// command then finishes.
TEST(KilledCommands, ASecondInstanceKeepsTheWorkOfALiveOne) {
  for (const ApplyMode mode : {ApplyMode::Rename, ApplyMode::Copy}) {
    SCOPED_TRACE(mode == ApplyMode::Rename ? "rename" : "copy");
    TempFolder world;
    world.Write(kFolderSlash + "a.txt", kBig);
    int paused[2];
    int resume[2];
    ASSERT_EQ(pipe(paused), 0);
    ASSERT_EQ(pipe(resume), 0);
    const pid_t first = fork();
    ASSERT_GE(first, 0);
    if (first == 0) {
      internal::FileOpsTestHooks hooks;
      hooks.firstRenameMethod = kReserving;
      hooks.noAnonymousFiles = true;
      hooks.betweenSteps = [&](internal::FileOpsStep step) {
        if (step != Step::NameReserved) return;
        char c = 'p';
        if (write(paused[1], &c, 1) != 1 || read(resume[0], &c, 1) != 1) _exit(2);
      };
      internal::SetFileOpsHooksForTesting(hooks);
      const std::u16string folder = world.FolderPath() + u"/";
      const bool done = mode == ApplyMode::Rename ? SafeRenameFile(folder + u"a.txt", folder + u"N1.txt")
                                                  : SafeCopyFile(folder + u"a.txt", folder + u"N1.txt");
      _exit(done ? 0 : 1);
    }
    char c = 0;
    ASSERT_EQ(read(paused[0], &c, 1), 1);
    const TreeState during = world.State();
    EXPECT_TRUE(ListFolder(world.FolderPath()));
    EXPECT_EQ(world.State(), during);
    ASSERT_EQ(write(resume[1], &c, 1), 1);
    int status = 0;
    ASSERT_EQ(waitpid(first, &status, 0), first);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    for (const int fd : {paused[0], paused[1], resume[0], resume[1]}) close(fd);
    EXPECT_EQ(world.State(),
              TempFolder::WithFolder(mode == ApplyMode::Rename ? TreeState{{"N1.txt", kBig}}
                                                               : TreeState{{"a.txt", kBig}, {"N1.txt", kBig}}));
  }
}

// Where a placeholder must be removed at its name (FAT and exFAT through FUSE), another program's
// save that lands there right after the listing saw the placeholder stays.
TEST(Listings, KeepASaveThatLandsOnADeadPlaceholderRightAfterTheLook) {
  TempFolder world;
  world.Write(kFolderSlash + "a.txt", kBig);
  const pid_t killed = fork();
  ASSERT_GE(killed, 0);
  if (killed == 0) {
    internal::FileOpsTestHooks hooks;
    hooks.firstRenameMethod = kReserving;
    hooks.betweenSteps = [](internal::FileOpsStep step) {
      if (step == Step::NameReserved) _exit(0);
    };
    internal::SetFileOpsHooksForTesting(hooks);
    const std::u16string folder = world.FolderPath() + u"/";
    SafeRenameFile(folder + u"a.txt", folder + u"N1.txt");
    _exit(1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(killed, &status, 0), killed);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  internal::FileOpsTestHooks hooks;
  int saves = 0;
  hooks.betweenSteps = [&](internal::FileOpsStep step) {
    if (step == Step::MarkSeen && saves++ == 0) SaveOver(world, "N1.txt", kSaved);
  };
  const FileOpsHooks seams(hooks);
  ASSERT_TRUE(ListFolder(world.FolderPath()));
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(world.State(), TempFolder::WithFolder({{"a.txt", kBig}, {"N1.txt", kSaved}}));
}

// On a file system with neither a no-replace rename nor links (FAT and exFAT through FUSE), another
// program saves a copy's new name at each moment where it can act: its save is never replaced.
TEST(CopiesWithoutANoReplaceMove, NeverReplaceAFileSavedUnderTheNewName) {
  for (const Step step : {Step::NameReserved, Step::LastChecked, Step::CopyWritten}) {
    SCOPED_TRACE(static_cast<int>(step));
    TempFolder world;
    world.Write(kFolderSlash + "a.txt", kBig);
    internal::FileOpsTestHooks hooks;
    hooks.firstRenameMethod = kReserving;
    hooks.noAnonymousFiles = true;
    int saves = 0;
    hooks.betweenSteps = [&](internal::FileOpsStep now) {
      if (now == step && saves++ == 0) SaveOver(world, "N1.txt", kSaved);
    };
    const FileOpsHooks seams(hooks);
    const std::u16string folder = world.FolderPath() + u"/";
    const bool copied = SafeCopyFile(folder + u"a.txt", folder + u"N1.txt");
    EXPECT_EQ(copied, saves == 0);
    EXPECT_EQ(world.State(), TempFolder::WithFolder({{"a.txt", kBig}, {"N1.txt", saves == 0 ? kBig : kSaved}}));
  }
}

// A volume swapped for another under the same folder may show the same device and file numbers (a
// removable FAT volume again in the same slot, another memory file system): the volume the listing
// saw tells them apart.
TEST(FileSteps, RefuseAFolderOrAFileListedOnAnotherVolume) {
  TempFolder world;
  world.Write(kFolderSlash + "a.txt", kA);
  const std::optional<FolderListing> listing = ListFolder(world.FolderPath());
  ASSERT_TRUE(listing);
  ASSERT_EQ(listing->files.size(), 1u);
  const FileIdentity folder = listing->files.FolderIdentity();
  const FileIdentity file = listing->files.Identity(0);
  ASSERT_NE(folder.volume, 0u);
  EXPECT_EQ(file.volume, folder.volume);
  FileIdentity otherFolder = folder;
  otherFolder.volume ^= 1;
  FileIdentity otherFile = file;
  otherFile.volume ^= 1;
  EXPECT_FALSE(SafeFileOperations().BeginSteps(world.FolderPath(), otherFolder)->Rename(u"a.txt", file, u"b.txt"));
  EXPECT_FALSE(SafeFileOperations().BeginSteps(world.FolderPath(), folder)->Copy(u"a.txt", otherFile, u"b.txt"));
  EXPECT_FALSE(SafeFileOperations().BeginSteps(world.FolderPath(), folder)->Rename(u"a.txt", otherFile, u"b.txt"));
  EXPECT_EQ(world.State(), TempFolder::WithFolder({{"a.txt", kA}}));
  EXPECT_TRUE(SafeFileOperations().BeginSteps(world.FolderPath(), folder)->Rename(u"a.txt", file, u"b.txt"));
  EXPECT_EQ(world.State(), TempFolder::WithFolder({{"b.txt", kA}}));
}

// A link to a generated file that says it is empty and reads without end (/proc/self/pagemap), or
// reads a little (/proc/self/status): a copy never writes more than the size it reports, and an
// empty copy of either would be a wrong one, so both are refused.
TEST(GeneratedFiles, AreNeverCopiedBeyondTheSizeTheyReport) {
  for (const char* generated : {"/proc/self/pagemap", "/proc/self/status"}) {
    SCOPED_TRACE(generated);
    TempFolder world;
    world.Link(kFolderSlash + "a.txt", generated);
    static std::uint64_t written;
    written = 0;
    internal::FileOpsTestHooks hooks;
    hooks.afterCopyChunk = [](std::uint64_t bytes) {
      written = bytes;
      return bytes < (1u << 20);
    };
    const FileOpsHooks seams(hooks);
    const std::u16string folder = world.FolderPath() + u"/";
    EXPECT_FALSE(SafeCopyFile(folder + u"a.txt", folder + u"copy.txt"));
    EXPECT_EQ(written, 0u);
    EXPECT_EQ(world.State(), TempFolder::WithFolder({{"a.txt", std::string("-> ") + generated}}));
  }
}
#endif

}  // namespace
}  // namespace quillmark::testing
