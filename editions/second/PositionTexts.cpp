#include "editions/second/PositionTexts.h"

#include <array>

#include "base/ByteOrder.h"
#include "calc/RechnungstextTable.h"
#include "editions/second/PositionRecords.h"
#include "engine/RechAnsatz.h"
#include "engine/RechnungstextStore.h"

namespace edition2 {

std::span<const uint16_t> TableRowTextOffsets() {
  static const auto offsets = [] {
    std::array<uint16_t, gebaeudeEinmessung_t::kRows> places{};
    for (size_t row = 0; row < places.size(); ++row)
      places[row] = gebaeudeEinmessung_t::kLayout[gebaeudeEinmessung_t::Row(row, gebaeudeEinmessung_t::kText)].offset;
    return places;
  }();
  return offsets;
}

void DuplicateTexts(std::span<const TextPlaces> places, CRechAnsatz& quelle, CRechAnsatz& kopie) {
  std::array<uint8_t, AnsatzBlock::kSize> data{};
  for (const TextPlaces& place : places) {
    for (int32_t serial = quelle.FindNextBlock(place.type, 0); serial >= 0;
         serial = quelle.FindNextBlock(place.type, serial + 1)) {
      quelle.GetBlock(place.type, serial, data.data(), data.size());
      bool changed = false;
      for (uint16_t offset : place.offsets) {
        const int32_t id = qv::LoadI32(data, offset);
        if (id == 0) continue;
        const CString text = LoadRechnungstext(id);
        // A text that cannot be copied is left out rather than shared with the source.
        const int32_t copyId = text.IsEmpty() ? 0 : InsertRechnungstext(text, kopie.GetAuftragId());
        qv::StoreI32(data, offset, copyId > 0 ? copyId : 0);
        changed = true;
      }
      if (changed) kopie.PutBlock(place.type, serial, data.data(), data.size());
    }
  }
}

void DuplicatePositionTexts(CRechAnsatz& quelle, CRechAnsatz& kopie) {
  static constexpr uint16_t kGrenzText[] = {grenzfeststellung_t::kLayout[grenzfeststellung_t::kText].offset};
  static constexpr uint16_t kAuskunftText[] = {grenzauskunft_t::kLayout[grenzauskunft_t::kText].offset};
  const TextPlaces places[] = {
      {gebaeudeEinmessung_t::kType, TableRowTextOffsets()},
      {grenzfeststellung_t::kType, kGrenzText},
      {grenzauskunft_t::kType, kAuskunftText},
  };
  DuplicateTexts(places, quelle, kopie);
}

}  // namespace edition2
