#pragma once
// Building an edition's carry-over table (engine/AnsatzCarryOver.h): every other edition is
// a source, and one of them carries the block types whose records the two editions share.

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

#include "calc/PositionRecord.h"
#include "editions/common/EditionIds.h"
#include "engine/AnsatzCarryOver.h"

namespace editions {

// The sources of the program of edition `own`: the other editions, newest first, of which
// only `from` carries `types`.
inline std::vector<CarryOverSource> CarryOverFrom(EditionIdentity own, EditionIdentity from,
                                                  std::vector<CarriedBlockType> types) {
  std::vector<CarryOverSource> sources;
  for (const EditionIdentity& edition : kEditions) {
    if (edition == own) continue;
    sources.push_back({edition, edition == from ? types : std::vector<CarriedBlockType>{}});
  }
  return sources;
}

// Block types whose records are the same in both editions: carried as they are.
inline std::vector<CarriedBlockType> SameRecords(std::initializer_list<int32_t> types) {
  std::vector<CarriedBlockType> carried;
  for (int32_t type : types) carried.push_back({type, nullptr});
  return carried;
}

// The bytes of the record's field shown in `control` become 0.
template <class Record>
void ClearControl(std::span<uint8_t> data, int32_t control) {
  const RecordField& field = Record::kLayout[FieldOfControl(Record::kLayout, control)];
  std::fill_n(data.begin() + field.offset, field.width, uint8_t{0});
}

// A record the source edition keeps without the field of control 201: carried with that
// field 0.
template <class Record>
CarriedBlockType Without201() {
  return {Record::kType, [](int32_t, std::span<uint8_t> data) { ClearControl<Record>(data, 201); }};
}

}  // namespace editions
