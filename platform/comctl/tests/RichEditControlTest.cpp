/*
 * Drives the rich edit control the way a program and a user would: by messages, by simulated keys
 * and clicks, and by the clipboard. Each test starts with a fixture dialog "D" that holds a
 * focused multiline rich edit with id 101. Helpers wrap the selection, character-format, caret and
 * window-text calls. The input helpers pump the dialog's queue after each keystroke, so edits and
 * notifications are complete before the next assertion. Notifications are checked by code name
 * from the base fixture's log, counted from the last ClearLog.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/comctl/CommonControlRegistration.h"
#include "platform/comctl/RichEditControl.h"
#include "platform/system/GlobalMemory.h"
#include "platform/win32/Caret.h"
#include "platform/win32/Clipboard.h"
#include "platform/win32/Input.h"
#include "platform/win32/StandardControls.h"
#include "platform/win32/tests/support/ControlTest.h"

namespace {

using Lines = std::vector<std::string>;

class RichEditControlTest : public qv::test::ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    qv::RegisterCommonControls();
    dialog = MakeWindow("D", WS_POPUP | WS_VISIBLE, nullptr, 0, {0, 0, 400, 300});
    rich = Control(RICHEDIT_CLASS, "R", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_MULTILINE | ES_WANTRETURN, dialog,
                   101, {10, 10, 210, 110});
    NameCodesOf(101, "Edit");  // its notifications are the edit's
    SetFocus(rich);
  }

  std::string Text() {
    char text[256] = {};
    // The zeroed 256-byte buffer gives at most 255 characters, and an empty string if the read
    // copies nothing.
    GetWindowText(rich, text, sizeof text);
    return text;
  }
  CHARRANGE Selection() {
    CHARRANGE range;
    // The range is left unset and relies on the control filling both ends.
    SendMessage(rich, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
    return range;
  }
  void Select(LONG from, LONG to) {
    CHARRANGE range{from, to};
    SendMessage(rich, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
  }
  // Only the properties named in mask are applied, so the default colour of 0 matters only when
  // CFM_COLOR is in it.
  void SetEffects(WPARAM scope, DWORD mask, DWORD effects, COLORREF colour = 0) {
    CHARFORMAT format;
    format.dwMask = mask;
    format.dwEffects = effects;
    format.crTextColor = colour;
    SendMessage(rich, EM_SETCHARFORMAT, scope, reinterpret_cast<LPARAM>(&format));
  }
  // When a property differs across the selection, its bit is dropped from dwMask, as the mixed-run
  // test below checks.
  CHARFORMAT Format() {
    CHARFORMAT format;
    SendMessage(rich, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
    return format;
  }
  void Type(const char* text) {
    qv::input::TypeText(text);
    // Pumping here delivers the generated key messages before Type returns.
    Pump(dialog);
  }
  void Key(UINT key, std::initializer_list<UINT> modifiers = {}) {
    qv::input::PressKeyWith(modifiers, key);
    Pump(dialog);
  }
  POINT Caret() {
    POINT point;
    GetCaretPos(&point);
    return point;
  }

  HWND dialog = nullptr;
  HWND rich = nullptr;
};

TEST_F(RichEditControlTest, EveryChangeSendsUpdateWhateverTheEventMaskAndChangeOnlyWhenAsked) {
  ClearLog();
  Type("ab");
  SetEffects(SCF_ALL, CFM_BOLD, CFE_BOLD);
  // Two typed characters and one format change give three EN_UPDATEs and no EN_CHANGE, because the
  // event mask starts empty.
  EXPECT_EQ(CodesTo("D"), (Lines{"EN_UPDATE", "EN_UPDATE", "EN_UPDATE"}));
  // EM_SETEVENTMASK returns the previous mask, which is 0 by default.
  EXPECT_EQ(SendMessage(rich, EM_SETEVENTMASK, 0, ENM_CHANGE), 0);
  ClearLog();
  Type("c");
  Key(VK_BACK);
  SetWindowText(rich, "neu");
  // Typing, backspace and SetWindowText each give an update followed by a change.
  EXPECT_EQ(CodesTo("D"), (Lines{"EN_UPDATE", "EN_CHANGE", "EN_UPDATE", "EN_CHANGE", "EN_UPDATE", "EN_CHANGE"}));
  EXPECT_EQ(Text(), "neu");
}

TEST_F(RichEditControlTest, RunsKeepTheirFormatsAndTypedTextTakesTheFormatBeforeIt) {
  SetWindowText(rich, "Fett normal");
  Select(0, 4);
  SetEffects(SCF_SELECTION, CFM_BOLD | CFM_COLOR, CFE_BOLD, RGB(0, 0, 255));
  CHARFORMAT format = Format();
  EXPECT_TRUE(format.dwMask & CFM_BOLD);
  // Setting an explicit colour clears CFE_AUTOCOLOR.
  EXPECT_EQ(format.dwEffects & (CFE_BOLD | CFE_AUTOCOLOR), CFE_BOLD);
  EXPECT_EQ(format.crTextColor, RGB(0, 0, 255));
  Select(2, 7);  // across both runs: bold and colour differ
  format = Format();
  EXPECT_FALSE(format.dwMask & (CFM_BOLD | CFM_COLOR));
  EXPECT_TRUE(format.dwMask & CFM_SIZE);

  // The caret sits right after the bold "Fett", so the "!" typed there picks up bold.
  Select(4, 4);
  Type("!");
  Select(4, 5);
  EXPECT_TRUE(Format().dwEffects & CFE_BOLD);  // after "Fett"

  // The text is now "Fett! normal", so 12 is its end; a format set on an empty selection waits for
  // the next typed text.
  Select(12, 12);
  SetEffects(SCF_SELECTION, CFM_ITALIC | CFM_UNDERLINE, CFE_ITALIC | CFE_UNDERLINE);  // for the next typing
  Type("xy");
  Select(12, 14);
  EXPECT_EQ(Format().dwEffects & (CFE_ITALIC | CFE_UNDERLINE | CFE_BOLD), CFE_ITALIC | CFE_UNDERLINE);
  // Character 11 is the final "l", which keeps its own non-italic format.
  Select(11, 12);
  EXPECT_FALSE(Format().dwEffects & CFE_ITALIC);
  EXPECT_EQ(Text(), "Fett! normalxy");
}

TEST_F(RichEditControlTest, ParagraphsEndInOneCrAndKeepTheirAlignmentWhenSplit) {
  SetWindowText(rich, "eins\r\nzwei\nDREI");
  EXPECT_EQ(Text(), "eins\r\nzwei\r\nDREI");
  // 4+2+4+2+4 = 16: GetWindowText reports each break as CR LF, and the lone LF is widened as well.
  EXPECT_EQ(GetWindowTextLength(rich), 16);
  Select(5, 9);  // "zwei": the break counts as one position
  Type("2");
  EXPECT_EQ(Text(), "eins\r\n2\r\nDREI");

  PARAFORMAT centred;
  centred.dwMask = PFM_ALIGNMENT;
  centred.wAlignment = PFA_CENTER;
  // Inside the control the text is "eins" CR "2" CR "DREI", so 6 is the end of the "2" paragraph.
  Select(6, 6);
  EXPECT_TRUE(SendMessage(rich, EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&centred)));
  Key(VK_RETURN);  // splits the centred paragraph after "2"
  EXPECT_EQ(Text(), "eins\r\n2\r\n\r\nDREI");
  PARAFORMAT read;
  for (LONG at : {0L, 6L, 7L, 8L}) {
    Select(at, at);
    SendMessage(rich, EM_GETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&read));
    // After the split, 6 is the end of "2" and 7 is the new empty paragraph, and both are centred;
    // 0 is in "eins" and 8 is in "DREI", both left.
    EXPECT_EQ(read.wAlignment, at == 6 || at == 7 ? PFA_CENTER : PFA_LEFT) << at;
  }
  // 6 to 8 covers the two CRs that follow "2", so Delete merges "2" with "DREI".
  Select(6, 8);  // joining takes the first paragraph's alignment
  Key(VK_DELETE);
  Select(7, 7);
  SendMessage(rich, EM_GETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&read));
  EXPECT_EQ(read.wAlignment, PFA_CENTER);
  EXPECT_EQ(Text(), "eins\r\n2DREI");
}

TEST_F(RichEditControlTest, TextWrapsAtTheWindowWidthAndTheCaretMovesAsInAMultiLineEdit) {
  const char* text = "Vermessung Grenzpunkt Abmarkung Flurst\xFC" "ck Teilung Zerlegung Vereinigung";
  SetWindowText(rich, text);
  Key(VK_END);  // the end of the first wrapped line, not of the text
  // The text is too long for the 200-pixel width, so the first visual line ends somewhere in the
  // middle.
  const LONG firstEnd = Selection().cpMax;
  EXPECT_GT(firstEnd, 5);
  EXPECT_LT(firstEnd, 40);
  EXPECT_EQ(Caret().y, 0);
  Key(VK_DOWN);
  EXPECT_GT(Caret().y, 0);
  // Ctrl+End reaches the end of the text, and Shift+Home extends back only to the start of its
  // last visual line.
  Key(VK_END, {VK_CONTROL});
  Key(VK_HOME, {VK_SHIFT});
  const CHARRANGE lastLine = Selection();
  // strlen equals the character count because the text has one byte per character and no line
  // breaks.
  EXPECT_EQ(lastLine.cpMax, static_cast<LONG>(std::strlen(text)));
  EXPECT_GT(lastLine.cpMin, firstEnd);

  Select(0, 0);
  Key(VK_RIGHT, {VK_SHIFT});
  Key(VK_RIGHT, {VK_SHIFT});
  EXPECT_EQ(Selection().cpMin, 0);
  EXPECT_EQ(Selection().cpMax, 2);
  Key(VK_LEFT);  // drops the selection at its start
  EXPECT_EQ(Selection().cpMax, 0);

  // A right-aligned paragraph ends at the right edge; a click on its first half lands before it.
  SetWindowText(rich, "rechts");
  PARAFORMAT right;
  right.dwMask = PFM_ALIGNMENT;
  right.wAlignment = PFA_RIGHT;
  SendMessage(rich, EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&right));
  Key(VK_END);
  // 199 is the last pixel column of the 200-pixel-wide control.
  EXPECT_EQ(Caret().x, 199);
  Key(VK_HOME);
  const int start = Caret().x;
  EXPECT_GT(start, 100);
  // One pixel past the first character's left edge is in its first half, so the click lands before
  // it at 0.
  qv::input::Click(rich, {start + 1, 5});
  Pump(dialog);
  EXPECT_EQ(Selection().cpMax, 0);
  qv::input::Click(rich, {5, 5});  // left of the text
  Pump(dialog);
  EXPECT_EQ(Selection().cpMax, 0);
}

// Opens the clipboard with no owner and returns an empty string when it can't be opened or holds
// no CF_TEXT.
std::string ClipboardText() {
  std::string text;
  if (!OpenClipboard(nullptr)) return text;
  if (HANDLE data = GetClipboardData(CF_TEXT)) text = static_cast<const char*>(GlobalLock(data));
  CloseClipboard();
  return text;
}

// Copies the text with its terminator into a movable block, which is then handed to the clipboard.
void PutOnClipboard(const std::string& text) {
  OpenClipboard(nullptr);
  EmptyClipboard();
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
  std::memcpy(GlobalLock(block), text.c_str(), text.size() + 1);
  GlobalUnlock(block);
  SetClipboardData(CF_TEXT, block);
  CloseClipboard();
}

TEST_F(RichEditControlTest, ClipboardKeysCopyCutAndPasteTextWithCrLfOutside) {
  SetWindowText(rich, "Eins\r\nZwei");
  Key('A', {VK_CONTROL});
  Key('C', {VK_CONTROL});
  // Ctrl+A selects everything, and the copy writes the single internal CR as CR LF.
  EXPECT_EQ(ClipboardText(), "Eins\r\nZwei");
  Select(0, 5);
  // Positions 0 to 5 are "Eins" plus its CR; Shift+Delete cuts them.
  Key(VK_DELETE, {VK_SHIFT});
  EXPECT_EQ(Text(), "Zwei");
  EXPECT_EQ(ClipboardText(), "Eins\r\n");

  SetEffects(SCF_ALL, CFM_BOLD, CFE_BOLD);
  Select(4, 4);
  PutOnClipboard("a\r\nb\nc");
  ClearLog();
  Key('V', {VK_CONTROL});
  // Both the CR LF and the bare LF of the pasted text become paragraph breaks.
  EXPECT_EQ(Text(), "Zweia\r\nb\r\nc");
  // a at 4, CR 5, b 6, CR 7, c 8, so the caret ends at 9.
  EXPECT_EQ(Selection().cpMin, 9);  // each paragraph's CR counts once
  // The paste is one change and gives one EN_UPDATE; there is no EN_CHANGE because the event mask
  // is still 0.
  EXPECT_EQ(CodesTo("D"), (Lines{"EN_UPDATE"}));
  Select(4, 9);
  EXPECT_TRUE(Format().dwEffects & CFE_BOLD);  // pasted text takes the format before it
  Select(0, 4);
  Key('X', {VK_CONTROL});
  // The cut "Zwei" is pasted twice at the start, where the cut left the caret.
  Key(VK_INSERT, {VK_SHIFT});
  Key(VK_INSERT, {VK_SHIFT});
  EXPECT_EQ(Text(), "ZweiZweia\r\nb\r\nc");
}

TEST_F(RichEditControlTest, AReadOnlyControlCopiesButNeitherCutsNorPastes) {
  SetWindowText(rich, "fest");
  // ES_READONLY is set directly on the style bits rather than by message.
  SetWindowLong(rich, GWL_STYLE, GetWindowLong(rich, GWL_STYLE) | ES_READONLY);
  PutOnClipboard("neu");
  Select(0, 4);
  Key('X', {VK_CONTROL});
  Key('V', {VK_CONTROL});
  EXPECT_EQ(Text(), "fest");
  EXPECT_EQ(ClipboardText(), "neu");
  // WM_COPY still works on a read-only control and replaces the clipboard text.
  SendMessage(rich, WM_COPY, 0, 0);
  EXPECT_EQ(ClipboardText(), "fest");
}

}  // namespace
