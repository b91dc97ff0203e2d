/*
 * Runs the string input dialog modally on the "StringEingabe" form from eingabe.zae and answers it
 * with simulated keys once it is shown. TextEdit, registered as "CUIEdit", reads its text and
 * reports an empty field as 1. ScriptedEingabe runs its script at the first show. Return with text
 * gives 1 and the text; an empty field or Escape gives 2.
 */
#include "forms/StringEingabeDialog.h"

#include <gtest/gtest.h>

#include <functional>

#include "forms/tests/FormTest.h"
#include "platform/win32/Input.h"

namespace qv::test {
namespace {

// An edit whose value is its text; empty reads as empty.
class TextEdit : public CUICWnd {
 public:
  static CUIWnd* Create() { return new TextEdit; }
  UICreateFunction GetCreateFunction() const override { return &TextEdit::Create; }
  int GetValue(CFeldInhalt& value) override {
    CString text;
    CWnd::GetWindowText(text);
    value.SetText(text);
    return text.IsEmpty() ? 1 : 0;
  }
  int SetValue(const CFeldInhalt& value) override {
    CWnd::SetWindowText(value.GetText());
    return 0;
  }
};

// Acts once the modal loop shows the dialog.
class ScriptedEingabe : public CStringEingabeDialog {
 public:
  using CStringEingabeDialog::CStringEingabeDialog;
  void PostWindowProc(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result, bool handled) override {
    CStringEingabeDialog::PostWindowProc(message, wParam, lParam, result, handled);
    // std::exchange empties whenShown before calling it, so the script runs once even if the
    // script's own pumping brings another WM_SHOWWINDOW.
    if (message == WM_SHOWWINDOW && wParam && whenShown) std::exchange(whenShown, nullptr)(*this);
  }
  std::function<void(ScriptedEingabe&)> whenShown;
};

class StringEingabeDialogTest : public FormTest {
 protected:
  static void SetUpTestSuite() {
    FormTest::SetUpTestSuite();
    GetUIClassFactory().RegisterClass(&TextEdit::Create, "CUIEdit");
    ASSERT_EQ(LoadUIDescription(QV_FORMS_FIXTURE_DIR "/eingabe.zae"), 0);
  }

  // Replaces the field's text and presses the key.
  static void Answer(ScriptedEingabe& shown, const char* text, UINT key) {
    // Selecting the old text lets the typed text replace it; an empty answer is set directly, as
    // typing nothing would leave "Alt".
    FocusAndSelect(::GetDlgItem(shown.m_hWnd, 101), TRUE);
    if (*text) qv::input::TypeText(text);
    else ::SetWindowText(::GetDlgItem(shown.m_hWnd, 101), "");
    qv::input::PressKey(key);
    // Pumps through IsDialogMessage so Return and Escape reach the dialog as its default and
    // cancel keys.
    PumpDialog(shown.m_hWnd);
  }
};

TEST_F(StringEingabeDialogTest, OkGivesTheTextAndAnEmptyFieldOrCancelGiveTwo) {
  std::string shownTitle, shownText;
  ScriptedEingabe ok("Titel", "Alt");
  ok.whenShown = [&](ScriptedEingabe& shown) {
    shownTitle = GetWindowTextString(shown.m_hWnd);
    shownText = GetWindowTextString(::GetDlgItem(shown.m_hWnd, 101));
    Answer(shown, "Neu", VK_RETURN);
  };
  EXPECT_EQ(ok.RunFormModal("StringEingabe", nullptr), 1);
  EXPECT_EQ(shownTitle, "Titel");
  EXPECT_EQ(shownText, "Alt");
  EXPECT_EQ(ok.GetResult(), "Neu");

  ScriptedEingabe empty("Titel", "Alt");
  empty.whenShown = [](ScriptedEingabe& shown) { Answer(shown, "", VK_RETURN); };
  EXPECT_EQ(empty.RunFormModal("StringEingabe", nullptr), 2);

  ScriptedEingabe cancel("Titel", "Alt");
  cancel.whenShown = [](ScriptedEingabe& shown) { Answer(shown, "Neu", VK_ESCAPE); };
  EXPECT_EQ(cancel.RunFormModal("StringEingabe", nullptr), 2);
}

}  // namespace
}  // namespace qv::test
