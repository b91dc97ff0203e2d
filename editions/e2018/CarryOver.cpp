/*
 * Lists what the 2018 edition takes over from 2014 calculations: certificates as they are, and the
 * parcel division and building survey through converters that rewrite block bytes in place. Four
 * more types are taken over with control 201 cleared. The list is built on the first call and
 * shared afterwards.
 */
#include "editions/e2018/CarryOver.h"

#include <algorithm>
#include <vector>

#include "editions/common/CarryOver.h"
#include "editions/e2018/PositionRecords.h"

namespace edition2018 {
namespace {

// The parcel division's split texts are blocks of the type from this serial on.
constexpr int32_t kFirstSplitTextSerial = 16000;

// Blocks with a serial below 16000 get control 201 cleared, while split-text blocks from 16000 on
// stay as loaded.
void ConvertParcelList(int32_t serial, std::span<uint8_t> data) {
  if (serial < kFirstSplitTextSerial) editions::ClearControl<zerlegungHaupt_t>(data, 201);
}

// The 2014 edition's building block has no main buildings behind its rows.
void ConvertBuildings(int32_t, std::span<uint8_t> data) {
  using R = gebaeudeEinmessung_t;
  // The bytes pass through a record so that the layout's setters apply. Rows whose count or value
  // is set get main buildings 1, and all other rows get 0.
  R record;
  std::copy_n(data.begin(), R::kSize, record.Bytes().begin());
  record.SetNumber(R::kWert201, 0);
  for (size_t row = 0; row < R::kRows; ++row) {
    const bool filled = record.IsFieldSet(R::Row(row, R::kAnzahl)) || record.IsFieldSet(R::Row(row, R::kWert));
    record.SetNumber(R::Row(row, R::kHauptgebaeude), filled ? 1 : 0);
  }
  std::copy_n(record.Bytes().begin(), R::kSize, data.begin());
}

}  // namespace

std::span<const CarryOverSource> CarryOverSources() {
  static const std::vector<CarryOverSource> sources =
      editions::CarryOverFrom(editions::kEdition2018, editions::kEdition2014,
                              {{bescheinigung_t::kType, nullptr},
                               {zerlegungHaupt_t::kType, ConvertParcelList},
                               {gebaeudeEinmessung_t::kType, ConvertBuildings},
                               editions::Without201<lageplan_t>(),
                               editions::Without201<grenzfeststellung_t>(),
                               editions::Without201<uebertragungGp_t>(),
                               editions::Without201<abmarkung_t>()});
  return sources;
}

}  // namespace edition2018
