/*
 * Tests that a form saves its window rectangle and its controls' entries to the user ini file when
 * it closes, and restores them when it opens. KonfigTable takes the "CUITable" class name, so the
 * form's table keeps a string under its own name and counts each restore. The fixture points the
 * 'U' ini file at a temporary file and turns the global switch on only after measuring the form as
 * described. The checks cover byte-exact files, case-insensitive comparison, maximised and
 * fixed-size forms, empty sizes, the global switch and handing entries to another window.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/ParaAccess.h"
#include "base/ParaContainer.h"
#include "forms/UIWndKonfigParaData.h"
#include "forms/tests/FormTest.h"
#include "platform/runtime/tests/TestSupport.h"
#include "platform/win32/WindowPosition.h"

namespace {

using qv::test::DataDialog;
using qv::test::ReadBytes;
using qv::test::WriteBytes;

// A table keeping its column widths under "Ctrl.Tab140".
class KonfigTable : public CUICWnd {
 public:
  static CUIWnd* Create() { return new KonfigTable; }
  UICreateFunction GetCreateFunction() const override { return &KonfigTable::Create; }
  // The store command writes widths under "Tab" plus the control id. The restore command counts
  // only a GetEntry that returns 0 or more.
  void OnCmd(CZANCmd& cmd) override {
    if (cmd.GetId() == kCmdStoreKonfig || cmd.GetId() == kCmdRestoreKonfig) {
      auto& record = static_cast<CUIWndKonfigParaData&>(static_cast<CZANCmd_UIWndKonfig&>(cmd).container->GetData());
      const CString name = "Tab" + std::to_string(GetDlgCtrlID());
      if (cmd.GetId() == kCmdStoreKonfig)
        record.SetEntry(name, widths);
      else if (record.GetEntry(name, received) >= 0)
        ++restores;
    }
    CUICWnd::OnCmd(cmd);
  }
  // These are static, so they are shared across tests; SetUp puts them back each time.
  static inline CString widths = "10000:20";
  static inline CString received;
  static inline int restores = 0;
};

class KonfigTest : public qv::test::FormTest {
 protected:
  static void SetUpTestSuite() {
    FormTest::SetUpTestSuite();
    // Registered once for the suite, so every form that asks for "CUITable" gets a KonfigTable.
    GetUIClassFactory().RegisterClass(&KonfigTable::Create, "CUITable");
  }
  void SetUp() override {
    FormTest::SetUp();
    GetZanParaAccess().SetIniFile('U', user.c_str());
    KonfigTable::widths = "10000:20";
    KonfigTable::received.Empty();
    KonfigTable::restores = 0;
    // Measured while the global switch is still off, so described is the form's own rectangle with
    // nothing restored.
    described = OpenAndMeasure(false);
    switches.SetUIFlags(kUIGlobalKonfigEnabled);
  }
  void TearDown() override {
    switches.ClearUIFlags(kUIGlobalKonfigEnabled);
    GetZanParaAccess().SetIniFile('U', nullptr);
    FormTest::TearDown();
  }

  // Opens "Form", answers its window rectangle, and closes it after the action.
  RECT OpenAndMeasure(bool keepOpen, void (*action)(HWND) = nullptr) {
    DataDialog dialog;
    EXPECT_EQ(dialog.AttachDescription("Form", nullptr), 0);
    RECT rect;
    ::GetWindowRect(dialog.m_hWnd, &rect);
    // Taken before action runs, so it tells only whether the open restored anything.
    restored = dialog.IsKonfigRestored();
    // The action runs before the dialog is destroyed, so the close stores the state the action
    // left.
    if (action) action(dialog.m_hWnd);
    if (!keepOpen) dialog.DestroyWindow();
    return rect;
  }
  static void MoveAndSize(HWND window) { ::SetWindowPos(window, nullptr, 10, 20, 300, 200, SWP_NOZORDER); }

  qv::test::TempDir dir;
  std::string user = dir.Path("user.ini");
  CUIWnd switches;  // the global flags
  RECT described{};
  bool restored = false;
};

// The section the close writes after MoveAndSize: position 10,20, size 300 by 200, and the table
// id 140 entry under a "Ctrl." prefix.
constexpr char kStored[] = "[DlgKonfig.Form0]\r\nLinks=10\r\nOben=20\r\nBreite=300\r\nHoehe=200\r\nCtrl.Tab140=10000:20\r\n";

TEST_F(KonfigTest, ClosingWritesTheRectangleAndTheControlsEntriesAndAnUnchangedSecondCloseNothing) {
  OpenAndMeasure(false, &MoveAndSize);
  EXPECT_EQ(ReadBytes(user), kStored);
  const auto written = std::filesystem::last_write_time(user);
  OpenAndMeasure(false, &MoveAndSize);
  EXPECT_EQ(ReadBytes(user), kStored);
  // A second close with the same values does not rewrite the file at all, so its write time stays
  // the same.
  EXPECT_EQ(std::filesystem::last_write_time(user), written);
}

TEST_F(KonfigTest, ReopeningRestoresTheSizeWithoutMovingAndHandsTheControlItsEntry) {
  WriteBytes(user, kStored);
  const RECT rect = OpenAndMeasure(false);
  EXPECT_TRUE(restored);
  // The stored size is applied but the stored position is not, so the form stays where its
  // description puts it.
  EXPECT_EQ(rect.left, described.left);
  EXPECT_EQ(rect.top, described.top);
  EXPECT_EQ(rect.right - rect.left, 300);
  EXPECT_EQ(rect.bottom - rect.top, 200);
  EXPECT_EQ(KonfigTable::restores, 1);
  EXPECT_EQ(KonfigTable::received, "10000:20");
}

TEST_F(KonfigTest, AnUnchangedCloseLeavesTheFileAsItWas) {
  const std::string bytes = "; mine\n[DlgKonfig.Form0]\nLinks = 10\nOben=20\nBreite=300\nHoehe=200\nctrl.Tab140=10000:20\n";
  WriteBytes(user, bytes);
  OpenAndMeasure(false, [](HWND window) { ::SetWindowPos(window, nullptr, 10, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER); });
  // The comment, the spaces, the LF endings and the lowercase "ctrl." key all stay as they were
  // when nothing has changed.
  EXPECT_EQ(ReadBytes(user), bytes);

  // An entry changed only in letter case is no change either.
  KonfigTable::widths = "10000:20";
  WriteBytes(user, "[DlgKonfig.Form0]\r\nLinks=10\r\nOben=20\r\nBreite=300\r\nHoehe=200\r\nCtrl.Tab140=ABC\r\n");
  KonfigTable::widths = "abc";
  OpenAndMeasure(false, [](HWND window) { ::SetWindowPos(window, nullptr, 10, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER); });
  EXPECT_EQ(ReadBytes(user), "[DlgKonfig.Form0]\r\nLinks=10\r\nOben=20\r\nBreite=300\r\nHoehe=200\r\nCtrl.Tab140=ABC\r\n");
}

TEST_F(KonfigTest, AMaximisedCloseKeepsTheOldSize) {
  WriteBytes(user, kStored);
  KonfigTable::widths = "1:2";
  OpenAndMeasure(false, [](HWND window) { ::ShowWindow(window, SW_MAXIMIZE); });
  // The stored size of 300 by 200 is kept while maximised, but the control's new entry "1:2" is
  // still written.
  EXPECT_EQ(ReadBytes(user),
            "[DlgKonfig.Form0]\r\nLinks=10\r\nOben=20\r\nBreite=300\r\nHoehe=200\r\nCtrl.Tab140=1:2\r\n");
}

TEST_F(KonfigTest, AFormWithoutSizingBorderKeepsItsDescribedSizeAndStillHandsOnItsEntries) {
  WriteBytes(user, "[DlgKonfig.Fixed0]\r\nLinks=10\r\nOben=20\r\nBreite=90\r\nHoehe=40\r\nCtrl.Tab140=10000:20\r\n");
  DataDialog dialog;
  ASSERT_EQ(dialog.AttachDescription("Fixed", nullptr), 0);
  RECT rect;
  ::GetWindowRect(dialog.m_hWnd, &rect);
  // The stored 90 by 40 is not applied to a form without a sizing border, but its table still gets
  // the entry.
  EXPECT_GT(rect.right - rect.left, 90);
  EXPECT_GT(rect.bottom - rect.top, 40);
  EXPECT_EQ(KonfigTable::received, "10000:20");
  dialog.DestroyWindow();
}

TEST_F(KonfigTest, AStoredSizeOfNothingSizesTheFormToItsDescription) {
  WriteBytes(user, "[DlgKonfig.Form0]\r\nBreite=0\r\nHoehe=0\r\n");
  const RECT rect = OpenAndMeasure(false);
  // A size of 0 by 0 counts as nothing restored, and the form keeps its described size.
  EXPECT_FALSE(restored);
  EXPECT_EQ(rect.right - rect.left, described.right - described.left);
  EXPECT_EQ(rect.bottom - rect.top, described.bottom - described.top);
}

TEST_F(KonfigTest, WithTheGlobalSwitchOffNothingIsReadOrWritten) {
  switches.ClearUIFlags(kUIGlobalKonfigEnabled);
  OpenAndMeasure(false, &MoveAndSize);
  // With the switch off, closing writes no file and opening with a file restores nothing.
  EXPECT_FALSE(std::filesystem::exists(user));
  WriteBytes(user, kStored);
  OpenAndMeasure(false);
  EXPECT_FALSE(restored);
  EXPECT_EQ(KonfigTable::restores, 0);
}

TEST_F(KonfigTest, AFormsEntriesCanBeHandedToAnotherWindowsControls) {
  switches.ClearUIFlags(kUIGlobalKonfigEnabled);
  WriteBytes(user, kStored);
  DataDialog form;
  DataDialog other;
  ASSERT_EQ(form.AttachDescription("Form", nullptr), 0);
  ASSERT_EQ(other.AttachDescription("Form", nullptr), 0);
  PARA<CUIWndKonfigParaData> konfig;
  ASSERT_EQ(form.FindKonfigEntry(konfig), 0);
  EXPECT_EQ(other.BroadcastUIWndKonfig(&konfig), 0);
  // Neither form restored on open because the switch is off, so the single restore comes from the
  // broadcast of the form's entry to the other window.
  EXPECT_EQ(KonfigTable::restores, 1);
  EXPECT_EQ(KonfigTable::received, "10000:20");
  form.DestroyWindow();
  other.DestroyWindow();
}

}  // namespace
