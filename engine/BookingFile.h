#pragma once
// The booking file "buchung": the document's data and its bookings for the host, one
// "key=value" line each, CR LF, code page 1252. Its last two lines are its own:
// "__KENNUNG=<32 hex digits>", the document's id for the host's record of hand-overs,
// and the end mark "__ENDE=<n>", n the number of bytes before that line, so that the host
// can tell a whole file from one cut short.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class FibuKonten;

// What the document writer knows of the document beyond the edition, the calculation
// header and the installation file.
struct BookingDocument {
  int kind = 0;  // 0 final, 1 secondary, 2 partial, 3 offer, 4 confirmation, 5 delivery note
  bool preview = false;
  bool oldUstRate = false;
  int32_t ustSatz = 0;  // the chosen rate in hundredths of a percent, when the header has a VAT choice
  int earlierPartials = 0;
  int32_t addressId = 0;
  int32_t shareNumerator = 0;
  int64_t shareDenominator = 0;
  int32_t number = 0;  // 0: the document has no number
  int32_t replacedId = 0;
  uint16_t date = 0;
  bool intermediateAddress = false;
  // The selected prepayments not credited to another invoice: sums in cents and their ids.
  int64_t vzaNetto = 0;
  int64_t vzaUst = 0;
  std::vector<int32_t> vzaIds;
  // The hand-over's id ("__KENNUNG"), new for every document (NewHandOverId).
  std::string kennung;
};

// The template's pairs a file holds at most, and the longest name of one: with each value
// cut to 255 characters, 1000 pairs take at most 513,000 bytes, so that a document's file
// stays far within the 1 MiB a host reads (its own lines take a few kilobytes, and some
// 33,000 prepayments would fit beside them).
inline constexpr size_t kMaxBookingExtras = 1000;
inline constexpr size_t kMaxBookingExtraName = 255;

// Why a pair a template adds to the file ($SVVAR) cannot stand in it, as the text of a run
// error; empty when it can. Its name must not be one the file itself uses (compared
// ignoring case), nor begin with "__" as the file's own lines do, nor be empty or hold "=",
// nor be longer than kMaxBookingExtraName; neither name nor value may hold CR, LF, Ctrl-Z or
// NUL, which would end its line or the file; `extrasBefore` (the pairs collected so far)
// must be below kMaxBookingExtras. A long value is cut as the program's own are.
std::string BookingExtraFault(std::string_view key, std::string_view value, size_t extrasBefore);

// 32 random lower-case hex digits.
std::string NewHandOverId();

// The name of the document kind for "ART".
const char* DocumentKindName(int kind);

// Writes the file under a temporary name (the path + ".neu", made exclusively after a
// leftover of that name is removed) and renames it to the path, so that no one finds it
// half-written. False when it cannot be written ("Create %s: %s" shown) or the kind has
// no form name (complained about); nothing is left behind then.
bool WriteBookingFile(const std::string& path, const BookingDocument& document, const FibuKonten& konten);
