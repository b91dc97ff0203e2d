/*
 * Fills parcel rows from area-calculation text. Read accepts the text only if it starts with the
 * expected header, then hands it to ParseLines. OnLine stores each usable "FL=" line in the next
 * free row, multiplying its area by the unit value. It returns false only when the rows run out.
 */
#include "editions/common/FlurReader.h"

#include <algorithm>
#include <limits>
#include <string>
#include <string_view>

#include "base/MsgPipe.h"
#include "base/StringFunctions.h"
#include "platform/runtime/Scan.h"

namespace editions {
namespace {

constexpr std::string_view kHeader = "TYP=Pictor Flaechenberechnung";
constexpr std::string_view kLinePrefix = "FL=";

bool FitsInt32(int64_t value) {
  return value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max();
}

}  // namespace

// Rows before startRow keep their contents; filling begins at startRow.
CFlurReader::CFlurReader(std::vector<flurStueckTyp>& rows, size_t startRow, int64_t unitValue)
    : rows_(rows), startRow_(startRow), next_(startRow), unitValue_(unitValue) {}

bool CFlurReader::Read() {
  // The header is matched case-insensitively as a prefix. On a mismatch no row is touched.
  if (!FoundText() || !IsPrefixNoCase(kHeader, GetText())) {
    CTMsgPipeHandler::GetCurrent().Error("Keine Pictor-Fl\xE4" "chenberechnungen\nin der Zwischenablage");
    return false;
  }
  ParseLines();
  return true;
}

bool CFlurReader::OnLine(const CString& line) {
  const std::string_view text(line);
  // Lines without the exact "FL=" prefix are skipped. Returning true lets later lines still be
  // handled.
  if (text.substr(0, kLinePrefix.size()) != kLinePrefix) return true;
  const size_t comma = text.find(',', kLinePrefix.size());
  // A line with no comma, or with nothing between "FL=" and the comma, is skipped.
  if (comma == std::string_view::npos || comma == kLinePrefix.size()) return true;
  int64_t area = 0;
  const qv::ScanOptions options{.skipBlanks = true, .exponent = true};
  if (!qv::ScanFixed(text.substr(comma + 1), area, 2, options).ok || !FitsInt32(area)) return true;
  // A value beyond 32 bits cannot be stored: the line is skipped like one that does not scan.
  const int64_t value = area * unitValue_;
  // For example, area 1250 with unit value 300 gives 375000, which fits and is stored.
  if (!FitsInt32(value)) return true;

  // Once the rows are full, a warning is shown and false is returned. Rows already filled stay as
  // they are.
  if (next_ >= rows_.size()) {
    CTMsgPipeHandler::GetCurrent().Warning("Es konnten nicht alle Flurst\xFC" "cke\neingelesen werden");
    return false;
  }
  // The designation is cut to kBezeichnungLength, and underscores become slashes, so "12_3" is
  // stored as "12/3".
  std::string designation(text.substr(kLinePrefix.size(), std::min(comma - kLinePrefix.size(), flurStueckTyp::kBezeichnungLength)));
  std::replace(designation.begin(), designation.end(), '_', '/');
  flurStueckTyp& row = rows_[next_++];
  row.SetText(flurStueckTyp::kBezeichnung, designation);
  row.SetNumber(flurStueckTyp::kFlaeche, area);
  row.SetNumber(flurStueckTyp::kWert, value);
  return true;
}

}  // namespace editions
