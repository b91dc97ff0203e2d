#include "host/DocumentBooking.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>

#include "host/BookingFile.h"
#include "host/ExchangeFiles.h"
#include "host/NewFile.h"
#include "host/PreviewDocument.h"
#include "host/ProgramFile.h"
#include "host/RunningHostMark.h"
#include "platform/runtime/CodePage.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Literal.h"
#include "platform/system/Path.h"
#include "platform/runtime/Scan.h"

namespace qv {
namespace {

using namespace qv::literals;

constexpr int64_t kClaim = 1;  // #Buchungsart of a claimed amount
constexpr int64_t kVat = 3;    // #Buchungsart of VAT

std::string DbFailure(const DbSession& db) {
  return db.Errors().empty() ? std::string("database error") : "database error: " + db.Errors().front().message;
}

// The accounts that a "global" revenue kind gives a VAT type.
std::optional<std::set<int64_t>> VatAccounts(DbSession& db) {
  const auto rows =
      db.Execute("SELECT orbKonto, Buchungstyp FROM \"QVErlösart\" WHERE lower(Kapitel) = 'global'"_cp);
  if (!rows) return std::nullopt;
  std::set<int64_t> vat;
  for (const auto& row : rows->rows) {
    int64_t account = 0;
    const std::string& type = row[1];
    if (ScanInteger(row[0], account, {.skipBlanks = true}).ok &&
        (EqualNoCase1252(type, "UST") || EqualNoCase1252(type, "NUST") || EqualNoCase1252(type, "VUST")))
      vat.insert(account);
  }
  return vat;
}

// The office's next invoice number: one above the greatest booked so far. The host books
// one document at a time, inside the transaction that records it.
std::optional<int64_t> NextInvoiceNumber(DbSession& db) {
  const auto rows = db.Execute("SELECT max(Nummer) FROM QVRechnung");
  if (!rows) return std::nullopt;
  int64_t greatest = 0;
  if (!rows->rows.empty()) ScanInteger(rows->rows[0][0], greatest);
  return std::max<int64_t>(greatest, 0) + 1;
}

// Records the invoice; leaves the transaction open for the caller to commit. `invoice`
// is the QVRechnung.ID that was made or updated, `number` its number: a new invoice
// handed over without one (the program leaves it to the office) gets the next.
bool RecordInvoice(DbSession& db, const BookingFile& file, int64_t& invoice, int64_t& number, std::string& error) {
  const auto failed = [&] {
    error = DbFailure(db);
    return false;
  };
  const auto vatAccounts = VatAccounts(db);
  if (!vatAccounts) return failed();

  number = file.invoiceNumber;
  if (number == 0 && file.replacedInvoice == 0) {
    const auto next = NextInvoiceNumber(db);
    if (!next) return failed();
    number = *next;
  }
  DbParams vorgang{int64_t{file.order}, int64_t{VorgangsartOf(file.art)}, file.invoiceDate, number,
                   int64_t{file.address}, file.art};
  if (file.replacedInvoice == 0) {
    const auto vorgangId = db.InsertReturningId(
        "INSERT INTO QVVorgang (\"#Auftrag\", \"#Vorgangsart\", Datum, Ende, Korrespondenznr, \"#Adresse\", "
        "Bemerkung) VALUES (?, ?, ?, NULL, ?, ?, ?)",
        vorgang);
    if (!vorgangId) return failed();
    const auto invoiceId = db.InsertReturningId(
        "INSERT INTO QVRechnung (Nummer, \"#Vorgang\", \"#Auftrag\", Rechnungsansatz) VALUES (?, ?, ?, ?)",
        {number, *vorgangId, int64_t{file.order}, int64_t{file.ansatz}});
    if (!invoiceId) return failed();
    invoice = *invoiceId;
  } else {
    invoice = file.replacedInvoice;
    const auto found = db.Execute(
        "SELECT QVVorgang.ID FROM QVRechnung INNER JOIN QVVorgang ON QVRechnung.\"#Vorgang\" = QVVorgang.ID "
        "WHERE QVRechnung.ID = ?",
        {invoice});
    if (!found) return failed();
    int64_t vorgangId = 0;
    if (found->rows.empty() || !ScanInteger(found->rows[0][0], vorgangId).ok) {
      error = Format("LRECH=%I64d names no invoice with a procedure", invoice);
      return false;
    }
    vorgang.emplace_back(vorgangId);
    if (!db.Execute("UPDATE QVVorgang SET \"#Auftrag\" = ?, \"#Vorgangsart\" = ?, Datum = ?, Korrespondenznr = ?, "
                    "\"#Adresse\" = ?, Bemerkung = ? WHERE ID = ?",
                    vorgang) ||
        !db.Execute("UPDATE QVRechnung SET Nummer = ?, \"#Auftrag\" = ?, Rechnungsansatz = ? WHERE ID = ?",
                    {number, int64_t{file.order}, int64_t{file.ansatz}, invoice}) ||
        // Payments and credits booked on the invoice stay.
        !db.Execute("DELETE FROM QVBuchung WHERE \"#Rechnung\" = ? AND \"#Buchungsart\" IN (?, ?)",
                    {invoice, kClaim, kVat}) ||
        !db.Execute("UPDATE QVRechnung SET \"#Rechnung#angerechnet_in\" = NULL WHERE \"#Rechnung#angerechnet_in\" = ?",
                    {invoice}))
      return failed();
  }

  for (const AccountBooking& booking : file.bookings) {
    const int64_t kind = vatAccounts->contains(booking.account) ? kVat : kClaim;
    if (!db.Execute("INSERT INTO QVBuchung (\"#Rechnung\", \"#Buchungsart\", Betrag, buchen) VALUES (?, ?, ?, 1)",
                    {invoice, kind, DbDecimal{booking.hundredths}}))
      return failed();
  }

  for (const int32_t prepayment : file.prepayments) {
    const auto found = db.Execute("SELECT ID FROM QVRechnung WHERE ID = ?", {int64_t{prepayment}});
    if (!found) return failed();
    if (found->rows.empty() || prepayment == invoice) {
      error = Format("VZA=%ld names no other invoice", prepayment);
      return false;
    }
    if (!db.Execute("UPDATE QVRechnung SET \"#Rechnung#angerechnet_in\" = ? WHERE ID = ?",
                    {invoice, int64_t{prepayment}}))
      return failed();
  }
  return true;
}

// A preview and a document that is no invoice are archived only.
bool IsRecordedInvoice(const BookingFile& file) { return !file.preview && VorgangsartOf(file.art) != 0; }

enum class Recording { kDone, kBefore, kBusy, kFailed };

Recording FailureOf(const DbSession& db) {
  return !db.Errors().empty() && db.Errors().front().category == DbErrorCategory::Busy ? Recording::kBusy
                                                                                        : Recording::kFailed;
}

// Records the hand-over with the name of its archive aside, and the invoice when the
// document is one, in one transaction. A hand-over recorded before (the same id) is not
// recorded again.
Recording RecordInTransaction(DbSession& db, const BookingFile& file, const std::string& archive, int64_t& invoice,
                              int64_t& number, std::string& error) {
  const auto failed = [&] {
    if (error.empty()) error = DbFailure(db);
    const Recording failure = FailureOf(db);
    db.Rollback();
    return failure;
  };
  if (!db.Begin()) {
    error = DbFailure(db);
    return FailureOf(db);
  }
  const auto before = db.Execute("SELECT count(*) FROM QVUebergabe WHERE Kennung = ?", {file.kennung});
  if (!before) return failed();
  if (before->rows[0][0] != "0") {
    db.Rollback();
    return Recording::kBefore;
  }
  if (IsRecordedInvoice(file) && !RecordInvoice(db, file, invoice, number, error)) return failed();
  if (!db.Execute("INSERT INTO QVUebergabe (Kennung, Archiv) VALUES (?, ?)", {file.kennung, archive}) ||
      !db.Commit())
    return failed();
  return Recording::kDone;
}

// A busy database is asked again: each attempt has waited the session's busy time.
constexpr int kAttempts = 3;

std::string BookingFilePath(const HandedOverDocument& document) {
  return JoinPath(document.folder, "buchung." + document.computerName);
}

// Whether the hand-over's id is recorded; nullopt when the database cannot tell.
std::optional<bool> IsRecorded(DbSession& db, const std::string& kennung) {
  const auto rows = db.Execute("SELECT count(*) FROM QVUebergabe WHERE Kennung = ?", {kennung});
  if (!rows) return std::nullopt;
  return rows->rows[0][0] != "0";
}

// The last part of a path.
std::string NameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

void RemoveFolder(const std::string& folder) {
  std::error_code ignored;
  std::filesystem::remove_all(Cp1252ToUtf8(folder), ignored);
}

// Deletes "buchung" when it is still the file the booking looked at.
bool DeleteBookingFile(const HandedOverDocument& document, std::string_view outcome, HostLog& log) {
  const std::string bookingPath = BookingFilePath(document);
  std::string error = "nothing lay there when it was read";
  if (!document.bookingFile || !DeleteProgramFile(bookingPath, *document.bookingFile, error)) {
    log.Error(Format("%s %s, but it cannot be deleted: %s", bookingPath, outcome, error));
    return false;
  }
  return true;
}

// The archive of a hand-over booked before its archive's name was recorded (by an earlier
// release of the host) is the leftover of its order and id that this host finds first: the
// record takes its name. Gives the name the hand-over is recorded with now; nullopt when the
// database cannot tell.
std::optional<std::string> ClaimUnnamedArchive(DbSession& db, const StagedArchive& left) {
  if (!db.Execute("UPDATE QVUebergabe SET Archiv = ? WHERE Kennung = ? AND (Archiv IS NULL OR Archiv = '')",
                  {left.name, left.kennung}))
    return std::nullopt;
  const auto recorded = db.Execute("SELECT Archiv FROM QVUebergabe WHERE Kennung = ?", {left.kennung});
  if (!recorded || recorded->rows.empty()) return std::nullopt;
  return recorded->rows[0][0];
}

// Whether nothing lies under the path any more: a host starting at the same time moved or
// removed it first.
bool MovedByAnotherHost(const std::string& path) {
  struct stat status;
  return lstat(Cp1252ToUtf8(path).c_str(), &status) != 0 && errno == ENOENT;
}

// Files, sets aside or removes what an ended host left aside, and logs it. What another host
// starting at the same time moved or removed first is that host's to log.
void FinishArchive(const StagedArchive& left, ArchiveFiling& filing, DbSession& db, HostLog& log) {
  const auto setAside = [&](std::string_view reason) {
    std::string error;
    if (const auto moved = filing.SetAside(left.folder, error))
      log.Error(Format("%s is not filed: %s; it is set aside in %s", left.folder, reason, *moved));
    else if (!MovedByAnotherHost(left.folder))
      log.Error(Format("%s is not filed: %s; it stays: %s", left.folder, reason, error));
  };
  if (!left.notAFolder.empty()) return setAside(left.notAFolder);
  const auto recorded = db.Execute("SELECT Archiv FROM QVUebergabe WHERE Kennung = ?", {left.kennung});
  const auto orders = db.Execute("SELECT count(*) FROM QVAuftrag WHERE ID = ?", {int64_t{left.order}});
  if (!recorded || !orders) return log.Error(Format("%s stays: %s", left.folder, DbFailure(db)));
  if (recorded->rows.empty()) {
    std::string error;
    if (RemoveArchiveAside(left.folder, error))
      log.Booking(Format("archive of an unbooked document removed: %s", left.folder));
    else if (!MovedByAnotherHost(left.folder))
      log.Error(Format("%s stays: %s", left.folder, error));
    return;
  }
  if (orders->rows[0][0] == "0") return setAside(Format("its order (QVAuftrag id %ld) does not exist", left.order));
  std::optional<std::string> archive = recorded->rows[0][0];
  if (archive->empty()) archive = ClaimUnnamedArchive(db, left);
  if (!archive) return log.Error(Format("%s stays: %s", left.folder, DbFailure(db)));
  // Filed from its own folder aside, or that of another leftover of the same hand-over.
  if (*archive != left.name)
    return setAside(Format("hand-over %s was booked with %s as its archive", left.kennung, *archive));
  std::string error;
  if (const auto filed = filing.File(left.folder, left.order, error))
    log.Booking(Format("order %ld: archive of booked hand-over %s filed in %s", left.order, left.kennung, *filed));
  else if (MovedByAnotherHost(left.folder))
    log.Booking(Format("order %ld: archive of booked hand-over %s filed by another host", left.order, left.kennung));
  else
    log.Error(Format("%s stays: %s", left.folder, error));
}

}  // namespace

bool BookHandedOverDocument(HandedOverDocument& document, DbSession& db, HostLog& log, std::string& refusal,
                            const LockPause& pause) {
  const std::string bookingPath = BookingFilePath(document);
  const auto fail = [&](std::string_view reason) {
    log.Error(Format("%s not booked: %s", bookingPath, reason));
    refusal = reason;
    return false;
  };

  std::string error;
  const auto bytes = ReadProgramFile(bookingPath, kMaxBookingFileBytes, document.bookingFile, error);
  if (!bytes) return fail(error);
  const auto file = ParseBookingFile(*bytes, error);
  if (!file) return fail(error);
  const auto exchangeFiles = ReadExchangeFiles(document.folder, document.computerName, error);
  if (!exchangeFiles) return fail(error);
  const auto before = IsRecorded(db, file->kennung);
  if (!before) return fail(DbFailure(db));
  const auto bookedBefore = [&] {
    log.Booking(Format("order %ld: %s %s was booked before, nothing recorded", file->order, file->art, file->kennung));
    return true;
  };
  if (*before) return bookedBefore();
  const auto staged =
      StageArchive(document.dataFolder, document.computerName, file->order, file->kennung, *exchangeFiles, error);
  if (!staged) return fail(error);

  int64_t invoice = 0, number = 0;
  Recording recording = Recording::kBusy;
  for (int attempt = 1; attempt <= kAttempts && recording == Recording::kBusy; ++attempt) {
    if (attempt > 1) log.Error(Format("%s: the office database is busy, attempt %d of %d", bookingPath, attempt, kAttempts));
    error.clear();
    recording = RecordInTransaction(db, *file, NameOf(*staged), invoice, number, error);
  }
  if (recording != Recording::kDone) RemoveFolder(*staged);
  switch (recording) {
    case Recording::kBusy:
      return fail("the office database stayed busy: " + error);
    case Recording::kFailed:
      return fail(error);
    case Recording::kBefore:
      return bookedBefore();
    case Recording::kDone:
      break;
  }
  // Booked: the archive joins the order's documents. Should that fail, it stays aside
  // and the next start of the host files it.
  std::string archive;
  if (const auto filed = ArchiveFiling(document.dataFolder, pause).File(*staged, file->order, error)) {
    archive = *filed;
  } else {
    log.Error(Format("%s booked, but its archive stays in %s: %s", bookingPath, *staged, error));
    archive = *staged;
  }
  if (!IsRecordedInvoice(*file)) {
    log.Booking(Format("order %ld: %s%s archived in %s, nothing recorded", file->order, file->art,
                       file->preview ? " (preview)" : "", archive));
    if (file->preview) ShowPreviewDocument(archive, log);
  } else {
    log.Booking(Format("order %ld: %s %I64d recorded as invoice %I64d%s with %u bookings and %u prepayments, "
                       "archived in %s",
                       file->order, file->art, number, invoice,
                       file->replacedInvoice != 0 ? " (replaced)" : "", static_cast<unsigned>(file->bookings.size()),
                       static_cast<unsigned>(file->prepayments.size()), archive));
  }
  return true;
}

bool ReleaseHandedOverDocument(const HandedOverDocument& document, HostLog& log) {
  return DeleteBookingFile(document, "booked", log);
}

bool RefuseHandedOverDocument(const HandedOverDocument& document, std::string_view reason, HostLog& log) {
  const std::string reasonPath = JoinPath(document.folder, "abgelehnt." + document.computerName);
  if (!WriteNewFile(reasonPath, std::string(reason) + "\r\n")) {
    log.Error(Format("%s cannot be written: %s", reasonPath, std::strerror(errno)));
    return false;
  }
  return DeleteBookingFile(document, "refused", log);
}

void FinishArchivesOfEndedHosts(std::string_view dataFolder, std::string_view computerName, DbSession& db,
                                HostLog& log, const LockPause& pause) {
  ArchiveFiling filing(dataFolder, pause);
  const Leftovers left = LeftByEndedHosts(dataFolder, computerName);
  for (const MarkFinding& untold : left.untoldMarks)
    log.Error(Format("%s cannot be judged: %s; its host is taken for running, and what it left aside stays",
                     untold.path, untold.what));
  for (const MarkFinding& notAMark : left.notMarks) {
    std::string error;
    if (const auto moved = filing.SetAside(notAMark.path, error))
      log.Error(Format("%s is no host's mark: %s; it is set aside in %s", notAMark.path, notAMark.what, *moved));
    else if (!MovedByAnotherHost(notAMark.path))
      log.Error(Format("%s is no host's mark: %s; it stays: %s", notAMark.path, notAMark.what, error));
  }
  for (const StagedArchive& archive : left.archives) FinishArchive(archive, filing, db, log);
}

}  // namespace qv
