/*
 * Resets a bookkeeping record image by zeroing its header text fields and its trailing field, and
 * by storing a zero amount in each amount slot.
 */
#include "data/RechnungsWerte.h"

#include <algorithm>

#include "base/Betrag.h"

namespace {

constexpr size_t kGroups = 20;
constexpr size_t kGroupStart = 112;
constexpr size_t kGroupLength = 46;

}  // namespace

std::span<uint8_t, RechnungsWerte::kLength> RechnungsWerte::Clear() {
  const auto zero = [&](size_t offset, size_t width) {
    std::fill_n(m_record.begin() + static_cast<ptrdiff_t>(offset), width, uint8_t{0});
  };
  // A CBetrag without a currency takes the current one.
  const auto clearAmount = [&](size_t offset) { CBetrag(0).Store(m_record.subspan(offset).first<CBetrag::kStoredSize>()); };
  zero(6, 8);
  zero(16, 60);
  for (size_t offset : {76, 88, 100}) clearAmount(offset);
  // Twenty groups of 46 bytes start at offset 112, each with amounts at its offsets 10, 22 and 34;
  // for example, group 1's first amount is at 112 + 46 + 10 = 168.
  for (size_t group = 0; group < kGroups; ++group)
    for (size_t amount : {10, 22, 34}) clearAmount(kGroupStart + group * kGroupLength + amount);
  zero(1046, 4);
  return m_record;
}
