#include "host/ExchangeFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "host/tests/HostFixture.h"

namespace qv {
namespace {

TEST(ExchangeFilesTest, LinesMustBeElevenQuotedFieldsWithCrLf) {
  const std::string line = test::ExchangeLine({"Rechnung", "\\b ", "1.250,00"});
  std::string tenFields = line;
  tenFields.erase(0, tenFields.find(',') + 1);
  struct Case {
    std::string text;
    bool ok;
  };
  const std::vector<Case> cases = {
      {"", true},
      {line + line, true},
      {line.substr(0, line.size() - 2), false},         // no line end
      {line.substr(0, line.size() - 2) + "\n", false},  // LF only
      {tenFields, false},
      {line.substr(0, line.size() - 2) + "\"x\",\r\n", false},  // 12 fields
      {test::ExchangeLine({"a\"b"}), false},  // a raw quote in a field
      {test::ExchangeLine({"a\rb"}), false},  // a CR inside a field
      {line.substr(0, line.size() - 3) + "\r\n", false},          // the last field without its comma
  };
  for (const Case& c : cases) EXPECT_EQ(IsExchangeText(c.text), c.ok) << c.text;
}

// An order's next document folder follows its highest, found without trying the numbers
// below (a folder deleted there stays a gap), and a number another host takes meanwhile is
// passed over: one rename per archive, and one more per number taken by another.
TEST(ExchangeFilesTest, AnArchiveIsFiledAfterTheOrdersHighestDocument) {
  namespace fs = std::filesystem;
  test::TempDir dir;
  const std::string order = dir.Path("dokumente/7/");
  for (int n = 1; n <= 37; ++n)
    if (n != 5) fs::create_directories(order + std::to_string(n));
  int renames = 0;
  FilingTestHooks().beforeRename = [&] { ++renames; };
  ArchiveFiling filing(dir.Path());
  const auto fileOne = [&] {
    fs::create_directory(dir.Path("staged"));
    std::string error;
    const auto filed = filing.File(dir.Path("staged"), 7, error);
    EXPECT_TRUE(filed) << error;
    return filed.value_or(error);
  };
  EXPECT_EQ(fileOne(), order + "38");
  EXPECT_EQ(renames, 1);
  fs::create_directory(order + "39");  // another host's
  EXPECT_EQ(fileOne(), order + "40");
  EXPECT_EQ(renames, 3);
  EXPECT_FALSE(fs::exists(order + "5"));
  FilingTestHooks() = {};
}

}  // namespace
}  // namespace qv
