#pragma once
// The signs of the position fields (editions/common/FieldSigns.h) over an edition's
// position dialogs, on its program's own forms: "-3" typed into a counting field is refused
// with the input error named by the field, the focus stays there and no block is stored;
// "-3" in a signed field is stored and shown again. Each edition's test names its dialogs.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calc/CalcRegistration.h"
#include "base/FeldInhalt.h"
#include "calc/tests/OfficeDatabase.h"
#include "controls/UIEdit.h"
#include "controls/UITable.h"
#include "editions/common/FieldSigns.h"
#include "editions/common/tests/PositionDialogFixture.h"
#include "engine/AnsatzKopf.h"
#include "platform/win32/Input.h"

namespace qv::test::dialogs {

class FieldSignsTest : public PositionDialogFixture {
 protected:
  static void SetUpTestSuite() {
    PositionDialogFixture::SetUpTestSuite();
    RegisterCalcClasses();
    ASSERT_EQ(LoadUIDescription(QV_PROGRAM_FORMS), 0);
  }

  // A position dialog on its form, run with a script once shown.
  struct PositionForm {
    std::string_view form;
    std::function<void(const std::function<void(CRechParDialogBase&)>&)> run;
  };
  template <class Dialog, class... Args>
  PositionForm Form(std::string_view form, Args... args) {
    return {form, [this, form, args...](const std::function<void(CRechParDialogBase&)>& script) {
              Run<Dialog>(std::string(form).c_str(), [&](Dialog& dialog) { script(dialog); }, args...);
            }};
  }

  void ExpectFieldSigns(std::initializer_list<PositionForm> forms) {
    for (const PositionForm& form : forms)
      for (const editions::PositionField& field : editions::PositionFields())
        if (field.form == form.form) ExpectSign(form, field);
  }

 private:
  // What a form needs besides the field for its block to be stored.
  static std::vector<std::pair<int, const char*>> Valid(std::string_view form) {
    static const std::map<std::string_view, std::vector<std::pair<int, const char*>>> valid = {
        {"GrenzDialog", {{102, "1"}}},
        {"UebertragungGPDialog", {{102, "1"}}},
        {"GrenzauskunftDialog", {{102, "1"}}},
        {"AbmarkungDialog", {{102, "0"}, {103, "0"}, {104, "0"}, {105, "0"}}},
        {"LageplanDialog", {{101, "0"}, {102, "0"}}},
    };
    const auto found = valid.find(form);
    return found == valid.end() ? std::vector<std::pair<int, const char*>>{} : found->second;
  }

  // "-3" in the field, typed into a table column's cell of the first row, then "Speichern".
  void EnterBelowZero(CRechParDialogBase& dialog, CUIWnd& control, bool column) {
    if (column) {
      auto& table = *dynamic_cast<CUITable*>(CUIWndFromHwnd(::GetParent(control.GetSafeHwnd())));
      const RECT cell =
          table.CalcRectFromRowCol(table.GetRowFromRecord(0), static_cast<ROWCOL>(control.GetDlgCtrlID() - 140));
      qv::input::Click(table.m_hWnd, {(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2});
      PumpDialog(dialog.m_hWnd);
      ::SendMessage(::GetFocus(), EM_SETSEL, 0, -1);
      qv::input::TypeText("-3");
      qv::input::PressKey(VK_TAB);
      PumpDialog(dialog.m_hWnd);
    } else {
      CFeldInhalt value;
      value.SetFromInput(control.GetFieldType(), "-3");
      control.SetFieldValue(value);
    }
    Command(dialog, CRechParDialogBase::kCmdStore);
  }

  void ExpectSign(const PositionForm& form, const editions::PositionField& field) {
    SCOPED_TRACE(std::string(form.form) + " " + std::to_string(field.window));
    store.Clear();
    SetKopfUE(true);
    SetKopfUN(true);
    int blockType = 0;
    bool shown = false;
    form.run([&](CRechParDialogBase& dialog) {
      CUIWnd* control = dialog.FindChild(field.window);
      if (!control || !IsCheckedNumberType(control->GetFieldType())) return;  // not on this edition's form
      shown = true;
      blockType = dialog.GetBlockType();
      const HWND window = control->GetSafeHwnd();
      const HWND table = ::GetDlgItem(dialog.m_hWnd, 140);
      const bool column = table && ::IsChild(table, window);
      for (const auto& [id, text] : Valid(form.form)) SetText(dialog, id, text);
      TakeLog();
      EnterBelowZero(dialog, *control, column);
      if (field.sign == editions::FieldSign::kSigned) {
        EXPECT_TRUE(store.HasBlock(blockType, 1)) << ::testing::PrintToString(TakeLog());
        return;
      }
      const std::vector<std::string> messages = TakeLog();
      ASSERT_FALSE(messages.empty());
      if (!field.refusal.empty()) {
        EXPECT_EQ(messages, std::vector<std::string>{"error: " + std::string(field.refusal)});
      } else {
        ExpectNamedOutOfRange(messages, window, column);
      }
      EXPECT_TRUE(dialog.ContinueModal());
      if (!column) {
        EXPECT_EQ(::GetFocus(), window);
      }
      EXPECT_FALSE(store.HasBlock(blockType, 1));
    });
    if (!shown || field.sign == editions::FieldSign::kCounts) return;
    form.run([&](CRechParDialogBase& dialog) {
      EXPECT_TRUE(TextOf(dialog, field.window).starts_with("-3")) << TextOf(dialog, field.window);
    });
  }

  // A field's error names its label, the static before it; a cell's names its column.
  static void ExpectNamedOutOfRange(const std::vector<std::string>& messages, HWND window, bool column) {
    const std::string reason = ": Zahl ausserhalb des Wertebereichs";
    const std::string kind = column ? "error: " : "ack: ";
    for (const std::string& message : messages) {
      EXPECT_TRUE(message.starts_with(kind) && message.ends_with(reason)) << message;
      const std::string label =
          message.substr(kind.size(), message.size() - std::min(message.size(), kind.size() + reason.size()));
      if (column) {
        EXPECT_NE(label, "");
      } else {
        EXPECT_EQ(label, GetWindowTextString(::GetWindow(window, GW_HWNDPREV)));
      }
    }
  }

  OfficeDatabase database;
};

}  // namespace qv::test::dialogs
