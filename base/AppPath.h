#pragma once
// The program's own location and name, and the locator of installation files.
//
// Here the program folder of a program is its share folder (platform/system/SystemInfo.h):
// the application builds its CAppPath from "<share folder>/<program name>".

#include "platform/mfc/String.h"

class CAppPath {
 public:
  explicit CAppPath(const char* modulePath);

  // The folder with its trailing "/", normalised (NormalizePath).
  const CString& GetFolder() const { return folder_; }
  // The file name without its extension.
  const CString& GetName() const { return name_; }

  // Finds a file and answers 1 with the name holding its path, else 0:
  // - an empty name is not found;
  // - a name with a drive, or whose folder starts with ".", "/" or "\", that exists is
  //   found unchanged; otherwise the search below runs for it as well;
  // - without a list, the name's file name in the program folder;
  // - with a list (ExpandPathList), each non-empty alternative followed by the name's
  //   folder and file name, until one exists. The name keeps the last path tried.
  // A path found is the local path spelled as found.
  int Locate(CString& name, const char* list) const;

 private:
  CString folder_;
  CString name_;
};

// The process-wide instance, set by the application at start-up; null before.
void SetAppPath(CAppPath* appPath);
CAppPath* GetAppPath();

// CAppPath::Locate of the process-wide instance; without one, whether the file exists.
bool LocateFile(CString& path, const char* list);

// The product name used in texts and folder names ("Quovel").
void SetProductName(const char* name);
CString GetProductName();
