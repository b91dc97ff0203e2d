#pragma once
// One record of the bookkeeping file rechfibu.rnd (1132 bytes) and its reset: header
// fields and every amount to 0 in the current currency; the status word, the groups'
// first bytes and the key fields stay.

#include <cstdint>
#include <span>

class RechnungsWerte {
 public:
  static constexpr size_t kLength = 1132;

  explicit RechnungsWerte(std::span<uint8_t, kLength> record) : m_record(record) {}

  // Resets the image (nothing is written to the file) and answers it.
  std::span<uint8_t, kLength> Clear();

 private:
  std::span<uint8_t, kLength> m_record;
};
