#pragma once
// Booking a document that a program has handed over (its message 1584 with wParam 1):
// the host reads the booking file "buchung.<computer>" from the program's folder,
// archives the document files and records the invoice in the office database. Deleting
// the booking file comes last and on its own, as it tells the waiting program that the
// document is booked; the host may hold it back a while and serve its messages meanwhile.

#include <optional>
#include <string>

#include "host/HostLog.h"
#include "host/LockWait.h"
#include "host/ProgramFile.h"
#include "platform/db/DbSession.h"

namespace qv {

// The largest booking file the host reads: a document's file has a few kilobytes.
inline constexpr size_t kMaxBookingFileBytes = 1 << 20;

struct HandedOverDocument {
  std::string folder;        // the program's temporary folder (local path, 1252)
  std::string computerName;  // the suffix of the exchange file names
  std::string dataFolder;    // the office's data folder, which holds the archive
  // What lay at "buchung" when the booking looked: the only file release or refusal delete.
  std::optional<FileIdentity> bookingFile = std::nullopt;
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
//   take the new data, its claim and VAT bookings (kinds 1 and 3), are replaced, and
//   invoices credited into it are released before the VZA lines credit them again.
// Any other document is archived only; a preview is then shown with the desktop's opener
// (PreviewDocument.h). Every document's hand-over id goes into
// QVUebergabe in the same transaction, so that a program whose host ended can learn
// whether its document was booked; a document whose id is there already was booked
// before and is neither recorded nor archived again. A database that is busy is asked up
// to three times. The booking file is read only when it is a regular file of at most
// kMaxBookingFileBytes (see ProgramFile.h), the exchange files when they are regular files.
// The archive is written aside before the transaction and filed in the order's archive
// once it has committed (see ExchangeFiles.h), so a host killed at any point leaves no
// archive of a document it did not book; where filing must wait for the numbering lock,
// it pauses through `pause` (LockWait.h), and after the bound the archive stays aside for
// the next start, logged. On any failure nothing is recorded or archived, the error is
// logged, the reason is in `refusal` and the result is false. "buchung" stays either way;
// `document.bookingFile` names the file that lay there.
bool BookHandedOverDocument(HandedOverDocument& document, DbSession& db, HostLog& log, std::string& refusal,
                            const LockPause& pause = PauseOnClock);

// Deletes "buchung" of a booked document, which ends the program's wait; false (logged)
// when it cannot be deleted or is no longer the file the booking read (another file put in
// its place stays).
bool ReleaseHandedOverDocument(const HandedOverDocument& document, HostLog& log);

// Tells the program that its document cannot be booked: the reason (one line) into
// "abgelehnt.<computer>", then "buchung" deleted as the release deletes it; false (logged)
// when either fails.
bool RefuseHandedOverDocument(const HandedOverDocument& document, std::string_view reason, HostLog& log);

// What hosts of this computer left aside when they ended while booking (killed, say; see
// RunningHostMark.h): an archive whose hand-over is recorded with it is filed in its order's
// archive, one whose hand-over is not recorded (its booking never committed) is removed. A
// hand-over recorded without the name of its archive (booked by a host before that name was
// recorded) takes the name of its first leftover, which is filed. Anything else is never
// filed: what is no folder (a file, a link), a folder of an order that does not exist, and
// one of a hand-over recorded with another folder (whose archive is filed from there) are
// moved to "dokumente/.quarantaene", and so is what lies under the name of an ended host's
// mark but is certainly no mark (a link, a folder, anything but a regular file). A regular
// mark whose state cannot be told (the host may not open it for writing, or cannot lock it)
// is taken for a running host's: what that host left aside stays. Each is logged; a leftover
// another host starting at the same time moved first is no error (a booked one is logged as
// filed by that host). Run at the host's start; a wait for the numbering lock pauses
// through `pause`.
void FinishArchivesOfEndedHosts(std::string_view dataFolder, std::string_view computerName, DbSession& db,
                                HostLog& log, const LockPause& pause = PauseOnClock);

}  // namespace qv
