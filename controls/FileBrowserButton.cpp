/*
 * Implements the file-pick button and the two helpers it shares with the file-open button.
 * ReferenceIdOf reads the sibling's id from the description when layout info is applied, and
 * ReferenceField finds that sibling. A click opens a file dialog seeded from the sibling's text
 * and writes the chosen path back into it.
 */
#include "controls/FileBrowserButton.h"

#include <cstdlib>
#include <filesystem>

#include "base/FileDialogEx.h"
#include "base/SystemFunctions.h"
#include "platform/runtime/CodePage.h"

BEGIN_MESSAGE_MAP(CFileBrowserButton, CUIButton)
  ON_CONTROL_REFLECT(BN_CLICKED, &CFileBrowserButton::OnClicked)
END_MESSAGE_MAP()

namespace {

// These two flags are dropped together when "DateiDarfFehlen" is 1.
constexpr DWORD kMustExist = OFN_CREATEPROMPT | OFN_FILEMUSTEXIST;

CString CurrentFolder() {
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::current_path(error);
  if (error) return {};
  return CString(qv::Utf8ToCp1252(folder.string()).c_str());
}

}  // namespace

HWND ReferenceField(const CWnd& button, int32_t referenceId) {
  if (referenceId == 0) return nullptr;
  return ::GetDlgItem(::GetParent(button.m_hWnd), referenceId);
}

int32_t ReferenceIdOf(const CUIWnd& button) {
  const std::optional<CString> reference = button.GetProperty("zanBezugsfeld");
  // A missing or empty property gives 0; atoi reads only leading digits, so "12x" gives 12 and "x"
  // gives 0.
  return reference && !reference->IsEmpty() ? std::atoi(reference->GetString()) : 0;
}

CUIWnd* CFileBrowserButton::CreateUIObject() { return new CFileBrowserButton; }

void CFileBrowserButton::OnCmd(CZANCmd& cmd) {
  if (cmd.IsHandled()) return;
  if (cmd.GetId() == kCmdApplyNoneLayoutInfo && GetDescription()) referenceId_ = ReferenceIdOf(*this);
  CUIButton::OnCmd(cmd);
}

void CFileBrowserButton::OnClicked() {
  const HWND field = ReferenceField(*this, referenceId_);
  if (!field) return;
  CString path = qv::GetWindowTextString(field).c_str();
  if (path.IsEmpty()) path = CurrentFolder();

  CString filter;
  CString extension;
  // The filter for the field's extension comes first when there is one; all files are always
  // offered.
  if (GetFileExtension(extension, path) == 0) filter.Format("*%s|*%s|", extension.GetString(), extension.GetString());
  filter += "*.*|*.*||";

  DWORD flags = kMustExist | OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT;
  const std::optional<CString> mayBeMissing = GetProperty("DateiDarfFehlen");
  if (mayBeMissing && std::atoi(mayBeMissing->GetString()) == 1) flags &= ~kMustExist;

  CFileDialogEx dialog(TRUE, nullptr, path, flags, filter, nullptr, TRUE);
  const CString folder = IsDirectory(path) ? path : GetPathDirectory(path, true);
  if (!folder.IsEmpty()) dialog.m_ofn.lpstrInitialDir = folder;
  const HWND self = m_hWnd;
  // The dialog is modal, so the button or the field may be gone when it closes; if either is gone,
  // or the user cancels, nothing is written.
  if (dialog.DoModal() != IDOK || !::IsWindow(self) || !::IsWindow(field)) return;
  ::SetWindowText(field, dialog.GetPathName());
}
