/*
 * Checks the caret's hide count, cursor swapping, which system icons load, and the recording of
 * sounds, each read back through the kernel's own caret, cursor and sound state.
 */
#include <gtest/gtest.h>

#include "platform/win32/tests/support/KernelTest.h"
#include "platform/win32/Caret.h"
#include "platform/win32/Cursor.h"
#include "platform/win32/Sound.h"

namespace {

using qv::test::KernelTest;

class CaretCursorSoundTest : public KernelTest {};

TEST_F(CaretCursorSoundTest, TheCaretShowsOnlyWhenEveryHideIsUndone) {
  const HWND window = MakeWindow("W", WS_POPUP);
  // A new caret starts hidden, so the first ShowCaret is what makes it visible.
  ASSERT_TRUE(CreateCaret(window, nullptr, 1, 13));
  EXPECT_FALSE(qv::CurrentCaret().visible);  // made hidden
  ShowCaret(window);
  EXPECT_TRUE(qv::CurrentCaret().visible);
  HideCaret(window);
  // Two hides, one naming the window and one null, both count, so two shows are needed to undo
  // them.
  HideCaret(nullptr);
  ShowCaret(window);
  EXPECT_FALSE(qv::CurrentCaret().visible);
  ShowCaret(window);
  EXPECT_TRUE(qv::CurrentCaret().visible);
  SetCaretPos(7, 2);
  POINT position;
  GetCaretPos(&position);
  EXPECT_EQ(position, (POINT{7, 2}));
  // Destroying the caret's window leaves no caret window behind.
  DestroyWindow(window);
  EXPECT_EQ(qv::CurrentCaret().window, nullptr);
}

TEST_F(CaretCursorSoundTest, TheWaitCursorReadsBack) {
  const HCURSOR wait = LoadCursor(nullptr, IDC_WAIT);
  const HCURSOR previous = SetCursor(wait);
  EXPECT_EQ(GetCursor(), wait);
  SetCursor(previous);
  // Restoring the previous cursor yields the arrow, so the arrow was current before the wait
  // cursor.
  EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_ARROW));
}

TEST_F(CaretCursorSoundTest, OnlyTheSystemIconsLoad) {
  // The five ids 32512 through 32516 load; 32517, just past them, does not.
  for (uintptr_t id = 32512; id <= 32516; ++id) EXPECT_NE(LoadIcon(nullptr, MAKEINTRESOURCE(id)), nullptr) << id;
  EXPECT_EQ(LoadIcon(nullptr, MAKEINTRESOURCE(32517)), nullptr);
  EXPECT_NE(LoadIcon(nullptr, IDI_QUESTION), LoadIcon(nullptr, IDI_ERROR));
}

TEST_F(CaretCursorSoundTest, SoundsAreRecorded) {
  MessageBeep(0xFFFFFFFF);
  Beep(800, 200);
  // MessageBeep records false with its argument; Beep records true with 800 and 200 in the last
  // two fields.
  EXPECT_EQ(qv::RecordedSounds(),
            (std::vector<qv::Sound>{{false, 0xFFFFFFFF, 0, 0}, {true, 0, 800, 200}}));
}

}  // namespace
