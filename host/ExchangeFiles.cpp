#include "host/ExchangeFiles.h"

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "host/NewFile.h"
#include "host/ProgramFile.h"
#include "platform/runtime/CodePage.h"
#include "platform/runtime/Format.h"
#include "platform/system/Path.h"
#include "platform/runtime/Scan.h"

namespace qv {
namespace {

constexpr std::array<std::string_view, 3> kExchangeNames{"rechnung", "RECHLV", "rechZusammen"};
constexpr int kFieldsPerLine = 11;
// The archive is the office's: its documents name people and amounts.
constexpr unsigned kArchiveMode = 0700;
// Far above any document (a few hundred kilobytes at most): it bounds what the host holds.
constexpr size_t kMaxExchangeFileBytes = size_t{64} << 20;

bool IsExchangeLine(std::string_view line) {
  for (int field = 0; field < kFieldsPerLine; ++field) {
    if (!line.starts_with('"')) return false;
    const size_t close = line.find('"', 1);
    if (close == std::string_view::npos || close + 1 >= line.size() || line[close + 1] != ',') return false;
    line.remove_prefix(close + 2);
  }
  return line.empty();
}

std::string StagingFolder(std::string_view dataFolder) { return JoinPath(JoinPath(dataFolder, "dokumente"), ".neu"); }

// A number of at most 9 digits and nothing else.
bool ReadDigits(std::string_view text, int64_t& value) {
  return !text.empty() && text.size() <= 9 && text.find_first_not_of("0123456789") == std::string_view::npos &&
         ScanInteger(text, value).ok;
}

// Renames a folder to a name nothing has: false with EEXIST (or ENOTEMPTY) when the name
// is taken.
bool MoveToNewName(const std::string& from, const std::string& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // Without that rename: claim the name with an empty folder, which a rename replaces.
  if (mkdir(to.c_str(), kArchiveMode) != 0) return false;
  if (rename(from.c_str(), to.c_str()) == 0) return true;
  const int code = errno;
  rmdir(to.c_str());
  errno = code;
  return false;
}

}  // namespace

bool IsExchangeText(std::string_view bytes) {
  while (!bytes.empty()) {
    const size_t end = bytes.find("\r\n");
    if (end == std::string_view::npos) return false;
    const std::string_view line = bytes.substr(0, end);
    if (line.find_first_of("\r\n") != std::string_view::npos || !IsExchangeLine(line)) return false;
    bytes.remove_prefix(end + 2);
  }
  return true;
}

std::optional<std::vector<ExchangeFile>> ReadExchangeFiles(std::string_view folder, std::string_view computerName,
                                                           std::string& error) {
  std::vector<ExchangeFile> files;
  for (const std::string_view name : kExchangeNames) {
    const std::string path = JoinPath(folder, std::string(name) + "." + std::string(computerName));
    std::optional<FileIdentity> identity;
    auto bytes = ReadProgramFile(path, kMaxExchangeFileBytes, identity, error);
    if (!bytes) {
      if (!identity && errno == ENOENT) continue;
      return std::nullopt;
    }
    ExchangeFile file{std::string(name), std::move(*bytes)};
    if (!IsExchangeText(file.bytes)) {
      error = Format("%s: a line is not 11 fields \"text\", ending with CR LF", path);
      return std::nullopt;
    }
    files.push_back(std::move(file));
  }
  return files;
}

std::optional<std::string> StageArchive(std::string_view dataFolder, std::string_view computerName, int32_t order,
                                        std::string_view kennung, const std::vector<ExchangeFile>& files,
                                        std::string& error) {
  const std::string aside = StagingFolder(dataFolder);
  if (!EnsureFolder(aside, kArchiveMode)) {
    error = Format("cannot create %s: %s", aside, std::strerror(errno));
    return std::nullopt;
  }
  std::string folder = Cp1252ToUtf8(
      JoinPath(aside, Format("%s.%ld.%ld.%s.XXXXXX", computerName, static_cast<long>(getpid()), order, kennung)));
  if (!mkdtemp(folder.data())) {  // 0700
    error = Format("cannot create a folder in %s: %s", aside, std::strerror(errno));
    return std::nullopt;
  }
  folder = Utf8ToCp1252(folder);
  for (const ExchangeFile& file : files) {
    const std::string path = JoinPath(folder, file.name);
    if (!WriteNewFile(path, file.bytes)) {
      error = Format("cannot write %s: %s", path, std::strerror(errno));
      std::error_code ignored;
      std::filesystem::remove_all(Cp1252ToUtf8(folder), ignored);
      return std::nullopt;
    }
  }
  return folder;
}

std::optional<std::string> FileArchive(std::string_view dataFolder, const std::string& staged, int32_t order,
                                       std::string& error) {
  const std::string orderFolder = JoinPath(JoinPath(dataFolder, "dokumente"), Format("%ld", order));
  if (!EnsureFolder(orderFolder, kArchiveMode)) {
    error = Format("cannot create %s: %s", orderFolder, std::strerror(errno));
    return std::nullopt;
  }
  const std::string from = Cp1252ToUtf8(staged);
  for (int n = 1;; ++n) {
    const std::string folder = JoinPath(orderFolder, Format("%d", n));
    if (MoveToNewName(from, Cp1252ToUtf8(folder))) return folder;
    if (errno != EEXIST && errno != ENOTEMPTY) {
      error = Format("cannot move %s to %s: %s", staged, folder, std::strerror(errno));
      return std::nullopt;
    }
  }
}

std::vector<StagedArchive> ArchivesLeftByEndedHosts(std::string_view dataFolder, std::string_view computerName) {
  std::vector<StagedArchive> left;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(Cp1252ToUtf8(StagingFolder(dataFolder)), error)) {
    // "<computer>.<pid>.<order>.<id>.XXXXXX", read from its end: a computer's name may hold points.
    const std::string name = Utf8ToCp1252(entry.path().filename().string());
    std::vector<std::string_view> parts;
    std::string_view rest = name;
    for (int part = 0; part < 4; ++part) {
      const size_t point = rest.rfind('.');
      if (point == std::string_view::npos) break;
      parts.push_back(rest.substr(point + 1));
      rest = rest.substr(0, point);
    }
    int64_t host = 0, order = 0;
    if (parts.size() != 4 || rest != computerName || !ReadDigits(parts[3], host) || !ReadDigits(parts[2], order))
      continue;
    if (host == getpid() || kill(static_cast<pid_t>(host), 0) == 0 || errno != ESRCH) continue;
    left.push_back({Utf8ToCp1252(entry.path().string()), static_cast<int32_t>(order), std::string(parts[1])});
  }
  return left;
}

}  // namespace qv
