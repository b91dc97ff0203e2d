#include "host/ExchangeFiles.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace qv
