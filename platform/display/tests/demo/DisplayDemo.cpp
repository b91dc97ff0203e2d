// A dialog under the display, driven from outside through the automation endpoint:
// it prints the notifications of its name, buttons and combo and, at its end, its result
// and the name's bytes.
// Its note button shows a message box, its question button asks "Weiter?" as the
// program's forms ask; its amount is the kit's currency edit, whose button opens the popup
// calculator.

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/display/AutomationEndpoint.h"
#include "platform/display/Display.h"
#include "platform/hostlink/LinkClient.h"
#include "platform/display/tests/DemoDialog.h"
#include "platform/kit/CurrencyEdit.h"
#include "platform/kit/PopupCalculator.h"
#include "platform/win32/Keyboard.h"
#include "platform/win32/ResourceImages.h"
#include "platform/win32/StandardControlRegistration.h"

namespace {

std::string g_name;

// The calculator's result goes into its field.
class Calculator : public SECPopupCalculator {
 public:
  explicit Calculator(SECCurrencyEdit& field) : field_(field) { m_bAutoDelete = true; }

 protected:
  void OnResult(double value) override { field_.SetValue(value); }

 private:
  SECCurrencyEdit& field_;
};

class AmountField : public SECCurrencyEdit {
 protected:
  void OnButtonClicked() override {
    RECT rect;
    GetWindowRect(&rect);
    auto* calculator = new Calculator(*this);
    if (!calculator->Create(WS_VISIBLE, SECPopupCalculator::kAlignToRect | SECPopupCalculator::kEnterEnds, rect, this))
      delete calculator;
    else
      calculator->SetValue(GetValue());
  }
};

AmountField g_amount;

int g_answer = 0;

INT_PTR QuestionProc(HWND, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_COMMAND && (LOWORD(wParam) == IDYES || LOWORD(wParam) == IDNO)) g_answer = LOWORD(wParam);
  return message == WM_INITDIALOG;
}

// A question run as the forms run theirs: made hidden, given the focus, which activates it
// while it is hidden, and shown once its loop first finds nothing to do.
void AskAsTheFormsDo(HWND owner) {
  qv::test::TemplateWriter writer(WS_POPUP | WS_CAPTION | DS_MODALFRAME, 120, 50, "Frage");
  writer.Item("Static", "Weiter?", 0xFFFF, WS_CHILD, 10, 10, 100, 10)
      .Item("Button", "&Ja", IDYES, WS_CHILD | WS_TABSTOP | BS_DEFPUSHBUTTON, 10, 30, 45, 14)
      .Item("Button", "&Nein", IDNO, WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON, 65, 30, 45, 14);
  const HWND question = CreateDialogIndirectParam(nullptr, writer.Get(), owner, QuestionProc, 0);
  if (!question) return;
  qv::CentreWindowOver(question, owner);
  EnableWindow(owner, FALSE);
  SetFocus(GetDlgItem(question, IDYES));
  g_answer = 0;
  MSG msg;
  PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);
  ShowWindow(question, SW_SHOWNORMAL);
  while (!g_answer && GetMessage(&msg, nullptr, 0, 0)) {
    if (!IsDialogMessage(question, &msg)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
  EnableWindow(owner, TRUE);
  DestroyWindow(question);
  std::printf("answer=%d\n", g_answer);
}

INT_PTR DemoProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) {
    qv::display::test::FillDemoDialog(dialog);
    g_amount.SubclassDlgItem(qv::display::test::kAmount, CWnd::FromHandle(dialog));
    g_amount.SetBitmap(501);
    g_amount.SetValue(12.5);
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  const int code = HIWORD(wParam);
  const int id = LOWORD(wParam);
  if (id == qv::display::test::kNameEdit && code == EN_UPDATE) std::printf("EN_UPDATE %d\n", id);
  if (id == qv::display::test::kNameEdit && code == EN_CHANGE) std::printf("EN_CHANGE %d\n", id);
  if (code == BN_CLICKED) std::printf("BN_CLICKED %d\n", id);
  if (id == qv::display::test::kCombo) {
    if (code == CBN_SELCHANGE) std::printf("CBN_SELCHANGE %d\n", id);
    if (code == CBN_SELENDOK) std::printf("CBN_SELENDOK %d\n", id);
    if (code == CBN_SELENDCANCEL) std::printf("CBN_SELENDCANCEL %d\n", id);
  }
  if (id == qv::display::test::kNoteButton && code == BN_CLICKED) MessageBox(dialog, "Gespeichert.", "Hinweis", MB_OK);
  if (id == qv::display::test::kQuestionButton && code == BN_CLICKED) AskAsTheFormsDo(dialog);
  if (id == IDOK || id == IDCANCEL) {
    char name[256] = {};
    GetDlgItemText(dialog, qv::display::test::kNameEdit, name, sizeof name);
    g_name = name;
    EndDialog(dialog, id);
  }
  return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
  // "--post HANDLE MESSAGE": posts over the host link as another program would, and ends.
  if (argc == 4 && std::string_view(argv[1]) == "--post") {
    return qv::LinkClient().Post(static_cast<uint32_t>(std::stoul(argv[2])), static_cast<UINT>(std::stoul(argv[3])), 0, 0)
               ? 0
               : 1;
  }
  qv::RegisterStandardControls();
  qv::SetResourceFolder(QV_DEMO_RESOURCES);
  qv::display::Display display(argv[0]);
  qv::display::AutomationEndpoint endpoint(display);
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  if (!endpoint.Error().empty()) std::fprintf(stderr, "%s\n", endpoint.Error().c_str());
  std::printf("ready %s\n", endpoint.Path().c_str());
  const auto dialogTemplate = qv::display::test::DemoDialogTemplate();
  const INT_PTR result = DialogBoxIndirectParam(nullptr, dialogTemplate.Get(), nullptr, DemoProc, 0);
  std::printf("result=%d bytes=", static_cast<int>(result));
  for (unsigned char ch : g_name) std::printf("%02X ", ch);
  std::printf("\n");
  // Served until the test ends the program, so a client can still see the dialog gone.
  if (!endpoint.Path().empty())
    for (MSG msg; GetMessage(&msg, nullptr, 0, 0);) DispatchMessage(&msg);
  return 0;
}
