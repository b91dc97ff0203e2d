/*
 * Decides whether a document may be written by reading the address's limit and summing the
 * bookings of the bearer's finished procedures. The joins lead from booking to invoice, procedure
 * and address, with every "#" name quoted through DbName.
 */
#include "engine/CreditLimit.h"

#include <string>

#include "base/Betrag.h"
#include "data/DataSource.h"
#include "data/SqlCursor.h"
#include "engine/DbName.h"

namespace {

// Procedures of this kind never count as owed.
constexpr int64_t kVorgangsartExcluded = 5;

}  // namespace

int64_t GetCreditLimit(int32_t addressId) {
  CSqlCursor cursor("QVAdresse");
  // An address that is not found gives 0, which CheckCreditLimit treats as having no limit.
  if (!cursor.SelectFirst("Kreditrahmen", "ID = ?", {int64_t{addressId}})) return 0;
  return cursor.GetColumnBetrag(1, true).GetAmount();
}

bool CheckCreditLimit(int kind, int32_t addressId, int32_t invoiceNumber, int64_t amount) {
  if (kind == 4) return true;
  const int64_t limit = GetCreditLimit(addressId);
  if (limit == 0) return true;
  CSqlCursor cursor("QVRechnung INNER JOIN QVBuchung ON QVRechnung.ID = QVBuchung." + DbName("#Rechnung") +
                    " INNER JOIN QVVorgang ON QVRechnung." + DbName("#Vorgang") +
                    " = QVVorgang.ID INNER JOIN QVAdresse ON QVVorgang." + DbName("#Adresse") + " = QVAdresse.ID");
  int64_t open = 0;
  // Only finished procedures are counted (Ende set), excluding those of kind 5 and those with this
  // document's number, and only for this address. Without a row the open amount stays 0.
  if (cursor.SelectFirst("SUM(QVBuchung.Betrag) AS betrag",
                         "QVVorgang.Ende IS NOT NULL AND QVVorgang." + DbName("#Vorgangsart") +
                             " != ? AND QVVorgang.Korrespondenznr != ? AND QVVorgang." + DbName("#Adresse") + " = ?",
                         {kVorgangsartExcluded, int64_t{invoiceNumber}, int64_t{addressId}}))
    open = cursor.GetColumnBetrag(1, true).GetAmount();
  // Reaching the limit exactly still passes: with a limit of 100000, 80000 open and 20000 for this
  // document, the result is true, and one cent more makes it false.
  return open + amount <= limit;
}

CString GetKreditrahmenName(int32_t addressId) {
  qv::DbSession* session = GetDbSession();
  CSqlCursor cursor("QVAdresse");
  // Without a session or a "Vorname" column, the older "Name1" layout is read.
  if (!session || !session->HasColumn("QVAdresse", "Vorname")) {
    if (!cursor.SelectFirst("Name1", "ID = ?", {int64_t{addressId}})) return CString();
    return cursor.GetColumnText(1);
  }
  if (!cursor.SelectFirst("Vorname, Nachname, Firma", "ID = ?", {int64_t{addressId}})) return CString();
  const std::string vorname(static_cast<std::string_view>(cursor.GetColumnText(1)));
  const std::string nachname(static_cast<std::string_view>(cursor.GetColumnText(2)));
  if (vorname.empty() && nachname.empty()) return cursor.GetColumnText(3);
  // When only the last name is set, the result begins with a space.
  return CString(vorname + " " + nachname);
}
