/*
 * Converts UTF-8 text into a single-byte code page with CR LF line ends. Utf8ToDosText walks the
 * input, skips a CR that directly precedes an LF, decodes each character with DecodeUtf8, turns
 * each LF into CR LF and each other character into the byte FromUnicode gives. The first malformed
 * sequence or unmappable character stops the conversion and reports the line, counted by LFs.
 */
#include "tools/textconv/DosText.h"

#include <cstdint>

#include "platform/runtime/Format.h"

namespace qv {
namespace {

// The character starting at `at` and its length in bytes; length 0 for bytes that are no
// well-formed UTF-8 (overlong forms and surrogates included).
struct Decoded {
  char32_t ch = 0;
  size_t length = 0;
};

// Requires at < text.size(). A lead byte of 0x80-0xBF or 0xF8 and above is rejected at once.
// "minimum" rejects overlong forms: C0 AF decodes to 0x2F, which is below 0x80.
Decoded DecodeUtf8(std::string_view text, size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) return {lead, 1};
  size_t length = 0;
  char32_t ch = 0;
  char32_t minimum = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, ch = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, ch = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, ch = lead & 0x07, minimum = 0x10000;
  } else {
    return {};
  }
  // A sequence cut off by the end of the input fails, for example a lone C3 as the final byte.
  if (at + length > text.size()) return {};
  for (size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[at + i]);
    if ((next & 0xC0) != 0x80) return {};
    ch = (ch << 6) | (next & 0x3F);
  }
  if (ch < minimum || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) return {};
  return {ch, length};
}

}  // namespace

std::optional<std::string> Utf8ToDosText(std::string_view utf8, CodePage page, std::string& error) {
  std::string out;
  // The extra sixteenth leaves room for the CR bytes added at line ends.
  out.reserve(utf8.size() + utf8.size() / 16);
  int line = 1;
  for (size_t at = 0; at < utf8.size();) {
    // Only a CR directly followed by LF is dropped; a lone CR is converted like any other
    // character.
    if (utf8[at] == '\r' && at + 1 < utf8.size() && utf8[at + 1] == '\n') {
      ++at;
      continue;
    }
    const Decoded decoded = DecodeUtf8(utf8, at);
    if (decoded.length == 0) {
      error = Format("line %d: no UTF-8 text", line);
      return std::nullopt;
    }
    at += decoded.length;
    if (decoded.ch == U'\n') {
      out += "\r\n";
      ++line;
      continue;
    }
    const int byte = FromUnicode(page, decoded.ch);
    // A negative result means the code page has no byte for the character.
    if (byte < 0) {
      error = Format("line %d: U+%04X has no byte in the target code page", line, static_cast<unsigned>(decoded.ch));
      return std::nullopt;
    }
    out += static_cast<char>(byte);
  }
  return out;
}

}  // namespace qv
