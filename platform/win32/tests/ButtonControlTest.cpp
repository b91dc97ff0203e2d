/*
 * Drives the button control through the test kernel. Each test gets a fresh visible 300 by 200
 * popup named D as parent, adds buttons of one type and feeds them mouse, keyboard and button
 * messages. It then checks check state, push state, focus, capture, the notifications D receives
 * and what painting records. SendMessage acts at once, while queued input acts only after Pump.
 * Painting tests clear the window's drawing recording, invalidate and call UpdateWindow, so
 * exactly one paint is examined.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32/tests/support/ControlTest.h"
#include "platform/win32/CommonControls.h"
#include "platform/win32/DeviceContext.h"
#include "platform/win32/DrawingRecorder.h"
#include "platform/win32/Input.h"
#include "platform/win32/StandardControls.h"
#include "platform/win32/TextDrawing.h"

namespace {

using Lines = std::vector<std::string>;

class ButtonControlTest : public qv::test::ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    dialog = MakeWindow("D", WS_POPUP | WS_VISIBLE, nullptr, 0, {0, 0, 300, 200});
  }

  // Rows are 20 pixels apart and 18 high, all 100 wide: row 1 gets {0, 20, 100, 38}, so the
  // buttons of one test never overlap; the caption doubles as the name the log shows.
  HWND Button(const char* name, DWORD style, int id, int row = 0) {
    return Control(WC_BUTTON, name, WS_CHILD | WS_VISIBLE | style, dialog, id, {0, row * 20, 100, row * 20 + 18}, name);
  }

  HWND dialog = nullptr;
};

TEST_F(ButtonControlTest, TheTypeDecidesTheDialogCode) {
  const std::pair<DWORD, LRESULT> cases[] = {
      {BS_PUSHBUTTON, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON}, {BS_DEFPUSHBUTTON, DLGC_BUTTON | DLGC_DEFPUSHBUTTON},
      {BS_CHECKBOX, DLGC_BUTTON},                          {BS_AUTO3STATE, DLGC_BUTTON},
      {BS_RADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON},    {BS_AUTORADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON},
      {BS_GROUPBOX, DLGC_STATIC},                          {BS_OWNERDRAW, DLGC_BUTTON},
  };
  // Each type gets its own button, destroyed before the next one, so id 10 can be reused.
  for (auto [type, code] : cases) {
    const HWND button = Button("B", type, 10);
    EXPECT_EQ(SendMessage(button, WM_GETDLGCODE, 0, 0), code) << type;
    DestroyWindow(button);
  }
}

TEST_F(ButtonControlTest, AClickNotifiesAndOnlyAutomaticTypesChangeTheirCheck) {
  struct Case {
    DWORD type;
    std::vector<LRESULT> checks;  // after each of three clicks
  };
  // Three clicks per type: a mouse click, Space, then BM_CLICK. The automatic three-state box
  // cycles 1, 2, 0; an automatic radio button stays at 1 because a click never unchecks it; manual
  // types stay at 0.
  const Case cases[] = {
      {BS_PUSHBUTTON, {0, 0, 0}},      {BS_CHECKBOX, {0, 0, 0}},      {BS_AUTOCHECKBOX, {1, 0, 1}},
      {BS_3STATE, {0, 0, 0}},          {BS_AUTO3STATE, {1, 2, 0}},    {BS_RADIOBUTTON, {0, 0, 0}},
      {BS_AUTORADIOBUTTON, {1, 1, 1}},
  };
  for (const Case& each : cases) {
    const HWND button = Button("B", each.type, 10);
    ClearLog();
    std::vector<LRESULT> checks;
    qv::input::Click(button, POINT{5, 5});  // mouse
    Pump();
    checks.push_back(SendMessage(button, BM_GETCHECK, 0, 0));
    qv::input::PressKey(VK_SPACE);  // keyboard, the focus came with the click
    Pump();
    checks.push_back(SendMessage(button, BM_GETCHECK, 0, 0));
    SendMessage(button, BM_CLICK, 0, 0);
    checks.push_back(SendMessage(button, BM_GETCHECK, 0, 0));
    EXPECT_EQ(checks, each.checks) << each.type;
    // Every type, automatic or not, sends BN_CLICKED to D for each of the three clicks.
    EXPECT_EQ(CodesTo("D"), (Lines{"BN_CLICKED", "BN_CLICKED", "BN_CLICKED"})) << each.type;
    DestroyWindow(button);
  }
}

TEST_F(ButtonControlTest, APressReleasedOutsideDoesNotClick) {
  const HWND button = Button("B", BS_PUSHBUTTON, 10);
  // Both points are in the button's client coordinates before conversion; 200,150 lies well beyond
  // the 100 by 18 button.
  POINT inside{5, 5};
  POINT outside{200, 150};
  ClientToScreen(button, &inside);
  ClientToScreen(button, &outside);
  qv::input::MouseButton(VK_LBUTTON, true, inside);
  Pump();
  // The press alone pushes the button and, through the click, gives it the focus.
  EXPECT_EQ(SendMessage(button, BM_GETSTATE, 0, 0), BST_PUSHED | BST_FOCUS);
  qv::input::MoveMouse(outside);
  qv::input::MouseButton(VK_LBUTTON, false, outside);
  Pump();
  // Releasing off the button drops the pushed bit but keeps the focus, and D hears nothing.
  EXPECT_EQ(SendMessage(button, BM_GETSTATE, 0, 0), BST_FOCUS);
  EXPECT_EQ(CodesTo("D"), Lines{});
}

TEST_F(ButtonControlTest, SetCheckIsSilentAndStateAddsPushedAndFocus) {
  const HWND box = Button("B", BS_3STATE, 10);
  ClearLog();
  // A three-state box takes every check value in any order, and BM_SETCHECK notifies nobody.
  for (WPARAM check : {BST_CHECKED, BST_INDETERMINATE, BST_UNCHECKED, BST_CHECKED}) {
    SendMessage(box, BM_SETCHECK, check, 0);
    EXPECT_EQ(SendMessage(box, BM_GETCHECK, 0, 0), static_cast<LRESULT>(check));
  }
  SetFocus(box);
  SendMessage(box, BM_SETSTATE, TRUE, 0);
  // The state word combines the check value with the pushed and focus bits.
  EXPECT_EQ(SendMessage(box, BM_GETSTATE, 0, 0), BST_CHECKED | BST_PUSHED | BST_FOCUS);
  EXPECT_EQ(CodesTo("D"), Lines{});
  const HWND push = Button("P", BS_PUSHBUTTON, 11, 1);
  SendMessage(push, BM_SETCHECK, BST_CHECKED, 0);
  // A push button keeps no check, so a check set on it reads back as 0.
  EXPECT_EQ(SendMessage(push, BM_GETCHECK, 0, 0), 0);
}

TEST_F(ButtonControlTest, SetStyleReplacesOnlyTheType) {
  const HWND button = Button("B", BS_PUSHBUTTON | WS_TABSTOP | BS_MULTILINE, 10);
  // BM_SETSTYLE swaps only the bits under BS_TYPEMASK; the window-style bits and the other
  // button-style bits survive.
  SendMessage(button, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  const DWORD style = static_cast<DWORD>(GetWindowLong(button, GWL_STYLE));
  EXPECT_EQ(style & BS_TYPEMASK, BS_DEFPUSHBUTTON);
  EXPECT_TRUE(style & WS_TABSTOP);
  EXPECT_TRUE(style & BS_MULTILINE);
}

TEST_F(ButtonControlTest, ClickOnAnAutomaticRadioButtonPressesReleasesThenChecksEachRadioOfItsGroup) {
  // R1 starts the group with WS_GROUP but is a manual radio button; R4 starts a second group, so
  // its check must survive the click on R3.
  const HWND r1 = Button("R1", BS_RADIOBUTTON | WS_GROUP, 11, 0);
  const HWND r2 = Button("R2", BS_AUTORADIOBUTTON, 12, 1);
  const HWND r3 = Button("R3", BS_AUTORADIOBUTTON, 13, 2);
  const HWND other = Button("R4", BS_AUTORADIOBUTTON | WS_GROUP, 14, 3);
  for (HWND checked : {r1, other}) SendMessage(checked, BM_SETCHECK, BST_CHECKED, 0);
  ClearLog();
  SendMessage(r3, BM_CLICK, 0, 0);
  // Expected order: BM_CLICK sends the press and release, which push and unpush R3; R3 checks
  // itself, then each other radio of its group, recognised by its dialog code, is unchecked; only
  // then does the capture end and D get the command for id 13.
  EXPECT_EQ(NamedLog({BM_CLICK, WM_LBUTTONDOWN, WM_LBUTTONUP, BM_SETSTATE, WM_GETDLGCODE, BM_SETCHECK,
                      WM_CAPTURECHANGED, WM_COMMAND}),
            (Lines{"R3 BM_CLICK", "  R3 LBUTTONDOWN", "    R3 BM_SETSTATE(1)", "  R3 LBUTTONUP",
                   "    R3 BM_SETSTATE(0)", "    R3 GETDLGCODE", "    R3 BM_SETCHECK(1)", "    R1 GETDLGCODE",
                   "    R1 BM_SETCHECK(0)", "    R2 GETDLGCODE", "    R2 BM_SETCHECK(0)", "    R3 CAPTURECHANGED",
                   "    D COMMAND(13 BN_CLICKED)"}));
  std::vector<LRESULT> checks;
  for (HWND each : {r1, r2, r3, other}) checks.push_back(SendMessage(each, BM_GETCHECK, 0, 0));
  EXPECT_EQ(checks, (std::vector<LRESULT>{0, 0, 1, 1}));  // the plain first member is unchecked too
  // The click leaves the focus on R3 and no capture behind.
  EXPECT_EQ(GetFocus(), r3);
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ButtonControlTest, SpaceOnACheckBoxOrRadioButtonHoldsTheCaptureUntilItIsReleased) {
  for (DWORD type : {BS_AUTOCHECKBOX, BS_AUTORADIOBUTTON}) {
    const HWND button = Button("B", type, 10);
    SetFocus(button);
    ClearLog();
    qv::input::KeyDown(VK_SPACE);
    Pump();
    // Space down captures the mouse and pushes the button; Space up releases the capture, checks
    // the button, and notifies D only after the capture change.
    EXPECT_EQ(GetCapture(), button) << type;
    EXPECT_EQ(SendMessage(button, BM_GETSTATE, 0, 0) & BST_PUSHED, BST_PUSHED) << type;
    qv::input::KeyUp(VK_SPACE);
    Pump();
    EXPECT_EQ(GetCapture(), nullptr) << type;
    EXPECT_EQ(SendMessage(button, BM_GETCHECK, 0, 0), BST_CHECKED) << type;
    EXPECT_EQ(NamedLog({WM_CAPTURECHANGED, WM_COMMAND}), (Lines{"  B CAPTURECHANGED", "  D COMMAND(10 BN_CLICKED)"}))
        << type;
    DestroyWindow(button);
  }
}

TEST_F(ButtonControlTest, SpaceWhoseCaptureIsTakenAwayDoesNotClick) {
  const HWND box = Button("B", BS_AUTOCHECKBOX, 10);
  SetFocus(box);
  qv::input::KeyDown(VK_SPACE);
  Pump();
  // Taking the capture away while Space is held cancels the click: the key up neither checks the
  // box nor notifies.
  SetCapture(dialog);
  qv::input::KeyUp(VK_SPACE);
  Pump();
  EXPECT_EQ(SendMessage(box, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_EQ(CodesTo("D"), Lines{});
}

TEST_F(ButtonControlTest, CustomDrawComesBeforePaintingAndTheCaptionTakesItsTextColour) {
  const HWND button = Button("OK", BS_PUSHBUTTON, 10);
  // 99 marks a notification that never came; since the recording is cleared first, 0 proves
  // nothing was drawn before the parent was asked.
  size_t drawnBefore = 99;
  NMCUSTOMDRAW seen;
  LRESULT answer = CDRF_DODEFAULT;
  onMessage = [&](HWND window, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
    if (window != dialog || message != WM_NOTIFY) return std::nullopt;
    auto* draw = reinterpret_cast<NMCUSTOMDRAW*>(lParam);
    if (draw->hdr.code != NM_CUSTOMDRAW) return std::nullopt;
    // The handler copies the notification, notes how much was drawn so far, and sets a blue text
    // colour on the paint DC that the caption must then use.
    seen = *draw;
    drawnBefore = qv::WindowRecording(button).Calls().size();
    SetTextColor(draw->hdc, RGB(0, 0, 255));
    return answer;
  };
  qv::WindowRecording(button).Clear();
  InvalidateRect(button, nullptr, TRUE);
  UpdateWindow(button);
  EXPECT_EQ(drawnBefore, 0u);
  EXPECT_EQ(seen.dwDrawStage, CDDS_PREPAINT);
  EXPECT_EQ(seen.hdr.hwndFrom, button);
  EXPECT_EQ(seen.hdr.idFrom, 10u);
  // rc is the button's whole client area, 100 by 18 in row 0.
  EXPECT_EQ(seen.rc, (RECT{0, 0, 100, 18}));
  EXPECT_NE(seen.hdc, nullptr);
  const qv::DrawCall* caption = nullptr;
  // The last text call found is taken as the caption.
  for (const qv::DrawCall& call : qv::WindowRecording(button).Calls())
    if (call.kind == qv::DrawCall::Kind::Text) caption = &call;
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->text, "OK");
  EXPECT_EQ(caption->colour, RGB(0, 0, 255));

  // Answering CDRF_SKIPDEFAULT leaves the caption undrawn.
  answer = CDRF_SKIPDEFAULT;
  qv::WindowRecording(button).Clear();
  InvalidateRect(button, nullptr, TRUE);
  UpdateWindow(button);
  EXPECT_EQ(qv::WindowRecording(button).Texts(), Lines{});
}

TEST_F(ButtonControlTest, AFocusedCheckBoxFramesItsCaption) {
  const HWND box = Button("Anteil", BS_AUTOCHECKBOX, 10);
  // Repaints the box from scratch and returns every rectangle drawn during that paint.
  const auto frames = [&] {
    qv::WindowRecording(box).Clear();
    InvalidateRect(box, nullptr, TRUE);
    UpdateWindow(box);
    std::vector<RECT> found;
    for (const qv::DrawCall& call : qv::WindowRecording(box).Calls())
      if (call.kind == qv::DrawCall::Kind::Rectangle) found.push_back(call.rect);
    return found;
  };
  // Unfocused, the box draws no rectangle; focused, exactly one, around its caption.
  EXPECT_TRUE(frames().empty());
  SetFocus(box);
  const std::vector<RECT> focused = frames();
  ASSERT_EQ(focused.size(), 1u);
  SIZE caption{};
  const HDC dc = GetDC(box);
  GetTextExtentPoint32(dc, "Anteil", 6, &caption);
  ReleaseDC(box, dc);
  EXPECT_EQ(focused[0].left, 13 + 4 - 1);  // round the caption right of the box
  // The frame is exactly 2 wider than the caption's measured extent.
  EXPECT_EQ(focused[0].right - focused[0].left, caption.cx + 2);
}

TEST_F(ButtonControlTest, ARadioButtonIsARingWithADotWhenCheckedACheckBoxNoRing) {
  struct Case {
    DWORD type;
    WPARAM check;
    size_t ellipses;  // the ring, and the dot inside it
  };
  // An unchecked radio button draws only its ring, a checked one a ring and a dot, and a check box
  // no ellipse at all.
  const Case cases[] = {
      {BS_AUTORADIOBUTTON, BST_UNCHECKED, 1},
      {BS_RADIOBUTTON, BST_CHECKED, 2},
      {BS_AUTOCHECKBOX, BST_CHECKED, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    const HWND button = Button("Neuer Satz", c.type, 10);
    SendMessage(button, BM_SETCHECK, c.check, 0);
    qv::WindowRecording(button).Clear();
    InvalidateRect(button, nullptr, TRUE);
    UpdateWindow(button);
    size_t ellipses = 0;
    for (const qv::DrawCall& call : qv::WindowRecording(button).Calls())
      if (call.kind == qv::DrawCall::Kind::Ellipse) ++ellipses;
    EXPECT_EQ(ellipses, c.ellipses);
    DestroyWindow(button);
  }
}

TEST_F(ButtonControlTest, AnOwnerDrawnButtonIsDrawnByItsParent) {
  const HWND button = Button("B", BS_OWNERDRAW, 10);
  DRAWITEMSTRUCT drawn;
  onMessage = [&](HWND window, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
    if (window == dialog && message == WM_DRAWITEM) drawn = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    return std::nullopt;
  };
  // The test relies on BM_SETSTATE leaving the button invalid, so UpdateWindow paints it and D
  // gets WM_DRAWITEM with ODS_SELECTED set.
  SendMessage(button, BM_SETSTATE, TRUE, 0);
  UpdateWindow(button);
  EXPECT_EQ(drawn.CtlType, ODT_BUTTON);
  EXPECT_EQ(drawn.hwndItem, button);
  EXPECT_EQ(drawn.itemState & ODS_SELECTED, ODS_SELECTED);
}

}  // namespace
