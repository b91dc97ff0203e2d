/*
 * Tests the frame window. LoadFrame takes a title, menu and accelerators from one resource ID.
 * Commands and CCmdUI updates route from the frame to the application, and the status bar shows
 * prompts. The file also covers the layout of bars and pane, saving bar visibility to a profile,
 * and closing the main frame. SetUp registers the string, menu and accelerator resources under
 * kFrameResource, and MakeFrame relies on them. The handlers append to the shared calls list and
 * read helpEnabled, both reset in SetUp. Each frame's window is recorded in madeFrames so TearDown
 * can destroy any frame still alive.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/mfc/FrameWnd.h"
#include "platform/mfc/StatusBar.h"
#include "platform/mfc/WinApp.h"
#include "platform/mfc/tests/WindowTest.h"
#include "platform/win32/Accelerator.h"
#include "platform/win32/CommonControls.h"
#include "platform/win32/Input.h"
#include "platform/system/Profile.h"
#include "platform/runtime/StringTable.h"
#include "platform/runtime/tests/TestSupport.h"

namespace {

using Calls = std::vector<std::string>;
// Trace shared by the frame's and the application's command handlers; the tests compare it as a
// whole.
Calls calls;
// Read by the application's update handler for kHelpTopics. A test sets it to false to show that
// the application, not the frame, decides that item.
bool helpEnabled = true;

constexpr UINT kFrameResource = 4100;
constexpr UINT kToggle = 40200;        // handled by the frame
constexpr UINT kRefresh = 40201;       // handled by the frame, disabled by its update handler
constexpr UINT kHelpTopics = 57667;    // handled by the application
constexpr UINT kSupport = 54018;       // handled by nobody

// The frames a test made; they delete themselves with their windows.
std::vector<HWND> madeFrames;

class FrameWndTest : public qv::test::WindowTest {
 protected:
  void TearDown() override {
    // std::exchange empties the list as it iterates, and IsWindow skips frames already destroyed,
    // such as the one the closing test shuts down.
    for (HWND frame : std::exchange(madeFrames, {}))
      if (::IsWindow(frame)) ::DestroyWindow(frame);
    WindowTest::TearDown();
  }

  void SetUp() override {
    WindowTest::SetUp();
    calls.clear();
    helpEnabled = true;
    // The title is the part of the frame resource's string before the newline. The part of the
    // kToggle string before its newline is the prompt the status bar shows for that item.
    static const qv::StringEntry strings[] = {
        {kFrameResource, "Tarvo\nRechnung"},
        {kToggle, "Zeigt den Ansatz an\nAnsatz anzeigen"},
    };
    qv::RegisterStrings(strings);
    auto item = [](const char* text, UINT id) {
      qv::MenuResourceItem entry;
      entry.text = text;
      entry.id = id;
      return entry;
    };
    // One popup holds all five commands and a separator, with kHelpTopics as item 0, which the
    // first test checks.
    qv::MenuResourceItem help = item("&?", 0);
    help.popup = {item("&Hilfethemen", kHelpTopics), item("&Support", kSupport), item("", 0),
                  item("&Ansatz anzeigen", kToggle), item("Ansatz A&ktualisieren", kRefresh)};
    qv::RegisterMenuResource(kFrameResource, {help});
    // F2 runs kRefresh, which its update handler disables, and F3 runs kToggle.
    qv::RegisterAcceleratorResource(kFrameResource, {{FVIRTKEY, VK_F2, kRefresh}, {FVIRTKEY, VK_F3, kToggle}});
  }
};

class FrameApp : public CWinApp {
 public:
  FrameApp() : CWinApp("test") {}

 protected:
  afx_msg void OnHelpTopics() { calls.push_back("help topics"); }
  // Decides the item's state only because the frame's own update handler for kHelpTopics passes it
  // on.
  afx_msg void OnUpdateHelpTopics(CCmdUI* ui) { ui->Enable(helpEnabled); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(FrameApp, CWinApp)
  ON_COMMAND(kHelpTopics, &FrameApp::OnHelpTopics)
  ON_UPDATE_COMMAND_UI(kHelpTopics, &FrameApp::OnUpdateHelpTopics)
END_MESSAGE_MAP()

class MainFrame : public CFrameWnd {
 public:
  CStatusBar statusBar;

 protected:
  // Adds the status bar after the base frame is built, with one stretching borderless pane.
  // Returning -1 makes the window creation fail.
  afx_msg int OnCreate(LPCREATESTRUCT create) {
    if (CFrameWnd::OnCreate(create) == -1) return -1;
    static const UINT indicators[] = {ID_SEPARATOR};
    if (!statusBar.Create(this)) return -1;
    statusBar.SetIndicators(indicators, 1);
    statusBar.SetPaneInfo(0, ID_SEPARATOR, SBPS_STRETCH | SBPS_NOBORDERS, 100);
    return 0;
  }
  afx_msg void OnToggle() { calls.push_back("toggle"); }
  afx_msg void OnRefresh() { calls.push_back("refresh"); }
  afx_msg void OnUpdateRefresh(CCmdUI* ui) { ui->Enable(FALSE); }
  afx_msg void OnUpdateToggle(CCmdUI* ui) {
    ui->SetCheck(1);
    ui->SetText("Ansatz &verbergen");
  }
  // Hands the update for kHelpTopics on to the next target in the route, which is the application.
  afx_msg void OnUpdatePassOn(CCmdUI* ui) { ui->ContinueRouting(); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(MainFrame, CFrameWnd)
  ON_WM_CREATE()
  ON_COMMAND(kToggle, &MainFrame::OnToggle)
  ON_COMMAND(kRefresh, &MainFrame::OnRefresh)
  ON_UPDATE_COMMAND_UI(kRefresh, &MainFrame::OnUpdateRefresh)
  ON_UPDATE_COMMAND_UI(kToggle, &MainFrame::OnUpdateToggle)
  ON_UPDATE_COMMAND_UI(kHelpTopics, &MainFrame::OnUpdatePassOn)
END_MESSAGE_MAP()

MainFrame* MakeFrame(CWinApp& app) {
  auto* frame = new MainFrame;
  // Returns null if the frame cannot be loaded. On success the frame becomes the application's
  // main window, which the closing test relies on.
  if (!frame->LoadFrame(kFrameResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE | WS_VISIBLE)) return nullptr;
  app.m_pMainWnd = frame;
  madeFrames.push_back(frame->m_hWnd);
  return frame;
}

TEST_F(FrameWndTest, LoadFrameTakesTheTitleMenuAndAcceleratorsOfTheResource) {
  FrameApp app;
  MainFrame* frame = MakeFrame(app);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(qv::GetWindowTextString(frame->m_hWnd), "Tarvo");
  EXPECT_EQ(frame->GetTitle(), "Tarvo");
  ASSERT_NE(frame->GetMenu(), nullptr);
  EXPECT_EQ(frame->GetMenu()->GetSubMenu(0)->GetMenuItemID(0), kHelpTopics);
  EXPECT_NE(frame->m_hAccelTable, nullptr);
  EXPECT_TRUE(frame->GetStyle() & FWS_ADDTOTITLE);

  // The title goes into the window text at the next idle time.
  frame->SetTitle("Tarvo - Bremen");
  EXPECT_EQ(qv::GetWindowTextString(frame->m_hWnd), "Tarvo");
  // A call to OnIdle(0) is the idle time that copies the pending title into the window text.
  app.OnIdle(0);
  EXPECT_EQ(qv::GetWindowTextString(frame->m_hWnd), "Tarvo - Bremen");
}

TEST_F(FrameWndTest, AMenuItemWithoutAnyHandlerOpensDisabled) {
  FrameApp app;
  MainFrame* frame = MakeFrame(app);
  ASSERT_NE(frame, nullptr);
  CMenu* popup = frame->GetMenu()->GetSubMenu(0);
  // Sends the popup-opening message directly so that every item's update handler runs against this
  // popup.
  frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup->m_hMenu), MAKELPARAM(0, FALSE));
  auto grayed = [&](UINT id) { return (popup->GetMenuState(id, MF_BYCOMMAND) & MF_GRAYED) != 0; };
  EXPECT_FALSE(grayed(kHelpTopics));  // the application handles it
  EXPECT_TRUE(grayed(kSupport));      // nobody does
  EXPECT_FALSE(grayed(kToggle));
  EXPECT_TRUE(grayed(kRefresh));      // its update handler says so
}

TEST_F(FrameWndTest, UpdateHandlersCheckAndRenameItemsOrLeaveThemToTheNextTarget) {
  FrameApp app;
  MainFrame* frame = MakeFrame(app);
  ASSERT_NE(frame, nullptr);
  // Set after the frame exists, so the application's update handler sees false when the popup
  // opens.
  helpEnabled = false;
  CMenu* popup = frame->GetMenu()->GetSubMenu(0);
  frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup->m_hMenu), MAKELPARAM(0, FALSE));
  // The frame passed the update on; the application disabled the item.
  EXPECT_TRUE(popup->GetMenuState(kHelpTopics, MF_BYCOMMAND) & MF_GRAYED);
  // kToggle is checked but not grayed: its update handler set the check and left the item enabled.
  EXPECT_EQ(popup->GetMenuState(kToggle, MF_BYCOMMAND) & (MF_CHECKED | MF_GRAYED), MF_CHECKED);
  char text[32];
  GetMenuString(popup->m_hMenu, kToggle, text, sizeof text, MF_BYCOMMAND);
  EXPECT_STREQ(text, "Ansatz &verbergen");
}

TEST_F(FrameWndTest, AnAcceleratorForADisabledCommandDoesNotRunIt) {
  FrameApp app;
  MainFrame* frame = MakeFrame(app);
  ASSERT_NE(frame, nullptr);
  frame->SetFocus();
  // kRefresh's update handler disables it, so of the two keys only F3's kToggle runs.
  qv::input::PressKey(VK_F2);
  qv::input::PressKey(VK_F3);
  while (PeekMessage(nullptr, nullptr, 0, 0, PM_NOREMOVE)) app.PumpMessage();
  EXPECT_EQ(calls, Calls{"toggle"});

  // Menu commands are checked the same way; commands go on to the application.
  frame->SendMessage(WM_COMMAND, kRefresh);
  frame->SendMessage(WM_COMMAND, kHelpTopics);
  EXPECT_EQ(calls, (Calls{"toggle", "help topics"}));
}

TEST_F(FrameWndTest, TheStatusBarShowsThePromptOfTheSelectedMenuItemAndIsReadyOtherwise) {
  FrameApp app;
  MainFrame* frame = MakeFrame(app);
  ASSERT_NE(frame, nullptr);
  const HWND bar = frame->statusBar.m_hWnd;
  EXPECT_EQ(frame->GetMessageBar(), &frame->statusBar);
  // The status bar takes the ID 0xE801; the bar-state test finds it in the profile under the same
  // number written in decimal.
  EXPECT_EQ(GetDlgCtrlID(bar), 0xE801);
  Pump();  // the ready message posted at creation
  EXPECT_EQ(qv::GetWindowTextString(bar), "Bereit");
  const HMENU popup = frame->GetMenu()->GetSubMenu(0)->m_hMenu;

  frame->SendMessage(WM_MENUSELECT, MAKEWPARAM(kToggle, 0), reinterpret_cast<LPARAM>(popup));
  EXPECT_EQ(qv::GetWindowTextString(bar), "Zeigt den Ansatz an");
  EXPECT_EQ(frame->statusBar.GetPaneText(0), "Zeigt den Ansatz an");
  // Pane 0 without borders.
  EXPECT_EQ(HIWORD(::SendMessage(bar, SB_GETTEXTLENGTH, 0, 0)), SBT_NOBORDERS);

  // A separator has no prompt, so the bar goes empty.
  frame->SendMessage(WM_MENUSELECT, MAKEWPARAM(0, MF_SEPARATOR), reinterpret_cast<LPARAM>(popup));
  EXPECT_EQ(qv::GetWindowTextString(bar), "");
  frame->SendMessage(WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);  // the menu closed
  EXPECT_EQ(qv::GetWindowTextString(bar), "Bereit");
  frame->SetMessageText("Satz gesperrt");
  EXPECT_EQ(qv::GetWindowTextString(bar), "Satz gesperrt");
}

TEST_F(FrameWndTest, TheBarsTakeTheirRoomAndThePaneTheRest) {
  FrameApp app;
  MainFrame* frame = MakeFrame(app);
  ASSERT_NE(frame, nullptr);
  // A child with AFX_IDW_PANE_FIRST is taken as the pane, which RecalcLayout fits into the space
  // the bars leave.
  const HWND pane = MakeChild(frame->m_hWnd, AFX_IDW_PANE_FIRST);
  frame->RecalcLayout();
  CRect client;
  frame->GetClientRect(client);
  CRect bar;
  frame->statusBar.GetWindowRect(bar);
  CRect rest;
  GetWindowRect(pane, rest);
  frame->ScreenToClient(bar);
  frame->ScreenToClient(rest);
  EXPECT_GT(bar.Height(), 0);
  // The status bar spans the full width along the bottom, and the pane fills everything above it.
  EXPECT_EQ(bar, CRect(0, client.bottom - bar.Height(), client.right, client.bottom));
  EXPECT_EQ(rest, CRect(0, 0, client.right, bar.top));
}

TEST_F(FrameWndTest, WhichBarsShowIsSavedAndLoadedInTheCurrentProfile) {
  qv::test::TempDir folder;
  const std::string profile = folder.Path("user.ini");
  FrameApp app;
  // Points the application at a profile file of its own so the saved state can be read back
  // directly.
  app.m_pszProfileName = profile.c_str();
  MainFrame* frame = MakeFrame(app);
  ASSERT_NE(frame, nullptr);
  frame->statusBar.ShowWindow(SW_HIDE);
  frame->SaveBarState("HBBarState");
  // The key Bar59393 is the bar ID 0xE801 in decimal, and the value "0" records the bar as hidden.
  EXPECT_EQ(qv::ReadProfileValue(profile, "HBBarState", "Bar59393"), "0");
  frame->statusBar.ShowWindow(SW_SHOW);
  // Showing the bar first proves that LoadBarState hides it again from the saved value.
  frame->LoadBarState("HBBarState");
  EXPECT_FALSE(frame->statusBar.GetStyle() & WS_VISIBLE);
}

TEST_F(FrameWndTest, ClosingTheMainFrameDestroysItAndEndsTheRun) {
  FrameApp app;
  MainFrame* frame = MakeFrame(app);
  ASSERT_NE(frame, nullptr);
  const HWND window = frame->m_hWnd;
  // Posted, not sent, so Run receives it from the queue. The test expects Run to return 0, the
  // window to be destroyed and m_pMainWnd to be cleared.
  frame->PostMessage(WM_CLOSE);
  EXPECT_EQ(app.Run(), 0);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(app.m_pMainWnd, nullptr);
}

}  // namespace
