#pragma once
// Position records: the byte image of a calculation block and the edition's layout of its
// fields. Records are a stored format shared with other editions' programs, and their
// 32-bit fields sit at 2-byte offsets, so every field is read and written through its
// layout entry with explicit little-endian codecs; nothing casts the bytes to a struct.
// Only the fields written change their bytes: reserved and unbound bytes keep what was
// loaded, and a new record is all zeros.
//
// An edition's record type derives from RecordOf<type, size, layout> and numbers its
// fields by their index in the layout:
//
//   inline constexpr RecordField kLageplanFields[] = {{0, 4, FieldCoding::kSigned, 1},
//                                                     {4, 2, FieldCoding::kSigned, 2}};
//   struct lageplan_t : RecordOf<5, 20, kLageplanFields> {
//     enum Field : size_t { kBaukosten, kAnzahl };
//   };

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/mfc/String.h"

enum class FieldCoding : uint8_t {
  kSigned,    // two's complement of 1, 2 or 4 bytes
  kUnsigned,  // 1, 2 or 4 bytes
  kText,      // zero-padded bytes, no terminator when full
};

struct RecordField {
  uint16_t offset = 0;
  uint16_t width = 0;  // bytes of a number, length of a text
  FieldCoding coding = FieldCoding::kSigned;
  int32_t control = 0;  // the form control or table field showing it; 0 for none
};

// Every field lies inside the record and numbers have 1, 2 or 4 bytes.
constexpr bool IsValidLayout(std::span<const RecordField> layout, size_t size) {
  for (const RecordField& field : layout) {
    if (field.width == 0 || size_t{field.offset} + field.width > size) return false;
    const bool number = field.coding != FieldCoding::kText;
    if (number && field.width != 1 && field.width != 2 && field.width != 4) return false;
  }
  return true;
}

// A record's size and its fields: what an edition hands the shared dialogs and providers,
// so one dialog serves records that keep their fields at other offsets.
struct RecordLayout {
  size_t size = 0;
  std::span<const RecordField> fields;
};

// The layout of a record type that names kSize and kLayout.
template <class Record>
constexpr RecordLayout LayoutOf() {
  return {Record::kSize, Record::kLayout};
}

// The index of the field shown in the control, or the layout's size when none is.
constexpr size_t FieldOfControl(std::span<const RecordField> layout, int32_t control) {
  for (size_t field = 0; field < layout.size(); ++field)
    if (layout[field].control == control) return field;
  return layout.size();
}

class CPositionRecord {
 public:
  CPositionRecord(size_t size, std::span<const RecordField> layout);
  explicit CPositionRecord(const RecordLayout& layout) : CPositionRecord(layout.size, layout.fields) {}
  // Copies only: a moved-from record would lose its bytes.
  CPositionRecord(const CPositionRecord&) = default;
  CPositionRecord& operator=(const CPositionRecord&) = default;

  size_t GetSize() const { return bytes_.size(); }
  std::span<const RecordField> GetLayout() const { return layout_; }
  // The field of the control (FieldOfControl); HasControl tells whether there is one.
  size_t FieldOf(int32_t control) const { return FieldOfControl(layout_, control); }
  bool HasControl(int32_t control) const { return FieldOf(control) < layout_.size(); }
  std::span<uint8_t> Bytes() { return bytes_; }
  std::span<const uint8_t> Bytes() const { return bytes_; }
  // Every byte becomes zero: the record of a new block.
  void Clear();

  int64_t GetNumber(size_t field) const;
  // False, and nothing written, when the value does not fit the field.
  bool SetNumber(size_t field, int64_t value);
  // A number other than 0, a text not empty.
  bool IsFieldSet(size_t field) const;
  // The bytes up to the first zero.
  CString GetText(size_t field) const;
  // Zero-pads the rest of the field; a longer text is cut to the field and answers false.
  bool SetText(size_t field, std::string_view text);

 private:
  std::vector<uint8_t> bytes_;
  std::span<const RecordField> layout_;
};

// A record of block type Type, Size bytes and the fields of Layout (an array of
// RecordField): kType, kSize and kLayout for LayoutOf and the dialogs, a new record's zeros.
template <int32_t Type, size_t Size, const auto& Layout>
struct RecordOf : CPositionRecord {
  static constexpr int32_t kType = Type;
  static constexpr size_t kSize = Size;
  static constexpr const auto& kLayout = Layout;
  static_assert(IsValidLayout(Layout, Size));
  RecordOf() : CPositionRecord(Size, Layout) {}
};

// A dialog's record whose layout the edition chooses at run time (Adopt); kSize is the
// largest a block holds.
struct LaidOutRecord : CPositionRecord {
  static constexpr size_t kSize = 480;
  LaidOutRecord() : CPositionRecord(0, {}) {}
  explicit LaidOutRecord(const RecordLayout& layout) : CPositionRecord(layout) {}
  // Takes the layout and a new record's zeros.
  void Adopt(const RecordLayout& layout) { static_cast<CPositionRecord&>(*this) = CPositionRecord(layout); }
};
