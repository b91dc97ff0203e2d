#pragma once
// The instance's temporary folder and the files registered in it. The folder comes from
// the command line (kept at exit) or is made private for the instance below the system's
// temporary folder (removed at exit). Every registered file is deleted at exit.

#include <cstdint>
#include <mutex>
#include <string_view>
#include <vector>

#include "platform/mfc/String.h"

class CTempFileManager {
 public:
  // Sets up the folder; every failure is fatal. A given folder must exist; its trailing
  // "/" are trimmed and one "/" appended.
  void Init(const char* folder);
  // A new registered name "<folder>!<pid>-<n>.<extension>" under which nothing exists,
  // not even a dangling link.
  CString MakeUniqueName(std::string_view extension);
  // Deletes the registered files, and the folder when this instance created it.
  void Cleanup();

  // Ends with "/" (or with "\/" when given with a trailing backslash).
  const CString& GetFolder() const { return folder_; }
  bool CreatedFolder() const { return created_; }

 private:
  void ProbeLongNames();
  void CreateMarker();

  CString folder_;
  bool created_ = false;
  long counter_ = 1;
  std::mutex lock_;
  std::vector<CString> registered_;
};

// Creates the file empty, never through an existing entry; false when it cannot.
bool CreateFileExclusively(std::string_view path);
