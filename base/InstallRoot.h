#pragma once
// The installation base and root. The root is the folder that holds "INSTALL" with the
// installation-wide INI file "ZANSys.ini":
//   1. the installation base, when it holds "INSTALL";
//   2. else the value "AppData" of the settings store's key "Software\Quovel\Tarvo";
//   3. else the program's share folder.
// Folders are kept in local form: this system has no network form of a path. A path of
// another computer's local drive ("\\<computer>\*X\rest") cannot be used here.

#include <string>

#include "platform/mfc/String.h"

inline constexpr const char* kInstallSettingsKey = "Software\\Quovel\\Tarvo";
inline constexpr const char* kInstallSettingsValue = "AppData";

// Where the installation base comes from.
enum class InstallBaseFrom {
  ProgramFolder = 0,  // the folder above the program folder
  Environment = 1,    // the value of the environment variable named, unchanged
  Path = 2,           // the path given
};

// 0; -2 when the name is missing or the variable unset; -1 when the path cannot be made
// local. A new base makes the root be found again.
int SetInstallBase(const char* nameOrPath, InstallBaseFrom from);
CString GetInstallBase();

// Found on first use, then kept.
CString GetInstallRoot();

// "<root>/INSTALL/<name>", with the extension added when the name has no ".". Defaults:
// "ZANSys" and ".ini".
CString GetInstallFilePath(const char* name = nullptr, const char* extension = nullptr);

// "<local folder>/<name>", with the extension (null: ".ini") added when the name has no
// "."; empty when the folder cannot be made local.
CString MakeFilePathIn(const char* folder, const char* name, const char* extension = nullptr);

// The absolute local path (what stands for the network form here): 0, or -1 when the
// path cannot be mapped. A trailing separator is removed.
int ToNetworkPath(const char* path, std::string& networkPath);
// The local path of a path in either form: "\\<this computer>\*X\rest" is "X:\rest";
// answers -2 for a "*X" share of another computer and -1 when the path cannot be mapped.
int FromNetworkPath(const char* path, std::string& localPath);
// The server of a network path "\\server\...", else this computer's name. Answers 0.
int GetServerName(const char* path, std::string& server);
