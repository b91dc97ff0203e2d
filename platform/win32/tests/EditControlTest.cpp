/*
 * Tests the edit control against the answers Windows gives: how it paints, notifies its parent,
 * selects, limits, refuses input when read-only, counts lines, handles Enter, shows its cue
 * banner, builds its context menu, asks for colours and undoes. Each test creates its edits as
 * children of the popup "D" made in SetUp, so their WM_COMMAND notifications and colour requests
 * reach that window. SelectionOf reads the selection into a comparable struct. The two clipboard
 * helpers write and read CF_TEXT. ChooseLabel answers the popup menu's blocking call by label and
 * records every label it was offered.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/win32/tests/support/ControlTest.h"
#include "platform/win32/BlockingCalls.h"
#include "platform/win32/Clipboard.h"
#include "platform/win32/DrawingRecorder.h"
#include "platform/system/GlobalMemory.h"
#include "platform/win32/Input.h"
#include "platform/runtime/Literal.h"
#include "platform/win32/Menu.h"
#include "platform/win32/StandardControls.h"

namespace {

using namespace qv::literals;
using Lines = std::vector<std::string>;

// Start and end as EM_GETSEL writes them through its two pointers; the defaulted == lets EXPECT_EQ
// compare whole selections.
struct Selection {
  DWORD start = 0;
  DWORD end = 0;
  friend bool operator==(const Selection&, const Selection&) = default;
};

Selection SelectionOf(HWND edit) {
  Selection selection;
  // The addresses of both fields go in wParam and lParam so the edit fills them; the packed return
  // value is not used here.
  SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&selection.start), reinterpret_cast<LPARAM>(&selection.end));
  return selection;
}

// Gives an empty string when the clipboard cannot be opened or holds no CF_TEXT; otherwise copies
// the locked text up to its first NUL.
std::string ClipboardText() {
  std::string text;
  if (!OpenClipboard(nullptr)) return text;
  if (HANDLE data = GetClipboardData(CF_TEXT)) text = static_cast<const char*>(GlobalLock(data));
  CloseClipboard();
  return text;
}

void PutOnClipboard(const std::string& text) {
  OpenClipboard(nullptr);
  EmptyClipboard();
  // One byte more than the text so the terminating NUL is copied too; once SetClipboardData
  // succeeds the clipboard owns the block, so it is not freed here.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
  std::memcpy(GlobalLock(block), text.c_str(), text.size() + 1);
  GlobalUnlock(block);
  SetClipboardData(CF_TEXT, block);
  CloseClipboard();
}

// Answers a popup menu with the item of the given label and keeps what was offered.
class ChooseLabel : public qv::Responder {
 public:
  explicit ChooseLabel(std::string label) : label_(std::move(label)) {}
  // All labels are recorded before any is chosen, so a test can check the menu even when the
  // wanted label is absent; then no answer is given.
  std::optional<qv::BlockingAnswer> Answer(const qv::BlockingCall& call) override {
    // Emptied first so each call's offer replaces the previous one, as one responder may answer
    // several menus.
    offered.clear();
    for (const qv::BlockingChoice& choice : call.choices) offered.push_back(choice.label);
    for (const qv::BlockingChoice& choice : call.choices)
      if (choice.label == label_) return qv::BlockingAnswer{choice.id, {}};
    return std::nullopt;
  }
  std::vector<std::string> offered;

 private:
  std::string label_;
};

class EditControlTest : public qv::test::ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    dialog = MakeWindow("D", WS_POPUP | WS_VISIBLE, nullptr, 0, {0, 0, 300, 200});
  }

  // The default rect places a 100 by 20 edit at the top left; tests with several edits pass their
  // own rects so the edits don't overlap.
  HWND Edit(const char* name, int id, DWORD style = 0, RECT rect = {0, 0, 100, 20}) {
    return Control(WC_EDIT, name, WS_CHILD | WS_VISIBLE | style, dialog, id, rect);
  }

  HWND dialog = nullptr;
};

// Painted again without an erase (a window shown over it went away, an update from code),
// the edit draws its text on its background filled first, never over the text drawn before,
// which made it look bold and smeared.
TEST_F(EditControlTest, ItsTextIsDrawnOnItsOwnBackgroundEvenWithoutAnErase) {
  const HWND edit = Edit("E", 101);
  SetWindowText(edit, "162.00");
  UpdateWindow(edit);
  // With FALSE no erase happens before the paint, so the background fill has to come from the
  // paint itself.
  for (const BOOL erase : {FALSE, TRUE}) {
    qv::WindowRecording(edit).Clear();
    InvalidateRect(edit, nullptr, erase);
    UpdateWindow(edit);
    const std::vector<qv::DrawCall>& calls = qv::WindowRecording(edit).Calls();
    RECT client;
    GetClientRect(edit, &client);
    // Only a fill covering exactly the client rect counts as the background.
    const auto fill = std::find_if(calls.begin(), calls.end(), [&](const qv::DrawCall& call) {
      return call.kind == qv::DrawCall::Kind::Fill && EqualRect(&call.rect, &client);
    });
    const auto text = std::find_if(calls.begin(), calls.end(),
                                   [](const qv::DrawCall& call) { return call.kind == qv::DrawCall::Kind::Text; });
    ASSERT_NE(text, calls.end()) << "erase " << erase;
    // Iterators compare by position in call order; a missing fill equals end(), which lies past
    // any found text, so this assertion also fails then.
    ASSERT_LT(fill, text) << "erase " << erase << ": no background under the text";
    EXPECT_EQ(fill->colour, GetSysColor(COLOR_WINDOW)) << "erase " << erase;
  }
}

TEST_F(EditControlTest, FocusMovesWithEachEditsNotificationInsideItsFocusMessage) {
  const HWND a = Edit("A", 101);
  const HWND b = Edit("B", 102, 0, {0, 30, 100, 50});
  SetFocus(a);
  Pump();
  ClearLog();
  SetFocus(b);
  // Each EN_ notification is sent while its edit is still inside its own focus message, hence the
  // indent; A's loss comes before B's gain.
  EXPECT_EQ(NamedLog({WM_KILLFOCUS, WM_SETFOCUS, WM_COMMAND}),
            (Lines{"A KILLFOCUS(B)", "  D COMMAND(101 EN_KILLFOCUS)",  //
                   "B SETFOCUS(A)", "  D COMMAND(102 EN_SETFOCUS)"}));
}

TEST_F(EditControlTest, UserEditsNotifySetTextOnlyInASingleLineEdit) {
  const HWND single = Edit("A", 101);
  const HWND multi = Edit("M", 103, ES_MULTILINE, {0, 30, 100, 80});
  SetFocus(single);
  Pump();
  ClearLog();
  qv::input::TypeText("x");
  Pump();
  SetWindowText(single, "neu");
  // The typed "x" gives one EN_UPDATE, EN_CHANGE pair and SetWindowText on the single-line edit
  // another, four lines in all.
  EXPECT_EQ(CodesTo("D"), (Lines{"EN_UPDATE", "EN_CHANGE", "EN_UPDATE", "EN_CHANGE"}));
  EXPECT_EQ(qv::GetWindowTextString(single), "neu");

  ClearLog();
  SetWindowText(multi, "a\r\nb");
  // On the multiline edit SetWindowText sends no WM_COMMAND at all.
  EXPECT_EQ(NamedLog({WM_COMMAND}), Lines{});
  EXPECT_EQ(qv::GetWindowTextString(multi), "a\r\nb");
}

TEST_F(EditControlTest, SetSelSelectsAllDropsTheSelectionAtMinusOneAndClampsPositions) {
  const HWND edit = Edit("A", 101);
  SetWindowText(edit, "abcdef");
  struct Step {
    int start;
    int end;
    Selection expected;
  };
  // The steps share one edit in order: {-1, 0} keeps the caret at 2 left by the reversed {4, 2}
  // step, and {10, 20} clamps both ends to the length 6.
  const Step steps[] = {
      {0, -1, {0, 6}},      // all
      {2, 4, {2, 4}},       //
      {4, 2, {2, 4}},       // the caret goes to 2
      {-1, 0, {2, 2}},      // the selection goes, the caret stays
      {3, 0xFFFF, {3, 6}},  // beyond the end: the end
      {10, 20, {6, 6}},
  };
  for (const Step& step : steps) {
    EXPECT_EQ(SendMessage(edit, EM_SETSEL, static_cast<WPARAM>(step.start), step.end), 1);  // as Windows answers
    EXPECT_EQ(SelectionOf(edit), step.expected) << step.start << "," << step.end;
  }
  // With null pointers EM_GETSEL still answers, start in the low word and end in the high word.
  EXPECT_EQ(SendMessage(edit, EM_GETSEL, 0, 0), MAKELRESULT(6, 6));
}

TEST_F(EditControlTest, TheLimitHoldsForTypingAndPastingButNotForSetText) {
  const HWND edit = Edit("A", 101);
  SendMessage(edit, EM_LIMITTEXT, 3, 0);
  EXPECT_EQ(SendMessage(edit, EM_GETLIMITTEXT, 0, 0), 3);
  // SetWindowText ignores the limit of 3: all six characters stay.
  SetWindowText(edit, "abcdef");
  EXPECT_EQ(qv::GetWindowTextString(edit), "abcdef");

  SetWindowText(edit, "ab");
  SendMessage(edit, EM_SETSEL, 2, 2);
  SetFocus(edit);
  Pump();
  ClearLog();
  // After "ab" only "x" fits; "y" is refused, which adds EN_MAXTEXT after the change for "x".
  qv::input::TypeText("xy");
  Pump();
  EXPECT_EQ(qv::GetWindowTextString(edit), "abx");
  EXPECT_EQ(CodesTo("D"), (Lines{"EN_UPDATE", "EN_CHANGE", "EN_MAXTEXT"}));

  PutOnClipboard("12345");
  // Removing "bx" from "abx" leaves "a", so only "12" of "12345" fits, giving "a12".
  SendMessage(edit, EM_SETSEL, 1, 3);  // replacing "bx" leaves room for two
  SendMessage(edit, WM_PASTE, 0, 0);
  EXPECT_EQ(qv::GetWindowTextString(edit), "a12");
}

TEST_F(EditControlTest, ReadOnlyIsTheStyleBitAndKeepsTheUserOut) {
  const HWND edit = Edit("A", 101);
  SetWindowText(edit, "fest");
  // EM_SETREADONLY answers nonzero and sets ES_READONLY in GWL_STYLE; the style bit itself is the
  // read-only state.
  EXPECT_TRUE(SendMessage(edit, EM_SETREADONLY, TRUE, 0));
  EXPECT_TRUE(GetWindowLong(edit, GWL_STYLE) & ES_READONLY);
  SetFocus(edit);
  Pump();
  ClearLog();
  qv::input::TypeText("x");
  qv::input::PressKey(VK_DELETE);
  Pump();
  EXPECT_EQ(qv::GetWindowTextString(edit), "fest");
  // Refused keys change nothing, so the dialog gets no notification.
  EXPECT_EQ(CodesTo("D"), Lines{});
  SetWindowText(edit, "neu");  // the program still may
  EXPECT_EQ(qv::GetWindowTextString(edit), "neu");
  SendMessage(edit, EM_SETREADONLY, FALSE, 0);
  EXPECT_FALSE(GetWindowLong(edit, GWL_STYLE) & ES_READONLY);
}

TEST_F(EditControlTest, LinesAreHardLineBreaksCountedAsTwoCharacters) {
  const HWND multi = Edit("M", 103, ES_MULTILINE, {0, 0, 200, 100});
  const HWND single = Edit("S", 104, 0, {0, 110, 200, 130});
  // "ab\r\n" takes 4 characters, "cde\r\n" 5, the empty "\r\n" 2, then "f", 12 in all.
  const char* text = "ab\r\ncde\r\n\r\nf";  // lines start at 0, 4, 9 and 11
  SetWindowText(multi, text);
  SetWindowText(single, text);
  EXPECT_EQ(SendMessage(multi, EM_GETLINECOUNT, 0, 0), 4);
  EXPECT_EQ(SendMessage(single, EM_GETLINECOUNT, 0, 0), 1);
  const std::pair<int, LRESULT> lineOfCharacter[] = {{0, 0}, {2, 0}, {4, 1}, {9, 2}, {11, 3}, {12, 3}, {2147483647, 3}};
  for (auto [position, line] : lineOfCharacter) {
    EXPECT_EQ(SendMessage(multi, EM_LINEFROMCHAR, static_cast<WPARAM>(position), 0), line) << position;
    EXPECT_EQ(SendMessage(single, EM_LINEFROMCHAR, static_cast<WPARAM>(position), 0), 0) << position;
  }
  const std::pair<int, LRESULT> lineIndex[] = {{0, 0}, {1, 4}, {2, 9}, {3, 11}, {4, -1}};
  for (auto [line, position] : lineIndex)
    EXPECT_EQ(SendMessage(multi, EM_LINEINDEX, static_cast<WPARAM>(line), 0), position) << line;
  // EM_LINELENGTH takes a character position, not a line: 5 lies in "cde" (3), 9 in the empty line
  // (0), 11 in "f" (1).
  const std::pair<int, LRESULT> lineLength[] = {{5, 3}, {9, 0}, {11, 1}};
  for (auto [position, length] : lineLength)
    EXPECT_EQ(SendMessage(multi, EM_LINELENGTH, static_cast<WPARAM>(position), 0), length) << position;
  SendMessage(multi, EM_SETSEL, 6, 6);
  EXPECT_EQ(SendMessage(multi, EM_LINELENGTH, static_cast<WPARAM>(-1), 0), 3);  // the caret's line
  // The single-line edit counts its whole text, CR LF pairs included: 12.
  EXPECT_EQ(SendMessage(single, EM_LINELENGTH, 0, 0), 12);
}

TEST_F(EditControlTest, EnterAddsALineOnlyWithWantReturn) {
  const HWND plain = Edit("M", 103, ES_MULTILINE, {0, 0, 200, 50});
  const HWND wanting = Edit("W", 104, ES_MULTILINE | ES_WANTRETURN, {0, 60, 200, 110});
  const HWND single = Edit("S", 105, 0, {0, 120, 200, 140});
  // Each edit gets "a", the caret after it, then Enter and "b"; where Enter adds nothing the text
  // reads "ab".
  for (HWND edit : {plain, wanting, single}) {
    SetWindowText(edit, "a");
    SendMessage(edit, EM_SETSEL, 1, 1);
    SetFocus(edit);
    qv::input::PressKey(VK_RETURN);
    qv::input::TypeText("b");
    Pump();
  }
  EXPECT_EQ(qv::GetWindowTextString(plain), "ab");
  EXPECT_EQ(qv::GetWindowTextString(wanting), "a\r\nb");
  EXPECT_EQ(qv::GetWindowTextString(single), "ab");
  // Position 3 follows "a\r\n", so one Backspace removes both CR and LF.
  SendMessage(wanting, EM_SETSEL, 3, 3);  // after the line break: Backspace takes it whole
  SetFocus(wanting);
  qv::input::PressKey(VK_BACK);
  Pump();
  EXPECT_EQ(qv::GetWindowTextString(wanting), "ab");
}

TEST_F(EditControlTest, TheCueBannerShowsWhileEmptyAndWhileFocusedOnlyWhenAsked) {
  const HWND edit = Edit("A", 101);
  // Repaints with an erase and returns the texts the paint drew.
  auto shown = [&] {
    qv::WindowRecording(edit).Clear();
    InvalidateRect(edit, nullptr, TRUE);
    UpdateWindow(edit);
    return qv::WindowRecording(edit).Texts();
  };
  // FALSE hides the banner while the edit has the focus; it is read back into a buffer of 16
  // WCHARs.
  EXPECT_TRUE(SendMessage(edit, EM_SETCUEBANNER, FALSE, reinterpret_cast<LPARAM>(u"Stra\u00DFe")));
  WCHAR back[16] = {};
  EXPECT_TRUE(SendMessage(edit, EM_GETCUEBANNER, reinterpret_cast<WPARAM>(back), 16));
  EXPECT_EQ(std::u16string(back), u"Stra\u00DFe");
  EXPECT_EQ(shown(), Lines{"Straße"_cp.data()});
  SetFocus(edit);
  // Focused and empty with FALSE: nothing is drawn.
  EXPECT_EQ(shown(), Lines{});
  SendMessage(edit, EM_SETCUEBANNER, TRUE, reinterpret_cast<LPARAM>(u"Stra\u00DFe"));
  EXPECT_EQ(shown(), Lines{"Straße"_cp.data()});
  SetWindowText(edit, "Weg");
  // Once there is text, the text is drawn instead of the banner.
  EXPECT_EQ(shown(), Lines{"Weg"});
  const HWND multi = Edit("M", 103, ES_MULTILINE, {0, 30, 100, 80});
  // A multiline edit refuses a cue banner and answers FALSE.
  EXPECT_FALSE(SendMessage(multi, EM_SETCUEBANNER, TRUE, reinterpret_cast<LPARAM>(u"x")));
}

TEST_F(EditControlTest, TheContextMenuOffersTheStandardCommandsTheEditCanDo) {
  const HWND edit = Edit("A", 101);
  SetWindowText(edit, "Hallo");
  SendMessage(edit, EM_SETSEL, 0, 2);
  PutOnClipboard("x");
  ChooseLabel copy("&Kopieren");
  qv::SetResponder(&copy);
  ClearLog();
  // Both coordinates 0xFFFF make lParam -1, the form a keyboard-opened context menu takes.
  SendMessage(edit, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(edit), MAKELPARAM(0xFFFF, 0xFFFF));
  // With two characters selected and text on the clipboard these five labels are offered in this
  // order; choosing the copy label puts "Ha" on the clipboard.
  EXPECT_EQ(copy.offered, (Lines{"&Ausschneiden", "&Kopieren", "&Einfügen"_cp.data(), "&Löschen"_cp.data(),
                                 "&Alles markieren"}));
  EXPECT_EQ(ClipboardText(), "Ha");
  EXPECT_EQ(Log({WM_CONTEXTMENU}), (Lines{"A CONTEXTMENU"}));  // not passed on to the parent

  ChooseLabel selectAll("&Alles markieren");
  qv::SetResponder(&selectAll);
  SendMessage(edit, EM_SETREADONLY, TRUE, 0);
  SendMessage(edit, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(edit), MAKELPARAM(0xFFFF, 0xFFFF));
  // Read-only, only the copy and select-all labels remain; choosing select-all selects all five
  // characters of "Hallo".
  EXPECT_EQ(selectAll.offered, (Lines{"&Kopieren", "&Alles markieren"}));
  EXPECT_EQ(SelectionOf(edit), (Selection{0, 5}));
}

TEST_F(EditControlTest, ReadOnlyAndDisabledEditsAskForStaticColours) {
  const HWND edit = Edit("A", 101);
  SetWindowText(edit, "x");
  std::vector<UINT> asked;
  // Records only the colour requests the dialog gets for this edit and answers nothing itself.
  onMessage = [&](HWND window, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
    if (window == dialog && (message == WM_CTLCOLOREDIT || message == WM_CTLCOLORSTATIC) &&
        reinterpret_cast<HWND>(lParam) == edit)
      asked.push_back(message);
    return std::nullopt;
  };
  auto colourMessages = [&] {
    asked.clear();
    InvalidateRect(edit, nullptr, TRUE);
    UpdateWindow(edit);
    return asked;
  };
  // Erasing the background and painting the text each ask the parent.
  EXPECT_EQ(colourMessages(), (std::vector<UINT>{WM_CTLCOLOREDIT, WM_CTLCOLOREDIT}));
  SendMessage(edit, EM_SETREADONLY, TRUE, 0);
  EXPECT_EQ(colourMessages(), (std::vector<UINT>{WM_CTLCOLORSTATIC, WM_CTLCOLORSTATIC}));
  // Read-only is cleared before disabling, so the static requests that follow come from the
  // disabled state alone.
  SendMessage(edit, EM_SETREADONLY, FALSE, 0);
  EnableWindow(edit, FALSE);
  EXPECT_EQ(colourMessages(), (std::vector<UINT>{WM_CTLCOLORSTATIC, WM_CTLCOLORSTATIC}));
}

TEST_F(EditControlTest, UndoTakesBackTheLastUserEdit) {
  const HWND edit = Edit("A", 101);
  SetWindowText(edit, "ab");
  // Text set by SetWindowText leaves nothing to undo.
  EXPECT_FALSE(SendMessage(edit, EM_CANUNDO, 0, 0));
  SendMessage(edit, EM_SETSEL, 2, 2);
  // wParam TRUE makes the replacement undoable, and it also sets the modify flag.
  SendMessage(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("cd"));
  EXPECT_EQ(qv::GetWindowTextString(edit), "abcd");
  EXPECT_TRUE(SendMessage(edit, EM_GETMODIFY, 0, 0));
  EXPECT_TRUE(SendMessage(edit, EM_UNDO, 0, 0));
  EXPECT_EQ(qv::GetWindowTextString(edit), "ab");
  // SetWindowText clears both the undo and the modify flag.
  SetWindowText(edit, "neu");
  EXPECT_FALSE(SendMessage(edit, EM_CANUNDO, 0, 0));
  EXPECT_FALSE(SendMessage(edit, EM_GETMODIFY, 0, 0));
}

}  // namespace
