/*
 * Checks icons loaded from image files in a resource folder that SetUp points at the test data.
 * Given the program's module, LoadImage matches a name or number to a file without regard to case,
 * and repeated loads return the same shared handle. System icons load only when no module is
 * given. A second test draws an icon after DestroyIcon and reads one icon call back from the
 * drawing recorder.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/win32/Cursor.h"
#include "platform/win32/DeviceContext.h"
#include "platform/win32/DrawingRecorder.h"
#include "platform/win32/ResourceImages.h"
#include "platform/win32/tests/support/KernelTest.h"

namespace {

using qv::DrawCall;
using qv::test::KernelTest;

class ResourceImagesTest : public KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    qv::SetResourceFolder(QV_TEST_DATA_DIR "/res");
  }
  void TearDown() override {
    qv::SetResourceFolder({});
    KernelTest::TearDown();
  }
  // Always asks the program's module for 16 x 16, yet the size reported later is the file's own,
  // as the 32 x 24 icon shows.
  static HICON LoadModuleIcon(LPCSTR name) {
    return static_cast<HICON>(LoadImage(GetModuleHandle(nullptr), name, IMAGE_ICON, 16, 16, LR_DEFAULTCOLOR));
  }
};

TEST_F(ResourceImagesTest, IconsOfTheModuleLoadFromTheirFilesByNameOrNumberWithoutCase) {
  ASSERT_NE(GetModuleHandle(nullptr), nullptr);
  EXPECT_EQ(GetModuleHandle("other.dll"), nullptr);

  const HICON open = LoadModuleIcon("open");  // Open.png, 16 x 16
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(LoadModuleIcon("OPEN"), open);
  EXPECT_TRUE(qv::IsLiveIcon(open));
  EXPECT_EQ(qv::ResourceIconSize(open).cx, 16);

  const HICON numbered = LoadModuleIcon(MAKEINTRESOURCE(610));  // 610.png, 32 x 24
  ASSERT_NE(numbered, nullptr);
  EXPECT_NE(numbered, open);
  EXPECT_EQ(qv::ResourceIconSize(numbered).cx, 32);
  EXPECT_EQ(qv::ResourceIconSize(numbered).cy, 24);

  // No file: nothing; the system icons come only without a module.
  for (LPCSTR missing : {"Missing", "../icon/Open", static_cast<LPCSTR>(IDI_INFORMATION)})
    EXPECT_EQ(LoadModuleIcon(missing), nullptr);
  // With no module, a system icon identifier gives the same handle as LoadIcon, but a file name
  // gives nothing.
  EXPECT_EQ(LoadImage(nullptr, IDI_INFORMATION, IMAGE_ICON, 0, 0, 0), LoadIcon(nullptr, IDI_INFORMATION));
  EXPECT_EQ(LoadImage(nullptr, "open", IMAGE_ICON, 0, 0, 0), nullptr);
}

TEST_F(ResourceImagesTest, ALoadedIconStaysDrawableAfterDestroyIcon) {
  const HWND window = MakeWindow("W", WS_POPUP | WS_VISIBLE, nullptr, 0, {0, 0, 100, 50});
  Pump();
  qv::WindowRecording(window).Clear();
  const HICON open = LoadModuleIcon("Open");
  ASSERT_NE(open, nullptr);
  // DestroyIcon reports success, but the shared icon can still be drawn afterwards.
  EXPECT_TRUE(DestroyIcon(open));  // shared: it stays
  HDC dc = GetDC(window);
  EXPECT_TRUE(DrawIconEx(dc, 2, 3, open, 16, 16, 0, nullptr, DI_NORMAL));
  ReleaseDC(window, dc);
  const std::vector<DrawCall>& calls = qv::WindowRecording(window).Calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].kind, DrawCall::Kind::Icon);
  EXPECT_EQ(calls[0].object, open);
  // Drawn at x = 2 with a width of 16, the recorded rectangle ends at 18.
  EXPECT_EQ(calls[0].rect.right, 18);
}

}  // namespace
