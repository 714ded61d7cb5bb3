/*
 * Checks that FolderChain splits an absolute path into steps from the root down, each step pairing
 * a label with the full path up to that folder, and that ChildPath joins a folder and a name. Each
 * table row carries its rule, which PrintTo prints and the instantiation uses as the test name. A
 * path that is not absolute gives no steps at all.
 */
#include "ui/model/folder_chain.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace quillmark {
namespace {

struct ChainCase {
  const char* rule;
  std::u16string path;
  std::vector<std::u16string> labels;
  // Matches labels index by index: paths[i] is the whole path of the folder labelled labels[i].
  std::vector<std::u16string> paths;
};

void PrintTo(const ChainCase& c, std::ostream* out) { *out << c.rule; }

const ChainCase kChains[] = {
    {"Root", u"/", {u"/"}, {u"/"}},
    {"Nested",
     u"/home/ann/Photos",
     {u"/", u"home", u"ann", u"Photos"},
     {u"/", u"/home", u"/home/ann", u"/home/ann/Photos"}},
    {"DriveLetter", u"C:/Data", {u"C:/", u"Data"}, {u"C:/", u"C:/Data"}},
    {"DriveRoot", u"C:/", {u"C:/"}, {u"C:/"}},
    {"BlanksAndEscapedBytesKept", u"/a b/caf\xDCE9", {u"/", u"a b", u"caf\xDCE9"}, {u"/", u"/a b", u"/a b/caf\xDCE9"}},
    {"NotAbsolute", u"relative", {}, {}},
};

class FolderChainCase : public testing::TestWithParam<ChainCase> {};

TEST_P(FolderChainCase, RootFirstThenEachFolder) {
  const ChainCase& c = GetParam();
  std::vector<std::u16string> labels;
  std::vector<std::u16string> paths;
  for (const ChainStep& step : FolderChain(c.path)) {
    labels.push_back(step.label);
    paths.push_back(step.path);
  }
  EXPECT_EQ(labels, c.labels);
  EXPECT_EQ(paths, c.paths);
}

// The rule becomes the generated test name, so each rule must be unique and use only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Paths, FolderChainCase, testing::ValuesIn(kChains),
                         [](const auto& info) { return std::string(info.param.rule); });

TEST(ChildPath, OneSeparatorBetweenFolderAndName) {
  EXPECT_EQ(ChildPath(u"/", u"home"), u"/home");
  EXPECT_EQ(ChildPath(u"/home", u"ann"), u"/home/ann");
  // A drive root already ends in its separator, so no second one is added: "C:/" and "Data" give
  // "C:/Data".
  EXPECT_EQ(ChildPath(u"C:/", u"Data"), u"C:/Data");
}

}  // namespace
}  // namespace quillmark
