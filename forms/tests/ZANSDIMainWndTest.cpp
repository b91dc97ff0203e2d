/*
 * Tests for the framework's single-document main frame: how it gets and binds its toolbar manager
 * and menu bar, the order in which it deletes them, and how the customise sheet and the toolbar
 * command reach a frame that overrides CustomizeToolBars. Each test builds its frame through the
 * fixture's Create, which gives it a menu with the toolbar command and records its window so
 * TearDown can destroy any frame still alive. Modal loops are driven by posting WM_APP before the
 * blocking SendMessage, so MainFrame runs its script from inside the loop.
 */
#include "forms/ZANSDIMainWnd.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "forms/FormsRegistration.h"
#include "platform/mfc/CmdUI.h"
#include "platform/mfc/tests/WindowTest.h"
#include "platform/win32/tests/TemplateWriter.h"

namespace qv::test {
namespace {

// Shared by all tests: the recording destructors append here in the order they run, and SetUp
// empties it.
std::vector<std::string> deleted;

// Subclasses whose destructors only record a name, so a test sees which object the frame deleted
// and in which order.
class RecordingManager : public SECToolBarManager {
 public:
  ~RecordingManager() override { deleted.push_back("manager"); }
};

class RecordingMenuBar : public SECMenuBar {
 public:
  ~RecordingMenuBar() override { deleted.push_back("menu bar"); }
};

// A toolbar class with dynamic creation, so the manager can make bars from its runtime class; a
// defined bar can then be checked with dynamic_cast.
class OwnBar : public SECToolBar {
  DECLARE_DYNCREATE(OwnBar)
};
IMPLEMENT_DYNCREATE(OwnBar, SECToolBar)

// A main frame adding a page of its own to the customise sheet; it records the sheet it was
// given and shows it only when asked to. WM_APP runs a scripted step (from a modal loop).
class MainFrame : public CZANSDIMainWnd {
 public:
  // commandPage_ is declared first and so is built before commandTemplate_, which is why the
  // page's resource pointer is set in the body, once the template exists.
  MainFrame() : commandPage_(nullptr, "Kommandos"), commandTemplate_(WS_CHILD | WS_CAPTION, 120, 60, "Kommandos") {
    commandPage_.m_psp.pResource = commandTemplate_.Get();
  }

  // Records the sheet as it arrives, after adding its own page: page count, caption, and whether
  // the bars page is at index 0. The base, which shows the sheet, runs only when show is set, so a
  // test can inspect the sheet without entering a modal loop.
  void CustomizeToolBars(SECToolBarSheet& sheet) override {
    sheet.AddPage(&commandPage_);
    ++customized;
    pages = sheet.GetPageCount();
    caption = sheet.m_psh.pszCaption ? sheet.m_psh.pszCaption : "";
    barsPageFirst = sheet.GetPage(0) == &sheet.GetBarsPage();
    if (show) CZANSDIMainWnd::CustomizeToolBars(sheet);
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_APP && script) {
      // std::exchange clears script before calling it, so each script runs once even if another
      // WM_APP arrives while it runs.
      std::exchange(script, nullptr)();
      return 0;
    }
    return CZANSDIMainWnd::WindowProc(message, wParam, lParam);
  }

  int customized = 0;
  int pages = 0;
  std::string caption;
  bool barsPageFirst = false;
  bool show = false;
  std::function<void()> script;

 private:
  CPropertyPage commandPage_;
  TemplateWriter commandTemplate_;
};

class ZANSDIMainWndTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    RegisterFormsFramework();
    deleted.clear();
  }
  void TearDown() override {
    // A frame that deleted itself leaves a stale handle, so IsWindow is checked first; the
    // exchange also empties the list.
    for (HWND made : std::exchange(frames, {}))
      if (::IsWindow(made)) ::DestroyWindow(made);
    WindowTest::TearDown();
  }

  template <class Frame>
  Frame* Create(Frame* frame) {
    const HMENU menu = ::CreateMenu();
    ::AppendMenu(menu, MF_STRING, ID_VIEW_TOOLBAR, "&Tool Bar");
    // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions that
    // return void.
    EXPECT_TRUE(frame->Create(AfxRegisterWndClass(0), "Tarvo", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                              CRect(0, 0, 400, 300)));
    ::SetMenu(frame->m_hWnd, menu);
    frames.push_back(frame->m_hWnd);
    return frame;
  }

  std::vector<HWND> frames;
};

TEST_F(ZANSDIMainWndTest, DynamicCreationMakesAManagerForTheFrameAndAMenuBarWithBothSwitchesOn) {
  const CRuntimeClass* byName = CRuntimeClass::FromName("CZANSDIMainWnd");
  ASSERT_EQ(byName, RUNTIME_CLASS(CZANSDIMainWnd));
  // The frame is built by its default constructor through the runtime class found by name, as
  // dynamic creation does.
  auto* frame = Create(static_cast<CZANSDIMainWnd*>(byName->CreateObject()));
  EXPECT_EQ(frame->GetToolBarManager().GetFrame(), frame);
  EXPECT_EQ(frame->GetToolBarManager().GetToolBarClass(), nullptr);
  EXPECT_EQ(frame->GetToolBarManager().GetBarCount(), 0);  // no default bar
  EXPECT_TRUE(frame->HasMenuBar());
  EXPECT_TRUE(frame->HasCustomizableBars());
  EXPECT_EQ(frame->GetMenuBar().GetFrame(), frame);
}

TEST_F(ZANSDIMainWndTest, WhatIsHandedInIsKeptBoundToTheFrameAndTheBarClassGoesToTheManager) {
  auto manager = std::make_unique<RecordingManager>();
  auto menuBar = std::make_unique<RecordingMenuBar>();
  SECToolBarManager* givenManager = manager.get();
  SECMenuBar* givenMenuBar = menuBar.get();
  // The frame takes ownership of both objects; the raw pointers saved before the move let the test
  // compare identities afterwards.
  auto* frame = Create(new CZANSDIMainWnd(RUNTIME_CLASS(OwnBar), std::move(manager), std::move(menuBar)));
  EXPECT_EQ(&frame->GetToolBarManager(), givenManager);
  EXPECT_EQ(&frame->GetMenuBar(), givenMenuBar);
  EXPECT_EQ(givenManager->GetFrame(), frame);
  EXPECT_EQ(givenManager->GetToolBarClass(), RUNTIME_CLASS(OwnBar));
  const UINT commands[] = {40006};
  EXPECT_NE(dynamic_cast<OwnBar*>(givenManager->DefineBar(59392, "Standard", commands)), nullptr);
}

TEST_F(ZANSDIMainWndTest, DestructionDeletesTheMenuBarFirstThenTheManagerAlsoWhenHandedIn) {
  // First without a window, then with a window and a defined bar: the order must be the same both
  // times.
  delete new CZANSDIMainWnd(nullptr, std::make_unique<RecordingManager>(), std::make_unique<RecordingMenuBar>());
  EXPECT_EQ(deleted, (std::vector<std::string>{"menu bar", "manager"}));

  deleted.clear();
  auto* frame = Create(new CZANSDIMainWnd(nullptr, std::make_unique<RecordingManager>(),
                                          std::make_unique<RecordingMenuBar>()));
  const UINT commands[] = {40006};
  frame->GetToolBarManager().DefineBar(59392, "Standard", commands);
  ::DestroyWindow(frame->m_hWnd);  // the frame deletes itself
  EXPECT_EQ(deleted, (std::vector<std::string>{"menu bar", "manager"}));
}

TEST_F(ZANSDIMainWndTest, AnOverridingCustomizeToolBarsAddsAPageToTheSheetOf54020) {
  auto* frame = Create(new MainFrame);
  frame->SendMessage(WM_COMMAND, ID_CUSTOMIZE_TOOLBARS);
  EXPECT_EQ(frame->customized, 1);
  EXPECT_EQ(frame->pages, 2);
  EXPECT_TRUE(frame->barsPageFirst);
  EXPECT_EQ(frame->caption, "Symbolleisten anpassen");

  // The base shows the sheet modally, the frame disabled meanwhile.
  frame->show = true;
  bool shownModally = false;
  // Runs inside the sheet's modal loop: it finds the sheet by caption, notes whether the frame is
  // disabled at that moment, and cancels the sheet so that the SendMessage below returns.
  frame->script = [&] {
    const HWND sheet = ::FindWindow(nullptr, "Symbolleisten anpassen");
    shownModally = sheet && !frame->IsWindowEnabled();
    ::PostMessage(sheet, WM_COMMAND, IDCANCEL, 0);
  };
  // Posted before the command, so it is dispatched only by the modal loop that the command starts.
  frame->PostMessage(WM_APP);
  frame->SendMessage(WM_COMMAND, ID_CUSTOMIZE_TOOLBARS);
  EXPECT_TRUE(shownModally);
  EXPECT_TRUE(frame->IsWindowEnabled());
}

TEST_F(ZANSDIMainWndTest, WhenTheManagerAnswers59392With43099The54020SheetRunsAndTheUpdateOf59392IsEnabled) {
  auto* frame = Create(new MainFrame);
  const UINT commands[] = {40006};
  frame->GetToolBarManager().DefineBar(59392, "Standard", commands);
  struct Case {
    UINT button;
    int customized;
  };
  // IDOK must end the dialog without opening the sheet; kCustomizeToolBarsRequest must open it
  // exactly once.
  for (const Case c : {Case{IDOK, 0}, Case{kCustomizeToolBarsRequest, 1}}) {
    frame->customized = 0;
    frame->script = [&] {
      const HWND dialog = ::FindWindow(nullptr, "Symbolleisten");
      ::SendMessage(dialog, WM_COMMAND, MAKEWPARAM(c.button, BN_CLICKED),
                    reinterpret_cast<LPARAM>(::GetDlgItem(dialog, static_cast<int>(c.button))));
    };
    frame->PostMessage(WM_APP);
    frame->SendMessage(WM_COMMAND, ID_VIEW_TOOLBAR);
    EXPECT_EQ(frame->customized, c.customized) << c.button;
  }

  // m_bEnabled starts FALSE, so a TRUE afterwards shows that the frame both handled the update and
  // enabled the command.
  CTestCmdUI update;
  update.m_nID = ID_VIEW_TOOLBAR;
  update.m_bEnabled = FALSE;
  EXPECT_TRUE(frame->OnCmdMsg(ID_VIEW_TOOLBAR, CN_UPDATE_COMMAND_UI, &update, nullptr));
  EXPECT_TRUE(update.m_bEnabled);
  CMenu* menu = frame->GetMenuBar().GetMenu();
  ASSERT_NE(menu, nullptr);
  // WM_INITMENUPOPUP makes the frame update the popup's items, so the grayed flag shows the result
  // of the same update handler.
  frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu->m_hMenu), MAKELPARAM(0, FALSE));
  EXPECT_FALSE(menu->GetMenuState(ID_VIEW_TOOLBAR, MF_BYCOMMAND) & MF_GRAYED);
}

}  // namespace
}  // namespace qv::test
