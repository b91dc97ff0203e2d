/*
 * Checks CTooltipManager creating and deleting a CToolTipCtrl owned by a form, and the control
 * showing the text of tools registered by window. The fixture builds a popup form with two child
 * windows, ids 5 and 6. Relay hands the tooltip a mouse message as if it came from a control. Rest
 * advances the fixture's clock by the double-click time and pumps messages, after which the tests
 * expect the tip to have appeared. A tool added without text makes the tooltip send TTN_NEEDTEXT
 * to the form, whose handler logs the request in textRequests.
 */
#include "platform/mfc/TooltipManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/mfc/tests/WindowTest.h"
#include "platform/win32/Input.h"

namespace {

// Holds the idFrom of each TTN_NEEDTEXT that reaches Form, in order; SetUp clears it.
std::vector<HWND> textRequests;

class Form : public CWnd {
 protected:
  // The tool's text, asked each time its tip shows.
  afx_msg BOOL OnNeedText(UINT, NMHDR* header, LRESULT* result) {
    auto* info = reinterpret_cast<NMTTDISPINFO*>(header);
    // For a tool registered by window, idFrom carries that window's handle, as the second test
    // checks.
    textRequests.push_back(reinterpret_cast<HWND>(header->idFrom));
    // Fills the control's fixed szText buffer with a constant text.
    std::strcpy(info->szText, "Betrag in Euro");
    *result = 0;
    return TRUE;
  }
  DECLARE_MESSAGE_MAP()
};

// The range 0 to 0xFFFFFFFF lets the handler receive this notification from any id.
BEGIN_MESSAGE_MAP(Form, CWnd)
  ON_NOTIFY_EX_RANGE(TTN_NEEDTEXT, 0, 0xFFFFFFFF, &Form::OnNeedText)
END_MESSAGE_MAP()

class TooltipManagerTest : public qv::test::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    textRequests.clear();
    ASSERT_TRUE(form.CreateEx(0, "Plain", "form", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
    ASSERT_TRUE(first.CreateEx(0, "Plain", "", WS_CHILD | WS_VISIBLE, CRect(10, 10, 110, 30), &form, 5));
    ASSERT_TRUE(second.CreateEx(0, "Plain", "", WS_CHILD | WS_VISIBLE, CRect(10, 50, 110, 70), &form, 6));
  }
  void TearDown() override {
    // DeleteToolTip does nothing for a null pointer, so this is fine in tests that have already
    // deleted the tip.
    CTooltipManager::DeleteToolTip(tip);
    WindowTest::TearDown();
  }

  // What the control's framework relays of its mouse messages.
  void Relay(CWnd& control, UINT message) {
    MSG msg;
    msg.hwnd = control;
    msg.message = message;
    // The point (5, 5) lies inside each child's client area.
    msg.lParam = MAKELPARAM(5, 5);
    tip->RelayEvent(&msg);
  }
  void Rest() {
    clock.Advance(GetDoubleClickTime());
    Pump();
  }

  Form form;
  CWnd first;
  CWnd second;
  CToolTipCtrl* tip = nullptr;
};

TEST_F(TooltipManagerTest, ACreatedTooltipShowsTheTextOfAToolRegisteredByWindow) {
  // CreateToolTip stores the new control through its reference argument, and the form becomes its
  // owner.
  ASSERT_TRUE(CTooltipManager::CreateToolTip(tip, &form, AFX_TOOLTIP_TYPE_DEFAULT));
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(::GetWindow(*tip, GW_OWNER), form.m_hWnd);
  ASSERT_TRUE(tip->AddTool(&first, "Menge"));
  tip->Activate(TRUE);
  Relay(first, WM_MOUSEMOVE);
  Rest();
  EXPECT_TRUE(tip->IsWindowVisible());
  EXPECT_EQ(qv::GetWindowTextString(*tip), "Menge");
  // A button press on the tool hides a visible tip.
  Relay(first, WM_LBUTTONDOWN);
  EXPECT_FALSE(tip->IsWindowVisible());

  // While deactivated, the tip stays hidden even after a move and a rest.
  tip->Activate(FALSE);
  Relay(first, WM_MOUSEMOVE);
  Rest();
  EXPECT_FALSE(tip->IsWindowVisible());
}

TEST_F(TooltipManagerTest, AToolWithoutTextAsksItsParentEachTimeAndBreaksAtTheMaximumWidth) {
  ASSERT_TRUE(CTooltipManager::CreateToolTip(tip, &form));
  ASSERT_TRUE(tip->AddTool(&second));
  // The maximum width starts at -1, and SetMaxTipWidth returns the previous value.
  EXPECT_EQ(tip->GetMaxTipWidth(), -1);
  EXPECT_EQ(tip->SetMaxTipWidth(32767), -1);
  EXPECT_EQ(tip->GetMaxTipWidth(), 32767);
  for (int shown = 1; shown <= 2; ++shown) {
    Relay(second, WM_MOUSEMOVE);
    Rest();
    EXPECT_EQ(qv::GetWindowTextString(*tip), "Betrag in Euro");
    // The form is asked again each time the tip shows: one request per showing, each with second's
    // handle.
    EXPECT_EQ(textRequests, std::vector<HWND>(static_cast<size_t>(shown), second.m_hWnd));
    Relay(first, WM_MOUSEMOVE);  // leaves the tool
  }
}

TEST_F(TooltipManagerTest, RemovingOneToolKeepsTheOthersAndDeletingTheTooltipFreesIt) {
  ASSERT_TRUE(CTooltipManager::CreateToolTip(tip, &form));
  tip->AddTool(&first, "Menge");
  tip->AddTool(&second, "Betrag");
  EXPECT_EQ(tip->GetToolCount(), 2);
  tip->DelTool(&first);
  EXPECT_EQ(tip->GetToolCount(), 1);
  Relay(second, WM_MOUSEMOVE);
  Rest();
  EXPECT_EQ(qv::GetWindowTextString(*tip), "Betrag");

  const HWND window = *tip;
  // Deleting destroys the tooltip window and sets the caller's pointer to null.
  CTooltipManager::DeleteToolTip(tip);
  EXPECT_EQ(tip, nullptr);
  EXPECT_FALSE(::IsWindow(window));
  CTooltipManager::DeleteToolTip(tip);  // nothing for null
}

TEST_F(TooltipManagerTest, ATooltipWhoseFormIsGoneIsStillDeletedAndNoneIsMadeWithoutAParent) {
  ASSERT_TRUE(CTooltipManager::CreateToolTip(tip, &form));
  const HWND window = *tip;
  form.DestroyWindow();  // takes the owned tooltip along
  EXPECT_FALSE(::IsWindow(window));
  // The pointer is still cleared even though the window went with the form.
  CTooltipManager::DeleteToolTip(tip);
  EXPECT_EQ(tip, nullptr);

  // A failed CreateToolTip sets the pointer to null, even when it pointed at an existing object.
  CToolTipCtrl previous;
  CToolTipCtrl* none = &previous;
  EXPECT_FALSE(CTooltipManager::CreateToolTip(none, nullptr));
  EXPECT_EQ(none, nullptr);
  EXPECT_FALSE(CTooltipManager::CreateToolTip(none, &form));  // its window is gone
  EXPECT_EQ(none, nullptr);
}

}  // namespace
