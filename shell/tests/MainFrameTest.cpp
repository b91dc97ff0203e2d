// The main frame's window: creation, the stored window state, closing.

#include "shell/tests/MainFrameFixture.h"

#include "calc/AnsatzAnzeigenDlg.h"
#include "engine/AnsatzKopf.h"
#include "platform/win32/WindowPosition.h"
#include "platform/win32/WindowAttributes.h"

namespace qv::test {
namespace {

TEST_F(MainFrameTest, CreationShowsTitleMainFormAsPaneDisplayWindowAndStatusBar) {
  CMainFrame& main = MakeFrame();
  EXPECT_EQ(GetWindowTextString(main.m_hWnd), kTitle);
  ASSERT_NE(main.GetMainForm(), nullptr);
  EXPECT_EQ(::GetParent(Form().m_hWnd), main.m_hWnd);
  EXPECT_EQ(::GetDlgCtrlID(Form().m_hWnd), CRechMainDialog::kPaneId);
  EXPECT_TRUE(Form().IsWindowVisible());
  ASSERT_NE(main.GetDisplayWindow(), nullptr);
  EXPECT_NE(main.GetStatusBar().m_hWnd, nullptr);
  EXPECT_FALSE(main.HasDocumentFlag());
}

TEST_F(MainFrameTest, EmptyUserFileGivesTheDefaultPlacementAndAShownDisplayWindow) {
  CMainFrame& main = MakeFrame();
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  ASSERT_TRUE(GetWindowPlacement(main.m_hWnd, &placement));
  EXPECT_EQ(placement.showCmd, 1u);  // "Status" 5 shows normally
  EXPECT_EQ(placement.rcNormalPosition.left, 0);
  EXPECT_EQ(placement.rcNormalPosition.right, 640);
  EXPECT_EQ(placement.rcNormalPosition.top, 0);
  EXPECT_EQ(placement.rcNormalPosition.bottom, 480);
  EXPECT_TRUE(main.GetDisplayWindow()->IsWindowVisible());
  EXPECT_TRUE(::GetMenuState(Menu(), kCmdToggleAnsatz, MF_BYCOMMAND) & MF_CHECKED);
}

TEST_F(MainFrameTest, RestartRestoresPlacementDisplayWindowAndHiddenBar) {
  CMainFrame& first = MakeFrame();
  ::SetWindowPos(first.m_hWnd, nullptr, 50, 60, 700, 500, SWP_NOZORDER);
  first.SendMessage(WM_COMMAND, kCmdToggleAnsatz);
  first.GetToolBarManager().ShowBar(kPositionBarId, FALSE);
  Close();
  CMainFrame& second = MakeFrame();
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  ASSERT_TRUE(GetWindowPlacement(second.m_hWnd, &placement));
  EXPECT_EQ(placement.rcNormalPosition.left, 50);
  EXPECT_EQ(placement.rcNormalPosition.top, 60);
  EXPECT_EQ(placement.rcNormalPosition.right, 750);
  EXPECT_EQ(placement.rcNormalPosition.bottom, 560);
  EXPECT_FALSE(second.GetDisplayWindow()->IsWindowVisible());
  EXPECT_FALSE(::GetMenuState(Menu(), kCmdToggleAnsatz, MF_BYCOMMAND) & MF_CHECKED);
  EXPECT_FALSE(second.GetToolBarManager().GetBar(kPositionBarId)->IsWindowVisible());
  EXPECT_TRUE(second.GetToolBarManager().GetBar(kStandardBarId)->IsWindowVisible());
}

TEST_F(MainFrameTest, FailedSaveAtCloseAsksAndNoKeepsTheFrameWithTheCalculationModified) {
  MakeFrame();
  Run("CREATE TRIGGER busy BEFORE INSERT ON QVRechnungsansatz BEGIN SELECT RAISE(ABORT, 'busy'); END");
  SetKopfGeaendert();
  box.reply = 1;  // "Nein"
  Close();
  ASSERT_FALSE(box.shown.empty());
  EXPECT_EQ(std::string(box.shown.back().text), "Trotzdem beenden?");
  EXPECT_TRUE(::IsWindow(frame->m_hWnd));
  EXPECT_TRUE(IsKopfGeaendert());
  EXPECT_EQ(Profile(CMainFrame::kFrameSection, "Status"), "-");  // nothing saved yet
}

TEST_F(MainFrameTest, CloseSavesTheCalculationAndTheWindowState) {
  MakeFrame();
  SetKopfGeaendert();
  Close();
  EXPECT_FALSE(::IsWindow(frame->m_hWnd));
  EXPECT_FALSE(IsKopfGeaendert());
  EXPECT_EQ(Profile(CMainFrame::kFrameSection, "Rechts"), "640");
  EXPECT_EQ(Profile(CMainFrame::kFrameSection, CMainFrame::kDisplayKey), "1");
}

}  // namespace
}  // namespace qv::test
