/*
 * Renders a format against type-erased arguments. FormatArgs checks the whole format with
 * FitsArguments before it writes anything, then walks it with ForEachPiece. Each conversion takes
 * its arguments in order: a "*" width, a "*" precision, then the value. It is sent by type to the
 * integer, floating or text writer, and each writer builds a prefix and a body that WriteField
 * pads to the width.
 */
#include "platform/runtime/Format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace qv::format_detail {
namespace {

void ToUpperAscii(std::string& text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
}

// Writes prefix (sign or "0x") and body, padded to the width.
void WriteField(std::string& out, const Spec& spec, std::string_view prefix, std::string_view body,
                bool zeroPadding) {
  const size_t length = prefix.size() + body.size();
  // Width 6 with "-" and "42" leaves 3 padding characters: "   -42", "-42   " or, with zero
  // padding, "-00042".
  const size_t padding = static_cast<size_t>(spec.width) > length ? spec.width - length : 0;
  if (spec.left) {
    out.append(prefix).append(body).append(padding, ' ');
  } else if (spec.zero && zeroPadding) {
    // Zeros go between the sign or "0x" and the digits. The caller decides whether the 0 flag
    // applies.
    out.append(prefix).append(padding, '0').append(body);
  } else {
    out.append(padding, ' ').append(prefix).append(body);
  }
}

std::string_view SignOf(const Spec& spec, bool negative) {
  return negative ? "-" : spec.plus ? "+" : spec.space ? " " : "";
}

int IntegerBits(const Spec& spec) {
  if (spec.type == 'p' || spec.size == Size::LongLong) return 64;
  return spec.size == Size::Short ? 16 : 32;
}

void WriteInteger(std::string& out, const Spec& spec, uint64_t bits) {
  // Read the argument's bits as the conversion's width and signedness.
  const int width = IntegerBits(spec);
  // A shift by 64 is undefined, so the full mask has its own case. Width 16 gives 0xFFFF.
  const uint64_t mask = width == 64 ? ~uint64_t{0} : (uint64_t{1} << width) - 1;
  const uint64_t value = bits & mask;
  const bool isSigned = spec.type == 'd' || spec.type == 'i';
  const bool negative = isSigned && (value >> (width - 1)) != 0;
  // %hd of 65535: value 0xFFFF has its top bit set, so it is negative with magnitude 1 and prints
  // "-1".
  const uint64_t magnitude = negative ? (~value + 1) & mask : value;

  const int base = spec.type == 'o' ? 8 : spec.type == 'x' || spec.type == 'X' || spec.type == 'p' ? 16 : 10;
  char buffer[24];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, magnitude, base).ptr;
  // As in printf, precision 0 with the value 0 prints no digits.
  std::string digits = spec.precision == 0 && magnitude == 0 ? std::string() : std::string(buffer, end);
  if (spec.type == 'X' || spec.type == 'p') ToUpperAscii(digits);
  const int precision = spec.type == 'p' ? 16 : spec.precision;
  if (precision > static_cast<int>(digits.size())) digits.insert(0, precision - digits.size(), '0');
  // "#" with %o makes sure of a leading zero. When the precision already put one there, no second
  // zero is added.
  if (spec.alternate && spec.type == 'o' && (digits.empty() || digits[0] != '0')) digits.insert(0, "0");

  std::string_view prefix = isSigned ? SignOf(spec, negative) : "";
  if (spec.alternate && magnitude != 0 && spec.type == 'x') prefix = "0x";
  if (spec.alternate && magnitude != 0 && spec.type == 'X') prefix = "0X";
  // An explicit precision turns off the 0 flag for integers.
  WriteField(out, spec, prefix, digits, precision < 0);
}

std::string ToChars(double value, std::chars_format style, int precision) {
  // The longest fixed form: 309 integer digits, the point and the decimals.
  std::string text(320 + static_cast<size_t>(precision), '\0');
  const auto end = std::to_chars(text.data(), text.data() + text.size(), value, style, precision).ptr;
  text.resize(end - text.data());
  return text;
}

// Drops the zeros that end the fraction, and the point when nothing is left after it.
void StripFractionZeros(std::string& text) {
  const size_t point = text.find('.');
  if (point == std::string::npos) return;
  // Without an exponent, npos is clamped to the end of the text.
  const size_t exponent = std::min(text.find('e'), text.size());
  size_t cut = exponent;
  while (cut > point + 1 && text[cut - 1] == '0') --cut;
  // "2.000" becomes "2", and "1.50e+03" becomes "1.5e+03".
  if (cut == point + 1) cut = point;
  text.erase(cut, exponent - cut);
}

// The digits of a finite value >= 0 in the conversion's style.
std::string FloatingDigits(double value, const Spec& spec) {
  const int precision = spec.precision < 0 ? 6 : spec.precision;
  std::string text;
  if (spec.type == 'f') {
    text = ToChars(value, std::chars_format::fixed, precision);
  } else if (spec.type == 'e' || spec.type == 'E') {
    text = ToChars(value, std::chars_format::scientific, precision);
  } else {
    // %g: the exponent of the rounded scientific form chooses the style.
    const int significant = std::max(precision, 1);
    text = ToChars(value, std::chars_format::scientific, significant - 1);
    int exponent = 0;
    const size_t e = text.find('e');
    // Only a '+' is skipped, so from_chars reads "-05" of "1.2e-05" as -5.
    std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), exponent);
    // For 1234.5 at precision 6, the scientific form "1.23450e+03" has exponent 3, which is below
    // 6. It is redone as fixed with 2 decimals, "1234.50", and stripping then leaves "1234.5".
    if (exponent >= -4 && exponent < significant)
      text = ToChars(value, std::chars_format::fixed, significant - 1 - exponent);
    if (!spec.alternate) StripFractionZeros(text);
  }
  if (spec.alternate && text.find('.') == std::string::npos)
    text.insert(std::min(text.find('e'), text.size()), ".");
  return text;
}

void WriteFloating(std::string& out, const Spec& spec, double value) {
  const bool finite = std::isfinite(value);
  // The digits come from the magnitude and the sign is written apart. Passing finite to WriteField
  // keeps nan and inf from zero padding.
  std::string body = finite ? FloatingDigits(std::fabs(value), spec) : std::isnan(value) ? "nan" : "inf";
  if (spec.type == 'E' || spec.type == 'G') ToUpperAscii(body);
  // signbit makes negative zero print "-0". NaN never gets a sign.
  WriteField(out, spec, SignOf(spec, std::signbit(value) && !std::isnan(value)), body, finite);
}

void WriteText(std::string& out, const Spec& spec, const FormatArg& arg) {
  const size_t limit = spec.precision < 0 ? std::string_view::npos : spec.precision;
  std::string_view text = arg.text;
  if (arg.kind == ArgKind::CharArray) {
    // Never read past the precision: the bytes need not end with a zero then.
    const auto* chars = static_cast<const char*>(arg.pointer);
    // With no precision the limit is npos, so the text is read to its zero byte.
    text = chars ? std::string_view(chars, strnlen(chars, limit)) : "(null)";
  }
  WriteField(out, spec, "", text.substr(0, limit), true);
}

}  // namespace

std::optional<std::string> FormatArgs(std::string_view format, std::span<const FormatArg> args) {
  // The arguments are checked first, so the next++ below never runs past the span.
  if (!FitsArguments(format, args.size(), [&](size_t i) { return args[i].kind; })) return std::nullopt;
  std::string out;
  const FormatArg* next = args.data();
  ForEachPiece(format, [&](std::string_view text) { out += text; }, [&](Spec spec) {
    if (spec.widthFromArgument) {
      const int64_t width = static_cast<int32_t>((next++)->bits);
      spec.left = spec.left || width < 0;
      // The magnitude is taken in 64 bits, so INT32_MIN's 2147483648 does not overflow before it
      // is clamped to INT32_MAX.
      spec.width = static_cast<int>(std::min<int64_t>(width < 0 ? -width : width, INT32_MAX));
    }
    // Any negative precision becomes -1, meaning none.
    if (spec.precisionFromArgument) spec.precision = std::max(static_cast<int32_t>((next++)->bits), -1);
    const FormatArg& arg = *next++;
    switch (spec.type) {
      case 'c':
        WriteField(out, spec, "", std::string(1, static_cast<char>(arg.bits)), true);
        break;
      case 's':
        WriteText(out, spec, arg);
        break;
      case 'p':
        // IntegerBits treats 'p' as 64 bits, so the whole address is printed.
        WriteInteger(out, spec, reinterpret_cast<uintptr_t>(arg.pointer));
        break;
      case 'f': case 'e': case 'E': case 'g': case 'G':
        WriteFloating(out, spec, arg.floating);
        break;
      default:
        WriteInteger(out, spec, arg.bits);
    }
    // Every conversion is accepted here, because FitsArguments has already rejected the bad ones.
    return true;
  });
  return out;
}

}  // namespace qv::format_detail
