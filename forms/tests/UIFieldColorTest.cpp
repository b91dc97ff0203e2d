/*
 * Tests how field edits take their text colour and background brush from their state. They also
 * check that a changed button draws a frame in its state's colour, and that setting the same text
 * colour twice repaints only once. FieldColorTest walks a table of cases through
 * CUIWnd::OnCtlColor on edit 101 with a real device context. For each case it checks the text
 * colour left in the context and the brush returned.
 */
#include <gtest/gtest.h>

#include "forms/UIFieldState.h"
#include "forms/tests/FormTest.h"
#include "platform/win32/DeviceContext.h"
#include "platform/win32/DrawingRecorder.h"
#include "platform/win32/Paint.h"

namespace {

using qv::test::DataDialog;

// COLORREF keeps red in its low byte and blue in its third byte, so 0x0000FF is red and 0x00FF0000
// is blue.
constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kBlue = 0x00FF0000;
// Set into the context before each call, so finding it unchanged afterwards shows that no text
// colour was set.
constexpr COLORREF kUntouched = 0x123456;

class FieldColorTest : public qv::test::FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    Open(dialog);
  }
  void TearDown() override {
    dialog.DestroyWindow();
    FormTest::TearDown();
  }

  DataDialog dialog;
};

TEST_F(FieldColorTest, TheStateColoursFieldsThatColourByValue) {
  struct Case {
    bool byValue;
    uint8_t state;
    bool empty;
    COLORREF override;
    COLORREF text;  // kUntouched: none set
    int brushState;  // -1: the default brush
  };
  // For example, a field coloured by value in state 2 with text and a red override gets blue text
  // and the default brush. An empty state 5 field with no override keeps its text colour and gets
  // the state 5 brush.
  const Case cases[] = {
      {false, 2, false, kRed, kRed, -1}, {true, 0, false, kRed, kRed, -1},       {true, 2, false, kRed, kBlue, -1},
      {true, 5, true, 0, kUntouched, 5}, {true, 3, true, kRed, kRed, -1},
  };
  qv::test::TestEdit& field = Field(dialog, 101);
  HDC dc = ::GetDC(field.GetSafeHwnd());
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "state " << int(c.state) << " empty " << c.empty);
    if (c.byValue)
      field.SetUIFlags(kUIColorByValue);
    else
      field.ClearUIFlags(kUIColorByValue);
    ::SetWindowText(field.GetSafeHwnd(), c.empty ? "" : "5");  // typing: state 2
    field.SetFieldState(c.state);
    field.SetTextColorOverride(c.override);
    ::SetTextColor(dc, kUntouched);
    // The base handler is called directly, which leaves the form's own answer to the colour
    // question out of the table.
    const HBRUSH brush = field.CUIWnd::OnCtlColor(nullptr, dc);
    EXPECT_EQ(::GetTextColor(dc), c.text);
    EXPECT_EQ(brush, c.brushState < 0 ? nullptr : GetFieldStateBrush(c.brushState));
  }
  // The form answers its child's colour question with the state's brush.
  EXPECT_NE(reinterpret_cast<HBRUSH>(dialog.SendMessage(WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc),
                                                        reinterpret_cast<LPARAM>(field.GetSafeHwnd()))),
            GetFieldStateBrush(3));
  ::SetWindowText(field.GetSafeHwnd(), "");
  // As in the table's state 5 row, an empty field with no override makes the form answer with that
  // state's brush.
  field.SetFieldState(5);
  field.SetTextColorOverride(0);
  EXPECT_EQ(reinterpret_cast<HBRUSH>(dialog.SendMessage(WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc),
                                                        reinterpret_cast<LPARAM>(field.GetSafeHwnd()))),
            GetFieldStateBrush(5));
  ::ReleaseDC(field.GetSafeHwnd(), dc);
}

TEST_F(FieldColorTest, AChangedButtonGetsAFrameInItsStatesColour) {
  qv::test::TestEdit& button = Field(dialog, 109);
  ::SetWindowText(button.GetSafeHwnd(), "1");  // a value the test field reads
  button.SetUIFlags(kUIColorByValue);
  button.SetFieldState(2);
  dialog.ShowWindow(SW_SHOWNORMAL);
  // The recording is cleared so that only the repaint below is inspected.
  qv::WindowRecording(button.GetSafeHwnd()).Clear();
  ::InvalidateRect(button.GetSafeHwnd(), nullptr, TRUE);
  ::UpdateWindow(button.GetSafeHwnd());
  bool framed = false;
  for (const qv::DrawCall& call : qv::WindowRecording(button.GetSafeHwnd()).Calls())
    framed = framed || (call.kind == qv::DrawCall::Kind::Fill && call.colour == kBlue);
  EXPECT_TRUE(framed);
}

}  // namespace

namespace {

class TextColorOverrideTest : public qv::test::FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    Open(dialog);
  }
  void TearDown() override {
    dialog.DestroyWindow();
    FormTest::TearDown();
  }
  DataDialog dialog;
};

TEST_F(TextColorOverrideTest, TheSameOverrideSetTwiceInvalidatesOnce) {
  qv::test::TestEdit& field = Field(dialog, 101);
  const HWND window = field.GetSafeHwnd();
  dialog.ShowWindow(SW_SHOWNORMAL);
  ::ValidateRect(window, nullptr);
  field.SetTextColor(kRed);
  EXPECT_TRUE(::GetUpdateRect(window, nullptr, FALSE));
  ::ValidateRect(window, nullptr);
  // Setting the same colour again leaves no update region, so nothing was invalidated the second
  // time.
  field.SetTextColor(kRed);
  EXPECT_FALSE(::GetUpdateRect(window, nullptr, FALSE));
  EXPECT_EQ(field.GetTextColor(), kRed);
}

}  // namespace
