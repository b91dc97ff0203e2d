#pragma once
// CFileDialogEx: the program's file dialog. The platform's dialog keeps chosen paths of
// any length, so multiple selection needs no larger name buffer.

#include "platform/mfc/FileDialog.h"

class CFileDialogEx : public CFileDialog {
 public:
  CFileDialogEx(BOOL openFileDialog, LPCTSTR defaultExtension, LPCTSTR fileName, DWORD flags, LPCTSTR filter,
                CWnd* parent, BOOL vistaStyle = TRUE)
      : CFileDialog(openFileDialog, defaultExtension, fileName, flags, filter, parent, 0, vistaStyle) {}
};
