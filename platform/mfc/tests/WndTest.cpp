/*
 * Tests of the window wrapper and its relatives. They cover the handle maps that answer a
 * permanent object or a temporary one, hooking an object to its window during creation,
 * subclassing, sending messages down the window tree, centring and bar layout, exceptions thrown
 * from handlers, and the order of destruction. The fixture clears the global `calls` log before
 * each test and registers the "Logging" class. The class procedure LoggingProc and the Handler
 * object both append to `calls`, so a test checks where a message ended up by comparing the log
 * with an expected sequence.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/mfc/Exception.h"
#include "platform/mfc/FrameworkIds.h"
#include "platform/mfc/WinApp.h"
#include "platform/mfc/Wnd.h"
#include "platform/mfc/tests/WindowTest.h"
#include "platform/win32/Metrics.h"

namespace {

using Calls = std::vector<std::string>;
// Entries from LoggingProc and Handler::OnUser interleave in the order the messages arrive.
Calls calls;

class WndTest : public qv::test::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    calls.clear();
    WNDCLASSEX info;
    // Registered only when missing, because a class registration outlives a single test.
    if (!GetClassInfoEx(nullptr, "Logging", &info)) {
      info.lpfnWndProc = LoggingProc;
      info.lpszClassName = "Logging";
      RegisterClassEx(&info);
    }
  }

  // Its class procedure logs "class <text> <message>" for WM_USER and WM_USER + 1.
  static LRESULT LoggingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // message - WM_USER is 0 or 1, so WM_USER + 1 sent to a window titled "w" logs "class w 1".
    if (message == WM_USER || message == WM_USER + 1)
      calls.push_back("class " + qv::GetWindowTextString(window) + " " + std::to_string(message - WM_USER));
    // Logged or not, every message goes on to the default procedure.
    return DefWindowProc(window, message, wParam, lParam);
  }
};

// Handles WM_USER itself and leaves WM_USER + 1 to the window's previous procedure.
class Handler : public CWnd {
 protected:
  // Returns without passing the message on, so a WM_USER sent to a subclassed window is logged
  // only as "object" and never by the class procedure.
  afx_msg LRESULT OnUser(WPARAM, LPARAM) {
    calls.push_back("object");
    return 1;
  }
  DECLARE_MESSAGE_MAP()
};

// Only WM_USER is mapped; WM_USER + 1 finds no entry and reaches the window's previous procedure.
BEGIN_MESSAGE_MAP(Handler, CWnd)
  ON_MESSAGE(WM_USER, &Handler::OnUser)
END_MESSAGE_MAP()

TEST_F(WndTest, FromHandleAnswersThePermanentObjectElseATemporaryOne) {
  const HWND window = MakeTopLevel();
  // A plain window has no permanent object until something attaches to it.
  EXPECT_EQ(CWnd::FromHandlePermanent(window), nullptr);
  CWnd* temporary = CWnd::FromHandle(window);
  ASSERT_NE(temporary, nullptr);
  // Repeated calls answer the same temporary object until the temporary map is deleted.
  EXPECT_EQ(CWnd::FromHandle(window), temporary);
  EXPECT_EQ(temporary->m_hWnd, window);
  EXPECT_EQ(CWnd::FromHandle(nullptr), nullptr);

  CWnd first;
  CWnd second;
  ASSERT_TRUE(first.Attach(window));
  EXPECT_FALSE(second.Attach(window));  // one permanent object per handle
  EXPECT_EQ(CWnd::FromHandlePermanent(window), &first);
  // Once a permanent object exists, FromHandle answers it instead of the temporary object made
  // earlier.
  EXPECT_EQ(CWnd::FromHandle(window), &first);
  EXPECT_EQ(first.Detach(), window);
  EXPECT_EQ(CWnd::FromHandlePermanent(window), nullptr);
  // After a Detach, the handle is free for another object to attach.
  EXPECT_TRUE(second.Attach(window));
  // Detached so that no object still holds the window when these locals go out of scope.
  second.Detach();

  CWnd::DeleteTempMap();  // the temporary object goes, the window stays
  EXPECT_TRUE(IsWindow(window));
}

TEST_F(WndTest, MenusFontsBrushesAndContextsHaveTheirOwnHandleMaps) {
  const HMENU handle = CreatePopupMenu();
  EXPECT_EQ(CMenu::FromHandlePermanent(handle), nullptr);
  // FromHandle wraps an unknown menu in a temporary object.
  EXPECT_EQ(CMenu::FromHandle(handle)->m_hMenu, handle);
  CMenu::DeleteTempMap();
  EXPECT_TRUE(IsMenu(handle));  // a temporary object never destroys its menu
  {
    CMenu menu;
    ASSERT_TRUE(menu.Attach(handle));
    EXPECT_EQ(CMenu::FromHandle(handle), &menu);
  }
  // Leaving the scope destroyed the menu, because the attached object owned it.
  EXPECT_FALSE(IsMenu(handle));  // the permanent one does

  CFont font;
  LOGFONT logFont = qv::CurrentMetrics().MessageFont();
  ASSERT_TRUE(font.CreateFontIndirect(&logFont));
  // An object that created its own handle is that handle's permanent object.
  EXPECT_EQ(CFont::FromHandle(font), &font);
  const HBRUSH brushHandle = CreateSolidBrush(RGB(1, 2, 3));
  CBrush* brush = CBrush::FromHandle(brushHandle);
  EXPECT_EQ(static_cast<HBRUSH>(*brush), brushHandle);
  CGdiObject::DeleteTempMap();
  // Deleting the temporary GDI objects did not delete the brush, so DeleteObject still succeeds
  // here.
  EXPECT_TRUE(DeleteObject(brushHandle));

  const HDC dc = GetDC(nullptr);
  EXPECT_EQ(CDC::FromHandle(dc)->m_hDC, dc);
  CDC::DeleteTempMap();
  // Released only after the temporary device-context object is gone.
  ReleaseDC(nullptr, dc);
}

// Records the first message it sees and what PreCreateWindow made of the creation.
class Created : public CWnd {
 public:
  std::vector<UINT> messages;

 protected:
  BOOL PreCreateWindow(CREATESTRUCT& create) override {
    // Overrides the "Plain" class that the caller passes, which the test later confirms through
    // GetClassName.
    create.lpszClass = "Logging";
    create.style |= WS_VISIBLE;
    return TRUE;
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // Records every message before the default handling, including those sent during creation.
    messages.push_back(message);
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// Answers the item height its parent is asked for.
class Measured : public CWnd {
 protected:
  // Reached through reflection: the parent receives WM_MEASUREITEM and hands it back to this
  // control's object.
  afx_msg void MeasureItem(LPMEASUREITEMSTRUCT item) { item->itemHeight = 17; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Measured, CWnd)
  ON_WM_MEASUREITEM_REFLECT()
END_MESSAGE_MAP()

// A control that asks its parent for an item height while it is being created.
LRESULT MeasuringProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) {
    MEASUREITEMSTRUCT item;
    item.CtlType = ODT_COMBOBOX;
    item.CtlID = static_cast<UINT>(GetDlgCtrlID(window));
    // Sent during WM_CREATE, so it runs before CreateEx has returned to the caller.
    SendMessage(GetParent(window), WM_MEASUREITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
    // Stores the height as window text, so the test can read what the parent answered.
    SetWindowText(window, std::to_string(item.itemHeight).c_str());
    return 0;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

TEST_F(WndTest, CreateExAttachesTheObjectBeforeTheWindowsFirstMessage) {
  Created created;
  ASSERT_TRUE(created.CreateEx(0, "Plain", "made", WS_OVERLAPPEDWINDOW, CRect(0, 0, 100, 100), nullptr, 0));
  ASSERT_FALSE(created.messages.empty());
  // WM_NCCREATE arriving first shows the object was hooked up before the window saw any message.
  EXPECT_EQ(created.messages.front(), WM_NCCREATE);
  EXPECT_EQ(CWnd::FromHandlePermanent(created.m_hWnd), &created);
  EXPECT_TRUE(created.IsWindowVisible());  // PreCreateWindow's changes were used
  char className[32];
  GetClassName(created.m_hWnd, className, sizeof className);
  EXPECT_STREQ(className, "Logging");

  // A control asking its parent during its own creation is answered by its object.
  WNDCLASSEX info;
  info.lpfnWndProc = MeasuringProc;
  info.lpszClassName = "Measuring";
  RegisterClassEx(&info);
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, "Plain", "parent", WS_OVERLAPPEDWINDOW, CRect(0, 0, 100, 100), nullptr, 0));
  Measured control;
  ASSERT_TRUE(control.CreateEx(0, "Measuring", "", WS_CHILD, CRect(0, 0, 10, 10), &parent, 9));
  CString height;
  control.GetWindowText(height);
  // The text reads "17" only if the reflected message already reached Measured while the control
  // was still being created.
  EXPECT_EQ(height, "17");
}

// Logs each OnWindowPosChanged with its show and hide flags, then lets the default
// send WM_SIZE.
class Positioned : public CWnd {
 public:
  std::vector<UINT> flags;
  int sizes = 0;

 protected:
  afx_msg void OnWindowPosChanged(WINDOWPOS* position) {
    // Keeps only the show, hide and no-size bits, so other flags do not disturb the comparison.
    flags.push_back(position->flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW | SWP_NOSIZE));
    // The base handler is what sends WM_SIZE; leaving it out would keep `sizes` at 0.
    CWnd::OnWindowPosChanged(position);
  }
  afx_msg void OnSize(UINT, int, int) { ++sizes; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Positioned, CWnd)
  ON_WM_WINDOWPOSCHANGED()
  ON_WM_SIZE()
END_MESSAGE_MAP()

TEST_F(WndTest, OnWindowPosChangedRunsOnShowHideAndSizeAndItsDefaultSendsTheSize) {
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, "Plain", "parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 200, 200), nullptr, 0));
  Positioned child;
  ASSERT_TRUE(child.CreateEx(0, "Plain", "", WS_CHILD, CRect(0, 0, 10, 10), &parent, 9));
  // Clears what creation itself logged.
  child.flags.clear();
  child.sizes = 0;
  child.ShowWindow(SW_SHOW);
  child.ShowWindow(SW_HIDE);
  const CRect wider(0, 0, 50, 20);
  child.MoveWindow(&wider);
  // Showing and hiding keep the size, so they carry SWP_NOSIZE. The move changes the size and
  // carries none of the three bits, and it alone produces the single WM_SIZE counted.
  EXPECT_EQ(child.flags, (std::vector<UINT>{SWP_SHOWWINDOW | SWP_NOSIZE, SWP_HIDEWINDOW | SWP_NOSIZE, 0}));
  EXPECT_EQ(child.sizes, 1);
}

TEST_F(WndTest, UnhandledMessagesGoToThePreviousProcedureAndSubclassingCanBeUndone) {
  const HWND window = CreateWindowEx(0, "Logging", "w", WS_OVERLAPPEDWINDOW, 0, 0, 50, 50, nullptr, nullptr,
                                     nullptr, nullptr);
  // Kept to check that unsubclassing restores the class procedure.
  const LONG_PTR classProc = GetWindowLongPtr(window, GWLP_WNDPROC);
  Handler first;
  ASSERT_TRUE(first.SubclassWindow(window));
  Handler second;
  // A window already owned by an object cannot be subclassed by a second one.
  EXPECT_FALSE(second.SubclassWindow(window));
  SendMessage(window, WM_USER, 0, 0);
  SendMessage(window, WM_USER + 1, 0, 0);
  // WM_USER stopped at Handler, while WM_USER + 1 went through the previous procedure to
  // LoggingProc.
  EXPECT_EQ(calls, (Calls{"object", "class w 1"}));

  // One object gives the window up, another takes it over.
  EXPECT_EQ(first.UnsubclassWindow(), window);
  EXPECT_EQ(GetWindowLongPtr(window, GWLP_WNDPROC), classProc);
  EXPECT_EQ(CWnd::FromHandlePermanent(window), nullptr);
  ASSERT_TRUE(second.SubclassWindow(window));
  calls.clear();
  SendMessage(window, WM_USER, 0, 0);
  EXPECT_EQ(calls, Calls{"object"});
  // Undone before destroying the window, so `second` holds no handle when it goes out of scope.
  second.UnsubclassWindow();
  DestroyWindow(window);
}

TEST_F(WndTest, SubclassDlgItemTakesTheChildWithTheId) {
  const HWND parent = MakeTopLevel();
  const HWND child = CreateWindowEx(0, "Logging", "c", WS_CHILD, 0, 0, 5, 5, parent, reinterpret_cast<HMENU>(12),
                                    nullptr, nullptr);
  CWnd parentObject;
  parentObject.Attach(parent);
  Handler handler;
  // No child has id 13, so nothing is subclassed.
  EXPECT_FALSE(handler.SubclassDlgItem(13, &parentObject));
  ASSERT_TRUE(handler.SubclassDlgItem(12, &parentObject));
  EXPECT_EQ(handler.m_hWnd, child);
  // Detached so that the attached object does not hold the window when it goes out of scope.
  parentObject.Detach();
}

TEST_F(WndTest, TheOwnerIsTheOneSetElseTheParent) {
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, "Plain", "p", WS_OVERLAPPEDWINDOW, CRect(0, 0, 100, 100), nullptr, 0));
  CWnd child;
  ASSERT_TRUE(child.Create(nullptr, "c", 0, CRect(0, 0, 5, 5), &parent, 1));
  // No owner has been set, so GetOwner falls back to the parent.
  EXPECT_EQ(child.GetOwner(), &parent);
  CWnd other;
  ASSERT_TRUE(other.CreateEx(0, "Plain", "o", WS_OVERLAPPEDWINDOW, CRect(0, 0, 100, 100), nullptr, 0));
  child.SetOwner(&other);
  EXPECT_EQ(child.GetOwner(), &other);
}

TEST_F(WndTest, SendMessageToDescendantsVisitsEachChildThenItsDescendants) {
  const HWND p = CreateWindowEx(0, "Logging", "P", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr, nullptr,
                                nullptr);
  auto child = [](HWND parent, const char* name) {
    return CreateWindowEx(0, "Logging", name, WS_CHILD, 0, 0, 5, 5, parent, nullptr, nullptr, nullptr);
  };
  const HWND a = child(p, "A");
  child(a, "A1");
  child(a, "A2");
  const HWND b = child(p, "B");
  const HWND b1 = child(b, "B1");
  CWnd parent;
  parent.Attach(p);

  // By default the walk is depth-first: each child, then its descendants, before the next sibling.
  parent.SendMessageToDescendants(WM_USER);
  EXPECT_EQ(calls, (Calls{"class A 0", "class A1 0", "class A2 0", "class B 0", "class B1 0"}));
  calls.clear();
  // FALSE as the fourth argument limits the walk to direct children.
  parent.SendMessageToDescendants(WM_USER, 0, 0, FALSE);
  EXPECT_EQ(calls, (Calls{"class A 0", "class B 0"}));

  // Only to windows with a permanent object, through that object.
  Handler handler;
  handler.SubclassWindow(b1);
  calls.clear();
  // TRUE as the fifth argument reaches only windows with a permanent object. Here that is b1
  // alone, and Handler answers WM_USER itself, so the class procedure logs nothing.
  parent.SendMessageToDescendants(WM_USER, 0, 0, TRUE, TRUE);
  EXPECT_EQ(calls, Calls{"object"});
  handler.UnsubclassWindow();
  parent.Detach();
}

TEST_F(WndTest, CenterWindowCentresOnTheOwnerTheParentOrTheWorkArea) {
  const HWND owner = MakeTopLevel();
  MoveWindow(owner, 100, 100, 400, 300, FALSE);
  CWnd popup;
  ASSERT_TRUE(popup.CreateEx(0, "Plain", "popup", WS_POPUP, 0, 0, 200, 100, owner, nullptr));
  popup.CenterWindow();
  CRect rect;
  popup.GetWindowRect(rect);
  // The owner spans (100,100) to (500,400), so its centre is (300,250). A 200 by 100 popup centred
  // there starts at (200,200).
  EXPECT_EQ(rect, CRect(200, 200, 400, 300));

  CWnd alone;
  ASSERT_TRUE(alone.CreateEx(0, "Plain", "alone", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr));
  alone.CenterWindow();
  alone.GetWindowRect(rect);
  const RECT area = qv::CurrentMetrics().WorkArea();
  // With no owner or parent the window is centred in the work area; for example, a work area 1920
  // wide gives left = 860.
  EXPECT_EQ(rect.left, (area.right - 200) / 2);
  EXPECT_EQ(rect.top, (area.bottom - 100) / 2);

  CWnd child;
  ASSERT_TRUE(child.CreateEx(0, "Plain", "child", WS_CHILD, 0, 0, 100, 50, popup.m_hWnd, nullptr));
  child.CenterWindow();
  child.GetWindowRect(rect);
  // A child centres in its parent's client area, so the rectangle is compared in client
  // coordinates.
  popup.ScreenToClient(rect);
  CRect client;
  popup.GetClientRect(client);
  EXPECT_EQ(rect.left, (client.Width() - 100) / 2);
  EXPECT_EQ(rect.top, (client.Height() - 50) / 2);
}

// A bar that takes 20 pixels at the top of what is left.
LRESULT TopBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SIZEPARENT) {
    auto* layout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
    // bMove is false for a query; the rectangle shrinks either way, so a query sees the same
    // layout as a real move.
    if (layout->bMove)
      MoveWindow(window, layout->rect.left, layout->rect.top, layout->rect.right - layout->rect.left, 20, TRUE);
    layout->rect.top += 20;
    return 0;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

TEST_F(WndTest, RepositionBarsGivesTheBarsTheirRoomAndTheRestToOneChild) {
  WNDCLASSEX info;
  info.lpfnWndProc = TopBarProc;
  info.lpszClassName = "TopBar";
  RegisterClassEx(&info);
  CWnd frame;
  ASSERT_TRUE(frame.CreateEx(0, "Plain", "f", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr));
  const HWND bar = CreateWindowEx(0, "TopBar", "", WS_CHILD | WS_VISIBLE, 0, 0, 1, 1, frame.m_hWnd,
                                  reinterpret_cast<HMENU>(0xE800), nullptr, nullptr);
  const HWND rest = MakeChild(frame.m_hWnd, 0xE900);

  CRect query;
  // reposQuery returns the rectangle left over after the bars and moves nothing.
  frame.RepositionBars(0xE800, 0xE8FF, 0xE900, CWnd::reposQuery, query);
  // The 300 by 200 frame minus the bar's 20 pixels at the top.
  EXPECT_EQ(query, CRect(0, 20, 300, 200));
  CRect moved;
  GetWindowRect(bar, moved);
  EXPECT_EQ(moved.Height(), 1);  // a query moves nothing

  // The default mode moves the bar and gives the leftover to the child with id 0xE900.
  frame.RepositionBars(0xE800, 0xE8FF, 0xE900);
  GetWindowRect(bar, moved);
  EXPECT_EQ(moved, CRect(0, 0, 300, 20));
  GetWindowRect(rest, moved);
  EXPECT_EQ(moved, CRect(0, 20, 300, 200));
}

// Throws what it is told from its handlers.
class Throwing : public CWnd {
 public:
  std::function<void()> onCreate;
  std::function<void()> onCommand;
  int handled = 0;

 protected:
  // Returning 0 lets creation go on unless onCreate throws.
  afx_msg int OnCreate(LPCREATESTRUCT) {
    if (onCreate) onCreate();
    return 0;
  }
  afx_msg void OnCommandThrows() { onCommand(); }
  afx_msg void OnPaint() {
    ++handled;
    // Throws before painting anything, so the test can check that dispatch does not keep
    // re-sending WM_PAINT.
    AfxThrowNotSupportedException();
  }
  // Returns the count, so it is visible whether a message queued after a throw still ran.
  afx_msg LRESULT OnUser(WPARAM, LPARAM) { return ++handled; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Throwing, CWnd)
  ON_WM_CREATE()
  ON_COMMAND(40001, &Throwing::OnCommandThrows)
  ON_MESSAGE(WM_USER, &Throwing::OnUser)
  ON_WM_PAINT()
END_MESSAGE_MAP()

class BoxCountingApp : public CWinApp {
 public:
  BoxCountingApp() : CWinApp("test") {}
  // The framework reports an exception through the application's DoMessageBox; this override
  // records the prompt instead of showing a box.
  int DoMessageBox(LPCTSTR prompt, UINT, UINT) override {
    boxes.push_back(prompt);
    return IDOK;
  }
  std::vector<std::string> boxes;
};

TEST_F(WndTest, AFrameworkExceptionFromAHandlerIsReportedOnceAndDispatchGoesOn) {
  BoxCountingApp app;
  Throwing window;
  ASSERT_TRUE(window.CreateEx(0, "Plain", "t", WS_OVERLAPPEDWINDOW, CRect(0, 0, 50, 50), nullptr, 0));
  window.onCommand = [] { AfxThrowNotSupportedException(); };
  // Posted rather than sent, so the throw happens inside Pump's dispatch.
  window.PostMessage(WM_COMMAND, 40001);
  window.PostMessage(WM_USER);
  Pump();
  // The prompt expected for the not-supported exception. The posted WM_USER still ran afterwards,
  // which shows dispatch went on.
  EXPECT_EQ(app.boxes, std::vector<std::string>{"Dieser Vorgang wird nicht unterst\xFCtzt."});
  EXPECT_EQ(window.handled, 1);

  // A user exception has been reported by whoever threw it.
  window.onCommand = [] { AfxThrowUserException(); };
  window.SendMessage(WM_COMMAND, 40001);
  // A user exception adds no box, because reporting it is left to whoever threw it.
  EXPECT_EQ(app.boxes.size(), 1u);

  // A failed paint is not tried again and again.
  window.handled = 0;
  window.ShowWindow(SW_SHOW);
  window.Invalidate();
  Pump();
  // One paint ran and one more box was shown. An empty update region afterwards means the failed
  // paint was not queued again.
  EXPECT_EQ(window.handled, 1);
  EXPECT_EQ(app.boxes.size(), 2u);
  EXPECT_FALSE(GetUpdateRect(window.m_hWnd, nullptr, FALSE));

  // Anything else passes through.
  window.onCommand = [] { throw std::runtime_error("not the framework's"); };
  // Exceptions outside the framework's own type propagate out of SendMessage.
  EXPECT_THROW(window.SendMessage(WM_COMMAND, 40001), std::runtime_error);
}

TEST_F(WndTest, AnExceptionInWmCreateFailsCreationAndLeavesTheObjectDetached) {
  BoxCountingApp app;
  Throwing window;
  window.onCreate = [] { AfxThrowNotSupportedException(); };
  // The throw in OnCreate makes CreateEx return false.
  EXPECT_FALSE(window.CreateEx(0, "Plain", "t", WS_OVERLAPPEDWINDOW, CRect(0, 0, 50, 50), nullptr, 0));
  EXPECT_EQ(window.m_hWnd, nullptr);
  // No window titled "t" remains after the failed creation.
  EXPECT_EQ(FindWindow(nullptr, "t"), nullptr);
  EXPECT_EQ(app.boxes.size(), 1u);

  // The object can make a window afterwards.
  window.onCreate = nullptr;
  // The object was left detached, so it can create a new window.
  EXPECT_TRUE(window.CreateEx(0, "Plain", "t", WS_OVERLAPPEDWINDOW, CRect(0, 0, 50, 50), nullptr, 0));
}

// Counts PostNcDestroy and whether it came after the object let go of the window.
class Finishing : public CWnd {
 public:
  int finished = 0;
  bool detachedFirst = false;

 protected:
  void PostNcDestroy() override {
    ++finished;
    // Records whether the handle was already cleared by the time PostNcDestroy ran.
    detachedFirst = m_hWnd == nullptr;
  }
};

TEST_F(WndTest, PostNcDestroyFollowsTheDetachAndTheDestructorDestroysAWindowLeftOver) {
  Finishing window;
  ASSERT_TRUE(window.CreateEx(0, "Plain", "t", WS_OVERLAPPEDWINDOW, CRect(0, 0, 50, 50), nullptr, 0));
  const HWND handle = window.m_hWnd;
  window.DestroyWindow();
  EXPECT_EQ(window.finished, 1);
  EXPECT_TRUE(window.detachedFirst);
  // Destruction also removed the handle from the permanent map.
  EXPECT_EQ(CWnd::FromHandlePermanent(handle), nullptr);

  HWND left;
  {
    CWnd scoped;
    ASSERT_TRUE(scoped.CreateEx(0, "Plain", "s", WS_OVERLAPPEDWINDOW, CRect(0, 0, 50, 50), nullptr, 0));
    left = scoped.m_hWnd;
  }
  // The destructor of `scoped` destroyed the window it still held.
  EXPECT_FALSE(IsWindow(left));
}

}  // namespace
