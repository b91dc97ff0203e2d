#pragma once
// Profile (INI) files with the rules of the Windows profile functions, which keep their
// Windows names and buffer contracts here because the code above relies on both.
//
// - Section and key names compare without case (1252); the first section of a name counts.
//   A section header is a line that starts with "[" (after blanks) and holds a "]".
// - Values and section lines are trimmed of blanks and tabs at both ends; empty lines and
//   lines starting with ";" are no entries. Values keep any quotes.
// - Files are read with CR LF or LF line ends and the UTF-8 byte-order marks at their start
//   skipped (all of them: the writer writes none, so a second mark must not turn the first
//   line into text that a write would then make a header again), and written as 1252 bytes
//   with CR LF through WriteFileBytes (FileBytes.h): a read-only file is refused with
//   EACCES and a failed write keeps the old file. Failures leave errno.
// - File names are program paths (Path.h); a file missing under its exact name is found
//   without case.
// - Texts that would not read back as written are refused with EINVAL, so nothing written
//   can hide or delete what follows it: a section, key, value or line holding a line
//   break or Ctrl-Z (which ends the file for the reader), a section name holding "]", a
//   key holding "=", starting with "[" or ";" or with blanks at either end, and a section
//   line that reads as a section header.
// - Not built: the name lists of a null section or key (they read as missing).

#include <optional>
#include <string>
#include <string_view>

#include "platform/runtime/WinTypes.h"

namespace qv {

// The text after the UTF-8 byte-order marks it starts with.
std::string_view SkipUtf8Marks(std::string_view text);

// The trimmed value of a key; nothing when the file, section or key is missing.
std::optional<std::string> ReadProfileValue(std::string_view file, std::string_view section, std::string_view key);

// Replaces the first matching key in place, or adds it at the end of its section, creating
// the section at the end of the file and the file when missing. No value deletes the key.
bool WriteProfileValue(std::string_view file, std::string_view section, std::string_view key,
                       std::optional<std::string_view> value);

}  // namespace qv

// The value of a key (cut to size - 1 bytes) or the default; answers its length.
DWORD GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultText, LPSTR buffer, DWORD size,
                              LPCSTR file);

// The section's lines, each ended by a zero, the whole ended by a second zero; answers the
// length without the last zero, size - 2 when the buffer was too small (the list is cut),
// and 0 for a missing file or section.
DWORD GetPrivateProfileSection(LPCSTR section, LPSTR buffer, DWORD size, LPCSTR file);

// The value read as a decimal number (digits after an optional sign, up to the first other
// character; 0 when there are none), or the default when the key is missing or empty.
UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR file);

// WriteProfileValue; a null value deletes the key, a null key the whole section.
BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file);

// Replaces the lines of a section (a list of zero-ended lines ended by a second zero), or
// adds the section at the end; null lines delete the section with its header.
BOOL WritePrivateProfileSection(LPCSTR section, LPCSTR lines, LPCSTR file);
