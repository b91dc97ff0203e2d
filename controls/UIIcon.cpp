/*
 * Loads the system icon named in the description's IconResID when the no-layout info is applied,
 * or on request by name or number.
 */
#include "controls/UIIcon.h"

#include <cctype>

#include "platform/runtime/Scan.h"
#include "platform/win32/Cursor.h"

CUIWnd* CUIIcon::CreateUIObject() { return new CUIIcon; }

void CUIIcon::OnCmd(CZANCmd& cmd) {
  if (cmd.IsHandled()) return;
  if (cmd.GetId() == kCmdApplyNoneLayoutInfo) LoadDescribedIcon();
  CUIStatic::OnCmd(cmd);
}

void CUIIcon::LoadDescribedIcon() {
  const std::optional<CString> name = GetProperty("IconResID");
  if (!name) return;
  // A leading digit means a number: "12" is scanned, cut to 16 bits and loaded as
  // MAKEINTRESOURCE(12), and a zero id leaves the icon as it is.
  if (std::isdigit(static_cast<unsigned char>(name->GetString()[0]))) {
    int64_t number = 0;
    qv::ScanInteger(name->GetString(), number);
    const auto id = static_cast<uint16_t>(number);
    if (id != 0) SetIcon(::LoadIcon(nullptr, MAKEINTRESOURCE(id)));
    return;
  }
  SetIcon(::LoadIcon(nullptr, *name));
}

int CUIIcon::SetSystemIcon(LPCTSTR name) {
  if (!name) return -1;
  HICON icon = ::LoadIcon(nullptr, name);
  SetIcon(icon);
  return icon ? 0 : -1;
}
