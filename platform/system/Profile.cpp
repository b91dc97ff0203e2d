/*
 * Reads and writes INI-style profile files. The file is loaded whole into lines, with UTF-8 marks
 * stripped and a missing file read as empty, and a section is found by its first header that
 * matches without case. A change edits the line list and saves it whole through WriteFileBytes
 * with CRLF endings, and texts that would not read back as written are refused with EINVAL before
 * the file is touched. The Windows-style functions at the end pass null arguments on to these
 * helpers: a null key deletes a section and a null value deletes a key.
 */
#include "platform/system/Profile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/runtime/CodePage.h"
#include "platform/runtime/DosText.h"
#include "platform/system/FileBytes.h"
#include "platform/runtime/Scan.h"

namespace qv {
namespace {

using Lines = std::vector<std::string>;

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

std::string_view Trim(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  // Example: "  a = b\t" trims to "a = b", and text of only blanks becomes empty.
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool IsNoEntry(std::string_view trimmedLine) { return trimmedLine.empty() || trimmedLine.front() == ';'; }

// A line break would make the text other entries; Ctrl-Z ends the file for the reader.
bool BreaksLines(std::string_view text) { return text.find_first_of("\r\n\x1A") != std::string_view::npos; }

std::optional<std::string_view> SectionName(std::string_view line) {
  line = Trim(line);
  const size_t close = line.find(']');
  if (line.empty() || line.front() != '[' || close == std::string_view::npos) return std::nullopt;
  // Anything after "]" is ignored, so "[Main] ; note" names "Main".
  return line.substr(1, close - 1);
}

struct Entry {
  std::string_view key;
  std::string_view value;
};

std::optional<Entry> ParseEntry(std::string_view line) {
  line = Trim(line);
  const size_t equals = line.find('=');
  if (IsNoEntry(line) || equals == std::string_view::npos) return std::nullopt;
  // Only the first "=" splits the line, so the value may contain more of them. Key and value are
  // trimmed apart, so "Name = Value" reads key "Name" and value "Value".
  return Entry{Trim(line.substr(0, equals)), Trim(line.substr(equals + 1))};
}

bool IsKey(const std::string& line, std::string_view key) {
  const std::optional<Entry> entry = ParseEntry(line);
  return entry && EqualNoCase1252(entry->key, key);
}

// The lines of the first section of a name: its header, the line after its last line that
// is not empty (where new keys go) and the next header (or the end).
struct Section {
  size_t header;
  size_t contentEnd;
  size_t end;
};

std::optional<Section> FindSection(const Lines& lines, std::string_view name) {
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::optional<std::string_view> found = SectionName(lines[i]);
    if (!found || !EqualNoCase1252(*found, name)) continue;
    // Example: for ["[A]", "x=1", "", "[B]"] the section is header 0, contentEnd 2 and end 3, so a
    // new key goes before the blank line and the gap before "[B]" stays.
    Section section{i, i + 1, i + 1};
    for (; section.end < lines.size() && !SectionName(lines[section.end]); ++section.end)
      if (!Trim(lines[section.end]).empty()) section.contentEnd = section.end + 1;
    return section;
  }
  return std::nullopt;
}

// The file's lines; a missing file has none. Other read failures answer false (errno).
bool Load(std::string_view file, Lines& lines) {
  std::string bytes;
  if (!ReadFileBytes(file, bytes)) {
    lines.clear();
    // A missing file leaves no lines and counts as success, so writes create the file. Any other
    // errno from the read is passed on.
    return errno == ENOENT;
  }
  lines = SplitLines(SkipUtf8Marks(bytes));
  return true;
}

bool Save(std::string_view file, const Lines& lines) { return WriteFileBytes(file, JoinLines(lines, LineEnd::CrLf)); }

std::string Header(std::string_view section) { return "[" + std::string(section) + "]"; }

// The trimmed entry lines of a section; nothing when the file or section is missing.
std::optional<Lines> ReadSectionLines(std::string_view file, std::string_view name) {
  Lines lines;
  // The result of Load is ignored, so an unreadable file reads like a missing one.
  Load(file, lines);
  const std::optional<Section> section = FindSection(lines, name);
  if (!section) return std::nullopt;
  Lines entries;
  for (size_t i = section->header + 1; i < section->end; ++i) {
    const std::string_view line = Trim(lines[i]);
    if (!IsNoEntry(line)) entries.emplace_back(line);
  }
  return entries;
}

bool DeleteKey(std::string_view file, std::string_view name, std::string_view key) {
  Lines lines;
  if (!Load(file, lines)) return false;
  const std::optional<Section> section = FindSection(lines, name);
  if (!section) return true;
  const auto first = lines.begin() + static_cast<ptrdiff_t>(section->header + 1);
  const auto last = lines.begin() + static_cast<ptrdiff_t>(section->end);
  // Every line of the key in the section is removed, not just the first. A file with nothing
  // removed is not rewritten.
  const auto kept = std::remove_if(first, last, [&](const std::string& line) { return IsKey(line, key); });
  if (kept == last) return true;
  lines.erase(kept, last);
  return Save(file, lines);
}

// Texts that would not read back as written, or would hide what follows them.
bool IsBadSectionName(std::string_view name) { return BreaksLines(name) || name.find(']') != std::string_view::npos; }

bool IsBadKey(std::string_view key) {
  return BreaksLines(key) || key.find('=') != std::string_view::npos || key.starts_with('[') ||
         key.starts_with(';') || Trim(key).size() != key.size();
}

// A line that parses as a header would end the section early.
bool IsBadSectionLine(const std::string& line) { return BreaksLines(line) || SectionName(line).has_value(); }

// Replaces the section's lines or adds the section; no lines delete it with its header.
bool WriteSection(std::string_view file, std::string_view name, const std::optional<Lines>& newLines) {
  if (IsBadSectionName(name) || (newLines && std::any_of(newLines->begin(), newLines->end(), IsBadSectionLine))) {
    errno = EINVAL;
    return false;
  }
  Lines lines;
  if (!Load(file, lines)) return false;
  const std::optional<Section> section = FindSection(lines, name);
  if (!newLines && !section) return true;
  if (!newLines) {
    // Deleting takes the header and every line up to the next header, blank lines and comments
    // included.
    lines.erase(lines.begin() + static_cast<ptrdiff_t>(section->header),
                lines.begin() + static_cast<ptrdiff_t>(section->end));
  } else if (!section) {
    // A new section goes to the end of the file.
    lines.push_back(Header(name));
    lines.insert(lines.end(), newLines->begin(), newLines->end());
  } else {
    const auto first = lines.begin() + static_cast<ptrdiff_t>(section->header + 1);
    // Only the lines through the last non-blank one are replaced, so blank lines before the next
    // header stay. Comments in the old section go with the old lines.
    lines.insert(lines.erase(first, lines.begin() + static_cast<ptrdiff_t>(section->contentEnd)), newLines->begin(),
                 newLines->end());
  }
  return Save(file, lines);
}

}  // namespace

std::string_view SkipUtf8Marks(std::string_view text) {
  while (text.starts_with(kUtf8Mark)) text.remove_prefix(kUtf8Mark.size());
  return text;
}

std::optional<std::string> ReadProfileValue(std::string_view file, std::string_view section, std::string_view key) {
  Lines lines;
  // An unreadable file reads like a missing one. The first matching key of the first matching
  // section wins.
  Load(file, lines);
  const std::optional<Section> found = FindSection(lines, section);
  if (!found) return std::nullopt;
  for (size_t i = found->header + 1; i < found->end; ++i) {
    const std::optional<Entry> entry = ParseEntry(lines[i]);
    if (entry && EqualNoCase1252(entry->key, key)) return std::string(entry->value);
  }
  return std::nullopt;
}

bool WriteProfileValue(std::string_view file, std::string_view section, std::string_view key,
                       std::optional<std::string_view> value) {
  if (IsBadSectionName(section) || IsBadKey(key) || (value && BreaksLines(*value))) {
    errno = EINVAL;
    return false;
  }
  // A missing value deletes every line of the key.
  if (!value) return DeleteKey(file, section, key);
  Lines lines;
  if (!Load(file, lines)) return false;
  const std::string line = std::string(key) + "=" + std::string(*value);
  const std::optional<Section> found = FindSection(lines, section);
  if (!found) {
    lines.push_back(Header(section));
    lines.push_back(line);
    return Save(file, lines);
  }
  for (size_t i = found->header + 1; i < found->end; ++i) {
    if (IsKey(lines[i], key)) {
      // Only the first line of the key is replaced. Later duplicates stay, and ReadProfileValue
      // never reaches them.
      lines[i] = line;
      return Save(file, lines);
    }
  }
  // A new key goes after the section's last non-blank line, keeping blank lines before the next
  // header.
  lines.insert(lines.begin() + static_cast<ptrdiff_t>(found->contentEnd), line);
  return Save(file, lines);
}

}  // namespace qv

DWORD GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultText, LPSTR buffer, DWORD size,
                              LPCSTR file) {
  if (!buffer || size == 0) return 0;
  std::optional<std::string> value;
  if (section && key && file) value = qv::ReadProfileValue(file, section, key);
  // A missing value or section falls back to defaultText, and a null default falls back to an
  // empty text.
  const std::string_view text = value ? std::string_view(*value) : defaultText ? defaultText : "";
  // Example: size 4 and value "abcdef" copy "abc" plus the terminator and answer 3.
  const size_t length = std::min<size_t>(text.size(), size - 1);
  std::memcpy(buffer, text.data(), length);
  buffer[length] = '\0';
  return static_cast<DWORD>(length);
}

DWORD GetPrivateProfileSection(LPCSTR section, LPSTR buffer, DWORD size, LPCSTR file) {
  if (!buffer || size == 0) return 0;
  std::string list;
  if (section && file) {
    if (const std::optional<qv::Lines> lines = qv::ReadSectionLines(file, section)) {
      for (const std::string& line : *lines) {
        list += line;
        // The section comes back as NUL-separated lines, and the final NUL the buffer gets below
        // makes the list end in two.
        list += '\0';
      }
    }
  }
  if (list.size() < size) {
    std::memcpy(buffer, list.data(), list.size());
    buffer[list.size()] = '\0';
    return static_cast<DWORD>(list.size());
  }
  if (size < 2) {
    buffer[0] = '\0';
    return 0;
  }
  // When the list does not fit, size - 2 bytes are copied and two NULs close them. Example: size
  // 10 with a 12-byte list keeps 8 bytes, sets bytes 8 and 9 to NUL and answers 8, possibly
  // cutting a line.
  std::memcpy(buffer, list.data(), size - 2);
  buffer[size - 2] = '\0';
  buffer[size - 1] = '\0';
  return size - 2;
}

UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR file) {
  std::optional<std::string> value;
  if (section && key && file) value = qv::ReadProfileValue(file, section, key);
  // An empty value counts as missing and gives the default.
  if (!value || value->empty()) return static_cast<UINT>(defaultValue);
  int64_t number = 0;
  qv::ScanInteger(*value, number);
  // The scanned number is cut to 32 bits and then read unsigned, so a number scanned as -1 answers
  // 4294967295.
  return static_cast<UINT>(static_cast<int32_t>(number));
}

BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file) {
  if (!section || !file) {
    errno = EINVAL;
    return FALSE;
  }
  // A null key deletes the whole section.
  if (!key) return qv::WriteSection(file, section, std::nullopt);
  return qv::WriteProfileValue(file, section, key, value ? std::optional<std::string_view>(value) : std::nullopt);
}

BOOL WritePrivateProfileSection(LPCSTR section, LPCSTR lines, LPCSTR file) {
  if (!section || !file) {
    errno = EINVAL;
    return FALSE;
  }
  std::optional<qv::Lines> newLines;
  if (lines) {
    newLines.emplace();
    // lines is a run of NUL-terminated texts ended by an empty one. An empty run keeps or adds the
    // header with no lines, while a null run deletes the section.
    for (LPCSTR line = lines; *line; line += std::strlen(line) + 1) newLines->emplace_back(line);
  }
  return qv::WriteSection(file, section, newLines);
}
