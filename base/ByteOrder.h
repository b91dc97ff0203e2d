#pragma once
// Loads and stores of fixed-width integers on byte spans, for every stored layout
// (calculation blocks, record and index files). Little-endian unless the name says
// otherwise; the span must hold the value's bytes at the offset.

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <span>

namespace qv {

namespace detail {

template <typename T>
T LoadLittle(std::span<const uint8_t> bytes, size_t offset) {
  assert(offset + sizeof(T) <= bytes.size());
  uint64_t value = 0;
  for (size_t i = 0; i < sizeof(T); ++i) value |= uint64_t{bytes[offset + i]} << (8 * i);
  return static_cast<T>(value);
}

template <typename T>
void StoreLittle(std::span<uint8_t> bytes, size_t offset, T value) {
  assert(offset + sizeof(T) <= bytes.size());
  const auto raw = static_cast<uint64_t>(value);
  for (size_t i = 0; i < sizeof(T); ++i) bytes[offset + i] = static_cast<uint8_t>(raw >> (8 * i));
}

}  // namespace detail

inline uint16_t LoadU16(std::span<const uint8_t> b, size_t at) { return detail::LoadLittle<uint16_t>(b, at); }
inline int16_t LoadI16(std::span<const uint8_t> b, size_t at) { return detail::LoadLittle<int16_t>(b, at); }
inline uint32_t LoadU32(std::span<const uint8_t> b, size_t at) { return detail::LoadLittle<uint32_t>(b, at); }
inline int32_t LoadI32(std::span<const uint8_t> b, size_t at) { return detail::LoadLittle<int32_t>(b, at); }
inline uint64_t LoadU64(std::span<const uint8_t> b, size_t at) { return detail::LoadLittle<uint64_t>(b, at); }
inline int64_t LoadI64(std::span<const uint8_t> b, size_t at) { return detail::LoadLittle<int64_t>(b, at); }

inline void StoreU16(std::span<uint8_t> b, size_t at, uint16_t v) { detail::StoreLittle(b, at, v); }
inline void StoreI16(std::span<uint8_t> b, size_t at, int16_t v) { detail::StoreLittle(b, at, v); }
inline void StoreU32(std::span<uint8_t> b, size_t at, uint32_t v) { detail::StoreLittle(b, at, v); }
inline void StoreI32(std::span<uint8_t> b, size_t at, int32_t v) { detail::StoreLittle(b, at, v); }
inline void StoreU64(std::span<uint8_t> b, size_t at, uint64_t v) { detail::StoreLittle(b, at, v); }
inline void StoreI64(std::span<uint8_t> b, size_t at, int64_t v) { detail::StoreLittle(b, at, v); }

// Big-endian 32-bit values (the index files' keys sort bytewise this way).
inline uint32_t LoadBigU32(std::span<const uint8_t> b, size_t at) {
  assert(at + 4 <= b.size());
  return uint32_t{b[at]} << 24 | uint32_t{b[at + 1]} << 16 | uint32_t{b[at + 2]} << 8 | uint32_t{b[at + 3]};
}
inline void StoreBigU32(std::span<uint8_t> b, size_t at, uint32_t v) {
  assert(at + 4 <= b.size());
  b[at] = static_cast<uint8_t>(v >> 24);
  b[at + 1] = static_cast<uint8_t>(v >> 16);
  b[at + 2] = static_cast<uint8_t>(v >> 8);
  b[at + 3] = static_cast<uint8_t>(v);
}

}  // namespace qv
