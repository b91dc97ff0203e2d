/*
 * Reads and writes a record's fields through their layout entries. Numbers go through
 * little-endian loads and stores of 1, 2 or 4 bytes with sign or zero extension, and texts through
 * zero-padded byte copies. Range checks run before any byte is written, so a refused value leaves
 * the record unchanged. Asserts catch number calls on text fields and text calls on number fields.
 */
#include "calc/PositionRecord.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "base/ByteOrder.h"

namespace {

bool Fits(const RecordField& field, int64_t value) {
  const int bits = 8 * field.width;
  // For width 2, unsigned allows 0..65535 and signed allows -32768..32767; for width 4, 1 << 32
  // still fits in int64.
  if (field.coding == FieldCoding::kUnsigned) return value >= 0 && value < (int64_t{1} << bits);
  const int64_t limit = int64_t{1} << (bits - 1);
  return value >= -limit && value < limit;
}

}  // namespace

CPositionRecord::CPositionRecord(size_t size, std::span<const RecordField> layout) : bytes_(size), layout_(layout) {
  // The layout is checked only through assert; RecordOf checks it at compile time with
  // static_assert.
  assert(IsValidLayout(layout, size));
}

void CPositionRecord::Clear() { std::fill(bytes_.begin(), bytes_.end(), uint8_t{0}); }

int64_t CPositionRecord::GetNumber(size_t index) const {
  const RecordField& field = layout_[index];
  assert(field.coding != FieldCoding::kText);
  const bool isSigned = field.coding == FieldCoding::kSigned;
  switch (field.width) {
    // Casting through int8_t sign-extends, so byte 0xFF reads as -1 when signed and as 255 when
    // unsigned.
    case 1: return isSigned ? int64_t{static_cast<int8_t>(bytes_[field.offset])} : int64_t{bytes_[field.offset]};
    case 2: return isSigned ? int64_t{qv::LoadI16(bytes_, field.offset)} : int64_t{qv::LoadU16(bytes_, field.offset)};
    // The default branch serves width 4, the only other width IsValidLayout allows for numbers.
    default: return isSigned ? int64_t{qv::LoadI32(bytes_, field.offset)} : int64_t{qv::LoadU32(bytes_, field.offset)};
  }
}

bool CPositionRecord::SetNumber(size_t index, int64_t value) {
  const RecordField& field = layout_[index];
  assert(field.coding != FieldCoding::kText);
  if (!Fits(field, value)) return false;
  // Two's complement in the field's width: the low bytes of the value.
  switch (field.width) {
    case 1: bytes_[field.offset] = static_cast<uint8_t>(value); break;
    // Signed and unsigned share the unsigned stores: -1 in a 2-byte field is stored as 0xFFFF.
    case 2: qv::StoreU16(bytes_, field.offset, static_cast<uint16_t>(value)); break;
    default: qv::StoreU32(bytes_, field.offset, static_cast<uint32_t>(value)); break;
  }
  return true;
}

bool CPositionRecord::IsFieldSet(size_t index) const {
  const RecordField& field = layout_[index];
  // A text counts as set by its first byte alone; a number counts as set by its decoded value.
  return field.coding == FieldCoding::kText ? bytes_[field.offset] != 0 : GetNumber(index) != 0;
}

CString CPositionRecord::GetText(size_t index) const {
  const RecordField& field = layout_[index];
  assert(field.coding == FieldCoding::kText);
  const auto* first = reinterpret_cast<const char*>(bytes_.data() + field.offset);
  // A full field has no zero, so the whole width is taken.
  const auto* end = static_cast<const char*>(std::memchr(first, 0, field.width));
  return CString(std::string_view(first, end ? static_cast<size_t>(end - first) : field.width));
}

bool CPositionRecord::SetText(size_t index, std::string_view text) {
  const RecordField& field = layout_[index];
  assert(field.coding == FieldCoding::kText);
  const size_t length = std::min<size_t>(text.size(), field.width);
  uint8_t* target = bytes_.data() + field.offset;
  std::memcpy(target, text.data(), length);
  std::memset(target + length, 0, field.width - length);
  // A cut text is still written, so a false answer reports the truncation but does not mean the
  // field is unchanged.
  return length == text.size();
}
