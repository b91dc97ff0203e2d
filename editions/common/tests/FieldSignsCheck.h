#pragma once
// The signs of the form fields (calc/FieldSigns.h) over an edition's position dialogs and
// the time billing, on its program's own forms: "-3" typed into a counting field is refused
// with the input error named by the field, the focus stays there with the text selected and
// nothing is stored; "-3" in a signed field is stored and shown again. Each edition's test
// names its dialogs.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/FeldInhalt.h"
#include "calc/CalcRegistration.h"
#include "calc/FieldSigns.h"
#include "calc/tests/OfficeDatabase.h"
#include "controls/UIEdit.h"
#include "controls/UITable.h"
#include "editions/common/tests/PositionDialogFixture.h"
#include "engine/AnsatzKopf.h"
#include "forms/UIDataExchange.h"
#include "platform/win32/Input.h"

namespace qv::test::dialogs {

class FieldSignsTest : public PositionDialogFixture {
 protected:
  static void SetUpTestSuite() {
    PositionDialogFixture::SetUpTestSuite();
    RegisterCalcClasses();
    ASSERT_EQ(LoadUIDescription(QV_PROGRAM_FORMS), 0);
  }

  // A position dialog on its form, run with a script once shown, and whether what it
  // stores is there (none: the dialog's first block).
  struct PositionForm {
    std::string_view form;
    std::function<void(const std::function<void(CRechParDialogBase&)>&)> run;
    std::function<bool()> stored;
  };
  template <class Dialog, class... Args>
  PositionForm Form(std::string_view form, Args... args) {
    return {form,
            [this, form, args...](const std::function<void(CRechParDialogBase&)>& script) {
              Run<Dialog>(std::string(form).c_str(), [&](Dialog& dialog) { script(dialog); }, args...);
            },
            {}};
  }

  void ExpectFieldSigns(std::initializer_list<PositionForm> forms) {
    for (const PositionForm& form : forms)
      for (const FormField& field : FormFields())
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
      const RECT cell = table.CalcRectFromRowCol(table.GetRowFromRecord(0), table.GetColOfFieldId(control.GetDlgCtrlID()));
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

  void ExpectSign(const PositionForm& form, const FormField& field) {
    SCOPED_TRACE(std::string(form.form) + " " + std::to_string(field.window));
    store.Clear();
    SetKopfUE(true);
    SetKopfUN(true);
    int blockType = 0;
    bool shown = false;
    bool column = false;
    form.run([&](CRechParDialogBase& dialog) {
      CUIWnd* control = dialog.FindChild(field.window);
      // A window this edition's form lacks, or where it is no typed number (a check box), is left alone.
      if (!control || !IsCheckedNumberType(control->GetFieldType()) || !IsWindowOfClass(control->GetSafeHwnd(), "Edit"))
        return;
      shown = true;
      blockType = dialog.GetBlockType();
      const HWND window = control->GetSafeHwnd();
      const HWND table = ::GetDlgItem(dialog.m_hWnd, 140);
      column = table && ::IsChild(table, window);
      for (const auto& [id, text] : Valid(form.form)) SetText(dialog, id, text);
      TakeLog();
      EnterBelowZero(dialog, *control, column);
      const bool stored = form.stored ? form.stored() : store.HasBlock(blockType, 1);
      if (field.sign == FieldSign::kSigned) {
        const std::vector<std::string> messages = TakeLog();
        EXPECT_TRUE(stored) << ::testing::PrintToString(messages);
        for (const std::string& message : messages)
          EXPECT_FALSE(message.ends_with("Zahl ausserhalb des Wertebereichs")) << "taken as typed";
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
      EXPECT_TRUE(WholeTextSelected(::GetFocus())) << "the next typing replaces the refused text";
      EXPECT_FALSE(stored);
    });
    // A signed field shows its "-3" again; a row of a table may hold it only with the rest of
    // the row, so the cell's taking it without a message is what it shows.
    if (!shown || column || field.sign == FieldSign::kCounts) return;
    form.run([&](CRechParDialogBase& dialog) {
      EXPECT_TRUE(TextOf(dialog, field.window).starts_with("-3")) << TextOf(dialog, field.window);
    });
  }

  static bool WholeTextSelected(HWND edit) {
    DWORD start = 0;
    DWORD end = 0;
    ::SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return start == 0 && end == static_cast<DWORD>(::GetWindowTextLength(edit)) && end > 0;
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
