/*
 * Implements the file-open button. It takes its reference id from the description, as the
 * file-pick button does, and a click hands the sibling field's text to the desktop opener.
 * ShellCodeOf turns the opener's outcome into shell-style codes: 32 and up mean success, 31
 * reports that no application is registered, and any other code reports the path with a system
 * error text.
 */
#include "controls/FileEditButton.h"

#include <cerrno>

#include "base/MsgPipe.h"
#include "base/SystemFunctions.h"
#include "controls/FileBrowserButton.h"
#include "controls/FrameControlStrings.h"
#include "platform/system/DesktopOpen.h"

BEGIN_MESSAGE_MAP(CFileEditButton, CUIButton)
  ON_CONTROL_REFLECT(BN_CLICKED, &CFileEditButton::OnClicked)
END_MESSAGE_MAP()

CUIWnd* CFileEditButton::CreateUIObject() { return new CFileEditButton; }

void CFileEditButton::OnCmd(CZANCmd& cmd) {
  if (cmd.IsHandled()) return;
  if (cmd.GetId() == kCmdApplyNoneLayoutInfo && GetDescription()) referenceId_ = ReferenceIdOf(*this);
  CUIButton::OnCmd(cmd);
}

int CFileEditButton::OpenWithDesktopHandler(const CString& path) {
  return ShellCodeOf(qv::OpenWithDesktop(path.GetString()));
}

int CFileEditButton::ShellCodeOf(const qv::DesktopOpenResult& result) {
  switch (result.status) {
    case qv::DesktopOpenStatus::Started: return 32;
    // The not-found and access-denied cases set errno to match; a general failure passes on the
    // opener's own error.
    case qv::DesktopOpenStatus::FileNotFound: errno = ENOENT; return 2;
    case qv::DesktopOpenStatus::FolderNotFound: errno = ENOTDIR; return 3;
    case qv::DesktopOpenStatus::AccessDenied: errno = EACCES; return 5;
    case qv::DesktopOpenStatus::NoHandler: return 31;
    case qv::DesktopOpenStatus::Failed: errno = result.error; return 0;
  }
  // An unlisted status answers 0, a failure.
  return 0;
}

void CFileEditButton::OnClicked() {
  const HWND field = ReferenceField(*this, referenceId_);
  if (!field) return;
  const CString path = qv::GetWindowTextString(field).c_str();
  const int code = OpenWithDesktopHandler(path);
  if (code >= 32) return;
  CMsgPipeHandler& pipe = CTMsgPipeHandler::GetCurrent();
  if (code == 31) {
    pipe.ErrorId(IDS_NO_REGISTERED_APPLICATION, path.GetString());
    return;
  }
  CString reason;
  FormatSystemError(reason, 0);
  pipe.Error("%s:\n%s", path.GetString(), reason.GetString());
}
