/*
 * Tests the message box by acting inside its modal loop. Each test arms a 10 ms thread timer just
 * before the blocking MessageBox call. The callback, Script::Act or DefaultLook::Look, runs once
 * the box is active and kills its own timer. It then records what the box shows into static fields
 * and answers the box by an automation click or by key presses. The test checks those fields after
 * MessageBox returns, so each box overwrites what the one before left. DefaultLook::tabs carries
 * over between calls until it is reset.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/display/AutomationClient.h"
#include "platform/display/AutomationRequest.h"
#include "platform/display/DisplayWindow.h"
#include "platform/display/tests/DisplayTestSupport.h"
#include "platform/win32/BlockingCalls.h"
#include "platform/win32/Focus.h"
#include "platform/win32/Input.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Metrics.h"
#include "platform/win32/StandardControls.h"
#include "platform/win32/GdiObjects.h"
#include "platform/win32/WindowTree.h"
#include "platform/win32/Timer.h"

namespace qv::display::test {
namespace {

// Makes Keep public so the static timer callbacks, which have no test object, can save their shots
// through MessageBoxTest::Keep.
class MessageBoxTest : public DisplayTest {
 public:
  using DisplayTest::Keep;
};

// Runs inside the box's modal loop, as a person at the screen would.
struct Script {
  // Filled by Act: the active window's automation tree as JSON text (empty if the request gave
  // nothing), the box's window rectangle, the reply to the click, and the box's window type and
  // transient parent as the display records them.
  static inline std::string tree;
  static inline RECT box{};
  static inline std::optional<std::string> clicked;
  static inline Qt::WindowType type = Qt::Widget;
  static inline QWindow* transientParent = nullptr;
  // Kills its timer first, so that the modal loop, which keeps dispatching, does not run the
  // script a second time; the active window is read as the box.
  static void Act(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    GetWindowRect(GetActiveWindow(), &box);
    if (const DisplayWindow* window = SharedDisplay().WindowOf(GetActiveWindow())) {
      type = window->type();
      transientParent = window->transientParent();
    }
    AutomationRequest look(SharedDisplay());
    tree = look.Start(RequestLine("tree", {"active"})).value_or("");
    MessageBoxTest::Keep(SharedDisplay().Shot(GetActiveWindow()), "messagebox.png");
    AutomationRequest click(SharedDisplay());
    // The click on Nein ends the box with IDNO; the reply is kept so the test can check it.
    clicked = click.Start(RequestLine("click", {"text=Nein"}));
  }
};

TEST_F(MessageBoxTest, WithoutResponderTheBoxShowsAndTheClickedButtonAnswers) {
  const HWND owner = MakeWindow("owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, 0, {0, 0, 400, 300});
  Pump();
  // A null window with id 0 makes a thread timer; it must be armed before MessageBox, which does
  // not return until the box is answered.
  SetTimer(nullptr, 0, 10, Script::Act);
  EXPECT_EQ(MessageBox(owner, "Weiter?", nullptr, MB_YESNO), IDNO);
  EXPECT_NE(Script::tree.find("\"text\":\"&Ja\""), std::string::npos) << Script::tree;
  EXPECT_NE(Script::tree.find("\"text\":\"&Nein\""), std::string::npos);
  EXPECT_NE(Script::tree.find("\"text\":\"Weiter?\""), std::string::npos);
  EXPECT_EQ(Script::clicked, std::nullopt);  // answered once the click was taken
  // A window manager learns whose box it is, and keeps it above its owner.
  EXPECT_EQ(Script::type, Qt::Dialog);
  EXPECT_EQ(Script::transientParent, SharedDisplay().WindowOf(owner));
}

// Integer midpoint, e.g. {200, 150, 700, 550} gives {450, 350}; odd sums round down, hence the
// tolerance of 1 below.
POINT CentreOf(const RECT& rect) { return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}; }

TEST_F(MessageBoxTest, TheBoxOpensInTheMiddleOfItsOwnerOrOfTheScreenAndStaysOnTheScreen) {
  const RECT area = CurrentMetrics().WorkArea();
  struct Case {
    std::string name;
    std::optional<RECT> owner;
    // The third case puts the owner 100 px left of the work area's right and 60 px above its
    // bottom, so a box centred there would spill off; it must end flush with the work area's right
    // and bottom edges.
    bool centred;  // else pushed back onto the screen
  };
  const std::vector<Case> cases = {
      {"over its owner", RECT{200, 150, 700, 550}, true},
      {"without an owner", std::nullopt, true},
      {"owner beyond the screen's corner", RECT{area.right - 100, area.bottom - 60, area.right + 400, area.bottom + 340},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HWND owner = c.owner ? MakeWindow("owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, 0, *c.owner) : nullptr;
    Pump();
    SetTimer(nullptr, 0, 10, Script::Act);
    EXPECT_EQ(MessageBox(owner, "Weiter?", nullptr, MB_YESNO), IDNO);
    const RECT& box = Script::box;
    if (c.centred) {
      // Without an owner the expected centre is that of the work area.
      const POINT wanted = CentreOf(c.owner.value_or(area));
      EXPECT_LE(std::abs(CentreOf(box).x - wanted.x), 1);
      EXPECT_LE(std::abs(CentreOf(box).y - wanted.y), 1);
    } else {
      EXPECT_EQ(box.right, area.right);
      EXPECT_EQ(box.bottom, area.bottom);
    }
    // Destroyed so the next case's box has no other owner window left on the screen.
    if (owner) DestroyWindow(owner);
  }
}

TEST_F(MessageBoxTest, TheStatusAreasDecisionBarIsShownAsABoxToo) {
  SetTimer(nullptr, 0, 10, Script::Act);
  BlockingCall bar;
  bar.kind = "DecideBar";
  bar.text = "Speichern?";
  bar.choices = {{100, "&Ja"}, {101, "&Nein"}};
  bar.defaultId = 100;
  // No responder is set, so the bar comes up as a box; Act's click on Nein gives that choice's id,
  // 101.
  EXPECT_EQ(AskResponder(bar).id, 101);
  EXPECT_NE(Script::tree.find("\"text\":\"Speichern?\""), std::string::npos) << Script::tree;
}

// What a box shows of its default: the buttons drawn with the default frame (the style and
// the frame's pixels) and the focused one, read once the box is up; then, after `tabs`
// presses of Tab, Return answers.
struct DefaultLook {
  // Ids of children whose button type is BS_DEFPUSHBUTTON, ids whose frame pixel has the highlight
  // colour, the focused control's id, and the Tab presses to make before Return.
  static inline std::vector<int> styled;
  static inline std::vector<int> framed;
  static inline int focused = 0;
  static inline int tabs = 0;
  static void Look(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    const HWND box = GetActiveWindow();
    RECT boxRect;
    GetWindowRect(box, &boxRect);
    const QImage shot = SharedDisplay().Shot(box);
    MessageBoxTest::Keep(shot, "messagebox-default.png");
    styled.clear();
    framed.clear();
    // Every child is checked, not only buttons, so any other control matching either test adds an
    // id and fails the one-element expectations.
    for (HWND child = GetWindow(box, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
      const LONG style = GetWindowLong(child, GWL_STYLE);
      if ((style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) styled.push_back(GetDlgCtrlID(child));
      RECT button;
      GetWindowRect(child, &button);
      // The frame lies one pixel inside the button's rectangle.
      const int x = button.left - boxRect.left + 1;
      const int y = (button.top + button.bottom) / 2 - boxRect.top;
      if (PixelAt(shot, x, y) == GetSysColor(COLOR_HIGHLIGHT)) framed.push_back(GetDlgCtrlID(child));
    }
    focused = GetDlgCtrlID(GetFocus());
    // Tab moves the focus before Return answers the focused button.
    for (int i = 0; i < tabs; ++i) input::PressKey(VK_TAB);
    input::PressKey(VK_RETURN);
  }
};

// Every kind of box with its first, second or third button the default draws the default
// frame on that button alone, gives it the focus, and Return answers it.
TEST_F(MessageBoxTest, TheDefaultFrameIsOnTheButtonReturnPresses) {
  const HWND owner = MakeWindow("owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, 0, {0, 0, 400, 300});
  Pump();
  struct Case {
    UINT type;
    int answer;
  };
  const Case cases[] = {
      {MB_OK, IDOK},
      {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
      {MB_YESNO, IDYES},
      {MB_YESNO | MB_DEFBUTTON2, IDNO},
      {MB_YESNOCANCEL | MB_DEFBUTTON2, IDNO},
      {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, IDIGNORE},
      {MB_RETRYCANCEL | MB_DEFBUTTON2, IDCANCEL},
      {MB_CANCELTRYCONTINUE | MB_DEFBUTTON3, IDCONTINUE},
      {MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION | MB_HELP, IDNO},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    SetTimer(nullptr, 0, 10, DefaultLook::Look);
    EXPECT_EQ(MessageBox(owner, "Ge\xE4nderte Daten verwerfen", nullptr, c.type), c.answer);
    EXPECT_EQ(DefaultLook::styled, std::vector<int>{c.answer});
    EXPECT_EQ(DefaultLook::framed, std::vector<int>{c.answer});
    EXPECT_EQ(DefaultLook::focused, c.answer);
  }
  // Tab goes on along the row from the default, round its end.
  for (const auto& [tabs, answer] : {std::pair{1, IDCANCEL}, std::pair{2, IDYES}}) {
    DefaultLook::tabs = tabs;
    SetTimer(nullptr, 0, 10, DefaultLook::Look);
    EXPECT_EQ(MessageBox(owner, "Speichern?", nullptr, MB_YESNOCANCEL | MB_DEFBUTTON2), answer) << tabs;
  }
  // Reset because the static value would otherwise carry into later boxes.
  DefaultLook::tabs = 0;
}

// A responder that gives no answer; the test expects MessageBox to return IDYES and no dialog to
// be initialised.
class NoAnswer final : public Responder {
 public:
  std::optional<BlockingAnswer> Answer(const BlockingCall&) override { return std::nullopt; }
};

TEST_F(MessageBoxTest, WithResponderNoWindowAppears) {
  NoAnswer responder;
  SetResponder(&responder);
  int dialogs = 0;
  // Counts WM_INITDIALOG as a sign that a dialog was built; returning nullopt leaves every message
  // to its normal handling.
  onMessage = [&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message == WM_INITDIALOG) ++dialogs;
    return std::nullopt;
  };
  EXPECT_EQ(MessageBox(nullptr, "Weiter?", nullptr, MB_YESNO), IDYES);
  EXPECT_EQ(dialogs, 0);
}

}  // namespace
}  // namespace qv::display::test
