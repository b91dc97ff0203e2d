/*
 * Keeps stored answers keyed by message id and fills them from "key=value" lines, keeping only
 * lines whose key is a positive decimal id and whose value is "auto" or a decimal index. A later
 * line for the same id replaces the earlier entry, since SetAt assigns by id.
 */
#include "base/DecisionTab.h"

#include <limits>
#include <optional>
#include <string_view>

#include "platform/runtime/CodePage.h"
#include "platform/runtime/Scan.h"

namespace {

std::string_view TrimBlanks(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Digits only, within max.
std::optional<int64_t> ParseDigits(std::string_view text, int64_t max) {
  // Any character besides a digit, including a sign or a blank, is refused before scanning.
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
  int64_t value = 0;
  const qv::ScanResult scan = qv::ScanInteger(text, value);
  // Values above max, such as "70000" for an int16_t index, are refused rather than truncated.
  if (!scan.ok || scan.overflow || value > max) return std::nullopt;
  return value;
}

}  // namespace

bool CDecisionTab::Lookup(uint32_t id, entry_t& entry) const {
  const auto found = entries_.find(id);
  if (found == entries_.end()) return false;
  entry = found->second;
  return true;
}

void CDecisionTab::SetAt(const entry_t& entry) { entries_[entry.id] = entry; }

void LoadPresetAnswers(CDecisionTab& table, std::span<const std::string> lines) {
  for (const std::string& line : lines) {
    const size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    // Key and value are trimmed, so " 12 = 3 " stores id 12 with index 3; an id beyond uint32_t is
    // skipped.
    const auto id = ParseDigits(TrimBlanks(std::string_view(line).substr(0, equals)),
                                std::numeric_limits<uint32_t>::max());
    const std::string_view value = TrimBlanks(std::string_view(line).substr(equals + 1));
    if (!id || *id == 0 || value.empty()) continue;
    CDecisionTab::entry_t entry;
    entry.id = static_cast<uint32_t>(*id);
    if (qv::EqualNoCase1252(value, "auto")) {
      entry.type = CDecisionTab::TYPE_DEFAULT;
    } else if (const auto index = ParseDigits(value, std::numeric_limits<int16_t>::max())) {
      // Only digits: "Nein" or "1a" read as a number would answer the first choice.
      entry.type = CDecisionTab::TYPE_STORED;
      entry.index = static_cast<int16_t>(*index);
    } else {
      continue;
    }
    table.SetAt(entry);
  }
}
