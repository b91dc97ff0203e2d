#pragma once
// The booking file "buchung": the document's data and its bookings for the host, one
// "key=value" line each, CR LF, code page 1252.

#include <cstdint>
#include <string>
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
};

// The name of the document kind for "ART".
const char* DocumentKindName(int kind);

// Removes a file of that name and creates the file exclusively. False when it cannot be
// created ("Create %s: %s" shown) or the kind has no form name (complained about).
bool WriteBookingFile(const std::string& path, const BookingDocument& document, const FibuKonten& konten);
