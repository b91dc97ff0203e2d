#pragma once
// printf-style formatting with the widths of the Windows C runtime, so that a format
// string of the Windows program prints the same here:
//   %d %i %u %x %X %o    32-bit          %hd %hu %hx ...   16-bit
//   %ld %lu %lx          32-bit          %I64d %lld ...     64-bit
//   %c  the low byte of an integer       %s  a text ("(null)" for a null const char*)
//   %f %e %E %g %G       double (also with l or L)          %p  a pointer, 16 upper-case hex digits
//   %%                   a percent sign
// Flags "- + space # 0", a width and a precision, each of them also "*" (an int argument,
// read as 32 bits; a negative width means "-", a negative precision none). As the Windows
// runtime does, the 0 flag also pads %s and %c with zeros. %n and anything else is invalid.
//
// An integer argument of any type (bool, char and enums included) is read with the
// conversion's width and signedness: %hd of 65535 prints -1, %ld of 2^32 + 5 prints 5,
// %I64u of -1 prints 18446744073709551615. Floating output never depends on the locale.
//
//   qv::Format("%ld|%s", n, text)         the format is checked against the arguments at
//                                         compile time; a mismatch does not compile
//   qv::TryFormat(formatFromData, n, text) the same check at run time: nullopt on a mismatch

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace qv {
namespace format_detail {

// What an argument is, as far as a conversion is concerned.
enum class ArgKind : uint8_t {
  Integer,
  Floating,
  Text,       // a string or anything convertible to std::string_view
  CharArray,  // const char* or char[]: read up to its zero byte; also a pointer for %p
  Pointer,
};

enum class Size : uint8_t { None, Short, Long, LongLong, LongDouble };  // -, h, l, ll/I64, L

// One parsed conversion.
struct Spec {
  bool left = false;
  bool plus = false;
  bool space = false;
  bool alternate = false;
  bool zero = false;
  bool widthFromArgument = false;
  bool precisionFromArgument = false;
  int width = 0;
  int precision = -1;  // none
  Size size = Size::None;
  char type = 0;
};

constexpr bool Accepts(char type, ArgKind kind) {
  switch (type) {
    case '*': case 'd': case 'i': case 'u': case 'x': case 'X': case 'o': case 'c':
      return kind == ArgKind::Integer;
    case 'f': case 'e': case 'E': case 'g': case 'G':
      return kind == ArgKind::Floating;
    case 's':
      return kind == ArgKind::Text || kind == ArgKind::CharArray;
    case 'p':
      return kind == ArgKind::Pointer || kind == ArgKind::CharArray;
    default:
      return false;
  }
}

// Whether the conversion exists with this size prefix (%lc and %ls, wide on Windows, do not).
constexpr bool IsConversion(char type, Size size) {
  switch (type) {
    case 'd': case 'i': case 'u': case 'x': case 'X': case 'o':
      return size != Size::LongDouble;
    case 'f': case 'e': case 'E': case 'g': case 'G':
      return size == Size::None || size == Size::Long || size == Size::LongDouble;
    case 'c': case 's': case 'p':
      return size == Size::None;
    default:
      return false;
  }
}

// Reads a decimal count; false when it does not fit an int.
constexpr bool ParseCount(std::string_view text, size_t& pos, int& count) {
  count = 0;
  for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos) {
    if (count > (0x7FFFFFFF - 9) / 10) return false;
    count = count * 10 + (text[pos] - '0');
  }
  return true;
}

// Parses the conversion that follows a '%' at text[pos - 1]; pos ends after it.
constexpr bool ParseSpec(std::string_view text, size_t& pos, Spec& spec) {
  auto at = [&](size_t i) { return i < text.size() ? text[i] : '\0'; };
  for (;; ++pos) {
    const char c = at(pos);
    if (c == '-') spec.left = true;
    else if (c == '+') spec.plus = true;
    else if (c == ' ') spec.space = true;
    else if (c == '#') spec.alternate = true;
    else if (c == '0') spec.zero = true;
    else break;
  }
  if (at(pos) == '*') {
    spec.widthFromArgument = true;
    ++pos;
  } else if (!ParseCount(text, pos, spec.width)) {
    return false;
  }
  if (at(pos) == '.') {
    ++pos;
    if (at(pos) == '*') {
      spec.precisionFromArgument = true;
      ++pos;
    } else if (!ParseCount(text, pos, spec.precision)) {
      return false;
    }
  }
  if (at(pos) == 'h') {
    spec.size = Size::Short;
    ++pos;
  } else if (at(pos) == 'l' && at(pos + 1) == 'l') {
    spec.size = Size::LongLong;
    pos += 2;
  } else if (at(pos) == 'l') {
    spec.size = Size::Long;
    ++pos;
  } else if (at(pos) == 'L') {
    spec.size = Size::LongDouble;
    ++pos;
  } else if (at(pos) == 'I' && at(pos + 1) == '6' && at(pos + 2) == '4') {
    spec.size = Size::LongLong;
    pos += 3;
  }
  spec.type = at(pos++);
  return IsConversion(spec.type, spec.size);
}

// Calls literal(text) for each piece of plain text ("%%" gives "%") and conversion(spec)
// for each conversion; false when a conversion is invalid or conversion() refuses it.
template <class Literal, class Conversion>
constexpr bool ForEachPiece(std::string_view format, Literal&& literal, Conversion&& conversion) {
  size_t pos = 0;
  while (pos < format.size()) {
    // An index loop, not find(): GCC's sanitizer builds cannot evaluate find() on a
    // literal's static bytes at compile time.
    size_t percent = pos;
    while (percent < format.size() && format[percent] != '%') ++percent;
    literal(format.substr(pos, percent - pos));
    if (percent == format.size()) break;
    pos = percent + 1;
    if (pos < format.size() && format[pos] == '%') {
      literal(format.substr(pos, 1));
      ++pos;
      continue;
    }
    Spec spec;
    if (!ParseSpec(format, pos, spec) || !conversion(spec)) return false;
  }
  return true;
}

// Whether the format is valid and its conversions take exactly `count` arguments, the
// kinds kindAt(0), kindAt(1), ... in order.
template <class KindAt>
constexpr bool FitsArguments(std::string_view format, size_t count, KindAt kindAt) {
  size_t next = 0;
  auto take = [&](char type) { return next < count && Accepts(type, kindAt(next++)); };
  const bool valid = ForEachPiece(format, [](std::string_view) {}, [&](const Spec& spec) {
    return (!spec.widthFromArgument || take('*')) && (!spec.precisionFromArgument || take('*')) &&
           take(spec.type);
  });
  return valid && next == count;
}

template <class T>
inline constexpr bool kUnsupported = false;

template <class T>
consteval ArgKind KindOf() {
  using D = std::decay_t<T>;
  if constexpr (std::is_integral_v<D> || std::is_enum_v<D>) return ArgKind::Integer;
  else if constexpr (std::is_floating_point_v<D>) return ArgKind::Floating;
  else if constexpr (std::is_same_v<D, char*> || std::is_same_v<D, const char*>) return ArgKind::CharArray;
  else if constexpr (std::is_pointer_v<D> && !std::is_function_v<std::remove_pointer_t<D>>) return ArgKind::Pointer;
  else if constexpr (std::is_convertible_v<const T&, std::string_view>) return ArgKind::Text;
  else static_assert(kUnsupported<T>, "this type cannot be formatted");
}

// A type-erased argument.
struct FormatArg {
  ArgKind kind = ArgKind::Integer;
  uint64_t bits = 0;  // an integer, sign-extended to 64 bits
  double floating = 0;
  std::string_view text;
  const void* pointer = nullptr;
};

template <class T>
FormatArg MakeArg(const T& value) {
  constexpr ArgKind kind = KindOf<T>();
  FormatArg arg;
  arg.kind = kind;
  if constexpr (kind == ArgKind::Integer) {
    if constexpr (std::is_enum_v<T>)
      arg.bits = MakeArg(static_cast<std::underlying_type_t<T>>(value)).bits;
    else if constexpr (std::is_signed_v<T>)
      arg.bits = static_cast<uint64_t>(static_cast<int64_t>(value));
    else
      arg.bits = static_cast<uint64_t>(value);
  } else if constexpr (kind == ArgKind::Floating) {
    arg.floating = static_cast<double>(value);
  } else if constexpr (kind == ArgKind::Text) {
    arg.text = value;
  } else {
    arg.pointer = static_cast<const void*>(value);
  }
  return arg;
}

// Stops constant evaluation; its name is the compiler's message.
void FormatDoesNotFitArguments();

std::optional<std::string> FormatArgs(std::string_view format, std::span<const FormatArg> args);

}  // namespace format_detail

// A format checked at compile time against the argument types Args.
template <class... Args>
class FormatString {
 public:
  template <class T>
    requires std::convertible_to<const T&, std::string_view>
  consteval FormatString(const T& format) : text_(format) {
    const std::array<format_detail::ArgKind, sizeof...(Args)> kinds{format_detail::KindOf<Args>()...};
    if (!format_detail::FitsArguments(text_, kinds.size(), [&](size_t i) { return kinds[i]; }))
      format_detail::FormatDoesNotFitArguments();
  }

  std::string_view Get() const { return text_; }

 private:
  std::string_view text_;
};

template <class... A>
std::string Format(FormatString<std::type_identity_t<A>...> format, const A&... args) {
  const std::array<format_detail::FormatArg, sizeof...(A)> erased{format_detail::MakeArg(args)...};
  return format_detail::FormatArgs(format.Get(), erased).value();
}

// For formats that come from data: nullopt when the format is invalid or does not fit
// the arguments.
template <class... A>
std::optional<std::string> TryFormat(std::string_view format, const A&... args) {
  const std::array<format_detail::FormatArg, sizeof...(A)> erased{format_detail::MakeArg(args)...};
  return format_detail::FormatArgs(format, erased);
}

}  // namespace qv
