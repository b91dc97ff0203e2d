/*
 * Tests a tooltip owned by form with one tool, the child field identified by its handle. Mouse
 * messages reach the tip only through Relay, as TTM_RELAYEVENT messages, and Rest advances the
 * fixture's clock so the tip can appear. For tools whose text is LPSTR_TEXTCALLBACK, the form
 * answers TTN_GETDISPINFO through the replaceable answer and records the tool id that asked. Tests
 * change answer before relaying to control the text shown.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/comctl/CommonControlRegistration.h"
#include "platform/win32/tests/support/ControlTest.h"
#include "platform/win32/CommonControls.h"
#include "platform/win32/Input.h"
#include "platform/win32/StandardControls.h"

namespace {

using Lines = std::vector<std::string>;

class TooltipControlTest : public qv::test::ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    qv::RegisterCommonControls();
    form = MakeWindow("F", WS_POPUP | WS_VISIBLE, nullptr, 0, {0, 0, 300, 200});
    field = MakeWindow("C", WS_CHILD | WS_VISIBLE, form, 5, {10, 10, 110, 30});
    tip = CreateWindowEx(0, TOOLTIPS_CLASS, nullptr, WS_POPUP, 0, 0, 0, 0, form, nullptr, nullptr, nullptr);
    Name(tip, "T");
    onMessage = [this](HWND window, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
      if (window != form || message != WM_NOTIFY) return std::nullopt;
      auto* info = reinterpret_cast<NMTTDISPINFO*>(lParam);
      if (info->hdr.code != TTN_GETDISPINFO) return std::nullopt;
      // With TTF_IDISHWND, idFrom is the field's handle.
      requests.push_back(info->hdr.idFrom);
      answer(*info);
      return 0;
    };
  }

  void AddTool(LPSTR text) {
    TOOLINFO tool;
    tool.uFlags = TTF_IDISHWND;
    tool.hwnd = form;
    tool.uId = reinterpret_cast<UINT_PTR>(field);
    tool.lpszText = text;
    EXPECT_TRUE(SendMessage(tip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&tool)));
  }

  // The control's framework relays its mouse messages.
  void Relay(UINT message, POINT client) {
    MSG msg;
    msg.hwnd = field;
    msg.message = message;
    // Packs x into the low word and y into the high word, as mouse messages carry them.
    msg.lParam = MAKELPARAM(static_cast<WORD>(client.x), static_cast<WORD>(client.y));
    SendMessage(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
  }

  void Rest() {
    // The fixture's clock moves one double-click time, which in these tests is long enough for the
    // tip to show.
    clock.Advance(GetDoubleClickTime());
    Pump();
  }

  HWND form = nullptr;
  HWND field = nullptr;
  HWND tip = nullptr;
  std::vector<UINT_PTR> requests;
  // By default the answer copies a fixed text into the 80-byte szText.
  std::function<void(NMTTDISPINFO&)> answer = [](NMTTDISPINFO& info) { std::strcpy(info.szText, "Betrag in Euro"); };
};

TEST_F(TooltipControlTest, RestingOnAToolAsksItsTextAndShowsItWithoutActivation) {
  AddTool(LPSTR_TEXTCALLBACK);
  SendMessage(tip, TTM_ACTIVATE, TRUE, 0);
  Relay(WM_MOUSEMOVE, {5, 5});
  Pump();
  EXPECT_FALSE(IsWindowVisible(tip));  // not before the pointer rested
  Rest();
  EXPECT_EQ(requests, (std::vector<UINT_PTR>{reinterpret_cast<UINT_PTR>(field)}));
  EXPECT_TRUE(IsWindowVisible(tip));
  EXPECT_EQ(qv::GetWindowTextString(tip), "Betrag in Euro");
  // Showing the tip leaves form active.
  EXPECT_EQ(GetActiveWindow(), form);
  // A move that stays on the same tool neither asks again nor restarts the tip.
  Relay(WM_MOUSEMOVE, {6, 5});  // still on the tool: nothing new
  Rest();
  EXPECT_EQ(requests.size(), 1u);
  // A button press hides the tip at once, without pumping.
  Relay(WM_LBUTTONDOWN, {6, 5});
  EXPECT_FALSE(IsWindowVisible(tip));
}

TEST_F(TooltipControlTest, AnInactiveTooltipShowsNothing) {
  AddTool(const_cast<LPSTR>("fest"));
  SendMessage(tip, TTM_ACTIVATE, FALSE, 0);
  Relay(WM_MOUSEMOVE, {5, 5});
  Rest();
  EXPECT_FALSE(IsWindowVisible(tip));
  SendMessage(tip, TTM_ACTIVATE, TRUE, 0);
  // 50,5 is still inside the 100-pixel-wide field.
  Relay(WM_MOUSEMOVE, {50, 5});
  Rest();
  EXPECT_EQ(qv::GetWindowTextString(tip), "fest");
  EXPECT_TRUE(requests.empty());  // a fixed text needs no request
}

TEST_F(TooltipControlTest, TheAnswerIsReadNoFurtherThanTheEightyByteBuffer) {
  AddTool(LPSTR_TEXTCALLBACK);
  // All 80 bytes of szText are filled with no terminator.
  answer = [](NMTTDISPINFO& info) { std::memset(info.szText, 'x', sizeof info.szText); };  // no terminator
  Relay(WM_MOUSEMOVE, {5, 5});
  Rest();
  EXPECT_EQ(qv::GetWindowTextString(tip), std::string(80, 'x'));
}

TEST_F(TooltipControlTest, AMaximumWidthBreaksTheTipIntoLines) {
  AddTool(LPSTR_TEXTCALLBACK);
  // TTM_SETMAXTIPWIDTH returns the previous width, which is -1 (no limit) by default.
  EXPECT_EQ(SendMessage(tip, TTM_SETMAXTIPWIDTH, 0, 100), -1);
  EXPECT_EQ(SendMessage(tip, TTM_GETMAXTIPWIDTH, 0, 0), 100);
  answer = [](NMTTDISPINFO& info) { std::strcpy(info.szText, "eins zwei drei vier funf sechs sieben"); };
  Relay(WM_MOUSEMOVE, {5, 5});
  Rest();
  RECT wrapped;
  GetClientRect(tip, &wrapped);
  // The client width is at most the 100-pixel limit plus 2 pixels of margin on each side.
  EXPECT_LE(wrapped.right, 100 + 2 * 2);
  EXPECT_EQ(SendMessage(tip, TTM_SETMAXTIPWIDTH, 0, -1), 100);
  // The press hides the tip, and the move off the tool and back lets it show again, now laid out
  // without a limit.
  Relay(WM_LBUTTONDOWN, {5, 5});
  Relay(WM_MOUSEMOVE, {150, 150});  // off the tool
  Relay(WM_MOUSEMOVE, {5, 5});
  Rest();
  RECT single;
  GetClientRect(tip, &single);
  EXPECT_GT(single.right, wrapped.right);
  // Unwrapped, the text is on one line, so it is wider and shorter than before.
  EXPECT_LT(single.bottom, wrapped.bottom);
}

TEST_F(TooltipControlTest, DeletingAToolRemovesItsTip) {
  AddTool(LPSTR_TEXTCALLBACK);
  EXPECT_EQ(SendMessage(tip, TTM_GETTOOLCOUNT, 0, 0), 1);
  Relay(WM_MOUSEMOVE, {5, 5});
  Rest();
  TOOLINFO tool;
  // TTM_DELTOOL finds the tool by hwnd and uId, matching how AddTool registered it.
  tool.hwnd = form;
  tool.uId = reinterpret_cast<UINT_PTR>(field);
  SendMessage(tip, TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&tool));
  EXPECT_EQ(SendMessage(tip, TTM_GETTOOLCOUNT, 0, 0), 0);
  EXPECT_FALSE(IsWindowVisible(tip));
}

}  // namespace
