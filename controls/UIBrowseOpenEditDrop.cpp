/*
 * Builds a path field from a sub-form whose edit, browse button and open button are children found
 * by id. SetUp runs when layout info is applied: it copies the sub-form's text into the edit,
 * loads the button icons, and applies read-only and length limits. The value lives in the edit.
 * Open builds a file path from the value and properties, then tries the text editor, the desktop
 * handler or an alternative extension, and reports failures through the message pipe. The
 * subclasses give Browse a file or folder dialog whose choice comes back through SetPath.
 */
#include "controls/UIBrowseOpenEditDrop.h"

#include <cctype>
#include <cstdlib>
#include <string>

#include "base/AppPath.h"
#include "base/FileDialogEx.h"
#include "base/MsgPipe.h"
#include "base/SystemFunctions.h"
#include "controls/FileEditButton.h"
#include "controls/FrameControlStrings.h"
#include "controls/UIBitmapButton.h"
#include "platform/runtime/StringTable.h"
#include "platform/win32/Cursor.h"
#include "platform/win32/FileDialog.h"
#include "platform/win32/FileIcon.h"
#include "platform/win32/ResourceImages.h"
#include "platform/win32/StandardControls.h"

BEGIN_MESSAGE_MAP(CUIBrowseOpenEditDrop, CUISubDlg)
  ON_WM_CREATE()
  ON_COMMAND(kBrowseButtonId, &CUIBrowseOpenEditDrop::OnBrowse)
  ON_COMMAND(kOpenButtonId, &CUIBrowseOpenEditDrop::OnOpen)
END_MESSAGE_MAP()

namespace {

// These are codes as ShellCodeOf gives them: kStarted and above count as started, and
// kNoAssociation means no application for the file.
constexpr int kNoAssociation = 31;
constexpr int kStarted = 32;
constexpr int kIconSize = 16;
constexpr size_t kMaxPath = 260;

// Only the exact text "1" turns a property on; "true" or "yes" do not.
bool IsOn(const std::optional<CString>& property) { return property && *property == "1"; }

CString Text(UINT id) { return CString(std::string(qv::LookupString(id).value_or("")).c_str()); }

// Reports a failed open: no application, or the system's reason.
void ReportOpenFailure(int code, const CString& path) {
  CMsgPipeHandler& pipe = CTMsgPipeHandler::GetCurrent();
  if (code == kNoAssociation) {
    pipe.ErrorId(IDS_NO_REGISTERED_APPLICATION, path.GetString());
    return;
  }
  CString reason;
  FormatSystemError(reason, 0);
  pipe.Error("%s:\n%s", path.GetString(), reason.GetString());
}

int OpenWithApplicationFor(const CString& extension, const CString& path) {
  return CFileEditButton::ShellCodeOf(qv::OpenWithApplicationFor(extension.GetString(), path.GetString()));
}

}  // namespace

// const_cast is needed because FindChild is not const; the edit is looked up anew on each call and
// may be null.
CUIWnd* CUIBrowseOpenEditDrop::Edit() const { return const_cast<CUIBrowseOpenEditDrop*>(this)->FindChild(kPathEditId); }

int CUIBrowseOpenEditDrop::OnCreate(LPCREATESTRUCT create) {
  const int result = CUISubDlg::OnCreate(create);
  for (int32_t id : {kBrowseButtonId, kOpenButtonId})
    if (CUIWnd* button = FindChild(id)) button->SetUIFlags(kUINoCompletionNotice);
  return result;
}

void CUIBrowseOpenEditDrop::OnCmd(CZANCmd& cmd) {
  if (cmd.IsHandled()) return;
  switch (cmd.GetId()) {
    case kCmdApplyNoneLayoutInfo:
      SetUp();
      break;
    case kNotifyModify:
    case kNotifyModifyComplete: {
      CUIWnd* edit = Edit();
      // The edit's notifications are told apart from the buttons' by the sending window.
      const bool fromEdit = edit && static_cast<CZANCmdChildNotify&>(cmd).window == edit->GetSafeHwnd();
      cmd.SetResult(0);  // the buttons' notifications stop here
      if (!fromEdit) return;
      // The edit's notification is sent again as the sub-form's own, and then the open button's
      // icon follows the new path.
      NotifyChild(cmd.GetId());
      if (openIconFromFile_) ShowFileIcon(CurrentPath());
      return;
    }
    default:
      break;
  }
  CUISubDlg::OnCmd(cmd);
}

void CUIBrowseOpenEditDrop::SetUp() {
  const std::optional<CString> openIcon = GetProperty("OpenIcon");
  SetButtonIcon(kOpenButtonId, "OpenIcon");
  // An empty "OpenIcon" counts as missing, so the open button shows the file type's icon instead.
  openIconFromFile_ = !openIcon || openIcon->IsEmpty();
  CUIWnd* edit = Edit();
  if (edit) {
    CString text;
    GetCWnd()->GetWindowText(text);
    ::SetWindowText(edit->GetSafeHwnd(), text);
    if (openIconFromFile_) ShowFileIcon(text);
  }
  SetButtonIcon(kBrowseButtonId, "BrowseIcon");
  // Read-only disables the edit and the browse button; the open button stays usable.
  if (IsOn(GetProperty("ReadOnly"))) {
    if (edit) edit->SetUIFlags(kUIDisabled);
    if (HWND browse = ::GetDlgItem(m_hWnd, kBrowseButtonId)) ::EnableWindow(browse, FALSE);
  }
  if (const int32_t length = GetFieldLength(); length > 0 && edit)
    ::SendMessage(edit->GetSafeHwnd(), EM_LIMITTEXT, static_cast<WPARAM>(length), 0);
}

void CUIBrowseOpenEditDrop::SetButtonIcon(int32_t buttonId, LPCTSTR property) {
  auto* button = dynamic_cast<CUIBitmapButton*>(FindChild(buttonId));
  const std::optional<CString> name = GetProperty(property);
  if (!button || !name || name->IsEmpty()) return;
  // A name starting with a digit is a resource number.
  const LPCSTR resource = std::isdigit(static_cast<unsigned char>((*name)[0]))
                              ? MAKEINTRESOURCE(std::atoi(name->GetString()))
                              : name->GetString();
  auto icon = static_cast<HICON>(::LoadImage(nullptr, resource, IMAGE_ICON, kIconSize, kIconSize, 0));
  if (!icon) return;
  // SetIcon paints the icon into the button's bitmap, so the icon can be destroyed right after.
  button->SetIcon(icon);
  ::DestroyIcon(icon);
  button->Invalidate();
}

void CUIBrowseOpenEditDrop::ShowFileIcon(const CString& path) {
  auto* button = dynamic_cast<CUIBitmapButton*>(FindChild(kOpenButtonId));
  if (!button) return;
  std::string cut(path.GetString());
  // Paths longer than 260 characters are cut. When no icon comes back, the button keeps the one it
  // already shows.
  if (cut.size() > kMaxPath) cut.resize(kMaxPath);
  WORD index = 0;
  if (HICON icon = ::ExtractAssociatedIcon(nullptr, cut.data(), &index)) {
    button->SetIcon(icon);
    ::DestroyIcon(icon);
  }
}

CString CUIBrowseOpenEditDrop::CurrentPath() {
  CFeldInhalt value;
  GetValue(value);
  return value.GetText();
}

int CUIBrowseOpenEditDrop::GetValue(CFeldInhalt& value) {
  CUIWnd* edit = Edit();
  return edit ? edit->GetFieldValue(value) : -1;
}

int CUIBrowseOpenEditDrop::SetValue(const CFeldInhalt& value) {
  CFeldInhalt shown(value);
  // Example: "C:/data/a.txt" is shown as "C:\data\a.txt".
  if (IsOn(GetProperty("UIATTR_ReplaceSlash"))) {
    CString text = value.GetText();
    text.Replace('/', '\\');
    shown.SetText(text);
  }
  if (openIconFromFile_) ShowFileIcon(shown.GetText());
  CUIWnd* edit = Edit();
  return edit ? edit->SetFieldValue(shown) : -1;
}

void CUIBrowseOpenEditDrop::SetTextColorOverride(COLORREF color) {
  if (CUIWnd* edit = Edit()) edit->SetTextColorOverride(color);
}

COLORREF CUIBrowseOpenEditDrop::GetTextColorOverride() const {
  const CUIWnd* edit = Edit();
  return edit ? edit->GetTextColorOverride() : 0;
}

void CUIBrowseOpenEditDrop::SetPath(const CString& text) {
  CFeldInhalt value;
  value.SetText(text);
  SetFieldValue(value);
  NotifyChild(kNotifyModifyComplete);
}

void CUIBrowseOpenEditDrop::Open() {
  CString path = CurrentPath();
  // Example: prefix "C:\docs\", value "a" and postfix ".pdf" give "C:\docs\a.pdf" before the
  // search folders are tried.
  if (const std::optional<CString> prefix = GetProperty("OPEN_Prefix")) path = *prefix + path;
  if (const std::optional<CString> postfix = GetProperty("OPEN_Postfix")) path += *postfix;
  if (const std::optional<CString> folders = GetProperty("OPEN_Suchpfad"); folders && !folders->IsEmpty())
    LocateFile(path, folders->GetString());

  // Any "TextEditor" property, whatever its value, opens the file with the application for ".txt".
  if (GetProperty("TextEditor")) {
    const int code = OpenWithApplicationFor(".txt", path);
    if (code < kStarted) ReportOpenFailure(code, path);
    return;
  }
  int code = CFileEditButton::OpenWithDesktopHandler(path);
  const std::optional<CString> alternative = GetProperty("AlternativeExtension");
  // The alternative extension's application is tried only after the desktop handler fails.
  if (code < kStarted && alternative && !alternative->IsEmpty()) code = OpenWithApplicationFor(*alternative, path);
  if (code >= kStarted) return;
  ReportOpenFailure(code, path);
  // With no application at all, the browse dialog follows the error.
  if (code == kNoAssociation) Browse();
}

// CUIFilenameEdit.

void CUIFilenameEdit::SetUp() {
  multipleSelection_ = IsOn(GetProperty("AllowMultiSelect"));
  CUIBrowseOpenEditDrop::SetUp();
}

void CUIFilenameEdit::Browse() {
  const CString current = CurrentPath();
  CString extension;
  const bool hasExtension = GetFileExtension(extension, current) == 0;
  // The value's own extension filters only for a single selection and only when no "FileTypFilter"
  // is given.
  const bool extensionFilter = !multipleSelection_ && hasExtension && !GetProperty("FileTypFilter");

  CString filter;
  if (const std::optional<CString> given = GetProperty("FileTypFilter")) {
    filter = *given;
    if (!filter.IsEmpty() && filter[filter.GetLength() - 1] != '|') filter += "|";
  } else if (extensionFilter) {
    // Example: extension ".pdf" gives "<files>|*.pdf|<all files>|*.*||", and "pdf" becomes the
    // default extension.
    filter = Text(IDS_FILES) + "|*" + extension + "|";
  }
  filter += Text(IDS_ALL_FILES) + "|*.*||";

  DWORD flags = OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_OVERWRITEPROMPT;
  CString fileName;
  if (multipleSelection_) {
    flags |= OFN_ALLOWMULTISELECT;
  } else if (!IsDirectory(current)) {
    fileName = current;
  }
  const CString defaultExtension = extensionFilter ? extension.Mid(1) : CString();
  CFileDialogEx dialog(TRUE, defaultExtension.IsEmpty() ? nullptr : defaultExtension.GetString(),
                       fileName.IsEmpty() ? nullptr : fileName.GetString(), flags, filter, GetParent());
  CString folder;
  if (!multipleSelection_) {
    folder = GetPathDirectory(current, true);
    if (!folder.IsEmpty() && !IsDirectory(folder)) CreateDirectoryTree(folder);
    // folder must outlive DoModal, since the dialog holds only a pointer into it.
    if (!folder.IsEmpty()) dialog.m_ofn.lpstrInitialDir = folder;
  }
  const HWND self = m_hWnd;
  // The window can be destroyed while the modal dialog runs, so its handle is checked before
  // anything is written back.
  if (dialog.DoModal() != IDOK || !::IsWindow(self)) return;

  if (!multipleSelection_) {
    SetPath(dialog.GetPathName());
    return;
  }
  CString value = current;
  for (POSITION position = dialog.GetStartPosition(); position;) {
    // Chosen paths are appended to the current value with single spaces, so "a" plus "C:\x\b"
    // gives "a C:\x\b".
    if (!value.IsEmpty()) value += " ";
    value += dialog.GetNextPathName(position);
  }
  SetPath(value);
}

// CUIPathnameEdit.

void CUIPathnameEdit::Browse() {
  const std::optional<std::string> folder =
      qv::RunFolderDialog(GetParent() ? GetParent()->m_hWnd : nullptr, "", CurrentPath().GetString());
  // Cancel gives no folder and nothing changes; the handle check covers the window going away
  // while the dialog ran.
  if (folder && ::IsWindow(m_hWnd)) SetPath(folder->c_str());
}
