/*
 * Tests message-map dispatch: each test sends a window WM_COMMAND, WM_NOTIFY, colour or custom
 * messages, and the handlers log what ran in the shared `calls` vector. Parent holds the entries
 * for notifications from a child with id kChildId. The Child classes either leave notifications to
 * the parent, reflect them to themselves, or reflect them and then pass them on. Some tests set
 * the thread state's lockout window around a send and restore its earlier value before asserting,
 * so later cases start unlocked. DerivedParent shows that a derived map's entry wins and the base
 * map answers the rest.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/mfc/CmdUI.h"
#include "platform/mfc/ThreadState.h"
#include "platform/mfc/Wnd.h"
#include "platform/mfc/tests/WindowTest.h"
#include "platform/win32/CommonControls.h"
#include "platform/win32/GdiObjects.h"
#include "platform/win32/RegisteredNames.h"

namespace message_map_test {

namespace {

using Calls = std::vector<std::string>;
// Handler log shared by every window class in the file; tests compare it with the order they
// expect.
Calls calls;

// Every Child is created with this id; Parent's ON_CONTROL and ON_NOTIFY entries match only it,
// and it appears as "parent 5" in the WM_NOTIFY log.
constexpr UINT kChildId = 5;
constexpr UINT WM_PING = WM_USER + 1;
// Registered at static initialisation; its value is known only at run time, so it is matched
// through ON_REGISTERED_MESSAGE rather than ON_MESSAGE.
const UINT WM_REGISTERED_PING = RegisterWindowMessage("MessageMapTest.Ping");

class MessageMapTest : public qv::test::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // calls is global, so it is emptied here; otherwise entries from an earlier test would leak
    // into the comparison.
    calls.clear();
  }
};

// The parent of the notifications.
class Parent : public CWnd {
 public:
  using CWnd::Create;
  BOOL Create() { return CreateEx(0, nullptr, "parent", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200), nullptr, 0); }

 protected:
  afx_msg void OnChildChange() { calls.push_back("parent"); }
  // Logs the sender's idFrom and answers 7 through result, which SendMessage returns when the
  // parent handled last.
  afx_msg void OnChildClick(NMHDR* header, LRESULT* result) {
    calls.push_back("parent " + std::to_string(header->idFrom));
    *result = 7;
  }
  // Answers wParam + 1, e.g. 1 gives 2, so the base's answer can be told from DerivedParent's
  // fixed 100.
  afx_msg LRESULT OnPing(WPARAM wParam, LPARAM) { return static_cast<LRESULT>(wParam) + 1; }
  // Doubles lParam: 21 becomes 42.
  afx_msg LRESULT OnRegisteredPing(WPARAM, LPARAM lParam) { return lParam * 2; }
  // Gets the command id; 109 reaches it and 110 does not, so the range includes both ends.
  afx_msg void OnCommandRange(UINT id) { calls.push_back("range " + std::to_string(id)); }

  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Parent, CWnd)
  ON_CONTROL(EN_CHANGE, kChildId, &Parent::OnChildChange)
  ON_NOTIFY(NM_CLICK, kChildId, &Parent::OnChildClick)
  ON_MESSAGE(WM_PING, &Parent::OnPing)
  ON_REGISTERED_MESSAGE(WM_REGISTERED_PING, &Parent::OnRegisteredPing)
  ON_COMMAND_RANGE(100, 109, &Parent::OnCommandRange)
END_MESSAGE_MAP()

// Overrides one entry of its base and inherits the others.
class DerivedParent : public Parent {
 protected:
  // Hides Parent::OnPing; the fixed 100 shows which map entry ran.
  afx_msg LRESULT OnPing(WPARAM, LPARAM) { return 100; }
  DECLARE_MESSAGE_MAP()
};

// Only WM_PING is listed; every other message goes on to Parent's map through the base link.
BEGIN_MESSAGE_MAP(DerivedParent, Parent)
  ON_MESSAGE(WM_PING, &DerivedParent::OnPing)
END_MESSAGE_MAP()

class Child : public CWnd {
 public:
  using CWnd::Create;
  BOOL Create(CWnd* parent) { return CWnd::Create(nullptr, "child", WS_VISIBLE, CRect(0, 0, 10, 10), parent, kChildId); }
};

class ReflectingChild : public Child {
 protected:
  afx_msg void OnChange() { calls.push_back("child"); }
  // Sets result to 3 so the WM_NOTIFY answer tells a reflected handler from the parent's 7.
  afx_msg void OnClick(NMHDR*, LRESULT* result) {
    calls.push_back("child");
    *result = 3;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ReflectingChild, Child)
  ON_CONTROL_REFLECT(EN_CHANGE, &ReflectingChild::OnChange)
  ON_NOTIFY_REFLECT(NM_CLICK, &ReflectingChild::OnClick)
END_MESSAGE_MAP()

// Its handlers answer FALSE: the parent handles the notification as well.
class PassingChild : public Child {
 protected:
  // Through the _EX reflect entries, FALSE means the child did not finish with the notification,
  // so it then reaches the parent's entry too, giving {"child", "parent"}.
  afx_msg BOOL OnChange() {
    calls.push_back("child");
    return FALSE;
  }
  afx_msg BOOL OnClick(NMHDR*, LRESULT*) {
    calls.push_back("child");
    return FALSE;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(PassingChild, Child)
  ON_CONTROL_REFLECT_EX(EN_CHANGE, &PassingChild::OnChange)
  ON_NOTIFY_REFLECT_EX(NM_CLICK, &PassingChild::OnClick)
END_MESSAGE_MAP()

// Colours itself with its own brush, or leaves it to the parent.
class ColouringChild : public Child {
 public:
  // Returned as is from CtlColor; null makes the child decline, so the parent's default brush is
  // used.
  HBRUSH brush = nullptr;

 protected:
  // type is the control-colour kind of the message; the test logs 1 for WM_CTLCOLOREDIT and 6 for
  // WM_CTLCOLORSTATIC.
  afx_msg HBRUSH CtlColor(CDC*, UINT type) {
    calls.push_back("child colour " + std::to_string(type));
    return brush;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ColouringChild, Child)
  ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

struct NotificationCase {
  const char* name;
  // Factory, so each case gets a fresh child of its class, owned through the Child base.
  std::function<std::unique_ptr<Child>()> makeChild;
  // When true, the parent's window becomes the thread's lockout window during the send.
  bool parentLockedOut;
  // Expected log in order; empty means no handler may run.
  Calls expected;
};

TEST_F(MessageMapTest, AControlNotificationIsReflectedThenHandledByTheParent) {
  const NotificationCase cases[] = {
      {"parent locked out", [] { return std::make_unique<ReflectingChild>(); }, true, {}},
      {"reflected", [] { return std::make_unique<ReflectingChild>(); }, false, {"child"}},
      {"reflected, passed on", [] { return std::make_unique<PassingChild>(); }, false, {"child", "parent"}},
      {"not reflected", [] { return std::make_unique<Child>(); }, false, {"parent"}},
  };
  for (const NotificationCase& each : cases) {
    SCOPED_TRACE(each.name);
    // Each case builds a new parent and child, so the log is reset per case, not only in SetUp.
    calls.clear();
    Parent parent;
    ASSERT_TRUE(parent.Create());
    std::unique_ptr<Child> child = each.makeChild();
    ASSERT_TRUE(child->Create(&parent));
    AFX_THREAD_STATE* state = AfxGetThreadState();
    // Saved so it can be put back after the send, whether or not this case changed it.
    const HWND before = state->m_hLockoutNotifyWindow;
    if (each.parentLockedOut) state->m_hLockoutNotifyWindow = parent.m_hWnd;

    // Forges EN_CHANGE from the child: the low word of wParam is the id, the high word the code,
    // and lParam is the child's handle, through which its reflected entry is found.
    parent.SendMessage(WM_COMMAND, MAKEWPARAM(kChildId, EN_CHANGE), reinterpret_cast<LPARAM>(child->m_hWnd));

    // Restored before checking, so a failing EXPECT cannot leave later cases locked out.
    state->m_hLockoutNotifyWindow = before;
    EXPECT_EQ(calls, each.expected);
  }
}

TEST_F(MessageMapTest, WmNotifyIsReflectedLikeWmCommandAndAnswersTheHandlersResult) {
  const NotificationCase cases[] = {
      {"parent locked out", [] { return std::make_unique<ReflectingChild>(); }, true, {}},
      {"reflected", [] { return std::make_unique<ReflectingChild>(); }, false, {"child"}},
      {"reflected, passed on", [] { return std::make_unique<PassingChild>(); }, false, {"child", "parent 5"}},
      {"not reflected", [] { return std::make_unique<Child>(); }, false, {"parent 5"}},
  };
  for (const NotificationCase& each : cases) {
    SCOPED_TRACE(each.name);
    calls.clear();
    Parent parent;
    ASSERT_TRUE(parent.Create());
    std::unique_ptr<Child> child = each.makeChild();
    ASSERT_TRUE(child->Create(&parent));
    AFX_THREAD_STATE* state = AfxGetThreadState();
    const HWND before = state->m_hLockoutNotifyWindow;
    if (each.parentLockedOut) state->m_hLockoutNotifyWindow = parent.m_hWnd;
    // hwndFrom must be the child and idFrom kChildId for reflection and the parent's ON_NOTIFY
    // entry to apply.
    NMHDR header{child->m_hWnd, kChildId, NM_CLICK};

    const LRESULT answer = parent.SendMessage(WM_NOTIFY, kChildId, reinterpret_cast<LPARAM>(&header));

    state->m_hLockoutNotifyWindow = before;
    EXPECT_EQ(calls, each.expected);
    // With nothing run the answer is not checked; otherwise it is the last handler's result, 3
    // from a child or 7 from the parent.
    if (!each.expected.empty()) {
      EXPECT_EQ(answer, each.expected.back() == "child" ? 3 : 7);
    }
  }
}

TEST_F(MessageMapTest, MenuCommandsPassTheLockOut) {
  Parent parent;
  ASSERT_TRUE(parent.Create());
  AFX_THREAD_STATE* state = AfxGetThreadState();
  // exchange saves the old lockout window and installs the parent's in one step.
  const HWND before = std::exchange(state->m_hLockoutNotifyWindow, parent.m_hWnd);
  // lParam 0 marks a command from a menu or accelerator, not from a control, so the lockout does
  // not stop it.
  parent.SendMessage(WM_COMMAND, MAKEWPARAM(104, 0), 0);
  state->m_hLockoutNotifyWindow = before;
  EXPECT_EQ(calls, Calls{"range 104"});
}

TEST_F(MessageMapTest, AControlsBrushAnswersTheParentsColourMessage) {
  Parent parent;
  ASSERT_TRUE(parent.Create());
  ColouringChild child;
  ASSERT_TRUE(child.Create(&parent));
  // A brush of its own whose handle can be compared with the answer; deleted at the end.
  const HBRUSH own = CreateSolidBrush(RGB(1, 2, 3));
  child.brush = own;
  EXPECT_EQ(parent.SendMessage(WM_CTLCOLOREDIT, 0, reinterpret_cast<LPARAM>(child.m_hWnd)),
            reinterpret_cast<LRESULT>(own));

  // Without a brush of its own the control is coloured as the parent's default does.
  child.brush = nullptr;
  // The parent's default here is the system 3D-face brush.
  EXPECT_EQ(parent.SendMessage(WM_CTLCOLORSTATIC, 0, reinterpret_cast<LPARAM>(child.m_hWnd)),
            reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_3DFACE)));
  EXPECT_EQ(calls, (Calls{"child colour 1", "child colour 6"}));
  DeleteObject(own);
}

TEST_F(MessageMapTest, MapsChainToTheirBaseAndAnswerWithTheHandlersResult) {
  DerivedParent derived;
  ASSERT_TRUE(derived.Create());
  EXPECT_EQ(derived.SendMessage(WM_PING, 1), 100);  // its own entry
  EXPECT_EQ(derived.SendMessage(WM_REGISTERED_PING, 0, 21), 42);  // the base's
  // 109 is the top of the base's range and is logged; 110 falls outside and logs nothing.
  derived.SendMessage(WM_COMMAND, MAKEWPARAM(109, 0), 0);
  derived.SendMessage(WM_COMMAND, MAKEWPARAM(110, 0), 0);  // outside the range
  EXPECT_EQ(calls, Calls{"range 109"});

  Parent base;
  ASSERT_TRUE(base.Create());
  // A plain Parent answers through its own OnPing: 1 + 1 = 2.
  EXPECT_EQ(base.SendMessage(WM_PING, 1), 2);
}

}  // namespace

}  // namespace message_map_test
