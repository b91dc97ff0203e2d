#pragma once
// The process's temporary folder: one CTempFileManager, set up on first need, and the
// names of the exchange files and the user's parameter file.

#include <string>
#include <string_view>

#include "platform/mfc/String.h"

// Sets the folder up once (null or empty: the private default); later calls do nothing.
void InitTempFolder(const char* folder);
// The folder, set up with the default when needed.
CString GetTempDir();
// A new registered file name in the folder.
CString MakeUniqueTempName(std::string_view extension);
// Deletes the registered files (and a folder the instance made) and forgets the folder.
void CleanupTempFolder();

// "<folder><name>.<computer>": the engine's MakeTempFileName once InitTempFolder ran.
std::string BuildTempFileName(std::string_view name);

// The user's parameter file in the configuration folder (made 0700 when missing), so
// window placements outlive the run: "<config>/<user>.ini".
CString MakeUserIniPath(const CString& userName);
