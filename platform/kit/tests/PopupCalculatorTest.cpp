/*
 * Tests SECPopupCalculator opened for an SECCurrencyEdit whose window keeps focus and activation
 * while keys typed into it drive the calculator. Enter hands the value to OnResult and closes the
 * popup. An error blocks Enter until cleared. Escape, focus moving elsewhere, or a click outside
 * close it with no result. Because the calculator deletes itself, TestCalculator writes into an
 * Outcome owned by the fixture, which the test reads once the object is gone. Open creates the
 * calculator, seeds its value and pumps messages; Type and Press send real input and pump as well.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "platform/kit/CurrencyEdit.h"
#include "platform/kit/PopupCalculator.h"
#include "platform/mfc/tests/WindowTest.h"
#include "platform/win32/Input.h"
#include "platform/win32/Keyboard.h"
#include "platform/win32/Metrics.h"
#include "platform/win32/WindowAttributes.h"

namespace qv::test {
namespace {

// Keeps what the calculator ends with, in a record that outlives it.
struct Outcome {
  // Stays empty unless OnResult ran.
  std::optional<double> result;
  bool destroyed = false;
};

class TestCalculator : public SECPopupCalculator {
 public:
  // With auto-delete on, the test never deletes the calculator. The destructor marks in the
  // outcome that closing freed it.
  explicit TestCalculator(Outcome& outcome) : outcome_(outcome) { m_bAutoDelete = true; }
  ~TestCalculator() override { outcome_.destroyed = true; }

 protected:
  void OnResult(double value) override { outcome_.result = value; }

 private:
  Outcome& outcome_;
};

// The calculator of a currency field in a top-level window, beside another edit.
class PopupCalculatorTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    owner = MakeTopLevel();
    ASSERT_TRUE(field.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 160, 30), CWnd::FromHandle(owner), 4));
    field.SetValue(5);
    other = MakeChild(owner, 5, "Edit");
    field.SetFocus();
  }
  void TearDown() override {
    field.DestroyWindow();
    WindowTest::TearDown();
  }
  // fieldRect is the anchor in screen coordinates. The placement test shows the popup's top taking
  // the rect's bottom and its left taking the rect's left. The returned pointer is not owned by
  // the caller.
  TestCalculator* Open(double value, RECT fieldRect = {10, 10, 110, 30}) {
    auto* calculator = new TestCalculator(outcome);
    EXPECT_TRUE(calculator->Create(WS_VISIBLE, 0x11, fieldRect, &field));
    calculator->SetValue(value);
    Pump();
    return calculator;
  }
  void Type(std::string_view keys) {
    qv::input::TypeText(keys);
    Pump();
  }
  void Press(UINT key) {
    qv::input::PressKey(key);
    Pump();
  }

  HWND owner = nullptr;
  SECCurrencyEdit field;
  HWND other = nullptr;
  Outcome outcome;
};

// The field keeps the focus and its window the activation; the field's keys reach the
// calculator, the dialog manager's Enter included.
TEST_F(PopupCalculatorTest, EnterSendsTheResultAndClosesWhileTheFieldKeepsFocusAndActivation) {
  TestCalculator* calculator = Open(0);
  EXPECT_TRUE(::IsWindowVisible(calculator->m_hWnd));
  EXPECT_EQ(::GetFocus(), field.m_hWnd);
  EXPECT_EQ(::GetActiveWindow(), owner);
  EXPECT_EQ(::SendMessage(field.m_hWnd, WM_GETDLGCODE, 0, 0) & DLGC_WANTALLKEYS, DLGC_WANTALLKEYS);
  const std::string before = qv::GetWindowTextString(field.m_hWnd);
  Type("2*3");
  // "2*3" leaves the last operand, 3, on display; the product 6 only comes with Enter.
  EXPECT_EQ(calculator->GetDisplayText(), "3");
  EXPECT_EQ(qv::GetWindowTextString(field.m_hWnd), before);  // the field took none of the keys
  Press(VK_RETURN);
  EXPECT_EQ(outcome.result, 6);
  EXPECT_TRUE(outcome.destroyed);
  EXPECT_EQ(::GetFocus(), field.m_hWnd);
  EXPECT_EQ(::GetActiveWindow(), owner);
}

TEST_F(PopupCalculatorTest, StartsFromTheValueAndTakesCommaOrPointAndClickedKeys) {
  TestCalculator* calculator = Open(1.5);
  // The display uses a decimal comma. Typed input accepts a point too: 1.5 + 2.25 = 3.75, shown as
  // "3,75".
  EXPECT_EQ(calculator->GetDisplayText(), "1,5");
  Type("+2.25=");
  EXPECT_EQ(calculator->GetDisplayText(), "3,75");
  const CRect minus = SECPopupCalculator::KeyRect('-');
  const CRect one = SECPopupCalculator::KeyRect('1');
  const CRect equals = SECPopupCalculator::KeyRect('=');
  // KeyRect is in the calculator's client coordinates, so a point 3 px inside its corner hits the
  // key. The clicks compute 3.75 - 1 = 2.75.
  for (const CRect& key : {minus, one, equals}) qv::input::Click(calculator->m_hWnd, {key.left + 3, key.top + 3});
  Pump();
  EXPECT_EQ(calculator->GetDisplayText(), "2,75");
  // After "=", the "9" starts a new entry. Backspace removes it, and ",5" then reads as 0.5.
  Type("9");
  Press(VK_BACK);
  Type(",5");
  EXPECT_EQ(calculator->GetDisplayText(), "0,5");
  Press(VK_ESCAPE);
}

TEST_F(PopupCalculatorTest, DivisionByZeroShowsFehlerAndOnlyClearAndEscapeAct) {
  TestCalculator* calculator = Open(0);
  Type("1/0");
  Press(VK_RETURN);
  // Enter on the error calls no OnResult, and the popup stays open.
  EXPECT_EQ(calculator->GetDisplayText(), "Fehler");
  EXPECT_TRUE(calculator->IsError());
  EXPECT_FALSE(outcome.destroyed);
  // While in error, digits, operators and Enter leave "Fehler" shown. Only "C" resets it to 0.
  Type("5+");
  Press(VK_RETURN);
  EXPECT_EQ(calculator->GetDisplayText(), "Fehler");
  Type("C");
  EXPECT_EQ(calculator->GetDisplayText(), "0");
  Press(VK_ESCAPE);
  EXPECT_TRUE(outcome.destroyed);
  EXPECT_FALSE(outcome.result);
}

TEST_F(PopupCalculatorTest, EscapeTheFieldLosingTheFocusAndAPressOutsideCloseWithoutAResult) {
  // Each closer runs on a new calculator seeded with 4 and given "+1", so a result would be 5 if
  // any closer passed one on.
  const std::function<void()> closers[] = {
      [&] { Press(VK_ESCAPE); },
      [&] { ::SetFocus(other); },
      [&] {
        qv::input::Click(owner, {150, 150});  // taken by the calculator, not passed on
        // The outside click neither reaches the window under it nor moves focus.
        EXPECT_EQ(::GetFocus(), field.m_hWnd);
      },
  };
  for (const auto& close : closers) {
    // Clears what the previous iteration's calculator wrote.
    outcome = Outcome{};
    // The focus closer moved focus to the other edit, so the field takes it back before the next
    // Open.
    field.SetFocus();
    Open(4);
    Type("+1");
    close();
    Pump();
    EXPECT_TRUE(outcome.destroyed);
    EXPECT_FALSE(outcome.result);
  }
}

TEST_F(PopupCalculatorTest, OpensBelowTheFieldOrAboveWhenTheWorkAreaHasNoRoom) {
  RECT work{};
  ::SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
  TestCalculator* below = Open(0, {10, 100, 110, 120});
  RECT rect;
  below->GetWindowRect(&rect);
  // Field rect 10..110 by 100..120: the popup opens at top 120, left 10.
  EXPECT_EQ(rect.top, 120);
  EXPECT_EQ(rect.left, 10);
  Press(VK_ESCAPE);

  // A field ending 10 px above the bottom of the work area leaves no room below, so the popup's
  // bottom sits on the field's top, work.bottom - 30.
  TestCalculator* above = Open(0, {10, work.bottom - 30, 110, work.bottom - 10});
  above->GetWindowRect(&rect);
  EXPECT_EQ(rect.bottom, work.bottom - 30);
  Press(VK_ESCAPE);
}

}  // namespace
}  // namespace qv::test
