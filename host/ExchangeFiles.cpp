#include "host/ExchangeFiles.h"

#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "host/NewFile.h"
#include "platform/runtime/CodePage.h"
#include "platform/system/FileBytes.h"
#include "platform/runtime/Format.h"
#include "platform/system/Path.h"

namespace qv {
namespace {

constexpr std::array<std::string_view, 3> kExchangeNames{"rechnung", "RECHLV", "rechZusammen"};
constexpr int kFieldsPerLine = 11;
// The archive is the office's: its documents name people and amounts.
constexpr unsigned kArchiveMode = 0700;

bool IsExchangeLine(std::string_view line) {
  for (int field = 0; field < kFieldsPerLine; ++field) {
    if (!line.starts_with('"')) return false;
    const size_t close = line.find('"', 1);
    if (close == std::string_view::npos || close + 1 >= line.size() || line[close + 1] != ',') return false;
    line.remove_prefix(close + 2);
  }
  return line.empty();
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
    ExchangeFile file{std::string(name), {}};
    if (!ReadFileBytes(path, file.bytes)) {
      if (errno == ENOENT) continue;
      error = Format("cannot read %s: %s", path, std::strerror(errno));
      return std::nullopt;
    }
    if (!IsExchangeText(file.bytes)) {
      error = Format("%s: a line is not 11 fields \"text\", ending with CR LF", path);
      return std::nullopt;
    }
    files.push_back(std::move(file));
  }
  return files;
}

std::optional<std::string> ArchiveExchangeFiles(std::string_view dataFolder, int32_t order,
                                                const std::vector<ExchangeFile>& files, std::string& error) {
  const std::string orderFolder = JoinPath(JoinPath(dataFolder, "dokumente"), Format("%ld", order));
  if (!EnsureFolder(orderFolder, kArchiveMode)) {
    error = Format("cannot create %s: %s", orderFolder, std::strerror(errno));
    return std::nullopt;
  }
  // mkdir claims a number atomically, so two hosts never share a document folder.
  std::string folder;
  for (int n = 1;; ++n) {
    folder = JoinPath(orderFolder, Format("%d", n));
    if (mkdir(Cp1252ToUtf8(folder).c_str(), kArchiveMode) == 0) break;
    if (errno != EEXIST) {
      error = Format("cannot create %s: %s", folder, std::strerror(errno));
      return std::nullopt;
    }
  }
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

}  // namespace qv
