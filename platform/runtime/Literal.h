#pragma once
// Compile-time conversion of UTF-8 source literals into code page 1252 bytes:
//   using namespace qv::literals;
//   std::string_view text = "Dieses Programm läuft nur in Verbindung mit Quovel"_cp;
// A literal holding a character that code page 1252 lacks does not compile.

#include <array>
#include <cstddef>
#include <string_view>

#include "platform/runtime/CodePageTables.h"

namespace qv {

template <size_t N>
struct Utf8Literal {
  char bytes[N]{};
  consteval Utf8Literal(const char (&text)[N]) {
    for (size_t i = 0; i < N; ++i) bytes[i] = text[i];
  }
};

namespace literal_detail {

void CharacterNotInCodePage1252();  // never defined: calling it stops constant evaluation

constexpr char32_t Next(const char* bytes, size_t& pos) {
  const auto lead = static_cast<unsigned char>(bytes[pos]);
  int length = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : 4;
  char32_t ch = length == 1 ? lead : lead & (0x7F >> length);
  for (int i = 1; i < length; ++i) ch = (ch << 6) | (static_cast<unsigned char>(bytes[pos + i]) & 0x3F);
  pos += length;
  return ch;
}

constexpr char ToByte(char32_t ch) {
  if (ch < 0x80) return static_cast<char>(ch);
  for (int b = 0x80; b < 0x100; ++b)
    if (tables::kCp1252[b] == ch && !(ch >= 0x80 && ch < 0xA0)) return static_cast<char>(b);
  CharacterNotInCodePage1252();
  return 0;
}

template <Utf8Literal S>
constexpr size_t Length() {
  size_t count = 0;
  for (size_t pos = 0; pos + 1 < sizeof(S.bytes); ++count) Next(S.bytes, pos);
  return count;
}

template <Utf8Literal S>
struct Storage {
  static constexpr auto bytes = [] {
    std::array<char, Length<S>() + 1> out{};
    size_t pos = 0;
    for (size_t i = 0; i + 1 < out.size(); ++i) out[i] = ToByte(Next(S.bytes, pos));
    return out;
  }();
};

}  // namespace literal_detail

namespace literals {

template <Utf8Literal S>
consteval std::string_view operator""_cp() {
  const auto& bytes = literal_detail::Storage<S>::bytes;
  return {bytes.data(), bytes.size() - 1};
}

}  // namespace literals
}  // namespace qv
