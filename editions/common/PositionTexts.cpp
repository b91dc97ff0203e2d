/*
 * Copies, for each block type and text-id offset given, the invoice texts that the source
 * calculation's blocks name into new text rows for the copy, and rewrites those ids in the copy's
 * blocks.
 */
#include "editions/common/PositionTexts.h"

#include <array>
#include <cstdint>
#include <vector>

#include "base/ByteOrder.h"
#include "calc/RechnungstextTable.h"
#include "engine/RechAnsatz.h"
#include "engine/RechnungstextStore.h"

namespace editions {

void DuplicateTexts(CRechAnsatz& quelle, CRechAnsatz& kopie, std::span<const TextPlaces> placesOfTypes) {
  std::array<uint8_t, AnsatzBlock::kSize> data{};
  for (const TextPlaces& places : placesOfTypes) {
    // FindNextBlock gives a negative serial when no block is left.
    for (int32_t serial = quelle.FindNextBlock(places.type, 0); serial >= 0;
         serial = quelle.FindNextBlock(places.type, serial + 1)) {
      quelle.GetBlock(places.type, serial, data.data(), data.size());
      bool changed = false;
      for (uint16_t offset : places.offsets) {
        const int32_t id = qv::LoadI32(data, offset);
        // An id of 0 names no text and is left as it is.
        if (id == 0) continue;
        const CString text = LoadRechnungstext(id);
        // A text that cannot be copied is left out rather than shared with the source.
        const int32_t copyId = text.IsEmpty() ? 0 : InsertRechnungstext(text, kopie.GetAuftragId());
        // A failed insert, which gives a non-positive id, stores 0.
        qv::StoreI32(data, offset, copyId > 0 ? copyId : 0);
        changed = true;
      }
      // Blocks without any nonzero text id are not written to the copy.
      if (changed) kopie.PutBlock(places.type, serial, data.data(), data.size());
    }
  }
}

}  // namespace editions
