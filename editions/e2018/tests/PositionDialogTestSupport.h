#pragma once
// The fixture of the edition's position dialog tests: the editions' dialog fixture with
// the program's position forms, the calculation classes and the office database with its
// invoice-text table.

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
#include "editions/common/tests/PositionDialogFixture.h"

namespace qv::test {

class PositionDialogTest : public dialogs::PositionDialogFixture {
 protected:
  static void SetUpTestSuite() {
    PositionDialogFixture::SetUpTestSuite();
    RegisterCalcClasses();
    ASSERT_EQ(LoadUIDescription(QV_EDITION2018_POSITION_FORMS), 0);
  }
  void SetUp() override {
    PositionDialogFixture::SetUp();
    db.emplace();
  }
  void TearDown() override {
    db.reset();
    PositionDialogFixture::TearDown();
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

  std::optional<OfficeDatabase> db;
};

}  // namespace qv::test
