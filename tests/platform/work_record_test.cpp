/*
 * Tests the work record and its naming helpers. A formatted record parses back unchanged, and
 * every cut-short or tampered text parses to nothing. Work folder and file names are recognised
 * only in their exact pattern. MayRemoveWork allows removal only for a record that matches the
 * folder's token and this machine's platform, host and boot with its process gone, or for a record
 * from an earlier boot.
 */
#include "platform/work_record.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace quillmark {
namespace {

// The fields in order are platform, host, boot, process id 4242, process start 987654 and a
// 32-character token; kHere has the same platform, host and boot, so kOurs reads as this machine's
// own.
const WorkRecord kOurs{"linux", "host-a", "boot-1", 4242, 987654, std::string(32, 'c')};
const WorkFacts kHere{"linux", "host-a", "boot-1"};

TEST(WorkRecord, ReadsBackWhatItWroteAndNothingCutShortOrForged) {
  EXPECT_EQ(ParseWorkRecord(FormatWorkRecord(kOurs)), kOurs);
  WorkRecord noBoot = kOurs;
  noBoot.boot.clear();
  // A record with an empty boot still round-trips; only MayRemoveWork refuses it, in the "a boot
  // not recorded" row.
  EXPECT_EQ(ParseWorkRecord(FormatWorkRecord(noBoot)), noBoot);

  const std::string whole = FormatWorkRecord(kOurs);
  // Every record cut short, as a kill while it is written leaves it, is no record.
  for (std::size_t size = 0; size < whole.size(); ++size) {
    // Sizes run from 0 to one short of the whole, so the empty text is tested and the full record
    // is not.
    EXPECT_FALSE(ParseWorkRecord(whole.substr(0, size))) << size;
  }
  // The number row edits a fresh copy at the offset found in whole; both texts are equal, so
  // "4242" becomes "42x2" in place.
  const struct {
    const char* what;
    std::string text;
  } forged[] = {
      {"a field twice", whole.substr(0, whole.find("host=")) + "platform=linux\n" + whole.substr(whole.find("host="))},
      {"a line too many", whole + "end\n"},
      {"a process that is no number", FormatWorkRecord(kOurs).replace(whole.find("4242"), 4, "42x2")},
      {"a token of the wrong length", FormatWorkRecord({"linux", "host-a", "boot-1", 1, 2, "abc"})},
      {"no host", FormatWorkRecord({"linux", "", "boot-1", 1, 2, std::string(32, 'c')})},
      {"another file", "quillmark-2000 placeholder 0123\n"},
  };
  for (const auto& row : forged) EXPECT_FALSE(ParseWorkRecord(row.text)) << row.what;
  // A host name with a line break cannot pose as a field of its own.
  WorkRecord sneaky = kOurs;
  sneaky.host = "h\nboot=boot-1";
  const std::optional<WorkRecord> parsed = ParseWorkRecord(FormatWorkRecord(sneaky));
  ASSERT_TRUE(parsed);
  // The record still parses, but its host keeps the line break and differs from this machine's, so
  // MayRemoveWork's host check turns it away.
  EXPECT_NE(parsed->host, kHere.host);
}

TEST(WorkRecord, NamesItsFolderAndFilesByItsOwnPatternOnly) {
  const std::string token = NewWorkToken();
  EXPECT_NE(token, NewWorkToken());
  // WorkFolderToken reverses WorkFolderName; the rejected names have no token, a short or non-hex
  // one, upper-case hex, another pattern, or no leading dot.
  EXPECT_EQ(WorkFolderToken(WorkFolderName(token)), token);
  for (const char* name :
       {".quillmark-work-", ".quillmark-work-xyz", ".quillmark-work-0123456789abcdef0123456789ABCDEF",
        ".thesis.odt.quillmark-partial-draft2", "quillmark-work-0123456789abcdef0123456789abcdef"}) {
    EXPECT_FALSE(WorkFolderToken(name)) << name;
  }
  EXPECT_TRUE(IsRemovableWorkFileName(NewWorkFileName(kPartialPrefix)));
  EXPECT_TRUE(IsRemovableWorkFileName(NewWorkFileName(kReservedPrefix)));
  for (const std::string& name : {std::string(kWorkRecordName), NewWorkFileName(kAsidePrefix),
                                  std::string("partial-2024v1"), std::string("notes.txt")}) {
    EXPECT_FALSE(IsRemovableWorkFileName(name)) << name;
  }
}

TEST(WorkRecord, AFolderGoesOnlyWhenItsRecordProvesItOursAndDead) {
  const auto with = [](auto change) {
    WorkRecord record = kOurs;
    change(record);
    return std::optional<WorkRecord>(record);
  };
  // An earlier boot's record is removable even with its process id alive, since that id belonged
  // to another boot; within this boot only Gone allows removal, and Unknown keeps the folder.
  const struct {
    const char* what;
    std::optional<WorkRecord> record;
    ProcessState process;
    bool removed;
  } rows[] = {
      {"this boot, its process gone", kOurs, ProcessState::Gone, true},
      {"this boot, its process alive", kOurs, ProcessState::Alive, false},
      {"this boot, its process unknown", kOurs, ProcessState::Unknown, false},
      {"an earlier boot, the same process id alive", with([](WorkRecord& r) { r.boot = "boot-0"; }),
       ProcessState::Alive, true},
      {"no record", std::nullopt, ProcessState::Gone, false},
      {"a token that is not the folder's", with([](WorkRecord& r) { r.token = std::string(32, 'd'); }),
       ProcessState::Gone, false},
      {"another host", with([](WorkRecord& r) { r.host = "host-b"; }), ProcessState::Gone, false},
      {"another platform", with([](WorkRecord& r) { r.platform = "windows"; }), ProcessState::Gone, false},
      {"a boot not recorded", with([](WorkRecord& r) { r.boot.clear(); }), ProcessState::Gone, false},
  };
  for (const auto& row : rows) {
    int asked = 0;
    // Each call to the probe must carry the record's process id and start time.
    const bool removed = MayRemoveWork(row.record, kOurs.token, kHere, [&](std::uint64_t process, std::uint64_t start) {
      ++asked;
      EXPECT_EQ(process, kOurs.process);
      EXPECT_EQ(start, kOurs.processStart);
      return row.process;
    });
    EXPECT_EQ(removed, row.removed) << row.what;
  }
  // Where this machine's own host or boot is not known, nothing is anyone's to remove.
  EXPECT_FALSE(
      MayRemoveWork(kOurs, kOurs.token, {"linux", "", "boot-1"}, [](auto, auto) { return ProcessState::Gone; }));
  EXPECT_FALSE(
      MayRemoveWork(kOurs, kOurs.token, {"linux", "host-a", ""}, [](auto, auto) { return ProcessState::Gone; }));
}

}  // namespace
}  // namespace quillmark
