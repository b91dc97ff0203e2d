/*
 * Parses and writes the text library format. Parse rejects the whole file on the first bad line.
 * Format writes the ids and escaped texts in the same layout, so Parse(Format()) gives the same
 * texts back. ResolveTextId replaces marked description texts with library texts.
 */
#include "forms/TextLibrary.h"

#include <charconv>

#include "platform/runtime/DosText.h"
#include "platform/runtime/Scan.h"
#include "platform/system/FileBytes.h"

namespace {

constexpr std::string_view kFirstLine = "ZAL1";
constexpr int64_t kMaxId = 65535;

std::optional<std::string> Unescape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    if (++i == text.size()) return std::nullopt;
    switch (text[i]) {
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      case '\\': out += '\\'; break;
      default: return std::nullopt;
    }
  }
  return out;
}

// The inverse of Unescape, so tabs inside a text never clash with the separating tab.
std::string Escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    switch (ch) {
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\\': out += "\\\\"; break;
      default: out += ch;
    }
  }
  return out;
}

}  // namespace

std::optional<CZANTextLibrary> CZANTextLibrary::Parse(std::string_view bytes) {
  const std::vector<std::string> lines = qv::SplitLines(bytes);
  if (lines.empty() || lines.front() != kFirstLine) return std::nullopt;
  std::map<UINT, CString> texts;
  for (size_t i = 1; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    if (line.empty() || line.front() == '#') continue;
    const size_t tab = line.find('\t');
    int64_t id = 0;
    // A leading digit is required before scanning, which rules out signs and spaces.
    if (tab == std::string_view::npos || line.front() < '0' || line.front() > '9') return std::nullopt;
    const qv::ScanResult scan = qv::ScanInteger(line.substr(0, tab), id);
    // The scan must end exactly at the tab. For example, "12<TAB>x" gives id 12, while
    // "12a<TAB>x", "0<TAB>x" and "70000<TAB>x" are rejected.
    if (!scan.ok || scan.end != tab || scan.overflow || id < 1 || id > kMaxId) return std::nullopt;
    std::optional<std::string> text = Unescape(line.substr(tab + 1));
    if (!text) return std::nullopt;
    // A repeated id rejects the whole file instead of overwriting the earlier text.
    if (!texts.emplace(static_cast<UINT>(id), CString(std::move(*text))).second) return std::nullopt;
  }
  return CZANTextLibrary(std::move(texts));
}

CZANTextLibrary CZANTextLibrary::Load(std::string_view path) {
  std::string bytes;
  if (!qv::ReadFileBytes(path, bytes)) return {};
  // A parse failure collapses to the empty library, the same as a missing file.
  return Parse(bytes).value_or(CZANTextLibrary{});
}

std::string CZANTextLibrary::Format() const {
  std::string out(kFirstLine);
  out += '\n';
  // The map iterates by ascending id, so the output is sorted.
  for (const auto& [id, text] : texts_) {
    out += std::to_string(id);
    out += '\t';
    out += Escape(std::string_view(text));
    out += '\n';
  }
  return out;
}

const CString* CZANTextLibrary::Find(UINT id) const {
  auto found = texts_.find(id);
  return found == texts_.end() ? nullptr : &found->second;
}

UINT TextIdOf(const CString& text) {
  // Drops the mark at position 0. from_chars stops at the first non-digit and leaves 0 when no
  // digit follows; for example, the mark then "42x" gives 42.
  const std::string_view digits = std::string_view(text).substr(1);
  UINT id = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), id);
  return id;
}

CString ResolveTextId(const CString& text, const CZANTextLibrary& library) {
  if (!IsTextId(text)) return text;
  const UINT id = TextIdOf(text);
  if (const CString* found = library.Find(id)) return *found;
  CString missing;
  // An id the library lacks shows up as "#42" for id 42.
  missing.Format("#%u", id);
  return missing;
}
