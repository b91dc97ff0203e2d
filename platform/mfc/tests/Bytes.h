#pragma once
// Byte strings for golden-byte tests, written and compared as upper-case hex ("FF 00 41").

#include <string>
#include <string_view>

#include "platform/mfc/File.h"

namespace qv::test {

inline std::string Hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  for (unsigned char byte : bytes) {
    if (!hex.empty()) hex += ' ';
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 15];
  }
  return hex;
}

inline std::string FromHex(std::string_view hex) {
  std::string bytes;
  for (size_t i = 0; i + 1 < hex.size(); i += 3)
    bytes += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
  return bytes;
}

// Everything in the file, from its start.
inline std::string Contents(CFile& file) {
  std::string bytes(file.GetLength(), '\0');
  file.SeekToBegin();
  bytes.resize(file.Read(bytes.data(), static_cast<UINT>(bytes.size())));
  return bytes;
}

}  // namespace qv::test
