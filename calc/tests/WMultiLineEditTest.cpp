/*
 * Tests CWMultiLineEdit, an edit field that limits its text to a number of columns and lines,
 * sounds a tone when it refuses a key, and converts its text to and from a fixed array of stored
 * lines. The fixture opens the "Lines" form and gives field 101 limits of 62 columns and 7 lines.
 * It counts tones through SetToneBeeper. Show, Char and the clipboard helpers drive the real
 * window with Win32 messages. The cases cover typing at both limits, Ctrl+C, the text limit during
 * a paste, long lines split with trailing backslashes, the too-long result, loading more lines
 * than fit, and a code-page round trip.
 */
#include "calc/WMultiLineEdit.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "base/Tone.h"
#include "calc/tests/CalcFormTest.h"
#include "platform/system/GlobalMemory.h"
#include "platform/win32/Clipboard.h"

namespace {

using qv::test::CalcFormTest;
using Lines = std::array<CString, 7>;

class WMultiLineEditTest : public CalcFormTest {
 protected:
  void SetUp() override {
    CalcFormTest::SetUp();
    // Each tone adds one, whatever its two arguments.
    SetToneBeeper([this](int, int) { ++tones; });
    Open("Lines");
    Field().SetLineLimits(62, 7);
  }
  void TearDown() override {
    SetToneBeeper(nullptr);
    CalcFormTest::TearDown();
  }
  CWMultiLineEdit& Field() { return Get<CWMultiLineEdit>(101); }
  // Puts the text into the field with the caret at its end.
  void Show(const std::string& text) {
    ::SetWindowText(Item(101), text.c_str());
    ::SendMessage(Item(101), EM_SETSEL, text.size(), text.size());
  }
  // The character goes as WM_CHAR with a repeat count of 1; the cast keeps bytes above 0x7F from
  // turning negative.
  void Char(char ch) { ::SendMessage(Item(101), WM_CHAR, static_cast<unsigned char>(ch), 1); }
  static std::string Clipboard() {
    std::string text;
    if (!::OpenClipboard(nullptr)) return text;
    // The text is copied out while the memory is locked and unlocked before the clipboard closes;
    // with no CF_TEXT data the result stays empty.
    if (HANDLE data = ::GetClipboardData(CF_TEXT)) text = static_cast<const char*>(GlobalLock(data)), GlobalUnlock(data);
    ::CloseClipboard();
    return text;
  }
  static void PutOnClipboard(const std::string& text) {
    ASSERT_TRUE(::OpenClipboard(nullptr));
    ::EmptyClipboard();
    // One byte more than the text holds the terminating NUL, and GMEM_MOVEABLE is the kind of
    // memory SetClipboardData takes.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    std::memcpy(GlobalLock(block), text.c_str(), text.size() + 1);
    GlobalUnlock(block);
    ::SetClipboardData(CF_TEXT, block);
    ::CloseClipboard();
  }
  // Seven one-character lines with no line break after the last.
  static std::string SevenLines() { return "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7"; }

  int tones = 0;
};

TEST_F(WMultiLineEditTest, ReturnCannotStartAnEighthLineAndThe63rdCharacterGetsATone) {
  Show("1\r\n2\r\n3\r\n4\r\n5\r\n6");
  // Return on the sixth line is accepted without a tone and starts a seventh, empty line.
  Char('\r');
  EXPECT_EQ(tones, 0);
  EXPECT_EQ(Text(Item(101)), "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n");
  Show(SevenLines());
  // On the seventh line Return is refused with a tone and the text stays as it was.
  Char('\r');
  EXPECT_EQ(tones, 1);
  EXPECT_EQ(Text(Item(101)), SevenLines());

  const std::string full(62, 'a');
  Show(full);
  // A 63rd character on the line is refused: tone count 2, text unchanged.
  Char('b');
  EXPECT_EQ(tones, 2);
  EXPECT_EQ(Text(Item(101)), full);
  Char('\b');  // backspace always goes on
  EXPECT_EQ(Text(Item(101)), std::string(61, 'a'));
  // After the backspace there is room for one character again, and it goes in without a tone.
  Char('b');
  EXPECT_EQ(Text(Item(101)), std::string(61, 'a') + "b");
  EXPECT_EQ(tones, 2);
}

TEST_F(WMultiLineEditTest, CtrlCOnAFullLinePasses) {
  Show(std::string(62, 'a'));
  ::SendMessage(Item(101), EM_SETSEL, 0, -1);
  // 0x03 is Ctrl+C arriving as WM_CHAR; on a full line it still copies the selection and counts as
  // no typed character.
  Char('\x03');
  EXPECT_EQ(tones, 0);
  EXPECT_EQ(Clipboard(), std::string(62, 'a'));
}

TEST_F(WMultiLineEditTest, SetLineLimitsLimitsTheTextSoPastingKeeps448Characters) {
  EXPECT_EQ(Field().GetColumns(), 62);
  EXPECT_EQ(Field().GetLineLimit(), 7);
  // 62 columns × 7 lines = 448 characters.
  EXPECT_EQ(::SendMessage(Item(101), EM_GETLIMITTEXT, 0, 0), 448);
  Show("");
  PutOnClipboard(std::string(500, 'x'));
  ::SendMessage(Item(101), WM_PASTE, 0, 0);
  // The 500-character paste is cut to 448 rather than refused.
  EXPECT_EQ(Text(Item(101)), std::string(448, 'x'));
}

TEST_F(WMultiLineEditTest, ALongLineIsStoredWithBackslashesAndLoadsBackAsOneLine) {
  std::string line;
  // 130 letters cycling through a to z.
  for (int i = 0; i < 130; ++i) line += static_cast<char>('a' + i % 26);
  Show(line);
  Lines lines;
  lines.fill("old");
  ASSERT_EQ(Field().StoreLines(lines), 0);
  // Each full stored line holds 61 characters plus a backslash, 62 in all. 130 = 61 + 61 + 8, so
  // the third line gets the last 8 without a backslash.
  EXPECT_EQ(lines[0], CString(line.substr(0, 61) + "\\"));
  EXPECT_EQ(lines[1], CString(line.substr(61, 61) + "\\"));
  EXPECT_EQ(lines[2], CString(line.substr(122)));
  for (size_t i = 3; i < lines.size(); ++i) EXPECT_TRUE(lines[i].IsEmpty()) << i;  // emptied beyond the text

  Show("");
  Field().LoadLines(lines);
  // Loading joins the backslash lines into one line again, with no line breaks.
  EXPECT_EQ(Text(Item(101)), line);
}

TEST_F(WMultiLineEditTest, StoredLinesBeyondTheTextAreEmptied) {
  Show("eins\r\nzwei");
  Lines lines;
  lines.fill("alt");
  ASSERT_EQ(Field().StoreLines(lines), 0);
  EXPECT_EQ(lines[0], CString("eins"));
  EXPECT_EQ(lines[1], CString("zwei"));
  for (size_t i = 2; i < lines.size(); ++i) EXPECT_TRUE(lines[i].IsEmpty()) << i;
  // Empty stored lines add nothing, so no line breaks are left after "zwei".
  Field().LoadLines(lines);
  EXPECT_EQ(Text(Item(101)), "eins\r\nzwei");
}

TEST_F(WMultiLineEditTest, EightLinesGiveTextTooLong) {
  ::SetWindowText(Item(101), (SevenLines() + "\r\n8").c_str());
  Lines lines;
  // Eight lines are one more than the limit of 7, so the store answers kTextTooLong.
  EXPECT_EQ(Field().StoreLines(lines), CWMultiLineEdit::kTextTooLong);
  EXPECT_EQ(lines[6], CString("7"));  // the lines written stay
  // A list shorter than the limit is too short as well.
  std::array<CString, 2> shortList;
  // Two slots cannot hold the 7 lines the limit allows.
  EXPECT_EQ(Field().StoreLines(shortList), CWMultiLineEdit::kTextTooLong);
}

TEST_F(WMultiLineEditTest, LoadingMoreLinesThanTheLimitKeepsTheFirstOnes) {
  const std::array<CString, 9> stored{"1", "2", "3", "4", "5", "6", "7", "8", "9"};
  Field().LoadLines(stored);
  EXPECT_EQ(Text(Item(101)), SevenLines());
}

TEST_F(WMultiLineEditTest, TheEuroSignIsStoredAs0x80AndComesBack) {
  Show("12 \x80 und \xFC");
  Lines lines;
  ASSERT_EQ(Field().StoreLines(lines), 0);
  EXPECT_EQ(lines[0], CString("12 \x80 und \x81"));  // the umlaut in the DOS code page
  Show("");
  Field().LoadLines(lines);
  // Loading converts back, giving the bytes that were shown before the store.
  EXPECT_EQ(Text(Item(101)), "12 \x80 und \xFC");
}

}  // namespace
