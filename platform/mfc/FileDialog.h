#pragma once
// CFileDialog: the file dialog of the kernel (FileDialog.h) with MFC's arguments. The
// filter is "text|patterns|...||"; the default extension is given without its point (a
// leading point is dropped). m_ofn's Flags, lpstrInitialDir, lpstrTitle and nFilterIndex
// may be changed before DoModal. The chosen paths are full paths of any length.

#include <string>
#include <vector>

#include "platform/mfc/List.h"
#include "platform/mfc/String.h"
#include "platform/win32/FileDialog.h"
#include "platform/win32/MessageBox.h"

class CWnd;

struct OPENFILENAME {
  HWND hwndOwner = nullptr;
  DWORD Flags = 0;
  DWORD nFilterIndex = 1;
  LPCTSTR lpstrInitialDir = nullptr;
  LPCTSTR lpstrTitle = nullptr;
};

class CFileDialog {
 public:
  CFileDialog(BOOL openFileDialog, LPCTSTR defaultExtension = nullptr, LPCTSTR fileName = nullptr,
              DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCTSTR filter = nullptr, CWnd* parent = nullptr,
              DWORD size = 0, BOOL vistaStyle = TRUE);
  virtual ~CFileDialog() = default;
  CFileDialog(const CFileDialog&) = delete;
  CFileDialog& operator=(const CFileDialog&) = delete;

  // IDOK with at least one path chosen, else IDCANCEL.
  virtual INT_PTR DoModal();
  CString GetPathName() const;
  CString GetFileName() const;
  POSITION GetStartPosition() const;
  CString GetNextPathName(POSITION& position) const;

  OPENFILENAME m_ofn;

 private:
  bool open_;
  std::string defaultExtension_;
  std::string fileName_;
  std::string filter_;
  std::vector<std::string> paths_;
};
