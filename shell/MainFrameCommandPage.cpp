/*
 * Builds the customise sheet's command page from dialog template bytes made in memory: two list
 * boxes side by side, groups on the left and the chosen group's commands on the right. The
 * constructor fixes the groups and the template, OnInitDialog fills the group list and shows the
 * first group, and each selection change in the group list refills the command list through
 * ShowGroup.
 */
#include "shell/MainFrameCommandPage.h"

#include "platform/mfc/ResourceText.h"
#include "platform/win32/DialogTemplateBytes.h"
#include "platform/win32/DialogManager.h"
#include "platform/win32/StandardControls.h"
#include "platform/win32/WindowStyles.h"

namespace {

constexpr short kListWidth = 120;
constexpr short kListHeight = 120;
constexpr short kMargin = 7;

std::vector<BYTE> PageTemplate(const CString& title) {
  // In dialog units the page is 7 + 120 + 7 + 120 + 7 = 261 wide and 7 + 120 + 7 = 134 high; only
  // the group list has LBS_NOTIFY, so only its selection changes reach OnCommand, and neither list
  // sorts, so list positions follow groups_.
  qv::DialogTemplateBytes bytes(WS_CHILD | WS_CAPTION | WS_DISABLED, 3 * kMargin + 2 * kListWidth, 2 * kMargin + kListHeight,
                            std::string(title));
  bytes.Item("ListBox", "", CMainFrameCommandPage::kGroupList, WS_TABSTOP | WS_BORDER | LBS_NOTIFY, kMargin, kMargin,
             kListWidth, kListHeight);
  bytes.Item("ListBox", "", CMainFrameCommandPage::kCommandList, WS_TABSTOP | WS_BORDER | WS_VSCROLL, 2 * kMargin + kListWidth,
             kMargin, kListWidth, kListHeight);
  return bytes.Take();
}

// The command's tool tip (the second line of its string), else its prompt.
CString CommandText(UINT command) {
  const CString text = qv::mfc::ResourceText(command);
  const int lineEnd = text.Find('\n');
  // For a string "Open\nOpen file" this returns "Open file"; text without a line break comes back
  // whole.
  return lineEnd < 0 ? text : text.Mid(lineEnd + 1);
}

}  // namespace

CMainFrameCommandPage::CMainFrameCommandPage(std::span<const UINT> positionCommands)
    : groups_{{"Datei", {40006, 40005, 40004, 40003, 40026, 40025, 40024, 40023, 40206, 40208, 40209}},
              {"Abrechnungspunkte", {positionCommands.begin(), positionCommands.end()}},
              {"Sonstige", {40200, 40201, 54020, 40220, 40221, 40222, 40223, 40224, 57667, 57670, 54018, 57664}}},
      template_(PageTemplate(qv::mfc::ResourceText(kTitleId))) {
  // The page reads its dialog from template_, so those bytes must stay unchanged while the page
  // can still be created.
  m_psp.pResource = reinterpret_cast<const DLGTEMPLATE*>(template_.data());
}

BOOL CMainFrameCommandPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  for (const Group& group : groups_)
    ::SendDlgItemMessage(m_hWnd, kGroupList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(group.name.c_str()));
  ::SendDlgItemMessage(m_hWnd, kGroupList, LB_SETCURSEL, 0, 0);
  ShowGroup(0);
  return TRUE;
}

BOOL CMainFrameCommandPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == kGroupList && HIWORD(wParam) == LBN_SELCHANGE)
    ShowGroup(static_cast<int>(::SendDlgItemMessage(m_hWnd, kGroupList, LB_GETCURSEL, 0, 0)));
  return CPropertyPage::OnCommand(wParam, lParam);
}

void CMainFrameCommandPage::ShowGroup(int index) {
  ::SendDlgItemMessage(m_hWnd, kCommandList, LB_RESETCONTENT, 0, 0);
  // The list is emptied before the range check, so the -1 that LB_GETCURSEL answers with no
  // selection leaves it empty; each line keeps its command number as item data.
  if (index < 0 || index >= static_cast<int>(groups_.size())) return;
  for (const UINT command : groups_[index].commands) {
    const CString text = CommandText(command);
    const auto item = ::SendDlgItemMessage(m_hWnd, kCommandList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.GetString()));
    ::SendDlgItemMessage(m_hWnd, kCommandList, LB_SETITEMDATA, static_cast<WPARAM>(item), command);
  }
}
