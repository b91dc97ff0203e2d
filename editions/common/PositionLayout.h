#pragma once
// What the editions' position records have in common: the field helpers and controls of
// their layouts, the parcel row, and the shape of a table block (the building survey's ten
// rows). Every number is signed little-endian; a field's control is its form control or
// table field, 20001 and 20004 for the header's number 1 (UE flag) and number 2 (UN flag),
// 20002 and 20005 for their amounts where an edition keeps them in the record.

#include <array>
#include <cstddef>
#include <cstdint>

#include "calc/PositionRecord.h"

namespace editions {

namespace layout {

constexpr RecordField Int16(uint16_t offset, int32_t control) { return {offset, 2, FieldCoding::kSigned, control}; }
constexpr RecordField Int32(uint16_t offset, int32_t control) { return {offset, 4, FieldCoding::kSigned, control}; }

// The header controls that show number 1 and number 2, and their amounts.
inline constexpr int32_t kHeaderNumber1 = 20001;
inline constexpr int32_t kHeaderAmount1 = 20002;
inline constexpr int32_t kHeaderNumber2 = 20004;
inline constexpr int32_t kHeaderAmount2 = 20005;
// Roles of fields no control shows: a word a valid read zeroes, a word only the providers
// read.
inline constexpr int32_t kRoleClearedOnRead = -1;
inline constexpr int32_t kRoleReadByProvider = -2;

// Ten table rows of 14 bytes at the start of a table block (building survey, building
// setting-out).
inline constexpr size_t kTableRows = 10;
inline constexpr size_t kTableRowSize = 14;

// A column of a table block: its field in row 0 and the bytes from one row's field to the
// next's.
struct TableColumn {
  RecordField first;
  uint16_t stride = kTableRowSize;
};

// The ten rows' fields, row by row in the order of the columns, then the block's own
// fields.
template <size_t Columns, size_t BlockFields>
constexpr std::array<RecordField, kTableRows * Columns + BlockFields> MakeTableLayout(
    const TableColumn (&columns)[Columns], const RecordField (&block)[BlockFields]) {
  std::array<RecordField, kTableRows * Columns + BlockFields> fields{};
  size_t next = 0;
  for (size_t row = 0; row < kTableRows; ++row) {
    for (const TableColumn& column : columns) {
      fields[next] = column.first;
      fields[next++].offset = static_cast<uint16_t>(column.first.offset + row * column.stride);
    }
  }
  for (const RecordField& field : block) fields[next++] = field;
  return fields;
}

// An older edition's record: a newer one's fields without the one shown in `control`.
// A control the layout lacks does not compile.
template <size_t N>
constexpr std::array<RecordField, N - 1> WithoutControl(const RecordField (&fields)[N], int32_t control) {
  std::array<RecordField, N - 1> kept{};
  size_t next = 0;
  for (const RecordField& field : fields)
    if (field.control != control) kept.at(next++) = field;
  return kept;
}

}  // namespace layout

// One parcel row of the parcel list (table fields 141-146), the same in every edition.
inline constexpr RecordField kFlurStueckFields[] = {
    layout::Int32(0, 142), layout::Int32(4, 144), layout::Int16(8, 146),
    {10, 10, FieldCoding::kText, 141}, layout::Int16(20, 145),
};
struct flurStueckTyp : RecordOf<1, 22, kFlurStueckFields> {
  static constexpr size_t kBezeichnungLength = 10;
  // The bearer of a parcel whose cost is split by its split text.
  static constexpr int16_t kAufgeteilt = -1;
  enum Field : size_t { kFlaeche, kWert, kKostentraeger, kBezeichnung, kReststueck };
  static_assert(kLayout[kBezeichnung].width == kBezeichnungLength);
};

// An edition's building-survey record: its layout begins with the ten rows, `rowFields`
// fields a row in the order of RowField (five without main buildings); each row field's
// control is its table column's field id. The block's own fields follow, found by their
// controls.
struct GebaeudeLayout {
  static constexpr size_t kRows = layout::kTableRows;
  enum RowField : size_t { kAnzahl, kWert, kAnzahl2, kAnzahl3, kText, kHauptgebaeude };

  RecordLayout record;
  size_t rowFields = kHauptgebaeude + 1;

  bool HasMainBuildings() const { return rowFields > kHauptgebaeude; }
  // The field of row r (0-9).
  size_t Row(size_t row, RowField field) const { return row * rowFields + field; }
  // The table column's field id of a row field.
  int32_t FieldId(RowField field) const { return record.fields[field].control; }
};

}  // namespace editions
