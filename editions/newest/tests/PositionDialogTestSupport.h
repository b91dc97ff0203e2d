#pragma once
// The fixture of the edition's position dialog tests: the position dialogs' fixture with
// the program's position forms, the calculation classes and the office database with its
// invoice-text table; dialogs run modally and are driven by a script once shown.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "calc/CalcRegistration.h"
#include "calc/RechParDialog.h"
#include "calc/tests/OfficeDatabase.h"
#include "calc/tests/RechParFormTest.h"

namespace qv::test {

class PositionDialogTest : public RechParFormTest {
 protected:
  static void SetUpTestSuite() {
    RechParFormTest::SetUpTestSuite();
    RegisterCalcClasses();
    ASSERT_EQ(LoadUIDescription(QV_EDITION4_POSITION_FORMS), 0);
  }
  void SetUp() override {
    RechParFormTest::SetUp();
    db.emplace();
  }
  void TearDown() override {
    db.reset();
    RechParFormTest::TearDown();
  }

  // Runs the form with the dialog; the script runs once it is shown, with the opening
  // messages taken from the log. A form the script leaves open is ended with 2.
  template <class Dialog>
  int Run(const char* form, const std::function<void(Dialog&)>& script) {
    Scripted<Dialog> dialog;
    dialog.whenShown = [&] {
      TakeLog();
      script(dialog);
      if (dialog.ContinueModal()) dialog.EndForm(2);
    };
    return dialog.RunFormModal(form, nullptr);
  }
  // Runs a dialog class's form with a script on its base.
  using Runner = std::function<void(const std::function<void(CRechParDialogBase&)>&)>;
  template <class Dialog>
  Runner RunnerFor(const char* form) {
    return [this, form](const std::function<void(CRechParDialogBase&)>& script) {
      Run<Dialog>(form, [&](Dialog& dialog) { script(dialog); });
    };
  }

  static bool HasFocus(CWnd& dialog, int control) { return ::GetFocus() == ::GetDlgItem(dialog.m_hWnd, control + 100); }
  static bool IsEnabled(CWnd& dialog, int control) {
    return ::IsWindowEnabled(::GetDlgItem(dialog.m_hWnd, control + 100)) != FALSE;
  }
  // A click of a check box (control n).
  static void Click(CWnd& dialog, int control) {
    ::SendMessage(::GetDlgItem(dialog.m_hWnd, control + 100), BM_CLICK, 0, 0);
    PumpDialog(dialog.m_hWnd);
  }
  // Sets control n's text (n + 100 is its window id).
  static void Enter(CWnd& dialog, int control, const char* text) { SetText(dialog, control + 100, text); }

  std::optional<OfficeDatabase> db;
};

}  // namespace qv::test
