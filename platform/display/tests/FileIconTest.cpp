/*
 * Builds an icon theme in a temporary folder with one 32×32 red picture for plain text, and makes
 * it Qt's current theme. The test checks that FileIconOf gives an icon for a .txt path and none
 * for a .png path, and that drawing the icon paints red. TearDown puts back the theme paths and
 * name taken in SetUp.
 */
#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <fstream>

#include "platform/display/tests/DisplayTestSupport.h"
#include "platform/runtime/tests/TestSupport.h"
#include "platform/win32/Cursor.h"
#include "platform/win32/DeviceContext.h"
#include "platform/win32/FileIcon.h"

namespace qv::display::test {
namespace {

// An icon theme of one red picture for plain text.
class FileIconTest : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    const std::filesystem::path theme = std::filesystem::path(folder.Path()) / "icons" / "probe";
    std::filesystem::create_directories(theme / "32x32");
    // The index lists one directory, 32x32, of size 32, which holds the only picture.
    std::ofstream(theme / "index.theme") << "[Icon Theme]\nName=probe\nDirectories=32x32\n\n[32x32]\nSize=32\n";
    QImage red(32, 32, QImage::Format_ARGB32);
    red.fill(Qt::red);
    red.save(QString::fromStdString((theme / "32x32" / "text-plain.png").string()));
    // Qt's theme settings hold for the whole process, which all display tests share, so the old
    // ones are kept to restore in TearDown.
    searchPaths = QIcon::themeSearchPaths();
    themeName = QIcon::themeName();
    QIcon::setThemeSearchPaths({QString::fromStdString((std::filesystem::path(folder.Path()) / "icons").string())});
    QIcon::setThemeName("probe");
  }
  void TearDown() override {
    QIcon::setThemeSearchPaths(searchPaths);
    QIcon::setThemeName(themeName);
    DisplayTest::TearDown();
  }

  qv::test::TempDir folder;
  QStringList searchPaths;
  QString themeName;
};

TEST_F(FileIconTest, ATextFileGetsTheThemesIconOfItsTypeAndOtherTypesNone) {
  // No file is created at either path, so the result depends on the path alone.
  const HICON icon = FileIconOf((std::filesystem::path(folder.Path()) / "Brief.txt").string());
  ASSERT_TRUE(icon);
  EXPECT_FALSE(FileIconOf((std::filesystem::path(folder.Path()) / "Bild.png").string()));

  const HWND top = MakeWindow("top", WS_POPUP | WS_VISIBLE, nullptr, 0, {0, 0, 100, 100});
  Pump();
  const HDC dc = GetDC(top);
  DrawIcon(dc, 10, 10, icon);
  ReleaseDC(top, dc);
  const QImage shot = display().Shot(top);
  // (20,20) lies ten pixels inside the icon's corner at (10,10), so it must be the picture's red.
  EXPECT_EQ(PixelAt(shot, 20, 20), RGB(255, 0, 0));
  // DestroyIcon returns true for the icon FileIconOf handed out.
  EXPECT_TRUE(DestroyIcon(icon));
}

}  // namespace
}  // namespace qv::display::test
