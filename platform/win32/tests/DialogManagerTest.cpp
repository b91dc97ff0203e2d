/*
 * Checks the dialog manager with controls the tests define themselves: TestEdit answers only
 * WM_GETDLGCODE, and TestButton also sets its push-button type and turns BM_CLICK into a command,
 * so what is seen comes from the dialog code, not from standard controls. The tests cover template
 * creation and fonts, dialog units, Tab, arrows, Enter and Escape, default-button ids, the tab and
 * group walks over nested control parents, modal loops and their owners, short templates and
 * GetDlgItemInt. Most build a dialog from a TemplateWriter, pump it and clear the log, then
 * compare logged messages or the focus; modal tests queue their keys before
 * DialogBoxIndirectParam, whose loop reads them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/win32/tests/support/KernelTest.h"
#include "TemplateWriter.h"
#include "platform/runtime/CodePage.h"
#include "platform/system/GlobalMemory.h"
#include "platform/win32/DialogManager.h"
#include "platform/win32/GdiObjects.h"
#include "platform/win32/Metrics.h"
#include "platform/win32/Input.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Metrics.h"
#include "platform/win32/StandardControls.h"

namespace {

using qv::test::KernelTest;
using qv::test::TemplateWriter;
using Lines = std::vector<std::string>;

// Without DLGC_WANTTAB, Tab stays with the dialog manager; DLGC_HASSETSEL makes the manager select
// the text with EM_SETSEL on tabbing in, which DefWindowProc ignores but the log shows.
LRESULT EditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_GETDLGCODE) return DLGC_HASSETSEL | DLGC_WANTCHARS | DLGC_WANTARROWS;
  return DefWindowProc(window, message, wParam, lParam);
}

LRESULT ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const DWORD style = static_cast<DWORD>(GetWindowLong(window, GWL_STYLE));
  switch (message) {
    case WM_GETDLGCODE:
      // The push-button answers tell the manager which button is the default and which can become
      // it; the radio answer lets arrows click the button they reach.
      switch (style & BS_TYPEMASK) {
        case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        case BS_PUSHBUTTON: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        case BS_AUTORADIOBUTTON: return DLGC_BUTTON | DLGC_RADIOBUTTON;
        default: return DLGC_BUTTON;
      }
    case BM_SETSTYLE:
      // Only the type bits change; WS_TABSTOP, visibility and the rest of the style stay.
      SetWindowLong(window, GWL_STYLE, static_cast<LONG>((style & ~BS_TYPEMASK) | (wParam & BS_TYPEMASK)));
      return 0;
    case BM_CLICK:
      // BN_CLICKED is 0, which is why these commands log as COMMAND(id 0).
      SendMessage(GetParent(window), WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(window)), BN_CLICKED),
                  reinterpret_cast<LPARAM>(window));
      return 0;
    default:
      return DefWindowProc(window, message, wParam, lParam);
  }
}

class DialogManagerTest : public KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    const std::pair<const char*, WNDPROC> classes[] = {{"TestEdit", EditProc}, {"TestButton", ButtonProc}};
    // Registered after the base set-up of each test; template items and MakeWindow name these
    // classes.
    for (const auto& [name, proc] : classes) {
      WNDCLASSEX info;
      info.lpfnWndProc = proc;
      info.lpszClassName = name;
      RegisterClassEx(&info);
    }
  }

  // D with edits E1, E2, OK 1 (default) and Cancel 2.
  HWND MakeStandardDialog() {
    // The same layout as the standard-control tests but built from TestEdit and TestButton.
    TemplateWriter writer(WS_POPUP | WS_CAPTION | WS_VISIBLE, 200, 100, "D");
    writer.Item("TestEdit", "eins", 101, WS_TABSTOP, 5, 5, 80, 12)
        .Item("TestEdit", "zwei", 102, WS_TABSTOP, 5, 20, 80, 12)
        .Item("TestButton", "OK", IDOK, WS_TABSTOP | BS_DEFPUSHBUTTON, 5, 40, 50, 14)
        .Item("TestButton", "Abbrechen", IDCANCEL, WS_TABSTOP | BS_PUSHBUTTON, 60, 40, 50, 14);
    const HWND dialog = CreateDialogIndirectParam(nullptr, writer.Get(), nullptr, nullptr, 0);
    Pump(dialog);
    ClearLog();
    return dialog;
  }

  HWND Item(HWND dialog, int id) { return GetDlgItem(dialog, id); }
};

TEST_F(DialogManagerTest, ATemplateDialogIsCreatedThenGetsItsFontThenInitDialog) {
  onMessage = [this](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    // K is made while D handles WM_CREATE, so K's whole creation is logged inside D's.
    if (message == WM_CREATE && qv::GetWindowTextString(window) == "D") MakeWindow("K", WS_CHILD, window, 5);
    return std::nullopt;
  };
  TemplateWriter writer(WS_POPUP | WS_CAPTION, 100, 50, "D");
  const HWND dialog = CreateDialogIndirectParam(nullptr, writer.Get(), nullptr, nullptr, 0);
  ASSERT_NE(dialog, nullptr);
  // D's SIZE and MOVE follow its WM_CREATE; the font is set just before WM_INITDIALOG, the last
  // step.
  EXPECT_EQ(Log({WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SETFONT, WM_INITDIALOG}),
            (Lines{"D NCCREATE", "D CREATE", "  K NCCREATE", "  K CREATE", "  K SIZE", "  K MOVE", "D SIZE", "D MOVE",
                   "D SETFONT", "D INITDIALOG"}));
  // Without WS_VISIBLE in the template, creation does not show the dialog.
  EXPECT_FALSE(IsWindowVisible(dialog));
}

TEST_F(DialogManagerTest, TheTemplateFontDiesWithTheDialogAndAFontSetLaterSurvivesIt) {
  TemplateWriter writer(WS_POPUP | WS_CAPTION, 100, 50, "D");
  const HWND dialog = CreateDialogIndirectParam(nullptr, writer.Get(), nullptr, nullptr, 0);
  ASSERT_NE(dialog, nullptr);
  const auto templateFont = reinterpret_cast<HFONT>(SendMessage(dialog, WM_GETFONT, 0, 0));
  const LOGFONT logFont = qv::PointFont("Arial", 9);
  const HFONT own = CreateFontIndirect(&logFont);
  SendMessage(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(own), FALSE);
  DestroyWindow(dialog);
  LOGFONT read;
  // The template font is deleted with the dialog; the font given later with WM_SETFONT stays with
  // the caller and is still alive.
  EXPECT_EQ(GetObject(templateFont, sizeof read, &read), 0);
  EXPECT_EQ(GetObject(own, sizeof read, &read), static_cast<int>(sizeof read));
  DeleteObject(own);
}

TEST_F(DialogManagerTest, AClientSizeInPixelsComesBackWithinOneDialogUnit) {
  const SIZE units{LOWORD(GetDialogBaseUnits()), HIWORD(GetDialogBaseUnits())};
  const SIZE system = qv::DialogBaseUnitsOf(qv::PointFont("SYSTEM", 10));
  // The system font at 10 points gives the same base units as GetDialogBaseUnits.
  EXPECT_EQ(system, units);
  const SIZE sizes[] = {{300, 200}, {301, 199}, {77, 33}};
  for (const SIZE& pixels : sizes) {
    // Pixels to dialog units as the layout converts them: rounded to nearest.
    const short cx = static_cast<short>(pixels.cx * 4.0 / units.cx + 0.5);
    // With 8×16 base units, 301 pixels is 150.5 + 0.5, so 151 units and 302 pixels back; 199 is
    // 99.5 + 0.5, so 100 units and 200 pixels.
    const short cy = static_cast<short>(pixels.cy * 8.0 / units.cy + 0.5);
    TemplateWriter writer(WS_POPUP | WS_CAPTION | WS_SYSMENU, cx, cy, "D");
    const HWND dialog = CreateDialogIndirectParam(nullptr, writer.Get(), nullptr, nullptr, 0);
    RECT client;
    GetClientRect(dialog, &client);
    // A dialog unit is units.cx / 4 pixels across and units.cy / 8 down; the 1-pixel misses above
    // stay within it, as 1 × 4 ≤ 8 and 1 × 8 ≤ 16.
    EXPECT_LE(std::abs(client.right - pixels.cx) * 4, units.cx) << pixels.cx;
    EXPECT_LE(std::abs(client.bottom - pixels.cy) * 8, units.cy) << pixels.cy;
    DestroyWindow(dialog);
  }
}

TEST_F(DialogManagerTest, TabMovesToTheNextTabStopAndSelectsItsText) {
  const HWND dialog = MakeStandardDialog();
  EXPECT_EQ(GetFocus(), Item(dialog, 101));
  qv::input::PressKey(VK_TAB);
  Pump(dialog);
  EXPECT_EQ(GetFocus(), Item(dialog, 102));
  // The text is selected before the edit gets the focus.
  EXPECT_EQ(Log({EM_SETSEL, WM_SETFOCUS}), (Lines{"  zwei EM_SETSEL", "  zwei SETFOCUS(eins)"}));
  qv::input::PressKeyWith({VK_SHIFT}, VK_TAB);
  // Two steps back from E2: E1, then Cancel by wrapping.
  qv::input::PressKeyWith({VK_SHIFT}, VK_TAB);
  Pump(dialog);
  EXPECT_EQ(GetFocus(), Item(dialog, IDCANCEL));  // wrapped backwards
  qv::input::PressKey(VK_TAB);
  Pump(dialog);
  EXPECT_EQ(GetFocus(), Item(dialog, 101));
  PostMessage(dialog, WM_NEXTDLGCTL, 0, 0);  // a posted move runs after the current handler
  EXPECT_EQ(GetFocus(), Item(dialog, 101));
  Pump(dialog);
  EXPECT_EQ(GetFocus(), Item(dialog, 102));
}

TEST_F(DialogManagerTest, EnterEscapeAndTheCloseBoxSendOkAndCancel) {
  const HWND dialog = MakeStandardDialog();
  qv::input::PressKey(VK_RETURN);
  qv::input::PressKey(VK_ESCAPE);
  Pump(dialog);
  SendMessage(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
  Pump(dialog);
  // With no dialog procedure nothing ends D, so it is still alive after three commands.
  EXPECT_EQ(Log({WM_COMMAND}), (Lines{"D COMMAND(1 0)", "D COMMAND(2 0)", "D COMMAND(2 0)"}));
  EXPECT_TRUE(IsWindow(dialog));
}

TEST_F(DialogManagerTest, EnterClicksTheFocusedPushButtonElseTheEnabledDefault) {
  const HWND dialog = MakeStandardDialog();
  SetFocus(Item(dialog, IDCANCEL));
  // Cancel has the focus and is a push button, so Enter clicks it rather than OK.
  qv::input::PressKey(VK_RETURN);
  Pump(dialog);
  SetFocus(Item(dialog, 101));
  // With an edit focused, Enter goes to the default id, now Cancel.
  SendMessage(dialog, DM_SETDEFID, IDCANCEL, 0);
  qv::input::PressKey(VK_RETURN);
  Pump(dialog);
  EnableWindow(Item(dialog, IDCANCEL), FALSE);
  qv::input::PressKey(VK_RETURN);  // a disabled default: nothing
  Pump(dialog);
  EXPECT_EQ(Log({WM_COMMAND}), (Lines{"D COMMAND(2 0)", "D COMMAND(2 0)"}));
}

TEST_F(DialogManagerTest, AControlWantingTabGetsItAndKeepsTheFocus) {
  const HWND dialog = MakeStandardDialog();
  const HWND first = Item(dialog, 101);
  onMessage = [&](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (window == first && message == WM_GETDLGCODE) return DLGC_WANTTAB | DLGC_HASSETSEL;
    return std::nullopt;
  };
  qv::input::PressKey(VK_TAB);
  Pump(dialog);
  EXPECT_EQ(GetFocus(), first);
  EXPECT_EQ(Log({WM_KEYDOWN}), (Lines{"eins KEYDOWN"}));
}

TEST_F(DialogManagerTest, AControlWantingAllKeysKeepsEnterAndEscape) {
  const HWND dialog = MakeStandardDialog();
  const HWND first = Item(dialog, 101);
  onMessage = [&](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    // DLGC_WANTALLKEYS keeps Enter and Escape from the manager: both reach E1 as keys and no
    // command is sent.
    if (window == first && message == WM_GETDLGCODE) return DLGC_WANTALLKEYS;
    return std::nullopt;
  };
  qv::input::PressKey(VK_RETURN);
  qv::input::PressKey(VK_ESCAPE);
  Pump(dialog);
  EXPECT_EQ(Log({WM_KEYDOWN, WM_COMMAND}), (Lines{"eins KEYDOWN", "eins KEYDOWN"}));
}

TEST_F(DialogManagerTest, AReactivatedDialogGivesTheFocusBackToItsControl) {
  const HWND dialog = MakeStandardDialog();
  SetFocus(Item(dialog, 102));
  // The popup takes activation and the focus; reactivating D restores the control it had, E2, not
  // its first tab stop.
  const HWND other = MakeWindow("O", WS_POPUP | WS_VISIBLE, nullptr, 0, {0, 0, 50, 50});
  EXPECT_EQ(GetFocus(), other);
  SetActiveWindow(dialog);
  EXPECT_EQ(GetFocus(), Item(dialog, 102));
}

TEST_F(DialogManagerTest, SettingTheDefaultIdRestylesOldAndNewDefaultButtons) {
  const HWND dialog = MakeStandardDialog();
  // OK's BS_DEFPUSHBUTTON style makes it the default id found.
  EXPECT_EQ(SendMessage(dialog, DM_GETDEFID, 0, 0), MAKELRESULT(IDOK, DC_HASDEFID));
  SendMessage(dialog, DM_SETDEFID, IDCANCEL, 0);
  // The old default is restyled before the new one, both from inside DM_SETDEFID.
  EXPECT_EQ(Log({DM_SETDEFID, BM_SETSTYLE}), (Lines{"D DM_SETDEFID", "  OK BM_SETSTYLE", "  Abbrechen BM_SETSTYLE"}));
  EXPECT_EQ(GetWindowLong(Item(dialog, IDOK), GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON);
  EXPECT_EQ(GetWindowLong(Item(dialog, IDCANCEL), GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
  EXPECT_EQ(SendMessage(dialog, DM_GETDEFID, 0, 0), MAKELRESULT(IDCANCEL, DC_HASDEFID));
}

TEST_F(DialogManagerTest, EnterFindsTheDefaultButtonInsideAControlParent) {
  TemplateWriter writer(WS_POPUP | WS_VISIBLE, 200, 120, "D");
  writer.Item("TestEdit", "E1", 101, WS_TABSTOP, 5, 5, 80, 12)
      .Item("Recorder", "Sub", 200, 0, 5, 20, 150, 40, WS_EX_CONTROLPARENT);
  const HWND dialog = CreateDialogIndirectParam(nullptr, writer.Get(), nullptr, nullptr, 0);
  // Seven, id 7, sits inside the control parent Sub, not directly in D.
  const HWND seven = MakeWindow("Seven", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, Item(dialog, 200), 7,
                                {0, 0, 50, 20}, 0, "TestButton");
  Pump(dialog);
  SendMessage(dialog, DM_SETDEFID, 7, 0);
  EXPECT_EQ(GetWindowLong(seven, GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);  // it looks the default
  SetFocus(Item(dialog, 101));
  ClearLog();
  qv::input::PressKey(VK_RETURN);
  Pump(dialog);
  // Enter sends the default id to D although the button is a grandchild.
  EXPECT_EQ(Log({WM_COMMAND}), (Lines{"D COMMAND(7 0)"}));
}

TEST_F(DialogManagerTest, EnterSendsTheDefaultIdWhereverItsWindowIsOrWithoutOne) {
  TemplateWriter writer(WS_POPUP | WS_VISIBLE, 200, 120, "D");
  writer.Item("TestEdit", "E1", 101, WS_TABSTOP, 5, 5, 80, 12).Item("Recorder", "Sub", 200, 0, 5, 20, 150, 40);
  const HWND dialog = CreateDialogIndirectParam(nullptr, writer.Get(), nullptr, nullptr, 0);
  // Sub is a plain container here, and G, id 300, lies inside Inner, two levels below Sub.
  const HWND inner = MakeWindow("Inner", WS_CHILD | WS_VISIBLE, Item(dialog, 200), 201, {0, 0, 100, 30});
  const HWND grandchild = MakeWindow("G", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, inner, 300, {0, 0, 50, 20}, 0,
                                     "TestButton");
  Pump(dialog);
  EXPECT_EQ(SendMessage(dialog, DM_GETDEFID, 0, 0), MAKELONG(IDOK, DC_HASDEFID));  // none: IDOK
  // Each press starts from E1 with a clear log and answers the commands D got.
  const auto enter = [&] {
    SetFocus(Item(dialog, 101));
    ClearLog();
    qv::input::PressKey(VK_RETURN);
    Pump(dialog);
    return Log({WM_COMMAND});
  };
  SendMessage(dialog, DM_SETDEFID, 300, 0);
  // The id is sent though its window sits inside plain containers.
  EXPECT_EQ(enter(), (Lines{"D COMMAND(300 0)"}));
  SendMessage(dialog, DM_SETDEFID, 0xdead, 0);
  // 0xdead is 57005; no window in D has that id, and Enter still sends it.
  EXPECT_EQ(enter(), (Lines{"D COMMAND(57005 0)"}));
  SendMessage(dialog, DM_SETDEFID, 300, 0);
  EnableWindow(grandchild, FALSE);
  EXPECT_EQ(enter(), (Lines{}));  // a disabled default button takes Enter without a command
}

TEST_F(DialogManagerTest, TabAndGroupOrderOverGroupsControlParentsAndAPlainContainer) {
  // Flattened: A, [B, C], [P1, Q1 (in Q inside P), N], [D, E]; A belongs to the last group.
  // N is a plain container: its child N1 is not entered.
  TemplateWriter writer(WS_POPUP | WS_VISIBLE, 200, 200, "D");
  writer.Item("Recorder", "A", 101, WS_TABSTOP, 0, 0, 10, 10)
      .Item("Recorder", "B", 102, WS_TABSTOP | WS_GROUP, 0, 10, 10, 10)
      .Item("Recorder", "C", 103, 0, 0, 20, 10, 10)
      .Item("Recorder", "P", 200, 0, 0, 30, 100, 50, WS_EX_CONTROLPARENT)
      .Item("Recorder", "N", 300, WS_TABSTOP, 0, 90, 100, 20)
      .Item("Recorder", "D4", 104, WS_TABSTOP | WS_GROUP, 0, 120, 10, 10)
      .Item("Recorder", "E", 105, 0, 0, 130, 10, 10);
  const HWND dialog = CreateDialogIndirectParam(nullptr, writer.Get(), nullptr, nullptr, 0);
  // The empty name stands for no window, so rows can start from nullptr or expect it.
  std::map<std::string, HWND> w = {{"", nullptr}};
  for (const auto& [name, id] : std::vector<std::pair<std::string, int>>{
           {"A", 101}, {"B", 102}, {"C", 103}, {"P", 200}, {"N", 300}, {"D4", 104}, {"E", 105}})
    w[name] = Item(dialog, id);
  // P1 starts a group in P; Q, a control parent inside P, holds Q1; N1 is a tab stop inside the
  // plain container N.
  w["P1"] = MakeWindow("P1", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_GROUP, w["P"], 201);
  w["Q"] = MakeWindow("Q", WS_CHILD | WS_VISIBLE, w["P"], 210, {0, 20, 90, 40}, WS_EX_CONTROLPARENT);
  w["Q1"] = MakeWindow("Q1", WS_CHILD | WS_VISIBLE | WS_TABSTOP, w["Q"], 211);
  w["N1"] = MakeWindow("N1", WS_CHILD | WS_VISIBLE | WS_TABSTOP, w["N"], 301);
  w["D"] = dialog;
  struct Row {
    const char* from;
    BOOL previous;
    const char* tab;    // GetNextDlgTabItem
    const char* group;  // GetNextDlgGroupItem
  };
  // From A: the next tab stop is B and the previous wraps to D4; A's group runs D4, E, A, so its
  // next group item wraps to D4 and its previous is E. From no window the previous tab item is
  // nullptr.
  const Row rows[] = {
      {"", FALSE, "A", "A"},     {"", TRUE, "", "A"},       {"A", FALSE, "B", "D4"},  {"A", TRUE, "D4", "E"},
      {"B", FALSE, "P1", "C"},   {"B", TRUE, "A", "C"},     {"C", FALSE, "P1", "B"},  {"P1", FALSE, "Q1", "Q1"},
      {"Q1", FALSE, "N", "N"},   {"N", FALSE, "D4", "P1"},  {"P1", TRUE, "B", "N"},   {"D4", FALSE, "A", "E"},
      {"D4", TRUE, "N", "A"},    {"E", FALSE, "A", "A"},    {"N1", FALSE, "D4", "N1"},
      // The dialog itself counts as no control; a control outside the walk answers itself.
      {"D", FALSE, "A", "A"},    {"D", TRUE, "", "A"},      {"N1", TRUE, "Q1", "N1"},
  };
  for (const Row& row : rows) {
    // For the tab walk N1 stands where its container N stands, so it answers D4 next and Q1 back.
    EXPECT_EQ(GetNextDlgTabItem(dialog, w[row.from], row.previous), w[row.tab]) << row.from << " " << row.previous;
    EXPECT_EQ(GetNextDlgGroupItem(dialog, w[row.from], row.previous), w[row.group]) << row.from << " " << row.previous;
  }
}

TEST_F(DialogManagerTest, WithoutAnotherCandidateTheControlItselfAndOutsideTheDialogNothing) {
  // X (disabled, first), Y (the only tab stop), Z; a group Y, Z whose Z is hidden.
  TemplateWriter writer(WS_POPUP | WS_VISIBLE, 200, 100, "D");
  writer.Item("Recorder", "X", 101, WS_GROUP | WS_DISABLED, 0, 0, 10, 10)
      .Item("Recorder", "Y", 102, WS_TABSTOP | WS_GROUP, 0, 10, 10, 10)
      .Item("Recorder", "Z", 103, 0, 0, 20, 10, 10);
  const HWND dialog = CreateDialogIndirectParam(nullptr, writer.Get(), nullptr, nullptr, 0);
  const HWND x = Item(dialog, 101), y = Item(dialog, 102), z = Item(dialog, 103);
  // With Z hidden, Y is the only usable member of its group as well as the only tab stop.
  ShowWindow(z, SW_HIDE);
  const HWND outside = MakeWindow("O", WS_POPUP | WS_VISIBLE);
  struct Row {
    const char* name;
    HWND answer;
    HWND expected;
  };
  const Row rows[] = {
      {"next tab item of the only tab stop", GetNextDlgTabItem(dialog, y, FALSE), y},
      {"previous tab item of the last control", GetNextDlgTabItem(dialog, z, TRUE), y},
      {"next group item at the group's end", GetNextDlgGroupItem(dialog, z, FALSE), y},
      {"previous group item of the only usable member", GetNextDlgGroupItem(dialog, y, TRUE), y},
      {"first group item when the first control is disabled", GetNextDlgGroupItem(dialog, nullptr, FALSE), x},
      {"group item of a window outside the dialog", GetNextDlgGroupItem(dialog, outside, FALSE), nullptr},
      {"tab item of a window outside the dialog", GetNextDlgTabItem(dialog, outside, FALSE), y},
  };
  // Each failure prints the row's description.
  for (const Row& row : rows) EXPECT_EQ(row.answer, row.expected) << row.name;
}

TEST_F(DialogManagerTest, IsDialogMessageMovesTheFocusOnTabInAPlainWindow) {
  // F is a plain overlapped window, not a dialog; the pump still moves the focus between its tab
  // stops on Tab.
  const HWND frame = MakeWindow("F", WS_OVERLAPPED | WS_VISIBLE, nullptr, 0, {0, 0, 300, 200});
  const HWND one = MakeWindow("One", WS_CHILD | WS_VISIBLE | WS_TABSTOP, frame, 1, {0, 0, 80, 20}, 0, "TestEdit");
  const HWND two = MakeWindow("Two", WS_CHILD | WS_VISIBLE | WS_TABSTOP, frame, 2, {0, 30, 80, 20}, 0, "TestEdit");
  SetFocus(one);
  qv::input::PressKey(VK_TAB);
  Pump(frame);
  EXPECT_EQ(GetFocus(), two);
  qv::input::PressKeyWith({VK_SHIFT}, VK_TAB);
  Pump(frame);
  EXPECT_EQ(GetFocus(), one);
}

TEST_F(DialogManagerTest, TabEntersControlParentsAndArrowsStayInTheirGroup) {
  TemplateWriter writer(WS_POPUP | WS_VISIBLE, 200, 120, "D");
  writer.Item("TestEdit", "E1", 101, WS_TABSTOP | WS_GROUP, 5, 5, 80, 12)
      .Item("Recorder", "Sub", 200, 0, 5, 20, 150, 40, WS_EX_CONTROLPARENT)
      .Item("TestButton", "R1", 111, WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 5, 70, 40, 10)
      .Item("TestButton", "R2", 112, BS_AUTORADIOBUTTON, 5, 80, 40, 10)
      .Item("TestButton", "R3", 113, BS_AUTORADIOBUTTON, 5, 90, 40, 10)
      .Item("TestEdit", "E2", 102, WS_TABSTOP | WS_GROUP, 5, 100, 80, 12);
  const HWND dialog = CreateDialogIndirectParam(nullptr, writer.Get(), nullptr, nullptr, 0);
  // Inner is Sub's only child and a tab stop, so the walk enters Sub between E1 and R1.
  const HWND inner = MakeWindow("Inner", WS_CHILD | WS_VISIBLE | WS_TABSTOP, Item(dialog, 200), 201, {0, 0, 50, 20});
  Pump(dialog);
  EXPECT_EQ(GetNextDlgTabItem(dialog, Item(dialog, 101), FALSE), inner);
  EXPECT_EQ(GetNextDlgTabItem(dialog, inner, FALSE), Item(dialog, 111));
  SetFocus(Item(dialog, 112));
  ClearLog();
  // Arrows stay in R1 to R3 and click each button they reach: R3, then R1 by wrapping.
  qv::input::PressKey(VK_DOWN);
  qv::input::PressKey(VK_DOWN);
  Pump(dialog);
  EXPECT_EQ(GetFocus(), Item(dialog, 111));  // wrapped within the group
  EXPECT_EQ(Log({BM_CLICK}), (Lines{"R3 BM_CLICK", "R1 BM_CLICK"}));
  EnableWindow(Item(dialog, 112), FALSE);
  // A disabled R2 is skipped, so R1's next group item is R3.
  EXPECT_EQ(GetNextDlgGroupItem(dialog, Item(dialog, 111), FALSE), Item(dialog, 113));
}

INT_PTR OkEndsWithSeven(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  // TRUE lets the manager focus the first tab stop; IDOK ends with 7, and any other command,
  // Cancel too, does not end the dialog.
  if (message == WM_INITDIALOG) return TRUE;
  if (message == WM_COMMAND && LOWORD(wParam) == IDOK) return EndDialog(dialog, 7);
  return FALSE;
}

TEST_F(DialogManagerTest, TheModalLoopDisablesTheOwnerUntilTheDialogEnds) {
  const HWND owner = MakeWindow("Owner", WS_OVERLAPPED | WS_VISIBLE, nullptr, 0, {0, 0, 300, 300});
  TemplateWriter writer(WS_POPUP | WS_CAPTION, 100, 50, "D");
  writer.Item("TestEdit", "E1", 101, WS_TABSTOP, 5, 5, 80, 12);
  bool ownerDisabledInside = false;
  onMessage = [&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    // Records whether the owner is already disabled while the dialog handles WM_INITDIALOG.
    if (message == WM_INITDIALOG) ownerDisabledInside = !IsWindowEnabled(owner);
    return std::nullopt;
  };
  // With no default button the queued Return sends IDOK, which ends the dialog with 7.
  qv::input::PressKey(VK_RETURN);
  ClearLog();
  EXPECT_EQ(DialogBoxIndirectParam(nullptr, writer.Get(), owner, OkEndsWithSeven, 0), 7);
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_EQ(GetActiveWindow(), owner);
  // Two ENABLE messages: the owner disabled once the dialog stands, enabled again as it ends.
  EXPECT_EQ(Log({WM_ENABLE}), (Lines{"Owner ENABLE", "Owner ENABLE"}));
  EXPECT_EQ(Log({EM_SETSEL}), (Lines{"E1 EM_SETSEL"}));  // the answer TRUE focused the first tab stop
  EXPECT_FALSE(ownerDisabledInside);  // disabled only once the dialog stands
}

// A modal box closing gives the focus back to the control of its owner that had it: for a
// plain window (the main frame, whose form is a child) and for a dialog, whether the loop
// disabled the owner once its box stood (the dialog manager's) or before (the forms' loops,
// which disable first, so the owner holds no focus when it is deactivated).
TEST_F(DialogManagerTest, AnOwnerGivesTheFocusBackToItsControlAfterAModalBox) {
  struct Owner {
    const char* name;
    std::function<HWND(HWND& owner)> make;  // answers the control that has the focus
  };
  const Owner owners[] = {
      {"plain window",
       [&](HWND& owner) {
         owner = MakeWindow("Frame", WS_OVERLAPPED | WS_VISIBLE, nullptr, 0, {0, 0, 300, 300});
         // The field sits in a pane, so the focus to give back is two levels below the frame.
         const HWND pane = MakeWindow("Pane", WS_CHILD | WS_VISIBLE, owner, 0xE900, {0, 0, 300, 300});
         return MakeWindow("Field", WS_CHILD | WS_VISIBLE | WS_TABSTOP, pane, 144, {5, 5, 80, 20});
       }},
      {"dialog",
       [&](HWND& owner) {
         owner = MakeStandardDialog();
         return Item(owner, 102);
       }},
  };
  struct Loop {
    const char* name;
    std::function<void(HWND owner)> run;
  };
  const Loop loops[] = {
      {"dialog manager, ended by Return",
       [&](HWND owner) {
         TemplateWriter writer(WS_POPUP | WS_CAPTION, 100, 50, "Box");
         writer.Item("TestButton", "OK", IDOK, WS_TABSTOP | BS_DEFPUSHBUTTON, 5, 5, 50, 14);
         // Return is queued before the box exists and clicks its OK once the loop reads it.
         qv::input::PressKey(VK_RETURN);
         EXPECT_EQ(DialogBoxIndirectParam(nullptr, writer.Get(), owner, OkEndsWithSeven, 0), 7);
       }},
      {"owner disabled first",
       [&](HWND owner) {
         // The owner is disabled before the box is shown and enabled before it is destroyed.
         EnableWindow(owner, FALSE);
         const HWND box = MakeWindow("Box", WS_POPUP | WS_VISIBLE, owner, 0, {10, 10, 100, 60});
         SetActiveWindow(box);
         EXPECT_EQ(GetActiveWindow(), box);
         EnableWindow(owner, TRUE);
         DestroyWindow(box);
       }},
  };
  // Every owner kind runs with every loop, four cases, each with a fresh owner destroyed at the
  // end.
  for (const Owner& kind : owners) {
    for (const Loop& loop : loops) {
      SCOPED_TRACE(std::string(kind.name) + ", " + loop.name);
      HWND owner = nullptr;
      const HWND field = kind.make(owner);
      SetFocus(field);
      ASSERT_EQ(GetFocus(), field);
      loop.run(owner);
      EXPECT_EQ(GetActiveWindow(), owner);
      EXPECT_EQ(GetFocus(), field);
      DestroyWindow(owner);
    }
  }
}

INT_PTR CloseDestroys(HWND dialog, UINT message, WPARAM, LPARAM) {
  // The close is posted, so it runs inside the modal loop after WM_INITDIALOG returns.
  if (message == WM_INITDIALOG) PostMessage(dialog, WM_CLOSE, 0, 0);
  if (message == WM_CLOSE) DestroyWindow(dialog);
  // TRUE for WM_CLOSE keeps the default handling from sending IDCANCEL; the dialog is destroyed
  // without EndDialog.
  return message == WM_INITDIALOG || message == WM_CLOSE;
}

TEST_F(DialogManagerTest, AModalDialogThatDestroysItselfOnCloseAnswersZero) {
  TemplateWriter writer(WS_POPUP | WS_CAPTION, 100, 50, "D");
  // Destroyed without EndDialog, the dialog makes DialogBoxIndirectParam answer 0.
  EXPECT_EQ(DialogBoxIndirectParam(nullptr, writer.Get(), nullptr, CloseDestroys, 0), 0);
  // DESTROY and NCDESTROY come from inside the CLOSE handler.
  EXPECT_EQ(Log({WM_CLOSE, WM_DESTROY, WM_NCDESTROY}), (Lines{"D CLOSE", "  D DESTROY", "  D NCDESTROY"}));
}

// Given the focus itself, a dialog hands it to the control it saved (else its first tab
// stop) as the dialog manager does: WM_GETDLGCODE, then EM_SETSEL(0, -1) for an edit.
TEST_F(DialogManagerTest, ADialogGivenTheFocusSelectsItsEditsTextBeforeHandingItOn) {
  const HWND dialog = MakeStandardDialog();
  const HWND first = Item(dialog, 101);
  MakeWindow("O", WS_POPUP | WS_VISIBLE, nullptr, 0, {0, 0, 50, 50});
  std::vector<std::pair<WPARAM, LPARAM>> selections;
  onMessage = [&](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
    if (window == first && message == EM_SETSEL) selections.emplace_back(wParam, lParam);
    return std::nullopt;
  };
  ClearLog();
  SetFocus(dialog);
  EXPECT_EQ(GetFocus(), first);
  const Lines log = Log({WM_GETDLGCODE, EM_SETSEL, WM_KILLFOCUS, WM_SETFOCUS});
  // Only entries from D's own SETFOCUS on are compared; what comes before it is not checked.
  const Lines handedOn(std::find(log.begin(), log.end(), "D SETFOCUS(eins)"), log.end());
  ASSERT_GE(handedOn.size(), 5u) << ::testing::PrintToString(log);
  EXPECT_EQ(Lines(handedOn.begin(), handedOn.begin() + 5),
            (Lines{"D SETFOCUS(eins)", "  eins GETDLGCODE", "  eins EM_SETSEL", "  D KILLFOCUS(eins)",
                   "  eins SETFOCUS(D)"}));
  // EM_SETSEL is sent once, with 0 and -1: the whole text.
  EXPECT_EQ(selections, (std::vector<std::pair<WPARAM, LPARAM>>{{0, -1}}));
}

TEST_F(DialogManagerTest, AModalDialogNothingCanEndIsCancelledAndTheQuitPassedOn) {
  TemplateWriter writer(WS_POPUP | WS_CAPTION, 100, 50, "D");
  // No key is queued and only IDOK ends the dialog; the loop answers IDCANCEL and leaves WM_QUIT
  // in the queue for the caller's own loop.
  EXPECT_EQ(DialogBoxIndirectParam(nullptr, writer.Get(), nullptr, OkEndsWithSeven, 0), IDCANCEL);
  MSG msg;
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_QUIT);
}

TEST_F(DialogManagerTest, ATemplateCutShortIsRefusedAtEveryLengthAndNeverReadPast) {
  TemplateWriter writer(WS_POPUP, 200, 100, "Dialog");
  writer.Item("Edit", "eins", 101, WS_TABSTOP, 5, 5, 80, 12).Item("Button", "OK", IDOK, BS_DEFPUSHBUTTON, 5, 40, 50, 14);
  const auto* whole = reinterpret_cast<const BYTE*>(writer.Get());
  // Every prefix from empty to the whole template is tried.
  for (size_t length = 0; length <= writer.Size(); ++length) {
    // A block of exactly that length, so that the sanitizer sees any read beyond it.
    const auto cut = std::make_unique<BYTE[]>(length);
    std::copy(whole, whole + length, cut.get());
    const auto parsed = qv::ParseDialogTemplate(cut.get(), length);
    // Any shorter block fails; only the whole one parses, with both items.
    if (length < writer.Size()) {
      EXPECT_FALSE(parsed) << length;
    } else {
      ASSERT_TRUE(parsed);
      EXPECT_EQ(parsed->items.size(), 2u);
    }
  }
  // A template in a global memory block (as read from a file) is read within the block,
  // an empty block too.
  const HGLOBAL block = GlobalAlloc(GMEM_FIXED, writer.Size() - 1);
  std::copy(whole, whole + writer.Size() - 1, static_cast<BYTE*>(GlobalLock(block)));
  EXPECT_EQ(CreateDialogIndirect(nullptr, static_cast<const DLGTEMPLATE*>(block), nullptr, nullptr), nullptr);
  GlobalFree(block);
  const HGLOBAL empty = GlobalAlloc(GMEM_FIXED, 0);
  // This overload reads the block's own size, here zero.
  EXPECT_FALSE(qv::ParseDialogTemplate(empty));
  GlobalFree(empty);
}

TEST_F(DialogManagerTest, ItemNumbersAreDigitsAfterLeadingSpaces) {
  const HWND dialog = MakeStandardDialog();
  struct Case {
    const char* text;
    BOOL isSigned;
    BOOL translated;
    UINT value;
  };
  // Unsigned, -7 fails; signed it is -7 stored as a UINT. 4294967296 is one past the UINT range
  // and 4294967295 fits; signed, 2147483647 is the largest int, 2147483648 is past it, and
  // -2147483648, the smallest, is 0x80000000.
  const Case cases[] = {{"  42", FALSE, TRUE, 42},   {"-7", TRUE, TRUE, static_cast<UINT>(-7)},
                        {"-7", FALSE, FALSE, 0},     {"12a", FALSE, FALSE, 0},
                        {"", FALSE, FALSE, 0},       {"4294967296", FALSE, FALSE, 0},
                        {"4294967295", FALSE, TRUE, 4294967295u},
                        {"2147483647", TRUE, TRUE, 2147483647u},
                        {"2147483648", TRUE, FALSE, 0},  // outside int in signed mode
                        {"-2147483648", TRUE, TRUE, 0x80000000u},
                        {"-2147483649", TRUE, FALSE, 0}};
  for (const Case& each : cases) {
    SetDlgItemText(dialog, 101, each.text);
    // The flag starts opposite to the expected one, so each row proves GetDlgItemInt wrote it.
    BOOL translated = !each.translated;
    EXPECT_EQ(GetDlgItemInt(dialog, 101, &translated, each.isSigned), each.value) << each.text;
    EXPECT_EQ(translated, each.translated) << each.text;
  }
  // -3 written signed reads back with its minus sign.
  SetDlgItemInt(dialog, 102, static_cast<UINT>(-3), TRUE);
  EXPECT_EQ(qv::GetWindowTextString(Item(dialog, 102)), "-3");
}

TEST_F(DialogManagerTest, MapDialogRectUsesTheTemplateFont) {
  const HWND dialog = MakeStandardDialog();
  RECT rect{4, 8, 40, 16};
  // With 8×16 base units x is scaled by 8 / 4 and y by 16 / 8, so every value doubles: {4, 8, 40,
  // 16} becomes {8, 16, 80, 32}.
  MapDialogRect(dialog, &rect);
  EXPECT_EQ(rect, (RECT{8, 16, 80, 32}));  // SYSTEM 10 points: 8 × 16 base units
}

}  // namespace
