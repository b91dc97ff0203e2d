#include "editions/newest/CarryOver.h"

#include <algorithm>

#include "editions/newest/PositionRecords.h"

namespace edition4 {
namespace {

// The parcel division's split texts are blocks of the type from this serial on.
constexpr int32_t kFirstSplitTextSerial = 16000;

// The bytes of the record's field shown in control 201 become 0.
template <class Record>
void Clear201(std::span<uint8_t> data) {
  const RecordField& field = Record::kLayout[FieldOfControl(Record::kLayout, 201)];
  std::fill_n(data.begin() + field.offset, field.width, uint8_t{0});
}

template <class Record>
CarriedBlockType Without201() {
  return {Record::kType, [](int32_t, std::span<uint8_t> data) { Clear201<Record>(data); }};
}

void ConvertParcelList(int32_t serial, std::span<uint8_t> data) {
  if (serial < kFirstSplitTextSerial) Clear201<zerlegungHaupt_t>(data);
}

// The third edition's building block has no main buildings behind its rows.
void ConvertBuildings(int32_t, std::span<uint8_t> data) {
  using R = gebaeudeEinmessung_t;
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
  static const CarryOverSource sources[] = {
      {{9, 0xE592},
       {{bescheinigung_t::kType, nullptr},
        {zerlegungHaupt_t::kType, ConvertParcelList},
        {gebaeudeEinmessung_t::kType, ConvertBuildings},
        Without201<lageplan_t>(),
        Without201<grenzfeststellung_t>(),
        Without201<uebertragungGp_t>(),
        Without201<abmarkung_t>()}},
      {{9, 0xDEB9}, {}},
      {{9, 0xD931}, {}},
  };
  return sources;
}

}  // namespace edition4
