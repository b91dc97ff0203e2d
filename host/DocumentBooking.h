#pragma once
// Booking a document that a program has handed over (its message 1584 with wParam 1):
// the host reads the booking file "buchung.<computer>" from the program's folder,
// archives the document files, records the invoice in the office database and deletes
// the booking file last, which tells the waiting program that the document is booked.

#include <chrono>
#include <string>

#include "host/HostLog.h"
#include "platform/db/DbSession.h"

namespace qv {

struct HandedOverDocument {
  std::string folder;        // the program's temporary folder (local path, 1252)
  std::string computerName;  // the suffix of the exchange file names
  std::string dataFolder;    // the office's data folder, which holds the archive
  std::chrono::milliseconds hold{0};  // how long "buchung" stays after the booking
};

// Books the document and logs the booking. An invoice (ART "Schlußrechnung",
// "Nebenrechnung", "Abschlagsrechnung") that is not a preview is recorded in one
// transaction:
// - a procedure (QVVorgang) of kind 2, or 3 for a partial invoice, open, with the
//   invoice date, number and bearer, and an invoice (QVRechnung) under it;
// - one booking (QVBuchung, booked) per BUCHUNG line, of kind 3 for an account whose
//   "global" revenue kind is UST, NUST or VUST, else 1;
// - each VZA invoice is credited into this one (#Rechnung#angerechnet_in);
// - with LRECH the named invoice is updated in place instead: its procedure and invoice
//   take the new data, its claim and VAT bookings (kinds 1 and 3) are replaced, and
//   invoices credited into it are released before the VZA lines credit them again.
// Any other document is archived only. On any failure nothing is recorded or archived,
// "buchung" stays, the error is logged and the result is false; so too when "buchung"
// cannot be deleted after the booking.
bool BookHandedOverDocument(const HandedOverDocument& document, DbSession& db, HostLog& log);

}  // namespace qv
