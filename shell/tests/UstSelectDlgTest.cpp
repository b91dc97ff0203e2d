/*
 * Runs the rate dialog modally with a subclass that answers it at once. OnInitDialog posts an OK
 * or Cancel click, so the modal loop ends without input; for choice 1 it first checks the old-rate
 * button. The old rate text is read while the dialog is up, and 1600 is expected to show as
 * "16,00". GetResult is expected to be 0, 1 or -1 for new, old and cancelled.
 */
#include "shell/UstSelectDlg.h"

#include <gtest/gtest.h>

#include "base/BaseStrings.h"
#include "controls/ControlsRegistration.h"
#include "forms/FormsRegistration.h"
#include "forms/UIRoot.h"
#include "forms/tests/FormMetrics.h"
#include "platform/mfc/tests/WindowTest.h"
#include "platform/win32/DialogManager.h"
#include "platform/win32/Message.h"
#include "platform/win32/MessageBox.h"

namespace qv::test {
namespace {

// Chooses a rate (or cancels) once the question is up.
class AnsweredUstSelectDlg : public CUstSelectDlg {
 public:
  explicit AnsweredUstSelectDlg(int choice) : CUstSelectDlg(1900, 1600), choice_(choice) {}
  BOOL OnInitDialog() override {
    const BOOL result = CUstSelectDlg::OnInitDialog();
    // The text is copied here because the control is gone once the modal run returns.
    GetDlgItem(kOldRateText)->GetWindowText(oldText);
    // Moving the check from the new-rate button to the old one makes OK report the old rate.
    if (choice_ == 1) {
      ::CheckDlgButton(m_hWnd, kNewRate, BST_UNCHECKED);
      ::CheckDlgButton(m_hWnd, kOldRate, BST_CHECKED);
    }
    ::PostMessage(m_hWnd, WM_COMMAND, MAKEWPARAM(choice_ < 0 ? IDCANCEL : IDOK, BN_CLICKED), 0);
    return result;
  }
  CString oldText;

 private:
  int choice_;
};

class UstSelectDlgTest : public WindowTest {
 protected:
  static void SetUpTestSuite() {
    RegisterBaseStrings();
    RegisterFormsFramework();
    RegisterControls();
  }
  void SetUp() override {
    WindowTest::SetUp();
    // The shell's form descriptions must be loaded, or "UstAuswahl" cannot be found by
    // RunFormModal.
    ASSERT_EQ(LoadUIDescription(QV_SHELL_FORMS), 0);
  }
  void TearDown() override {
    FreeUIDescriptions();
    WindowTest::TearDown();
  }
  ScopedFormMetrics metrics;
};

TEST_F(UstSelectDlgTest, AnswersNewOldOrCancelled) {
  for (const int choice : {0, 1, -1}) {
    AnsweredUstSelectDlg dialog(choice);
    dialog.RunFormModal("UstAuswahl", nullptr);
    EXPECT_EQ(dialog.GetResult(), choice);
    EXPECT_EQ(dialog.oldText, "16,00");
  }
}

}  // namespace
}  // namespace qv::test
