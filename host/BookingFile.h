#pragma once
// The booking file a program hands over with a document: "key=value" lines in code page
// 1252 with CR LF, the last one the end mark "__ENDE=<n>", n the number of bytes before
// it. The host keeps what it records; other keys (the template's own extras among them)
// are passed over.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/DbSession.h"

namespace qv {

// One "BUCHUNG=<account>,<amount>EUR" line.
struct AccountBooking {
  int32_t account = 0;     // -100 to 99, never 0
  int64_t hundredths = 0;  // euro cents
};

struct BookingFile {
  std::string art;              // ART, 1252: "Schlußrechnung", ..., "Dokument"
  int32_t order = 0;            // AUFTRAG: QVAuftrag.ID of the order's first row
  int32_t address = 0;          // ADRESSE: the cost bearer's QVAdresse.ID
  int32_t invoiceNumber = 0;    // RECHNR; 0 when the document has no number
  int32_t replacedInvoice = 0;  // LRECH: the QVRechnung.ID this document replaces; 0 for none
  int32_t ansatz = 0;           // ANSATZ: the calculation's number
  DbDate invoiceDate;           // RECHDAT
  bool preview = false;         // VORANSICHT=J
  std::string kennung;          // __KENNUNG: the hand-over's id, 32 lower-case hex digits
  std::vector<int32_t> prepayments;     // VZA: QVRechnung.ID of each prepayment credited here
  std::vector<AccountBooking> bookings;  // BUCHUNG, in file order
};

// The procedure kind (#Vorgangsart) under which a document of this ART is recorded:
// 2 for a final or secondary invoice, 3 for a partial invoice, 0 for a document that is
// no invoice.
int VorgangsartOf(std::string_view art);

// The file's contents, or nullopt with the reason in `error`. The file is read once into
// its lines, and the id, the end mark and the bookings are taken from those lines. Every
// line ends with CR LF; a line that holds a CR or LF of its own, a Ctrl-Z or a NUL (which
// end a line or the text for other readers) is an error, as is a file without its end mark
// (one cut short) and one whose line before the end mark is not the hand-over's id: the id
// is read from there alone, whatever other lines say. A fixed key
// counts at its first line (an extra of the same name after it is passed over); a key the
// host needs that is missing, an unknown ART, a value not in its format (an amount with
// more than two decimals or beyond 10^13 hundredths among them) and any value longer than
// 255 characters are errors.
std::optional<BookingFile> ParseBookingFile(std::string_view bytes, std::string& error);

}  // namespace qv
