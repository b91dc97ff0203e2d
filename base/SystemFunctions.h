#pragma once
// Thin wrappers over the system: the text of a system error, the user's interface
// language, the pieces of a path and folder trees.
//
// Paths are program paths (platform/system/Path.h): "\" or "/", drive letters mapped.

#include <cstdint>

#include "platform/mfc/String.h"
#include "platform/runtime/WinTypes.h"

// Language ids of GetUserUILanguage.
inline constexpr WORD kLanguageGerman = 0x0407;
inline constexpr WORD kLanguageEnglish = 0x0409;

// The system's text for an error number (errno); for 0 the pending errno. With no error
// pending at all, answers 1 and leaves the text alone; otherwise answers 0 with the text,
// trailing white space cut, or "Systemfehler: <code>" when the system has none.
int FormatSystemError(CString& text, int code);
CString GetSystemErrorText(int code);

// From the first of LC_ALL, LC_MESSAGES and LANG that is set: German 0x0407, English
// 0x0409, any other language 0.
WORD GetUserUILanguage();

// The pieces follow the path splitter (qv::SplitPath): drive "X:", folder with its
// trailing separator, name, extension with its point.

// Sets the file name (keeping the extension) when the path has none or force is set;
// answers 1 then, else 0.
int SetFileName(CString& path, const char* name, bool force);
// Sets the extension (given with its point) when the path has none or force is set;
// answers 1 then, else 0.
int SetFileExtension(CString& path, const char* extension, bool force);
// 0 and the extension with its point; -1 (extension untouched) when the path has none.
int GetFileExtension(CString& extension, const char* path);
CString GetPathExtension(const char* path);
// The folder part, with the drive in front when asked.
CString GetPathDirectory(const char* path, bool withDrive);

// The absolute local form of a path ("." and ".." resolved by name); a path that cannot
// be mapped (an unassigned drive) is answered as given.
CString GetFullPath(const char* path);
bool IsDirectory(const char* path);
// Creates the folder after its missing parents (trailing separators ignored). True when
// the folder itself was created, false also when it existed already.
bool CreateDirectoryTree(const char* path);
