#pragma once
// Paths as the program writes them (code page 1252, "\" or "/", drive letters and network
// names from data written on Windows) and their local form on this system.
//
// - "\" and "/" both separate; the local form uses "/".
// - "X:\rest" lies below the folder named by the environment variable QV_DRIVE_X (X the
//   upper-case letter); while that is unset the path cannot be mapped.
// - "\\server\share\rest" (either separator) lies below the folder named by
//   QV_SHARE_<SERVER>_<SHARE> (upper case, characters other than A-Z and 0-9 as "_").
// - Anything else is a local path, absolute when it starts with a separator.
// Local paths stay 1252 text; they become UTF-8 only in the calls into the C library.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// A path, or why there is none.
struct PathResult {
  std::string path;
  std::string error;  // 1252 text for the user; empty on success
  explicit operator bool() const { return error.empty(); }
};

// The local form of a program path.
PathResult MapPath(std::string_view path);

// The local path of an existing file or folder. A level that is missing under its exact
// name takes the entry of its folder that equals it without case (1252 rules; the smallest
// name when several do). Nothing when the path cannot be mapped or nothing matches.
std::optional<std::string> FindExisting(std::string_view path);

// The local path to create or replace a file at: every level that exists is spelled as
// FindExisting finds it, the levels after the first missing one stay as given.
PathResult MapPathForWriting(std::string_view path);

// The folder and the name joined with "/"; the name alone when it is absolute or has a
// drive, or when the folder is empty.
std::string JoinPath(std::string_view folder, std::string_view name);

// A path split like the C library's path splitter: drive "X:", folder with its trailing
// separator, name, and extension from the last "." of the name on (with the ".").
struct PathParts {
  std::string drive;
  std::string folder;
  std::string name;
  std::string extension;
};
PathParts SplitPath(std::string_view path);

// An entry of a folder listing: its name (1252), whether it is a folder, whether it is a
// symbolic link (a link to a folder is a folder as well).
struct FolderEntry {
  std::string name;
  bool folder = false;
  bool link = false;
};

// The entries of a local folder without "." and "..", in no particular order; names 1252
// cannot spell are left out, as FindExisting leaves them out.
std::vector<FolderEntry> ListFolder(std::string_view localPath);

// Creates a local folder and its missing parents with the given mode; true when the
// folder exists afterwards (errno tells why not).
bool EnsureFolder(std::string_view localPath, unsigned mode);

// Opens the folder `name` (one level, 1252) of the open folder `parent` (or AT_FDCWD),
// made with the mode when it is missing, never through a symbolic link: -1 with errno
// ELOOP when a link lies there, ENOTDIR when another file does. The descriptor is
// close-on-exec.
int OpenOrMakeFolderAt(int parent, std::string_view name, unsigned mode);

}  // namespace qv
