/*
 * Runs a CWinAppEx through AfxWinMain and its helpers, using TestApp, whose overrides append to
 * the shared calls log instead of loading modules, showing boxes or opening help. The tests cover
 * ending the run: a failed InitInstance, the main window's destruction and AfxEndThread. They also
 * cover the application's registration as the thread's object, idle command updates through the
 * window tree, routing help commands, message boxes, profile storage, the counted wait cursor and
 * the context menu manager. Blocking calls such as popup menus are answered by a qv::Responder set
 * with SetResponder. Without an application, message boxes are recorded in qv::BlockingCallLog.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/mfc/ContextMenuManager.h"
#include "platform/mfc/WinApp.h"
#include "platform/mfc/Wnd.h"
#include "platform/mfc/tests/WindowTest.h"
#include "platform/win32/BlockingCalls.h"
#include "platform/win32/Cursor.h"
#include "platform/runtime/StringTable.h"
#include "platform/runtime/tests/TestSupport.h"

namespace win_app_test {

namespace {

using Calls = std::vector<std::string>;
// The test classes append to this log, and WinAppTest::SetUp clears it before each test.
Calls calls;

class WinAppTest : public qv::test::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    calls.clear();
  }
};

// Logs its life and its boxes; InitInstance does what the test sets.
class TestApp : public CWinAppEx {
 public:
  // Tests that run AfxWinMain must set this, because InitInstance calls it unconditionally.
  std::function<BOOL()> init;
  int exitCode = 0;

  BOOL InitInstance() override {
    CWinApp::InitInstance();
    return init();
  }
  // Logged so tests can see that AfxWinMain calls it before InitInstance, which logs nothing
  // itself.
  HINSTANCE LoadAppLangResourceDLL() override {
    calls.push_back("language module");
    return nullptr;
  }
  // This return value becomes AfxWinMain's result, as the first two tests check.
  int ExitInstance() override {
    calls.push_back("exit");
    return exitCode;
  }
  // Logs the prompt, the type flags and the help id, and answers IDOK without showing anything.
  int DoMessageBox(LPCTSTR prompt, UINT type, UINT helpId) override {
    calls.push_back(std::string("box ") + prompt + " " + std::to_string(type) + " " + std::to_string(helpId));
    return IDOK;
  }
  // Logs the data and command that would open help.
  void WinHelpInternal(DWORD_PTR data, UINT command) override {
    calls.push_back("help " + std::to_string(data) + " " + std::to_string(command));
  }

  DECLARE_MESSAGE_MAP()
};

// Routes the standard help command ids to CWinApp's handlers, so OnCmdMsg reaches them.
BEGIN_MESSAGE_MAP(TestApp, CWinAppEx)
  ON_COMMAND(ID_HELP, &CWinApp::OnHelp)
  ON_COMMAND(ID_CONTEXT_HELP, &CWinApp::OnContextHelp)
  ON_COMMAND(ID_HELP_INDEX, &CWinApp::OnHelpIndex)
  ON_COMMAND(ID_HELP_FINDER, &CWinApp::OnHelpFinder)
  ON_COMMAND(ID_HELP_USING, &CWinApp::OnHelpUsing)
END_MESSAGE_MAP()

TEST_F(WinAppTest, AFailedStartStillRunsExitInstanceOnceWhoseAnswerIsTheExitCode) {
  TestApp app;
  app.init = [] { return FALSE; };
  app.exitCode = 5;
  // InitInstance failing still leads to exactly one ExitInstance, and its 5 is returned.
  EXPECT_EQ(AfxWinMain(), 5);
  EXPECT_EQ(calls, (Calls{"language module", "exit"}));
}

TEST_F(WinAppTest, DestroyingTheMainWindowEndsTheRunWithExitInstancesAnswer) {
  TestApp app;
  CWnd main;
  app.init = [&] {
    main.CreateEx(0, "Plain", "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 100, 100), nullptr, 0);
    app.m_pMainWnd = &main;
    // The posted WM_CLOSE is handled inside Run, and destroying the main window ends the run.
    main.PostMessage(WM_CLOSE);
    return TRUE;
  };
  app.exitCode = 42;
  EXPECT_EQ(AfxWinMain(), 42);
  EXPECT_EQ(calls, (Calls{"language module", "exit"}));
  // Once the main window is destroyed, the framework drops it from the application.
  EXPECT_EQ(app.m_pMainWnd, nullptr);
  EXPECT_EQ(AfxGetMainWnd(), nullptr);
  // Run ended on the WM_QUIT the main window posted, not for want of messages.
  EXPECT_TRUE(qv::BlockingCallLog().empty());
}

TEST_F(WinAppTest, AfxEndThreadEndsTheRunAtOnceWithItsCode) {
  TestApp app;
  app.init = [] {
    // The run ends here: ExitInstance is not logged, and 99 is the result.
    AfxEndThread(99);
    return TRUE;
  };
  EXPECT_EQ(AfxWinMain(), 99);
  EXPECT_EQ(calls, Calls{"language module"});
}

TEST_F(WinAppTest, TheApplicationIsTheThreadsObjectWhileItLives) {
  {
    TestApp app;
    // Constructing TestApp registers it as both application and thread object, and destroying it
    // clears both.
    EXPECT_EQ(AfxGetApp(), &app);
    EXPECT_EQ(AfxGetThread(), &app);
  }
  EXPECT_EQ(AfxGetApp(), nullptr);
  EXPECT_EQ(AfxGetThread(), nullptr);
}

// Counts the idle updates it gets.
class Updated : public CWnd {
 public:
  explicit Updated(const char* name) : name_(name) {}

 protected:
  // Logs the wParam, which OnIdle passes as 1 in this test.
  afx_msg LRESULT OnIdleUpdate(WPARAM disableIfNoHandler, LPARAM) {
    calls.push_back(name_ + " " + std::to_string(disableIfNoHandler));
    return 0;
  }
  DECLARE_MESSAGE_MAP()

 private:
  std::string name_;
};

BEGIN_MESSAGE_MAP(Updated, CWnd)
  ON_MESSAGE(WM_IDLEUPDATECMDUI, &Updated::OnIdleUpdate)
END_MESSAGE_MAP()

TEST_F(WinAppTest, AtIdleTheMainWindowAndItsDescendantsUpdateTheirCommands) {
  TestApp app;
  Updated main("main");
  ASSERT_TRUE(main.CreateEx(0, "Plain", "main", WS_OVERLAPPEDWINDOW, CRect(0, 0, 100, 100), nullptr, 0));
  app.m_pMainWnd = &main;
  Updated bar("bar");
  // bar sits under a plain child of main, so its update shows that descendants below direct
  // children are reached.
  ASSERT_TRUE(bar.Create(nullptr, "", WS_VISIBLE, CRect(0, 0, 10, 10), CWnd::FromHandle(MakeChild(main, 1)), 2));

  // OnIdle(0) returns TRUE, asking for more idle calls.
  EXPECT_TRUE(app.OnIdle(0));
  EXPECT_TRUE(calls.empty());  // not while the main window is hidden
  main.ShowWindow(SW_SHOW);
  EXPECT_TRUE(app.OnIdle(0));
  EXPECT_EQ(calls, (Calls{"main 1", "bar 1"}));
  // Count 1 returns FALSE; the temporary handle map is freed, while main's permanent mapping
  // stays.
  EXPECT_FALSE(app.OnIdle(1));  // the temporary objects are freed
  EXPECT_EQ(CWnd::FromHandlePermanent(main.m_hWnd), &main);
  app.m_pMainWnd = nullptr;
}

// Answers WM_COMMANDHELP when told to.
class HelpWindow : public CWnd {
 public:
  bool answers = false;

 protected:
  afx_msg LRESULT OnCommandHelp(WPARAM, LPARAM) {
    calls.push_back("asked " + qv::GetWindowTextString(m_hWnd));
    // A nonzero answer marks the help as handled and stops the search.
    return answers;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(HelpWindow, CWnd)
  ON_MESSAGE(WM_COMMANDHELP, &HelpWindow::OnCommandHelp)
END_MESSAGE_MAP()

TEST_F(WinAppTest, HelpAsksTheFocusWindowAndItsParentsAndOwnersElseShowsTheContents) {
  TestApp app;
  HelpWindow owner;
  ASSERT_TRUE(owner.CreateEx(0, "Plain", "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 100, 100), nullptr, 0));
  HelpWindow form;
  // A popup with owner's handle as its parent is owned by owner, so the search continues from form
  // to owner.
  ASSERT_TRUE(form.CreateEx(0, "Plain", "form", WS_POPUP | WS_VISIBLE, 0, 0, 80, 80, owner.m_hWnd, nullptr));
  HelpWindow field;
  ASSERT_TRUE(field.Create(nullptr, "field", WS_VISIBLE, CRect(0, 0, 10, 10), &form, 3));
  field.SetFocus();

  app.OnCmdMsg(ID_HELP, CN_COMMAND, nullptr, nullptr);
  // With no answer, the search goes from the focus field to its parent form, then to owner, and
  // finally calls WinHelpInternal with data 0 and command 11.
  EXPECT_EQ(calls, (Calls{"asked field", "asked form", "asked owner", "help 0 11"}));

  calls.clear();
  form.answers = true;
  app.OnCmdMsg(ID_CONTEXT_HELP, CN_COMMAND, nullptr, nullptr);
  // form answering ends the search before owner, and no help call follows.
  EXPECT_EQ(calls, (Calls{"asked field", "asked form"}));

  calls.clear();
  for (UINT id : {ID_HELP_INDEX, ID_HELP_FINDER, ID_HELP_USING}) app.OnCmdMsg(id, CN_COMMAND, nullptr, nullptr);
  // These three commands go straight to WinHelpInternal with commands 3, 11 and 4, without asking
  // any window.
  EXPECT_EQ(calls, (Calls{"help 0 3", "help 0 11", "help 0 4"}));
}

TEST_F(WinAppTest, EveryFrameworkBoxGoesThroughDoMessageBox) {
  {
    TestApp app;
    // With id 61001 registered, AfxMessageBox(61001) loads this text and passes the id as the help
    // id.
    const qv::StringEntry entries[] = {{61001, "Text aus der Tabelle"}};
    qv::RegisterStrings(entries);
    // MB_YESNO shows up as type 4, with help id 0.
    AfxMessageBox("direkt", MB_YESNO);
    AfxMessageBox(61001);
    try {
      AfxThrowNotSupportedException();
    } catch (CException* e) {
      // ReportError also passes through DoMessageBox, with the exception's text and
      // MB_ICONEXCLAMATION, which is 48.
      e->ReportError(MB_ICONEXCLAMATION);
      e->Delete();
    }
    EXPECT_EQ(calls, (Calls{"box direkt 4 0", "box Text aus der Tabelle 0 61001",
                            "box Dieser Vorgang wird nicht unterst\xFCtzt. 48 0"}));
  }
  // Without an application the kernel's box shows it.
  qv::ClearBlockingCallLog();
  AfxMessageBox("ohne Anwendung");
  ASSERT_EQ(qv::BlockingCallLog().size(), 1u);
  EXPECT_EQ(qv::BlockingCallLog()[0].call.text, "ohne Anwendung");
}

TEST_F(WinAppTest, ProfileSettingsGoToTheCurrentProfileFile) {
  qv::test::TempDir folder;
  TestApp app;
  // The default profile file is named after the test program.
  EXPECT_TRUE(std::string(app.m_pszProfileName).ends_with("/qv_mfc_tests.ini"));  // named after the program
  const std::string first = folder.Path("sub/first.ini");
  const std::string second = folder.Path("second.ini");
  // Each profile call reads m_pszProfileName, so changing the pointer redirects later reads and
  // writes. first and second must outlive these calls.
  app.m_pszProfileName = first.c_str();
  EXPECT_TRUE(app.WriteProfileInt("Fenster", "Links", -12));
  EXPECT_TRUE(app.WriteProfileString("Fenster", "Name", "Haupt"));
  app.m_pszProfileName = second.c_str();
  // second.ini holds nothing, so both reads return their defaults.
  EXPECT_EQ(app.GetProfileInt("Fenster", "Links", 7), 7u);
  EXPECT_EQ(app.GetProfileString("Fenster", "Name", "keiner"), "keiner");
  app.m_pszProfileName = first.c_str();
  // GetProfileInt returns an unsigned value, and the cast gets the stored -12 back.
  EXPECT_EQ(static_cast<int>(app.GetProfileInt("Fenster", "Links", 7)), -12);
  EXPECT_EQ(app.GetProfileString("Fenster", "Name"), "Haupt");
  // Writing null removes the entry, so the next read falls back to the empty default.
  EXPECT_TRUE(app.WriteProfileString("Fenster", "Name", nullptr));
  EXPECT_EQ(app.GetProfileString("Fenster", "Name"), "");
}

TEST_F(WinAppTest, TheWaitCursorIsCounted) {
  TestApp app;
  const HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
  const HCURSOR wait = LoadCursor(nullptr, IDC_WAIT);
  SetCursor(arrow);
  CCmdTarget target;
  // The wait cursor is counted. The nested CWaitCursor raises the count to 2, its end lowers it to
  // 1 and keeps the wait cursor, and EndWaitCursor brings back the arrow.
  target.BeginWaitCursor();
  {
    CWaitCursor nested;
    EXPECT_EQ(GetCursor(), wait);
    SetCursor(arrow);  // a box showed its own cursor
    // Restore puts the wait cursor back after something else changed it.
    nested.Restore();
    EXPECT_EQ(GetCursor(), wait);
  }
  EXPECT_EQ(GetCursor(), wait);
  target.EndWaitCursor();
  EXPECT_EQ(GetCursor(), arrow);
}

// Chooses one command of a popup menu and remembers what was offered.
class MenuChooser : public qv::Responder {
 public:
  explicit MenuChooser(int id) : id_(id) {}
  // Records each offered command id, then answers as if id_ had been chosen.
  std::optional<qv::BlockingAnswer> Answer(const qv::BlockingCall& call) override {
    for (const qv::BlockingChoice& choice : call.choices) offered.push_back(choice.id);
    return qv::BlockingAnswer{id_, {}};
  }
  std::vector<int> offered;

 private:
  int id_;
};

// Copies, and allows pasting only when there is something to paste (never here).
class EditOwner : public CWnd {
 protected:
  afx_msg void OnCopy() { calls.push_back("copy"); }
  // A disabled paste is not offered, as the chooser's record shows.
  afx_msg void OnUpdatePaste(CCmdUI* ui) { ui->Enable(FALSE); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(EditOwner, CWnd)
  ON_COMMAND(57634, &EditOwner::OnCopy)
  ON_UPDATE_COMMAND_UI(57637, &EditOwner::OnUpdatePaste)
END_MESSAGE_MAP()

TEST_F(WinAppTest, TheContextMenuManagerUpdatesThroughTheOwnerAndSendsItTheCommand) {
  TestApp app;
  EditOwner owner;
  ASSERT_TRUE(owner.CreateEx(0, "Plain", "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 100, 100), nullptr, 0));
  CMenu popup;
  popup.CreatePopupMenu();
  popup.AppendMenu(MF_STRING, 57634, "Kopieren");
  popup.AppendMenu(MF_STRING, 57637, "Einf\xFCgen");
  MenuChooser chooser(57634);
  // Sends the popup menu's blocking call to the chooser, which picks copy.
  qv::SetResponder(&chooser);

  // The menu's items are updated through the owner's update handlers, and the chosen command goes
  // to the owner, which logs "copy".
  EXPECT_TRUE(app.GetContextMenuManager()->ShowPopupMenu(popup, 10, 10, &owner, TRUE));
  EXPECT_EQ(chooser.offered, std::vector<int>{57634});  // paste was disabled
  EXPECT_EQ(calls, Calls{"copy"});
}

}  // namespace

}  // namespace win_app_test
