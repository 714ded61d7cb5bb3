// Every way two names can meet, on real files, renamed and copied: the losses other renamers are
// known for (a swap that deleted a file, a renumbering that left one, a file outside the set
// overwritten, a case-only rename) must each end with every file still there.
#include <gtest/gtest.h>

#include "tests/reliability/scenario_runner.h"

namespace quillmark::testing {
namespace {

const std::string kFolderSlash = std::string(TempFolder::kFolder) + "/";

Item FolderIn(const std::string& name) { return {Item::Folder, kFolderSlash + name, ""}; }
Item LinkIn(const std::string& name, const std::string& target) { return {Item::Link, kFolderSlash + name, target}; }

const Scenario kCollisions[] = {
    {"SwapTwoNames",
     {FileIn("a.txt"), FileIn("b.txt")},
     {u"a.txt", u"b.txt"},
     GivenNames{{u"b.txt", u"a.txt"}},
     {},
     {}},
    // Renumbering 01 to 00 and 02 to 01: the first rename frees the name the second one takes.
    {"ChainInListOrder",
     {FileIn("01.txt"), FileIn("02.txt")},
     {u"01.txt", u"02.txt"},
     GivenNames{{u"00.txt", u"01.txt"}},
     {{"01.txt", "00.txt"}, {"02.txt", "01.txt"}},
     {{"01.txt", "00.txt"}}},
    // Renumbering 01 to 02 and 02 to 03: the first name is still taken when its turn comes, and
    // it is not tried again once the second rename has freed it.
    {"ChainInReverseOrder",
     {FileIn("01.txt"), FileIn("02.txt")},
     {u"01.txt", u"02.txt"},
     GivenNames{{u"02.txt", u"03.txt"}},
     {{"02.txt", "03.txt"}},
     {{"02.txt", "03.txt"}}},
    {"ThreeFileCycle",
     {FileIn("a.txt"), FileIn("b.txt"), FileIn("c.txt")},
     {u"a.txt", u"b.txt", u"c.txt"},
     GivenNames{{u"b.txt", u"c.txt", u"a.txt"}},
     {},
     {}},
    {"TwoEntriesGetTheSameName",
     {FileIn("a1.txt"), FileIn("1a.txt")},
     {u"a1.txt", u"1a.txt"},
     Filter{u"1", u"", FilterMode::Delete},
     {{"a1.txt", "a.txt"}},
     {{"a1.txt", "a.txt"}}},
    {"NameHeldByAnUnselectedFile",
     {FileIn("01.txt"), FileIn("00.txt")},
     {u"01.txt"},
     Filter{u"1", u"0", FilterMode::Convert},
     {},
     {}},
    {"SameName", {FileIn("plain.txt")}, {u"plain.txt"}, Filter{u"x", u"y", FilterMode::Convert}, {}, {}},
    // The same file under a second name: copying it there would copy it onto itself.
    {"CopyOntoItselfThroughAHardLink",
     {FileIn("a.txt"), {Item::HardLink, kFolderSlash + "b.txt", kFolderSlash + "a.txt"}},
     {u"a.txt"},
     GivenNames{{u"b.txt"}},
     {},
     {}},
    {"CaseOnlyChange",
     {FileIn("Abc.txt")},
     {u"Abc.txt"},
     Filter{u"A", u"a", FilterMode::Convert},
     {{"Abc.txt", "abc.txt"}},
#ifdef _WIN32
     // Where case does not tell names apart, that copy would go onto the file itself.
     {}},
#else
     {{"Abc.txt", "abc.txt"}}},
#endif
    {"CaseOnlyChangeOntoAnExistingFile",
     {FileIn("Abc.txt"), FileIn("abc.txt")},
     {u"Abc.txt"},
     Filter{u"A", u"a", FilterMode::Convert},
     {},
     {}},
    {"FolderAtTheNewName",
     {FileIn("a.txt"), FolderIn("N1.txt"), FileIn("N1.txt/inside.txt")},
     {u"a.txt"},
     Batch{u"N"},
     {},
     {}},
    {"LinkToAnotherFileAtTheNewName",
     {FileIn("a.txt"), FileIn("other.txt"), LinkIn("N1.txt", "other.txt")},
     {u"a.txt"},
     Batch{u"N"},
     {},
     {}},
    {"LinkToAFileOutsideAtTheNewName",
     {FileIn("a.txt"), LinkIn("N1.txt", "../outside/neighbour.txt")},
     {u"a.txt"},
     Batch{u"N"},
     {},
     {}},
    {"DanglingLinkAtTheNewName", {FileIn("a.txt"), LinkIn("N1.txt", "nowhere.txt")}, {u"a.txt"}, Batch{u"N"}, {}, {}},
    {"DanglingLinkOutsideAtTheNewName",
     {FileIn("a.txt"), LinkIn("N1.txt", "../outside/new.txt")},
     {u"a.txt"},
     Batch{u"N"},
     {},
     {}},
    {"CommonNameWithASlashIntoASubFolder", {FileIn("a.txt"), FolderIn("sub")}, {u"a.txt"}, Batch{u"sub/x"}, {}, {}},
    {"CommonNameOfASeparatorAlone", {FileIn("a.txt")}, {u"a.txt"}, Batch{u"/"}, {}, {}},
    {"CommonNameLeadingToTheParent", {FileIn("a.txt")}, {u"a.txt"}, Batch{u"../outside/x"}, {}, {}},
    // Two dots are only a problem as a whole name; as the start of one they are ordinary.
    {"CommonNameOfTwoDots",
     {FileIn("a.txt")},
     {u"a.txt"},
     Batch{u".."},
     {{"a.txt", "..1.txt"}},
     {{"a.txt", "..1.txt"}}},
    {"FilterMakesASlashBeforeAnExistingFolder",
     {FileIn("a b.txt"), FolderIn("a")},
     {u"a b.txt"},
     Filter{u"spc", u"/", FilterMode::Convert},
     {},
     {}},
    // Deleting the only character before the dot leaves "..", "." and an empty name.
    {"FilterLeavesDotsOrNothing",
     {FileIn("x.."), FileIn("x."), FileIn("x"), FileIn("xy.txt")},
     {u"x..", u"x.", u"x", u"xy.txt"},
     Filter{u"x", u"", FilterMode::Delete},
     {{"xy.txt", "y.txt"}},
     {{"xy.txt", "y.txt"}}},
#ifdef _WIN32
    {"CommonNameWithABackslash", {FileIn("a.txt"), FolderIn("sub")}, {u"a.txt"}, Batch{u"sub\\x"}, {}, {}},
    {"CommonNameWithADriveColon", {FileIn("a.txt")}, {u"a.txt"}, Batch{u"C:x"}, {}, {}},
    // The system's ordinary calls trim a blank or dot from the end of a name: each of the two
    // names must still reach its own file.
    {"NameEndingInABlankBesideItsTrimmedTwin",
     {FileIn("x.txt "), FileIn("x.txt")},
     {u"x.txt "},
     GivenNames{{u"y.txt"}},
     {{"x.txt ", "y.txt"}},
     {{"x.txt ", "y.txt"}}},
    {"TrimmedTwinBesideANameEndingInADot",
     {FileIn("x."), FileIn("x")},
     {u"x"},
     GivenNames{{u"y"}},
     {{"x", "y"}},
     {{"x", "y"}}},
    {"NameEndingInADotBesideItsTrimmedTwinByBatch",
     {FileIn("ax."), FileIn("ax")},
     {u"ax."},
     Batch{u"N"},
     {{"ax.", "N1.unk"}},
     {{"ax.", "N1.unk"}}},
    {"DeviceNamesAsNewNames",
     {FileIn("a.txt"), FileIn("b.txt"), FileIn("c.txt")},
     {u"a.txt", u"b.txt", u"c.txt"},
     GivenNames{{u"NUL", u"CON.txt", u"com1 .log"}},
     {},
     {}},
    // Case does not tell names apart here: a name held by another file in another case is taken.
    {"CaseOnlyRenameBesideAnotherFile",
     {FileIn("a.txt"), FileIn("b.txt")},
     {u"a.txt"},
     GivenNames{{u"A.TXT"}},
     {{"a.txt", "A.TXT"}},
     {}},
    {"NameOfAnotherFileInAnotherCase", {FileIn("a.txt"), FileIn("b.txt")}, {u"b.txt"}, GivenNames{{u"A.TXT"}}, {}, {}},
    {"SwapInAnotherCase",
     {FileIn("a.txt"), FileIn("b.txt")},
     {u"a.txt", u"b.txt"},
     GivenNames{{u"B.TXT", u"A.TXT"}},
     {},
     {}},
#endif
};

class CollisionMatrix : public ::testing::TestWithParam<std::tuple<Scenario, ApplyMode>> {};

TEST_P(CollisionMatrix, KeepsEveryFileAndGivesEveryFreeName) {
  const auto& [scenario, mode] = GetParam();
  if (const char* reason = WhyNotHere(scenario, mode)) GTEST_SKIP() << reason;
  RunScenario(scenario, mode);
  ++(mode == ApplyMode::Rename ? TheTally().collisionRenames : TheTally().collisionCopies);
}

INSTANTIATE_TEST_SUITE_P(RenameAndCopy, CollisionMatrix,
                         ::testing::Combine(::testing::ValuesIn(kCollisions),
                                            ::testing::Values(ApplyMode::Rename, ApplyMode::Copy)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) == ApplyMode::Rename ? "_Rename" : "_Copy");
                         });

}  // namespace
}  // namespace quillmark::testing
