/*
 * Tests the static control in three ways: an icon static turns a numeric title into a system icon,
 * the image and icon setters answer the handle shown before, and text is drawn in the colour the
 * parent picks in WM_CTLCOLORSTATIC. Each test makes its controls as children of a 300 by 200
 * popup from the fixture. Drawing is checked through the last call in the control window's
 * recording.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32/tests/support/ControlTest.h"
#include "platform/win32/Cursor.h"
#include "platform/win32/DeviceContext.h"
#include "platform/win32/DrawingRecorder.h"
#include "platform/win32/GdiObjects.h"
#include "platform/win32/StandardControls.h"

namespace {

using Lines = std::vector<std::string>;

class StaticControlTest : public qv::test::ControlTest {
 protected:
  // The base SetUp has to run first, because it registers the standard controls that WC_STATIC
  // needs.
  void SetUp() override {
    ControlTest::SetUp();
    dialog = MakeWindow("D", WS_POPUP | WS_VISIBLE, nullptr, 0, {0, 0, 300, 200});
  }

  // Makes a visible 60 by 40 child of the fixture's popup with the control ID 130, adding the
  // given SS_ style.
  HWND Static(DWORD style, LPCSTR title) {
    return CreateWindowEx(0, WC_STATIC, title, WS_CHILD | WS_VISIBLE | style, 0, 0, 60, 40, dialog,
                          reinterpret_cast<HMENU>(static_cast<intptr_t>(130)), nullptr, nullptr);
  }

  HWND dialog = nullptr;
};

TEST_F(StaticControlTest, AnIconStaticShowsTheSystemIconItsTitleNumbers) {
  // The title is an integer resource, not text, and it should resolve to the same handle that
  // LoadIcon gives for IDI_INFORMATION.
  const HWND icon = Static(SS_ICON, MAKEINTRESOURCE(32516));
  const HICON information = LoadIcon(nullptr, IDI_INFORMATION);
  EXPECT_EQ(reinterpret_cast<HICON>(SendMessage(icon, STM_GETICON, 0, 0)), information);
  UpdateWindow(icon);
  // Painting the control should end with one icon draw of exactly that handle.
  const std::vector<qv::DrawCall>& calls = qv::WindowRecording(icon).Calls();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back().kind, qv::DrawCall::Kind::Icon);
  EXPECT_EQ(calls.back().object, information);

  // A number that names no system icon leaves the control without an icon, so STM_GETICON answers
  // 0.
  EXPECT_EQ(SendMessage(Static(SS_ICON, MAKEINTRESOURCE(100)), STM_GETICON, 0, 0), 0);  // not a system icon
}

TEST_F(StaticControlTest, SetImageAndSetIconAnswerTheImageShownBefore) {
  const HWND image = Static(SS_BITMAP, "");
  const HBITMAP first = CreateBitmap(10, 8, 1, 24, nullptr);
  const HBITMAP second = CreateBitmap(4, 4, 1, 24, nullptr);
  // A new control holds no image yet, so the first STM_SETIMAGE answers 0 and the second answers
  // the first bitmap.
  EXPECT_EQ(SendMessage(image, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(first)), 0);
  EXPECT_EQ(SendMessage(image, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(second)),
            reinterpret_cast<LRESULT>(first));
  EXPECT_EQ(SendMessage(image, STM_GETIMAGE, IMAGE_BITMAP, 0), reinterpret_cast<LRESULT>(second));
  const HICON hand = LoadIcon(nullptr, IDI_HAND);
  EXPECT_EQ(SendMessage(image, STM_SETICON, reinterpret_cast<WPARAM>(hand), 0), 0);  // the bitmap was no icon
  EXPECT_EQ(SendMessage(image, STM_SETICON, reinterpret_cast<WPARAM>(LoadIcon(nullptr, IDI_QUESTION)), 0),
            reinterpret_cast<LRESULT>(hand));
  DeleteObject(first);
  DeleteObject(second);
}

TEST_F(StaticControlTest, TextIsDrawnInTheColourThePartentChooses) {
  const HWND text = Static(SS_CENTER, "Summe");
  // The parent answers WM_CTLCOLORSTATIC by setting a red text colour on the DC it is handed and
  // returning a white stock brush; the control must use that DC for its text.
  onMessage = [&](HWND window, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
    if (window == dialog && message == WM_CTLCOLORSTATIC) {
      SetTextColor(reinterpret_cast<HDC>(wParam), RGB(200, 0, 0));
      return reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
    }
    return std::nullopt;
  };
  // The text changes after the hook is installed, so the repaint run by UpdateWindow asks the
  // parent for its colours.
  SetWindowText(text, "Gesamtsumme");
  UpdateWindow(text);
  const std::vector<qv::DrawCall>& calls = qv::WindowRecording(text).Calls();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back().text, "Gesamtsumme");
  EXPECT_EQ(calls.back().colour, RGB(200, 0, 0));
  EXPECT_EQ(SendMessage(text, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
}

}  // namespace
