#pragma once
// Files named relative to path lists: alternatives separated by ";", written with macros,
// tried in order until the file exists in one. Two dialects:
//
// ResolvePathList (data and program files):
//   $P         the program folder (GetProgramDir)
//   $D, $$D    the data path (the installation setting "DATENPFAD"; without it the program
//              ends: "DATENPFAD ist eine Pflichtangabe")
//   $(NAME)    the environment variable; unset: this alternative is skipped
//   $(!NAME)   the same, and when the variable is set no later alternative is tried
// ExpandPathList (installation files, see CAppPath::Locate):
//   $P, $p     the installation root (GetInstallRoot)
//   $A, $a     the folder of the INI file of level "A"
//   $(NAME)    the environment variable, itself expanded; unset or empty: the alternative
//              is dropped
//
// "\" and "/" both separate; the results are written with "/". A doubled separator is one.

#include <optional>
#include <string>

#include "platform/mfc/String.h"

// The program folder for "$P"; until the application sets it (and after it is set to
// null), the program's share folder.
void SetProgramDir(const char* folder);
CString GetProgramDir();

// The data path for "$D": read from "DATENPFAD" on first use, then kept. Setting an empty
// path makes the next use read the setting again.
void SetDataPath(const char* path);
// The data path, or nothing while neither it nor the setting is there (then "$D" would
// end the program).
std::optional<std::string> TryGetDataPath();

// A name that is absolute (starts with "/" or "\") or has a drive is only tested. Else
// each alternative of the list (null: "$P") is built and the name appended; the first in
// which the file exists wins, and the name becomes its local path (spelled as found).
// Otherwise the name becomes the last path built, or "->?<-/<name>" when the last
// alternative was skipped or gave no folder, and the answer is 0. An empty list gives an
// empty name. "$(" without ")" ends the program (FatalError 30369).
int ResolvePathList(std::string& name, const char* list = nullptr);
int ResolvePath(CString& name, const char* list);

// The list with its macros replaced; a value that refers to itself stops after 8 nested
// expansions and counts as unset, and once a call has expanded kMaxPathListExpansions
// variables every further one counts as unset, so no set of values costs more.
inline constexpr int kMaxPathListExpansions = 256;
CString ExpandPathList(const char* list);

// How many variables the last ExpandPathList of this thread expanded.
int LastPathListExpansions();

// Replaces each %NAME% of a set environment variable by its value, "\" by "/", and
// ':' (except after a drive letter), '?', '"', '<', '>', '|' and, unless kept, '*' by '-'.
// True when the text changed.
bool NormalizePath(CString& text, bool keepAsterisk);
