#include "shell/ChoiceDlg.h"

#include <memory>
#include <string>

#include "base/MsgPacket.h"
#include "forms/UICtrlGroup.h"
#include "forms/UIFont.h"
#include "forms/UIGrid.h"
#include "forms/UIRoot.h"
#include "platform/mfc/WinApp.h"
#include "platform/runtime/Format.h"
#include "platform/win32/DialogManager.h"
#include "platform/win32/Focus.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/WindowStyles.h"

namespace {

constexpr const char* kForm = "IDD_ChoiceDlg";
constexpr const char* kButtonTemplate = "xButtonStd";
constexpr const char* kShortestSizeText = "&Abbrechen";

CString ApplicationName() {
  CWinApp* app = AfxGetApp();
  return app != nullptr && app->m_pszAppName != nullptr ? CString(app->m_pszAppName) : CString();
}

std::vector<CString> ChoiceList(const CString& choices) {
  const std::vector<std::string_view> items = NonEmptyChoices(std::string_view(choices));
  return {items.begin(), items.end()};
}

// Removes and deletes the first description with the id below the group.
bool RemoveDescription(CUICtrlGroup& group, int id) {
  for (size_t i = 0; i < group.GetMemberCount(); ++i) {
    CUICtrl* member = group.GetMember(i);
    if (member->GetCtrlId() == id) {
      group.RemoveChild(member);
      delete member;
      return true;
    }
    if (auto* inner = dynamic_cast<CUICtrlGroup*>(member); inner != nullptr && RemoveDescription(*inner, id)) return true;
  }
  return false;
}

// The message's room: the form's, grown to the text's widest line and to its lines, so
// that no line is cut or wrapped.
void FitText(CUICtrl& field, const CString& text) {
  const CUILayout& layout = field.GetLayout();
  const CRect room = LayoutSizeRect(layout);
  const SIZE needed = MeasureTextInUnits(std::string_view(text), layout.fontSize, std::string_view(layout.fontFace));
  if (needed.cx > room.Width()) field.SetSizeString(CUICtrl::SizeDimension::width, text);
  if (needed.cy > room.Height()) field.SetSizeString(CUICtrl::SizeDimension::height, text);
}

}  // namespace

CChoiceDlg::CChoiceDlg(const ChoiceRequest& request) : request_(request), choices_(ChoiceList(request.choices)) {
  if (request_.remember != nullptr) *request_.remember = 0;
}

CUICtrl* CChoiceDlg::BuildDescription() const {
  std::unique_ptr<CUICtrl> found(FindUIDescription(kForm, TRUE, FALSE));
  auto* form = dynamic_cast<CUICtrlGroup*>(found.get());
  if (form == nullptr) return nullptr;
  auto* buttons = dynamic_cast<CUICtrlGroup*>(form->FindCtrl(kButtonGroup));
  std::unique_ptr<CUICtrl> buttonTemplate(FindUIDescription(kButtonTemplate, TRUE, FALSE));
  if (buttons == nullptr || buttonTemplate == nullptr) return nullptr;

  form->SetText(request_.caption.IsEmpty() ? ApplicationName() : request_.caption);
  if (request_.helpId != 0) form->SetHelpID(request_.helpId);
  if (CUICtrl* text = form->FindCtrl(kTextField)) {
    text->SetText(request_.text);
    FitText(*text, request_.text);
  }
  if (CUICtrl* icon = form->FindCtrl(kIconField)) icon->SetProperty("IconResID", qv::Format("%d", request_.iconId));

  CString sizeText = kShortestSizeText;
  for (const CString& choice : choices_)
    if (choice.GetLength() > sizeText.GetLength()) sizeText = choice;
  for (size_t i = 0; i < choices_.size(); ++i) {
    auto* button = static_cast<CUICtrl*>(buttonTemplate->Clone());
    button->SetText(choices_[i]);
    button->SetSizeString(CUICtrl::SizeDimension::width, sizeText);
    DWORD style = button->GetStyle() & ~static_cast<DWORD>(BS_DEFPUSHBUTTON);
    if (static_cast<int>(i) == request_.defaultIndex) style |= BS_DEFPUSHBUTTON;
    button->SetStyle(style);
    button->GetLayout().cell = CRect(static_cast<int>(i), 0, static_cast<int>(i) + 1, 1);
    button->SetCtrlId(kFirstButton + static_cast<int>(i));
    buttons->AddChild(button);
  }

  if (request_.remember == nullptr) {
    RemoveDescription(*form, kRememberBox);
  } else if (!request_.rememberText.IsEmpty()) {
    form->FindCtrl(kRememberBox)->SetText(request_.rememberText);
  }
  // No message of this program counts down.
  RemoveDescription(*form, kCountDown);
  return found.release();
}

BOOL CChoiceDlg::OnInitDialog() {
  CUIDialog::OnInitDialog();
  ClearUIFlags(kUIKeepKonfig);
  // A message box: over the window it belongs to, or in the middle of the screen.
  CenterWindow();
  ::SetForegroundWindow(m_hWnd);
  // Through the dialog manager, which draws the default frame on the button with the
  // focus: activated, the box gave the focus and the frame to its first button, and a
  // plain SetFocus would leave the frame there while Return pressed the default.
  if (const HWND button = ::GetDlgItem(m_hWnd, kFirstButton + request_.defaultIndex))
    SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(button), TRUE);
  return FALSE;  // the focus is set
}

BOOL CChoiceDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (id >= kFirstButton && HIWORD(wParam) == BN_CLICKED) {
    if (request_.remember != nullptr) *request_.remember = IsDlgButtonChecked(m_hWnd, kRememberBox) == BST_CHECKED;
    EndDialog(id);
    return TRUE;
  }
  return CUIDialog::OnCommand(wParam, lParam);
}

int CChoiceDlg::RunModal(CWnd* owner) {
  const std::unique_ptr<CUICtrl> description(BuildDescription());
  if (!description) return kFormMissing;
  const int result = DoModalWithDescription(description.get(), owner);
  return result >= kFirstButton ? result - kFirstButton : request_.defaultIndex;
}

int ShowChoiceDialog(CWnd* owner, const ChoiceRequest& request) {
  CChoiceDlg dialog(request);
  const int answer = dialog.RunModal(owner);
  if (answer != CChoiceDlg::kFormMissing) return answer;
  MessageBox(owner != nullptr ? owner->GetSafeHwnd() : nullptr, request.text,
             "Fehlende VTR-Resource zum Ausgeben dieser Meldung", MB_OK | MB_ICONERROR);
  return request.defaultIndex;
}
