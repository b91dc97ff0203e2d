#pragma once
// The invoice texts that an edition's position records name, by block type and offset of
// the text id.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

class CRechAnsatz;

namespace editions {

// Where the blocks of a type hold text ids.
struct TextPlaces {
  int32_t type;
  std::vector<uint16_t> offsets;
};

// The text of a record type's field kText.
template <class Record>
TextPlaces TextOf() {
  return {Record::kType, {Record::kLayout[Record::kText].offset}};
}

// The texts of the rows of a table record type.
template <class Record>
TextPlaces RowTextsOf() {
  TextPlaces places{Record::kType, {}};
  for (size_t row = 0; row < Record::kRows; ++row)
    places.offsets.push_back(Record::kLayout[Record::Row(row, Record::RowField::kText)].offset);
  return places;
}

// Gives every text that a copied block of the places names a row of its own, in the
// target calculation's order, and writes the new id into the copy. The source's rows stay
// untouched.
void DuplicateTexts(CRechAnsatz& quelle, CRechAnsatz& kopie, std::span<const TextPlaces> places);

}  // namespace editions
