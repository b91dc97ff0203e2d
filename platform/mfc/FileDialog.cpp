/*
 * Turns the MFC arguments and m_ofn into a qv::FileDialogRequest, which DoModal runs with
 * qv::RunFileDialog. The chosen paths are kept in paths_ for GetPathName, GetFileName and the
 * POSITION walk over them.
 */
#include "platform/mfc/FileDialog.h"

#include "platform/mfc/Wnd.h"

CFileDialog::CFileDialog(BOOL openFileDialog, LPCTSTR defaultExtension, LPCTSTR fileName, DWORD flags, LPCTSTR filter,
                         CWnd* parent, DWORD, BOOL)
    : open_(openFileDialog != FALSE),
      defaultExtension_(defaultExtension ? defaultExtension : ""),
      fileName_(fileName ? fileName : ""),
      filter_(filter ? filter : "") {
  // The extension is stored without its leading point, so ".txt" becomes "txt".
  if (!defaultExtension_.empty() && defaultExtension_.front() == '.') defaultExtension_.erase(0, 1);
  // OFN_EXPLORER is always added to the caller's flags.
  m_ofn.Flags = flags | OFN_EXPLORER;
  m_ofn.hwndOwner = parent ? parent->GetSafeHwnd() : nullptr;
}

INT_PTR CFileDialog::DoModal() {
  qv::FileDialogRequest request;
  request.owner = m_ofn.hwndOwner;
  request.open = open_;
  request.title = m_ofn.lpstrTitle ? m_ofn.lpstrTitle : "";
  request.filters = qv::ParseFileFilter(filter_);
  request.filterIndex = static_cast<int>(m_ofn.nFilterIndex);
  request.initialFolder = m_ofn.lpstrInitialDir ? m_ofn.lpstrInitialDir : "";
  request.fileName = fileName_;
  request.defaultExtension = defaultExtension_;
  request.flags = m_ofn.Flags;
  // An empty result means the dialog was cancelled; it also replaces the paths of any earlier run.
  paths_ = qv::RunFileDialog(request);
  return paths_.empty() ? IDCANCEL : IDOK;
}

CString CFileDialog::GetPathName() const { return paths_.empty() ? CString() : CString(paths_.front().c_str()); }

CString CFileDialog::GetFileName() const {
  const std::string path = paths_.empty() ? std::string() : paths_.front();
  // With no slash, find_last_of gives npos and npos + 1 wraps to 0, so the whole path comes back.
  return CString(path.substr(path.find_last_of('/') + 1).c_str());
}

// A position is the index of the next path plus one.
POSITION CFileDialog::GetStartPosition() const {
  return paths_.empty() ? nullptr : reinterpret_cast<POSITION>(uintptr_t{1});
}

CString CFileDialog::GetNextPathName(POSITION& position) const {
  const auto index = reinterpret_cast<uintptr_t>(position) - 1;
  if (!position || index >= paths_.size()) {
    position = nullptr;
    return {};
  }
  // With three paths, position 1 reads index 0 and becomes 2; position 3 reads index 2 and becomes
  // null.
  position = index + 1 < paths_.size() ? reinterpret_cast<POSITION>(index + 2) : nullptr;
  return CString(paths_[index].c_str());
}
