#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "platform/display/tests/DemoProcess.h"
#include "platform/runtime/tests/TestSupport.h"

namespace qv::display::test {
namespace {

using ::testing::ElementsAreArray;

QJsonObject Parsed(const std::optional<std::string>& reply) {
  return reply ? QJsonDocument::fromJson(QByteArray::fromStdString(*reply)).object() : QJsonObject{};
}

bool Ok(const std::optional<std::string>& reply) { return Parsed(reply).value("ok").toBool(); }

TEST(AutomationRunTest, TypedNameAndOkGiveIdokWithTheBytesAndEveryNotification) {
  qv::test::TempDir folder;
  DemoProcess demo(folder.Path());
  ASSERT_FALSE(demo.Endpoint().empty());
  EXPECT_TRUE(Ok(demo.Call("type", {"Grüße, 12,50"})));
  EXPECT_TRUE(Ok(demo.Call("click", {"id=1"})));
  const std::vector<std::string> output = demo.LinesThrough("result=");
  EXPECT_TRUE(Ok(demo.Call("wait", {"text=Auftrag", "gone"})));
  std::vector<std::string> expected;
  for (int i = 0; i < 12; ++i) expected.insert(expected.end(), {"EN_UPDATE 101", "EN_CHANGE 101"});
  expected.push_back("BN_CLICKED 1");
  expected.push_back("result=1 bytes=47 72 FC DF 65 2C 20 31 32 2C 35 30 ");
  EXPECT_THAT(output, ElementsAreArray(expected));
}

TEST(AutomationRunTest, EscapeGivesIdcancel) {
  qv::test::TempDir folder;
  DemoProcess demo(folder.Path());
  ASSERT_FALSE(demo.Endpoint().empty());
  EXPECT_TRUE(Ok(demo.Call("key", {"Escape"})));
  const std::vector<std::string> output = demo.LinesThrough("result=");
  ASSERT_FALSE(output.empty());
  EXPECT_EQ(output.back(), "result=2 bytes=");
}

}  // namespace
}  // namespace qv::display::test
