#pragma once
// The strict number scanner for files and scripts. A number is an optional sign and
// digits; ScanNumber and ScanFixed also take one decimal point ("5.", ".5") and, when asked,
// an exponent ("e" or "E", an optional sign, digits). Never "inf", "nan" or hexadecimal
// floats, and never the C library's locale.
//
// A scan reads as far as the number goes and reports where it stopped: "12abc" gives 12
// and end 2; "1e" gives 1 and end 1. Without a digit it fails, end is 0 and the value is
// left as it was. A number too large for the result still reads to its end: overflow is
// set and the value is the nearest one the result holds.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace qv {

struct ScanOptions {
  bool hex = false;           // ScanInteger only: hexadecimal digits after an optional "0x" or "0X"
  bool skipBlanks = false;    // skip leading blanks and tabs
  bool exponent = false;      // ScanNumber and ScanFixed: accept an exponent
  bool decimalComma = false;  // ScanNumber and ScanFixed: "," is the decimal point when the
                              // text holds no "." at all ("1,50" is 1.5, "1,500.5" stops at ",")
};

struct ScanResult {
  bool ok = false;  // a number was read
  size_t end = 0;   // where the scan stopped
  bool overflow = false;
};

// An integer; stops at a decimal point. In decimal mode "0x10" reads 0 and stops at "x";
// in hexadecimal mode it reads 16.
ScanResult ScanInteger(std::string_view text, int64_t& value, ScanOptions options = {});

// A decimal number, correctly rounded to the nearest double. Overflow gives the largest
// finite double of the sign; a value too small to represent gives 0.
ScanResult ScanNumber(std::string_view text, double& value, ScanOptions options = {});

// A decimal number converted exactly into value × 10^decimals (decimals >= 0), rounded
// half away from zero on the next digit: with 2 decimals "0.285" is 29 and "-12.345" is -1235.
ScanResult ScanFixed(std::string_view text, int64_t& scaled, int decimals, ScanOptions options = {});

}  // namespace qv
