/*
 * Checks that a key request whose input a pumped wait took from the queue without dispatching gets
 * an error reply. It also checks that the same request succeeds when a normal Pump delivers it.
 */
#include <gtest/gtest.h>

#include "platform/display/AutomationClient.h"
#include "platform/display/AutomationRequest.h"
#include "platform/display/tests/DisplayTestSupport.h"
#include "platform/win32/DroppedInput.h"

namespace qv::display::test {
namespace {

class DroppedInputTest : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    // A visible top-level window gives the key somewhere to go.
    MakeWindow("top", WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, 0, {0, 0, 300, 200});
    Pump();
  }

  // Takes everything from the queue as the pumped wait does: input is thrown away.
  static void PumpedWaitStep() {
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) NoteDroppedInput(msg);
  }
};

TEST_F(DroppedInputTest, KeysAPumpedWaitThrewAwayAreReportedAsAnError) {
  AutomationRequest request(display());
  // Start gives no reply at once, so the answer for the key comes from AtIdle.
  EXPECT_EQ(request.Start(RequestLine("key", {"Return"})), std::nullopt);
  PumpedWaitStep();
  const std::string reply = request.AtIdle().value_or("");
  EXPECT_NE(reply.find("\"ok\":false"), std::string::npos) << reply;
  EXPECT_NE(reply.find("verworfen"), std::string::npos) << reply;

  AutomationRequest taken(display());
  EXPECT_EQ(taken.Start(RequestLine("key", {"Return"})), std::nullopt);
  Pump();
  EXPECT_EQ(taken.AtIdle(), "{\"ok\":true}");
}

}  // namespace
}  // namespace qv::display::test
