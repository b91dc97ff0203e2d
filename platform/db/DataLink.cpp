#include "platform/db/DataLink.h"

#include "platform/runtime/CodePage.h"
#include "platform/system/FileBytes.h"

namespace qv {
namespace {

constexpr std::string_view kUtf16Bom = "\xFF\xFE";
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kLanguageKey = "Current Language";
constexpr std::string_view kLanguageSetting = ";Current Language=German";

// The file's text in UTF-8: names stay as the file system spells them. A stray last
// byte of a UTF-16 file is no character; an unpaired surrogate is U+FFFD.
std::string Decode(std::string_view bytes) {
  if (bytes.starts_with(kUtf16Bom)) {
    std::u16string units;
    for (size_t i = kUtf16Bom.size(); i + 1 < bytes.size(); i += 2)
      units += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8);
    std::string text;
    for (size_t i = 0; i < units.size(); ++i) {
      const char32_t unit = units[i];
      const bool high = unit >= 0xD800 && unit < 0xDC00;
      if (high && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000)
        AppendUtf8(text, 0x10000 + ((unit - 0xD800) << 10) + (units[++i] - 0xDC00));
      else
        AppendUtf8(text, unit >= 0xD800 && unit < 0xE000 ? 0xFFFD : unit);
    }
    return text;
  }
  if (bytes.starts_with(kUtf8Bom)) bytes.remove_prefix(kUtf8Bom.size());
  return std::string(bytes);
}

std::string_view Trim(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

bool IsInitString(std::string_view trimmedLine) {
  return !trimmedLine.empty() && !trimmedLine.starts_with(';') && !EqualNoCase1252(trimmedLine, "[oledb]");
}

// The first line that is not empty, not the "[oledb]" header and not a comment.
std::optional<std::string_view> InitString(std::string_view text) {
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view line = Trim(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (IsInitString(line)) return line;
  }
  return std::nullopt;
}

// Reads one value at text[pos] up to the next ";" (which it consumes). `unclosed` tells
// whether a quoted value ran to the end of the text without its closing quote.
std::string ReadValue(std::string_view text, size_t& pos, bool& unclosed) {
  unclosed = false;
  while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
  std::string value;
  if (pos < text.size() && text[pos] == '"') {
    unclosed = true;
    for (++pos; pos < text.size(); ++pos) {
      if (text[pos] == '"') {
        if (pos + 1 < text.size() && text[pos + 1] == '"') {
          value += '"';
          ++pos;
          continue;
        }
        ++pos;
        unclosed = false;
        break;
      }
      value += text[pos];
    }
    const size_t semicolon = text.find(';', pos);
    pos = semicolon == std::string_view::npos ? text.size() : semicolon + 1;
    return value;
  }
  const size_t semicolon = text.find(';', pos);
  value = Trim(text.substr(pos, semicolon == std::string_view::npos ? std::string_view::npos : semicolon - pos));
  pos = semicolon == std::string_view::npos ? text.size() : semicolon + 1;
  return value;
}

// Calls found(key, value) for each "key=value" of the init string (UTF-8); answers
// whether its last value is a quoted one that was never closed.
template <class Found>
bool ForEachKey(std::string_view s, Found found) {
  size_t pos = 0;
  bool unclosed = false;
  while (pos < s.size()) {
    const size_t equals = s.find('=', pos);
    const size_t semicolon = s.find(';', pos);
    if (equals == std::string_view::npos) break;
    if (semicolon < equals) {  // a segment without "=": skipped
      pos = semicolon + 1;
      continue;
    }
    const std::string_view key = Trim(s.substr(pos, equals - pos));
    pos = equals + 1;
    std::string value = ReadValue(s, pos, unclosed);
    if (!key.empty()) found(key, std::move(value));
  }
  return unclosed;
}

std::optional<DataLink> ParseText(std::string_view text) {
  const auto init = InitString(text);
  if (!init) return std::nullopt;
  DataLink link;
  ForEachKey(*init, [&](std::string_view key, std::string value) {
    std::string text1252 = Utf8ToCp1252(value, Unmapped::Escape);
    if (EqualNoCase1252(key, "Provider")) {
      link.provider = std::move(text1252);
    } else if (EqualNoCase1252(key, "Data Source")) {
      link.dataSource = std::move(text1252);
      link.dataSourceUtf8 = std::move(value);
    } else {
      link.otherKeys.emplace_back(Utf8ToCp1252(key, Unmapped::Escape), std::move(text1252));
    }
  });
  return link;
}

bool NamesCurrentLanguage(std::string_view text) {
  if (const auto link = ParseText(text))
    for (const auto& [key, value] : link->otherKeys)
      if (EqualNoCase1252(key, kLanguageKey)) return true;
  // Also a setting an earlier append left on a line of its own.
  std::string folded(text);
  MakeLower1252(folded);
  return folded.find("current language=") != std::string::npos;
}

// Whether the text ends inside the quoted last value of an init string.
bool EndsInsideQuotes(std::string_view text) {
  const size_t lineStart = text.rfind('\n');
  const std::string_view lastLine = Trim(lineStart == std::string_view::npos ? text : text.substr(lineStart + 1));
  return IsInitString(lastLine) && ForEachKey(lastLine, [](std::string_view, std::string) {});
}

// Where the blanks, tabs and CRs at the end of the bytes begin, in units of one byte or
// two (UTF-16 after its mark): the reader trims them, so an addition goes before them and
// a closing quote keeps them out of the last value.
size_t TrailingBlanksStart(std::string_view bytes, size_t unit) {
  const size_t first = unit == 2 ? kUtf16Bom.size() : 0;
  size_t end = bytes.size();
  while (end >= first + unit && std::string_view(" \t\r").find(bytes[end - unit]) != std::string_view::npos &&
         (unit == 1 || bytes[end - 1] == '\0'))
    end -= unit;
  return end;
}

}  // namespace

std::optional<DataLink> ParseDataLink(std::string_view bytes) { return ParseText(Decode(bytes)); }

std::optional<DataLink> ReadDataLink(std::string_view path) {
  std::string bytes;
  if (!ReadFileBytes(path, bytes)) return std::nullopt;
  return ParseDataLink(bytes);
}

bool AppendCurrentLanguage(std::string_view path) {
  std::string bytes;
  if (!ReadFileBytes(path, bytes)) return false;
  const std::string text = Decode(bytes);
  if (NamesCurrentLanguage(text)) return true;

  // An open quote would take the setting into the last value.
  const std::string addition = (EndsInsideQuotes(text) ? "\"" : "") + std::string(kLanguageSetting);
  if (bytes.empty() || bytes.starts_with(kUtf16Bom)) {
    if (bytes.empty()) bytes = kUtf16Bom;
    // A stray last byte would shift every unit after it.
    if (bytes.size() % 2 != 0) bytes.pop_back();
    std::string units;
    for (const char c : addition) {
      units += c;
      units += '\0';
    }
    bytes.insert(TrailingBlanksStart(bytes, 2), units);
  } else {
    bytes.insert(TrailingBlanksStart(bytes, 1), addition);
  }
  return WriteFileBytes(path, bytes);
}

}  // namespace qv
