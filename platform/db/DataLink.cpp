#include "platform/db/DataLink.h"

#include <fstream>
#include <iterator>

#include "platform/runtime/CodePage.h"

namespace qv {
namespace {

constexpr std::string_view kUtf16Bom = "\xFF\xFE";
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kLanguageSetting = ";Current Language=German";

std::optional<std::string> ReadBytes(std::string_view path) {
  std::ifstream file(Cp1252ToUtf8(path), std::ios::binary);
  if (!file) return std::nullopt;
  std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  if (file.bad()) return std::nullopt;
  return bytes;
}

std::string Decode(std::string_view bytes) {
  if (bytes.starts_with(kUtf16Bom)) {
    std::u16string units;
    for (size_t i = kUtf16Bom.size(); i + 1 < bytes.size(); i += 2)
      units += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8);
    return Utf16ToCp1252(units, Unmapped::Escape);
  }
  if (bytes.starts_with(kUtf8Bom)) bytes.remove_prefix(kUtf8Bom.size());
  return Utf8ToCp1252(bytes, Unmapped::Escape);
}

std::string_view Trim(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The first line that is not empty, not the "[oledb]" header and not a comment.
std::optional<std::string_view> InitString(std::string_view text) {
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view line = Trim(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (line.empty() || line.starts_with(';') || EqualNoCase1252(line, "[oledb]")) continue;
    return line;
  }
  return std::nullopt;
}

// Reads one value at text[pos] up to the next ";" (which it consumes).
std::string ReadValue(std::string_view text, size_t& pos) {
  while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
  std::string value;
  if (pos < text.size() && text[pos] == '"') {
    for (++pos; pos < text.size(); ++pos) {
      if (text[pos] == '"') {
        if (pos + 1 < text.size() && text[pos + 1] == '"') {
          value += '"';
          ++pos;
          continue;
        }
        ++pos;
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

}  // namespace

std::optional<DataLink> ParseDataLink(std::string_view bytes) {
  const std::string text = Decode(bytes);
  const auto init = InitString(text);
  if (!init) return std::nullopt;

  DataLink link;
  const std::string_view s = *init;
  size_t pos = 0;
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
    std::string value = ReadValue(s, pos);
    if (key.empty()) continue;
    if (EqualNoCase1252(key, "Provider"))
      link.provider = std::move(value);
    else if (EqualNoCase1252(key, "Data Source"))
      link.dataSource = std::move(value);
    else
      link.otherKeys.emplace_back(key, std::move(value));
  }
  return link;
}

std::optional<DataLink> ReadDataLink(std::string_view path) {
  const auto bytes = ReadBytes(path);
  if (!bytes) return std::nullopt;
  return ParseDataLink(*bytes);
}

bool AppendCurrentLanguage(std::string_view path) {
  const auto bytes = ReadBytes(path);
  if (!bytes) return false;
  if (Decode(*bytes).find("Current Language=") != std::string::npos) return true;

  std::string addition;
  if (bytes->empty() || bytes->starts_with(kUtf16Bom)) {
    if (bytes->empty()) addition = kUtf16Bom;
    for (const char c : kLanguageSetting) {
      addition += c;
      addition += '\0';
    }
  } else {
    addition = kLanguageSetting;
  }
  std::ofstream file(Cp1252ToUtf8(path), std::ios::binary | std::ios::app);
  file.write(addition.data(), static_cast<std::streamsize>(addition.size()));
  file.close();
  return !file.fail();
}

}  // namespace qv
