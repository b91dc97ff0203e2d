/*
 * Supplies the column texts of the process view from 296-byte vorgang.rnd entries, keyed by the
 * 16-bit kind at their start. The base view gives no key, text or section. Dates come out in the
 * pattern form CDatum formats. The short name comes from the view's designation group, and the
 * address goes through COrbAdresse.
 */
#include "data/KbzAnsicht.h"

#include <array>
#include <span>

#include "base/ByteOrder.h"
#include "base/Datum.h"
#include "base/StringFunctions.h"
#include "data/Kbz.h"
#include "data/OrbAdresse.h"
#include "platform/runtime/Format.h"

namespace {

constexpr size_t kEntryLength = 296;

CString DateColumn(std::span<const uint8_t> entry, size_t offset) {
  return CDatum(qv::LoadU16(entry, offset)).FormatPattern("%j%m2%t2");
}

}  // namespace

int32_t CKbzAnsicht::GetKey(const uint8_t*) const { return 0; }
CString CKbzAnsicht::GetColumnText(int, const uint8_t*) const { return {}; }
CString CKbzAnsicht::GetSectionName() const { return {}; }

int32_t CVorgangsAnsicht::GetKey(const uint8_t* element) const { return qv::LoadI16({element, 2}, 0); }

CString CVorgangsAnsicht::GetColumnText(int column, const uint8_t* data) const {
  const std::span<const uint8_t> entry{data, kEntryLength};
  const int16_t kind = qv::LoadI16(entry, 0);
  switch (column) {
    case 1: return DateColumn(entry, 2);
    case 2: {
      std::array<uint8_t, kKbzRecordLength> designation{};
      // The result of the search is not checked. When no designation is found, the buffer stays
      // zeroed and the column shows four blanks.
      KbzSearchByNumber(m_group, static_cast<uint16_t>(kind), designation);
      return qv::Format("%-4.4s", FieldToString(reinterpret_cast<const char*>(designation.data() + 4), 4));
    }
    case 3: {
      const RecordLink address = qv::LoadU32(entry, 12);
      return address != 0 ? COrbAdresse(address).FormatAddress("%!N") : CString();
    }
    case 4:
      // Kinds 2 to 5 have no text column.
      if (kind >= 2 && kind <= 5) return {};
      return qv::Format("%-12.12s", FieldToString(reinterpret_cast<const char*>(data + 16), kEntryLength - 16));
    // Zero-padded to eight digits: 42 becomes "00000042".
    case 5: return qv::Format("%08ld", qv::LoadI32(entry, 8));
    case 6: return DateColumn(entry, 6);
    case 7: return DateColumn(entry, 4);
    default: return {};
  }
}
