#include <gtest/gtest.h>

#include <filesystem>

#include "platform/display/tests/DisplayTestSupport.h"
#include "platform/runtime/tests/TestSupport.h"
#include "platform/win32/DeviceContext.h"
#include "platform/win32/GdiObjects.h"
#include "platform/win32/Paint.h"
#include "platform/win32/ResourceImages.h"
#include "platform/win32/Window.h"

namespace qv::display::test {
namespace resource_bitmap_test {

class ResourceBitmapTest : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    previousFolder_ = ResourceFolder();
    std::filesystem::create_directories(pictures_.Path("bitmap"));
    SetResourceFolder(pictures_.Path());
  }
  void TearDown() override {
    SetResourceFolder(previousFolder_);
    DisplayTest::TearDown();
  }

  qv::test::TempDir pictures_;
  std::string previousFolder_;
};

// A picture loaded from the program's files shows its pixels when copied onto a window,
// though nothing ever drew on the bitmap.
TEST_F(ResourceBitmapTest, ALoadedPictureCopiedOntoAWindowShowsItsPixels) {
  QImage picture(8, 8, QImage::Format_RGB32);
  picture.fill(QColor(200, 10, 30));
  ASSERT_TRUE(picture.save(QString::fromStdString(pictures_.Path("bitmap/1005.png"))));
  const HBITMAP bitmap = LoadBitmap(nullptr, MAKEINTRESOURCE(1005));
  ASSERT_TRUE(bitmap);

  const HWND window = CreateWindowEx(0, "Static", "", WS_POPUP | WS_VISIBLE, 10, 10, 40, 40, nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(window);
  display().Shot(window);  // the window has painted itself; what follows draws over it
  const HDC dc = GetDC(window);
  const HDC memory = CreateCompatibleDC(dc);
  const HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(dc, 4, 4, 8, 8, memory, 0, 0, SRCCOPY);
  SelectObject(memory, old);
  DeleteDC(memory);
  ReleaseDC(window, dc);

  const QImage shot = display().Shot(window);
  EXPECT_EQ(PixelAt(shot, 6, 6), RGB(200, 10, 30));
  DeleteObject(bitmap);
  DestroyWindow(window);
}

}  // namespace resource_bitmap_test
}  // namespace qv::display::test
