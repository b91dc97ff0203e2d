/*
 * Loads an INI section through the platform's profile reader into a list of raw "key=value"
 * strings, then answers lookups by key or position by splitting each entry at its first "=" on
 * every call. Read must come first; the lookups only see entries_ as last loaded. Writes go
 * straight to the platform's profile writer, and a failure becomes a WriteError carrying errno;
 * DeleteSection catches it and reports it instead. ListSections does not use the profile reader:
 * it scans the file's bytes itself for bracketed names.
 */
#include "base/ConfigSection.h"

#include <cerrno>
#include <string_view>

#include "base/BaseStrings.h"
#include "base/MsgPipe.h"
#include "base/ParaAccess.h"
#include "base/ParamQuote.h"
#include "base/SystemFunctions.h"
#include "platform/runtime/CodePage.h"
#include "platform/runtime/DosText.h"
#include "platform/system/FileBytes.h"
#include "platform/system/Profile.h"

namespace {

struct SplitEntry {
  std::string_view key;
  const char* value;  // null without "="
};

// The key is a view into entry, so it is valid only while that string lives. Only one blank is
// removed: "Name =x" gives key "Name" and value "x", but "Name  =x" gives key "Name ". Without
// "=", the whole line is the key.
SplitEntry Split(const std::string& entry) {
  const size_t equals = entry.find('=');
  if (equals == std::string::npos) return {entry, nullptr};
  std::string_view key(entry.data(), equals);
  if (key.ends_with(' ')) key.remove_suffix(1);
  return {key, entry.c_str() + equals + 1};
}

[[noreturn]] void ThrowWriteError(const char* section, UINT operation, const char* value, const char* file) {
  // errno is taken before the lookup and the CString constructions can change it.
  const int error = errno;
  throw CConfigSection::WriteError(section, CString(qv::LookupString(operation).value_or("")), value, file, error);
}

}  // namespace

CConfigSection::CConfigSection() : file_(GetZanParaAccess().GetIniFile('G')) {}

CConfigSection::CConfigSection(CString file, CString section) : section_(std::move(section)), file_(std::move(file)) {}

bool CConfigSection::Read(const char* section, const char* file) {
  section_ = section;
  entries_.clear();
  // The reference binds either to file_ or to a temporary whose life the binding extends.
  const CString& from = file ? CString(file) : file_;
  std::string buffer(kSectionBufferSize, '\0');
  const DWORD length = GetPrivateProfileSection(section, buffer.data(), kSectionBufferSize, from);
  // A result this close to the buffer size means the platform cut the section, so nothing is kept
  // rather than a partial list.
  if (length > kSectionBufferSize - 3) {
    CTMsgPipeHandler::GetCurrent().ErrorId(IDS_INI_SECTION_TOO_LONG, section_, from, kSectionBufferSize);
    return false;
  }
  // The buffer holds zero-ended lines followed by an empty one. Each step moves past the line just
  // stored and its zero. The zero-filled buffer stops the loop at once when nothing was read.
  for (const char* line = buffer.c_str(); *line; line += entries_.back().size() + 1) entries_.emplace_back(line);
  return !entries_.empty();
}

const char* CConfigSection::GetValue(const char* key, int n) const {
  for (const std::string& entry : entries_) {
    const SplitEntry split = Split(entry);
    // Entries without "=" never match, and with duplicate keys the first one wins.
    if (split.value && qv::EqualNoCase1252(split.key, key)) return SkipFields(split.value, n);
  }
  return nullptr;
}

const char* CConfigSection::GetValueAt(int index, int n) const {
  // The index check keeps entries_ from being read out of range.
  if (index < 0 || index >= GetCount()) return nullptr;
  return SkipFields(Split(entries_[index]).value, n);
}

bool CConfigSection::GetKeyAt(int index, CString& key) const {
  if (index < 0 || index >= GetCount()) return false;
  const SplitEntry split = Split(entries_[index]);
  if (!split.value) return false;
  key = CString(split.key);
  return true;
}

int CConfigSection::ForEachEntry(const std::function<int(const CString& key, const char* value)>& function) const {
  int answer = 1;
  for (const std::string& entry : entries_) {
    const SplitEntry split = Split(entry);
    // An entry without "=" is passed with its whole line as key.
    answer = function(CString(split.key), split.value ? split.value : "");
    if (answer < 0) break;
  }
  return answer;
}

void CConfigSection::ListSections(CStringArray& names, const char* prefix, const char* file) const {
  names.RemoveAll();
  std::string bytes;
  if (!qv::ReadFileBytes(file ? std::string_view(file) : std::string_view(file_), bytes)) return;
  // Byte-order marks at the start are skipped before lines are split.
  const std::string_view text = qv::SkipUtf8Marks(bytes);
  const std::string_view wanted = prefix ? prefix : "";
  for (const std::string& line : qv::SplitLines(text)) {
    const size_t open = line.find_first_not_of(" \t");
    if (open == std::string::npos || line[open] != '[') continue;
    // The name ends at the first "]" after "["; anything after it on the line is ignored.
    const size_t close = line.find(']', open);
    if (close == std::string::npos) continue;
    std::string_view name = std::string_view(line).substr(open + 1, close - open - 1);
    // With prefix "Druck": "[druck.A4]" gives "A4", while "[Druck.]" (empty rest) and "[Drucker]"
    // (no point) are skipped.
    if (prefix) {
      if (name.size() <= wanted.size() + 1 || name[wanted.size()] != '.' ||
          !qv::EqualNoCase1252(name.substr(0, wanted.size()), wanted))
        continue;
      name.remove_prefix(wanted.size() + 1);
    }
    names.Add(CString(name));
  }
}

void CConfigSection::WriteString(const char* section, const char* key, const char* text, const char* file) {
  if (!WritePrivateProfileString(section, key, text, file)) ThrowWriteError(section, IDS_INI_WRITE_ENTRY, text, file);
}

void CConfigSection::WriteSection(const char* section, const char* lines, const char* file) {
  if (!WritePrivateProfileSection(section, lines, file)) ThrowWriteError(section, IDS_INI_WRITE_SECTION, lines, file);
}

void CConfigSection::DeleteSection(const char* section, const char* file) {
  try {
    // A null lines pointer deletes the whole section.
    WriteSection(section, nullptr, file);
  } catch (const WriteError& error) {
    ReportWriteError(error);
  }
}

void CConfigSection::ReportWriteError(const WriteError& error) {
  CTMsgPipeHandler::GetCurrent().ErrorId(IDS_INI_WRITE_FAILED, error.GetSection(), error.GetFile(),
                                        GetSystemErrorText(error.GetSystemError()));
}
