#pragma once
// The files a program hands over lie in its folder, where the program (and whoever else
// can write there) may put anything under their names. The host reads only a regular
// file there: never through a link and never waiting on a FIFO or a device, and no more
// bytes than a limit. It notes which file it read, so that it deletes that one and not
// another put in its place since.

#include <sys/types.h>

#include <cstddef>
#include <optional>
#include <string>

namespace qv {

// What lay at a path when the host looked.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

// The bytes of the regular file at the exact path (local, 1252), of at most `limit` bytes.
// Nullopt otherwise, with the reason in `error` (errno ENOENT when nothing lies there).
// `identity` is what lay at the path, also when it was refused (a link, a FIFO), and
// nullopt when nothing did.
std::optional<std::string> ReadProgramFile(const std::string& path, size_t limit,
                                           std::optional<FileIdentity>& identity, std::string& error);

// Deletes what lies at the path when it is still the one of the identity. False with the
// reason in `error` when it cannot be deleted or another file lies there now, which stays.
bool DeleteProgramFile(const std::string& path, const FileIdentity& identity, std::string& error);

}  // namespace qv
