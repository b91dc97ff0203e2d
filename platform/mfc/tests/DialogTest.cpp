/*
 * Tests dialogs built from an in-memory template. It covers data exchange on OK, and ending the
 * modal loop by a result, by destruction or by WM_QUIT. It also covers routing of unhandled
 * commands to the application, focus after a failed exchange, Tab handling, owner lookup and
 * modeless enabling. TestDialog logs OnInitDialog, each exchange direction and its timer into the
 * shared calls log, and it runs the test's exchange and step callbacks. Tests post WM_STEP before
 * RunModalLoop so the step runs inside the loop, and because Make logs init and load, they clear
 * the log again after creating the dialog.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/mfc/DataExchange.h"
#include "platform/mfc/Dialog.h"
#include "platform/mfc/FrameWnd.h"
#include "platform/mfc/ThreadState.h"
#include "platform/mfc/WinApp.h"
#include "platform/mfc/tests/WindowTest.h"
#include "platform/win32/Input.h"

namespace {

using Calls = std::vector<std::string>;
// Events from TestDialog and the applications, in the order they happen.
Calls calls;

// Private message that makes TestDialog run its step callback inside whatever loop is pumping.
constexpr UINT WM_STEP = WM_USER + 5;

class DialogTest : public qv::test::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    calls.clear();
  }
};

// A dialog whose exchange and message steps the test sets.
class TestDialog : public CDialog {
 public:
  // Run by DoDataExchange after the direction is logged; calling Fail through dx makes the
  // exchange fail.
  std::function<void(CDataExchange*)> exchange;
  // Called by OnStep without a check, so it must be set before WM_STEP is delivered.
  std::function<void()> step;

  // Builds a popup holding a container with id 1000 and an OK button, then adds edit 101 with
  // "12345" as a child of the container rather than of the dialog.
  BOOL Make(CWnd* parent = nullptr) {
    qv::test::TemplateWriter writer(WS_POPUP | WS_CAPTION, 200, 100, "Dialog");
    writer.Item("Plain", "", 1000, WS_CHILD, 5, 5, 190, 60);  // a container
    writer.Item("Plain", "OK", IDOK, WS_CHILD | WS_TABSTOP, 5, 80, 40, 14);
    if (!CreateIndirect(writer.Get(), parent)) return FALSE;
    // A field inside the container: the exchange finds it all the same.
    const HWND container = ::GetDlgItem(m_hWnd, 1000);
    CreateWindowEx(0, "Edit", "12345", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0, 50, 12, container,
                   reinterpret_cast<HMENU>(101), nullptr, nullptr);
    return TRUE;
  }

  // Logs before calling the base, whose load exchange follows, so init always precedes load.
  BOOL OnInitDialog() override {
    calls.push_back("init");
    return CDialog::OnInitDialog();
  }

 protected:
  void DoDataExchange(CDataExchange* dx) override {
    calls.push_back(dx->m_bSaveAndValidate ? "save" : "load");
    if (exchange) exchange(dx);
  }
  afx_msg LRESULT OnStep(WPARAM, LPARAM) {
    step();
    return 0;
  }
  // Kills the timer so it fires only once, logs whether the dialog was shown by then, and ends the
  // loop with 7.
  afx_msg void OnTimer(UINT_PTR) {
    KillTimer(1);
    calls.push_back(IsWindowVisible() ? "timer, visible" : "timer, hidden");
    EndModalLoop(7);
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TestDialog, CDialog)
  ON_MESSAGE(WM_STEP, &TestDialog::OnStep)
  ON_WM_TIMER()
END_MESSAGE_MAP()

TEST_F(DialogTest, OkSavesTheFieldsAndEndsTheLoopOnlyWhenTheExchangeSucceeds) {
  TestDialog dialog;
  bool refuse = true;
  // Fails only while saving and while refuse holds, pointing the failure at edit 101.
  dialog.exchange = [&](CDataExchange* dx) {
    if (dx->m_bSaveAndValidate && refuse) {
      dx->PrepareEditCtrl(101);
      dx->Fail();
    }
  };
  ASSERT_TRUE(dialog.Make());
  EXPECT_EQ(calls, (Calls{"init", "load"}));
  calls.clear();
  // Queued behind the refused OK: it clears refuse and sends OK again, which now saves and ends
  // the loop with IDOK.
  dialog.step = [&] {
    refuse = false;
    dialog.SendMessage(WM_COMMAND, IDOK);
  };
  dialog.PostMessage(WM_COMMAND, IDOK);  // refused: the dialog stays
  dialog.PostMessage(WM_STEP);
  EXPECT_EQ(dialog.RunModalLoop(), IDOK);
  // One save per OK, the refused one and the accepted one.
  EXPECT_EQ(calls, (Calls{"save", "save"}));

  dialog.PostMessage(WM_CLOSE);  // the dialog manager turns it into IDCANCEL
  // The same dialog runs a second loop after the first one ended.
  EXPECT_EQ(dialog.RunModalLoop(), IDCANCEL);
}

TEST_F(DialogTest, EndModalLoopEndsTheLoopWithItsResultAndTheDialogShowsAtTheFirstIdle) {
  TestDialog dialog;
  ASSERT_TRUE(dialog.Make());
  calls.clear();
  dialog.step = [&] {
    calls.push_back(dialog.IsWindowVisible() ? "step, visible" : "step, hidden");
    // Timer 1 fires after 10 ms, and its handler ends the loop with 7.
    dialog.SetTimer(1, 10);
  };
  dialog.PostMessage(WM_STEP);
  // MLF_SHOWONIDLE keeps the dialog hidden until the queue first runs empty, so the step sees it
  // hidden and the timer sees it shown.
  EXPECT_EQ(dialog.RunModalLoop(MLF_SHOWONIDLE), 7);
  EXPECT_EQ(calls, (Calls{"step, hidden", "timer, visible"}));
  // Once the loop has ended, ContinueModal reports false.
  EXPECT_FALSE(dialog.ContinueModal());
}

TEST_F(DialogTest, DestroyingTheDialogEndsItsLoop) {
  TestDialog dialog;
  ASSERT_TRUE(dialog.Make());
  dialog.step = [&] { dialog.DestroyWindow(); };
  dialog.PostMessage(WM_STEP);
  // Destruction ends the loop with -1 instead of a dialog result.
  EXPECT_EQ(dialog.RunModalLoop(), -1);
}

// Runs a modal dialog when told to; the dialog's step posts WM_QUIT.
class QuitApp : public CWinApp {
 public:
  QuitApp() : CWinApp("test") {}
  int modalResult = 0;
  // Logs exit so the test sees that the application loop finished after the modal loop.
  int ExitInstance() override {
    calls.push_back("exit");
    return CWinApp::ExitInstance();
  }

 protected:
  afx_msg void OnRunDialog() {
    TestDialog dialog;
    dialog.Make();
    // PostQuitMessage(3) ends the modal loop with -1, and the same quit then ends app.Run with 3.
    dialog.step = [] { PostQuitMessage(3); };
    dialog.PostMessage(WM_STEP);
    modalResult = dialog.RunModalLoop(MLF_SHOWONIDLE);
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(QuitApp, CWinApp)
  ON_COMMAND(40300, &QuitApp::OnRunDialog)
END_MESSAGE_MAP()

TEST_F(DialogTest, WmQuitEndsTheModalLoopWithMinusOneAndThenTheApplicationsLoop) {
  QuitApp app;
  auto* frame = new CFrameWnd;  // passes commands on to the application
  ASSERT_TRUE(frame->Create(nullptr, "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE));
  app.m_pMainWnd = frame;
  // Command 40300 reaches OnRunDialog through the frame, so the modal loop runs inside the
  // application's loop.
  frame->PostMessage(WM_COMMAND, 40300);
  EXPECT_EQ(app.Run(), 3);
  EXPECT_EQ(app.modalResult, -1);
  // Init and load come from the dialog that OnRunDialog made, and exit comes last.
  EXPECT_EQ(calls, (Calls{"init", "load", "exit"}));
  frame->DestroyWindow();  // it deletes itself
}

// Handles the command a button of a dialog sends when the dialog does not.
class RemoteSupportApp : public CWinApp {
 public:
  RemoteSupportApp() : CWinApp("test") {}

 protected:
  afx_msg void OnRemoteSupport() { calls.push_back("application"); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(RemoteSupportApp, CWinApp)
  ON_COMMAND(54022, &RemoteSupportApp::OnRemoteSupport)
END_MESSAGE_MAP()

TEST_F(DialogTest, ACommandTheModalDialogDoesNotHandleGoesToTheApplication) {
  RemoteSupportApp app;
  const HWND owner = MakeTopLevel();
  CWnd ownerObject;  // a window without a handler of its own on the way
  ownerObject.Attach(owner);
  TestDialog dialog;
  ASSERT_TRUE(dialog.Make(&ownerObject));
  const HWND button = CreateWindowEx(0, "Plain", "Support", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, dialog.m_hWnd,
                                     reinterpret_cast<HMENU>(54022), nullptr, nullptr);
  // BN_CLICKED from control 54022 is handled neither by the dialog nor by its owner, so it reaches
  // RemoteSupportApp.
  dialog.PostMessage(WM_COMMAND, MAKEWPARAM(54022, BN_CLICKED), reinterpret_cast<LPARAM>(button));
  // Queued after the click, so the loop ends only once the command has been routed.
  dialog.PostMessage(WM_COMMAND, IDCANCEL);
  EXPECT_EQ(dialog.RunModalLoop(MLF_SHOWONIDLE), IDCANCEL);
  EXPECT_EQ(calls, (Calls{"init", "load", "application"}));

  // A control id is the dialog's own business.
  calls.clear();
  dialog.SendMessage(WM_COMMAND, MAKEWPARAM(101, EN_CHANGE), reinterpret_cast<LPARAM>(button));
  EXPECT_TRUE(calls.empty());
  // Detached so the CWnd object lets go of the handle before it is destroyed.
  ownerObject.Detach();
}

TEST_F(DialogTest, FailFocusesThePreparedFieldWithItsTextSelectedAndRestoresTheLockOut) {
  TestDialog dialog;
  // Holds the thread's lock-out window as the exchange sees it.
  HWND lockOutDuring = nullptr;
  dialog.exchange = [&](CDataExchange* dx) {
    lockOutDuring = AfxGetThreadState()->m_hLockoutNotifyWindow;
    if (dx->m_bSaveAndValidate) {
      dx->PrepareEditCtrl(101);
      dx->Fail();
    }
  };
  ASSERT_TRUE(dialog.Make());
  dialog.ShowWindow(SW_SHOW);
  const HWND field = dialog.GetDescendantWindow(101)->m_hWnd;
  const HWND previous = MakeTopLevel("previous lock-out");
  AFX_THREAD_STATE* state = AfxGetThreadState();
  // Installs a known earlier lock-out window and keeps the original to put back at the end.
  const HWND before = std::exchange(state->m_hLockoutNotifyWindow, previous);

  EXPECT_FALSE(dialog.UpdateData(TRUE));

  EXPECT_EQ(lockOutDuring, dialog.m_hWnd);
  EXPECT_EQ(state->m_hLockoutNotifyWindow, previous);
  EXPECT_EQ(GetFocus(), field);
  // Low word 0 and high word 5: the whole "12345" is selected.
  EXPECT_EQ(SendMessage(field, EM_GETSEL, 0, 0), MAKELRESULT(0, 5));
  state->m_hLockoutNotifyWindow = before;
}

TEST_F(DialogTest, AnExchangeWithAMissingFieldIsReportedAndFails) {
  struct BoxApp : CWinApp {
    BoxApp() : CWinApp("test") {}
    // Logs the prompt instead of showing a box, so the report can be compared as text.
    int DoMessageBox(LPCTSTR prompt, UINT, UINT) override {
      calls.push_back(prompt);
      return IDOK;
    }
  } app;
  TestDialog dialog;
  // No control has id 999, so PrepareCtrl reports the problem and fails the exchange.
  dialog.exchange = [](CDataExchange* dx) { dx->PrepareCtrl(999); };
  ASSERT_TRUE(dialog.Make());
  calls.clear();
  EXPECT_FALSE(dialog.UpdateData(TRUE));
  EXPECT_EQ(calls, (Calls{"save", "Dieser Vorgang wird nicht unterst\xFCtzt."}));
}

TEST_F(DialogTest, KeysPassTheDialogManagerBeforeTheyAreDispatched) {
  CWinApp app("test");
  TestDialog dialog;
  ASSERT_TRUE(dialog.Make());
  dialog.ShowWindow(SW_SHOW);
  const HWND field = dialog.GetDescendantWindow(101)->m_hWnd;
  ::SetFocus(field);
  qv::input::PressKey(VK_TAB);
  while (PeekMessage(nullptr, nullptr, 0, 0, PM_NOREMOVE)) app.PumpMessage();
  EXPECT_EQ(GetFocus(), ::GetDlgItem(dialog.m_hWnd, IDOK));
}

TEST_F(DialogTest, GetSafeOwnerAnswersTheTopLevelWindowAndDisablesTheOneAboveIt) {
  CWinApp app("test");
  const HWND main = MakeTopLevel("main");
  CWnd mainObject;
  mainObject.Attach(main);
  app.m_pMainWnd = &mainObject;
  const HWND field = MakeChild(main, 7);
  // Non-null at first, so the expectations show GetSafeOwner overwriting it.
  HWND top = reinterpret_cast<HWND>(1);

  // A child resolves to its top-level window, main.
  EXPECT_EQ(CWnd::GetSafeOwner(CWnd::FromHandle(field), &top)->m_hWnd, main);
  EXPECT_EQ(top, nullptr);  // the owner itself is not disabled
  // A null window falls back to the application's main window.
  EXPECT_EQ(CWnd::GetSafeOwner(nullptr, &top)->m_hWnd, main);
  EXPECT_TRUE(IsWindowEnabled(main));

  const HWND popup = CreateWindowEx(0, "Plain", "popup", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, main, nullptr, nullptr,
                                    nullptr);
  EXPECT_EQ(CWnd::GetSafeOwner(CWnd::FromHandle(popup), &top)->m_hWnd, popup);
  // For a popup owned by main, the popup itself is the owner, and main, the window above it, is
  // returned through top and disabled.
  EXPECT_EQ(top, main);
  EXPECT_FALSE(IsWindowEnabled(main));
  EnableWindow(main, TRUE);
  // Cleared before mainObject is detached and destroyed, so the application keeps no pointer to
  // it.
  app.m_pMainWnd = nullptr;
  mainObject.Detach();
}

TEST_F(DialogTest, EnableModelessCountsAndKeepsTheMainWindowsPopupsDisabledMeanwhile) {
  CWinApp app("test");
  const HWND main = MakeTopLevel("main");
  CWnd mainObject;
  mainObject.Attach(main);
  app.m_pMainWnd = &mainObject;
  const HWND modeless = CreateWindowEx(0, "Plain", "modeless", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, main, nullptr,
                                       nullptr, nullptr);
  app.EnableModeless(FALSE);
  app.EnableModeless(FALSE);
  EXPECT_FALSE(IsWindowEnabled(modeless));
  app.EnableModeless(TRUE);
  // Disabling is counted: after two disables, one enable still leaves the popup disabled.
  EXPECT_FALSE(IsWindowEnabled(modeless));
  app.EnableModeless(TRUE);
  EXPECT_TRUE(IsWindowEnabled(modeless));
  app.m_pMainWnd = nullptr;
  mainObject.Detach();
}

}  // namespace
