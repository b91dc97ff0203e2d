/*
 * Tests CUIBitmapButton on the "Bitmaps" form: alignment read from the description, failed
 * creation without a bitmap, the pushed state as the value, and SetIcon drawing into the button's
 * bitmap. SetUp points the resource folder at the test data before opening the form, and TearDown
 * resets it after the form's teardown.
 */
#include <gtest/gtest.h>

#include "controls/UIBitmapButton.h"
#include "controls/tests/FrameFormTest.h"
#include "platform/win32/Cursor.h"
#include "platform/win32/DrawingRecorder.h"
#include "platform/win32/GdiObjects.h"
#include "platform/win32/Paint.h"
#include "platform/win32/ResourceImages.h"

namespace qv::test {
namespace {

class UIBitmapButtonTest : public FrameFormTest {
 protected:
  void SetUp() override {
    FrameFormTest::SetUp();
    qv::SetResourceFolder(QV_TEST_DATA_DIR "/res");
    Open("Bitmaps");
  }
  void TearDown() override {
    qv::SetResourceFolder({});
    FrameFormTest::TearDown();
  }
  // How many WM_ERASEBKGND the window gets when its pending update is painted.
  static int ErasesBeforePaint(HWND window) {
    // The counter and the old procedure are static because the lambda must not capture in order to
    // become a plain window procedure through the unary plus.
    static int erases = 0;
    static WNDPROC previous = nullptr;
    erases = 0;
    // The window is subclassed only while UpdateWindow sends the pending paint; the paint's erase
    // request arrives as WM_ERASEBKGND and is counted before being passed on.
    previous = reinterpret_cast<WNDPROC>(::SetWindowLongPtr(
        window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(+[](HWND w, UINT message, WPARAM wParam, LPARAM lParam) {
          if (message == WM_ERASEBKGND) ++erases;
          return ::CallWindowProc(previous, w, message, wParam, lParam);
        })));
    ::UpdateWindow(window);
    ::SetWindowLongPtr(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
    return erases;
  }
};

TEST_F(UIBitmapButtonTest, AlignmentComesFromTheDescriptionCaseSensitively) {
  // Pairs of control id and expected alignment; the last three ids all expect 4.
  const std::vector<std::pair<int, int>> cases = {{101, 0}, {102, 1}, {103, 2}, {104, 3}, {105, 4}, {106, 4}, {107, 4}};
  for (const auto& [id, alignment] : cases) EXPECT_EQ(Get<CUIBitmapButton>(id).GetAlignment(), alignment) << id;
  EXPECT_TRUE(::GetWindowLong(Item(101), GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
}

TEST_F(UIBitmapButtonTest, MissingBitmapIdOrBitmapFailsCreation) {
  // The windows of 108 and 109 were never created, so no item exists there.
  EXPECT_EQ(Item(108), nullptr);
  EXPECT_EQ(Item(109), nullptr);
  CUICtrl description;
  description.SetStyle(WS_CHILD);
  description.SetCtrlId(120);
  auto* button = new CUIBitmapButton;
  // A description without a bitmap: preparing the creation answers -1, so the test deletes the
  // button itself.
  CUICreatePara para(&form, &form, &description);
  para.SetId(kCmdCreate);
  CUIWnd::DispatchCmd(*button, para);
  para.SetId(kCmdPrepareCreate);
  CUIWnd::DispatchCmd(*button, para);
  EXPECT_EQ(para.GetResult(), -1);
  delete button;
}

TEST_F(UIBitmapButtonTest, ValueIsThePushedStateAndAClickTellsTheForm) {
  auto& button = Get<CUIBitmapButton>(101);
  EXPECT_EQ(Write(button, "1"), 0);
  EXPECT_TRUE(button.GetState() & BST_PUSHED);
  EXPECT_EQ(Read(button).second.GetText(), "1");
  EXPECT_EQ(Write(button, "0"), 0);
  EXPECT_EQ(Read(button).second.GetText(), "0");
  SendNotification(101, BN_CLICKED);
  // A click tells the form twice: first clicked, then modify complete.
  EXPECT_EQ(form.heard, (std::vector<Heard>{{kNotifyClicked, 101}, {kNotifyModifyComplete, 101}}));
}

TEST_F(UIBitmapButtonTest, SetIconDrawsIntoTheButtonsBitmapAndRepaints) {
  auto& button = Get<CUIBitmapButton>(101);
  ::ValidateRect(Item(101), nullptr);
  DrawingRecorder& recording = BitmapRecording(button.GetBitmap());
  recording.Clear();
  HICON icon = ::LoadIcon(nullptr, IDI_INFORMATION);
  button.SetIcon(icon);
  const std::vector<DrawCall>& calls = recording.Calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].kind, DrawCall::Kind::Fill);
  // The whole 18 by 18 bitmap is filled with the button face colour, then the 16 by 16 icon is
  // drawn at its corner.
  EXPECT_EQ(calls[0].rect, (RECT{0, 0, 18, 18}));
  EXPECT_EQ(calls[0].colour, ::GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(calls[1].kind, DrawCall::Kind::Icon);
  EXPECT_EQ(calls[1].rect, (RECT{0, 0, 16, 16}));
  EXPECT_EQ(calls[1].object, icon);
  RECT update;
  EXPECT_TRUE(::GetUpdateRect(Item(101), &update, FALSE));
  // The invalidation asks for the background to be erased before the next paint.
  EXPECT_EQ(ErasesBeforePaint(Item(101)), 1);
}

}  // namespace
}  // namespace qv::test
