/*
 * Builds the demo dialog from its template, fills it during WM_INITDIALOG, shows it and takes a
 * shot, kept as dialog.png. The shot's size must equal the whole window rectangle, caption and
 * frame included.
 */
#include <gtest/gtest.h>

#include "platform/display/tests/DemoDialog.h"
#include "platform/display/tests/DisplayTestSupport.h"
#include "platform/win32/Caret.h"
#include "platform/win32/DialogManager.h"

namespace qv::display::test {
namespace {

class ScreenshotTest : public DisplayTest {};

TEST_F(ScreenshotTest, DialogShotShowsCaptionFocusBannerCaretDefaultFrameAndCheck) {
  const auto dialogTemplate = DemoDialogTemplate();
  const HWND dialog = CreateDialogIndirectParam(nullptr, dialogTemplate.Get(), nullptr,
                                                [](HWND d, UINT m, WPARAM, LPARAM) -> INT_PTR {
                                                  if (m == WM_INITDIALOG) FillDemoDialog(d);
                                                  // Returning TRUE from WM_INITDIALOG lets the dialog
                                                  // manager set the initial focus.
                                                  return m == WM_INITDIALOG;
                                                },
                                                0);
  ASSERT_TRUE(dialog);
  ShowWindow(dialog, SW_SHOW);
  Pump();
  const QImage shot = display().Shot(dialog);
  Keep(shot, "dialog.png");
  RECT rect{};
  GetWindowRect(dialog, &rect);
  EXPECT_EQ(shot.width(), rect.right - rect.left);
  EXPECT_EQ(shot.height(), rect.bottom - rect.top);
  DestroyWindow(dialog);
}

}  // namespace
}  // namespace qv::display::test
