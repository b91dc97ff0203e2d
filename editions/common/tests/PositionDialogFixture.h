#pragma once
// The fixture of the editions' position dialog tests: dialogs run modally on a loaded form
// and are driven by a script once shown; controls are reached through their windows
// (control n is window n + 100). Each edition's fixture loads its forms.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "calc/tests/RechParFormTest.h"
#include "controls/UITable.h"
#include "engine/ZeitDaten.h"

namespace qv::test::dialogs {

class PositionDialogFixture : public RechParFormTest {
 protected:
  // Runs the form with a dialog made of the arguments; the script runs once it is shown,
  // with the opening messages taken from the log. A form the script leaves open is ended
  // with 2.
  template <class Dialog, class... Args>
  int Run(const char* form, const std::function<void(Dialog&)>& script, Args... args) {
    Scripted<Dialog> dialog(args...);
    dialog.whenShown = [&] {
      TakeLog();
      script(dialog);
      if (dialog.ContinueModal()) dialog.EndForm(2);
    };
    return dialog.RunFormModal(form, nullptr);
  }
  // Runs the caller's dialog with the form; as above, and the form must open.
  template <class Dialog>
  void Run(Scripted<Dialog>& dialog, const char* form, const std::function<void()>& script) {
    bool ran = false;
    dialog.whenShown = [&] {
      ran = true;
      TakeLog();
      script();
      if (dialog.m_hWnd && dialog.ContinueModal()) dialog.EndForm(2);
    };
    dialog.RunFormModal(form, nullptr);
    EXPECT_TRUE(ran) << "the form did not open";
  }

  static bool IsEnabled(CWnd& dialog, int control) {
    return ::IsWindowEnabled(::GetDlgItem(dialog.m_hWnd, control + 100)) != FALSE;
  }
  // A click of a check box (control n).
  static void Click(CWnd& dialog, int control) {
    ::SendMessage(::GetDlgItem(dialog.m_hWnd, control + 100), BM_CLICK, 0, 0);
    PumpDialog(dialog.m_hWnd);
  }
  // Sets control n's text.
  static void Enter(CWnd& dialog, int control, const char* text) { SetText(dialog, control + 100, text); }
  // The table of a table block (control 40).
  static CUITable& Table(CWnd& dialog) { return *dynamic_cast<CUITable*>(CUIWndFromHwnd(::GetDlgItem(dialog.m_hWnd, 140))); }

  // The calculation's block of the type, as bytes of the record's size.
  std::vector<uint8_t> Block(int type, size_t size, int serial = 1) const {
    std::vector<uint8_t> bytes(size);
    store.GetBlock(type, serial, bytes.data(), size);
    return bytes;
  }
};

// A stored block with number 2 set, its amount and control 200.
template <class Record>
Record WithNumber2() {
  Record record;
  record.SetNumber(Record::kUN, 1);
  record.SetNumber(Record::kBetrag2, 990);
  record.SetNumber(Record::kWert200, 3);
  return record;
}

// A loaded block: other bytes 0xA5, flags (controls 50, 20001, 20004) 1, the invoice text
// (control 1) the id text() gives where there is one, every other field 1000 + its control.
template <class Record>
Record LoadedBlock(const std::function<int32_t()>& text) {
  Record record;
  std::fill(record.Bytes().begin(), record.Bytes().end(), uint8_t{0xA5});
  const auto layout = record.GetLayout();
  for (size_t field = 0; field < layout.size(); ++field) {
    const int control = layout[field].control;
    if (control <= 0) continue;  // no control shows it
    const bool flag = control == 50 || control == 20001 || control == 20004;
    record.SetNumber(field, flag ? 1 : text && control == 1 ? text() : 1000 + control);
  }
  return record;
}

// Staff groups 11.1.1 to 11.1.3 (60.00 inside, 70.00 in the field); group g has g10 hours
// of kind 0 and g20 of kind 1.
inline void SetStaffGroupHours() {
  ResetMitarbeitergruppen();
  for (int group = 1; group <= 3; ++group) {
    const std::string name = "11.1." + std::to_string(group);
    ASSERT_EQ(ParseMitarbeitergruppe(name + "/I=Gruppe;;60.00;0"), 0);
    ASSERT_EQ(ParseMitarbeitergruppe(name + "/A=Gruppe;;70.00;0"), 0);
    SetMitarbeitergruppeStunden(name, 0, group * 100 + 10);
    SetMitarbeitergruppeStunden(name, 1, group * 100 + 20);
  }
}

}  // namespace qv::test::dialogs
