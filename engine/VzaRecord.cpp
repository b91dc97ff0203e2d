/*
 * Loads the cost bearer's earlier invoices and partial invoices of the current order group with
 * one grouped query, one row per procedure and invoice with its bookings summed by kind.
 * ReadVzaRow turns each row into a CVzaRecord, and SplitPayment splits the paid sum into net and
 * VAT. CollectVzaRecords widens a chosen list by the records credited into it. GetVzaListe keeps
 * the chosen list for the whole program.
 */
#include "engine/VzaRecord.h"

#include <cmath>

#include <string>

#include "base/Betrag.h"
#include "data/SqlCursor.h"
#include "engine/AnsatzKopf.h"
#include "engine/AuftragKontext.h"
#include "engine/DbName.h"
#include "engine/InstallationFile.h"
#include "engine/Kostentraeger.h"

namespace {

// The query selects procedures of these two kinds; LoadVza counts only kind 3 in earlierPartials.
constexpr int64_t kVorgangRechnung = 2;
constexpr int64_t kVorgangAbschlag = 3;

int64_t Cents(const CSqlCursor& cursor, int column) { return cursor.GetColumnBetrag(column, true).GetAmount(); }

// Column numbers follow the select list of LoadVza, from 1 (procedure ID) to 13 (the invoice
// credited into). A procedure is open while its end column is empty. The section fits when the
// order has none (0) or when it equals the header's.
CVzaRecord ReadVzaRow(const CSqlCursor& cursor, int32_t replacedId) {
  CVzaRecord record;
  record.vorgangId = cursor.GetLong(1);
  record.vorgangsart = static_cast<int16_t>(cursor.GetLong(2));
  record.datum = cursor.GetColumnDatum(3);
  record.offen = cursor.GetColumnText(4).IsEmpty() ? 1 : 0;
  record.rechnungId = cursor.GetLong(5);
  record.nummer = cursor.GetLong(6);
  const LONG abschnitt = cursor.GetLong(7);
  record.abschnittPasst = abschnitt == 0 || abschnitt == GetKopfAbschnittVon() ? 1 : 0;
  record.forderung = Cents(cursor, 8);
  record.ust = Cents(cursor, 10);
  // Claim and VAT must be set before this call, because SplitPayment derives the VAT share from
  // them.
  SplitPayment(record, Cents(cursor, 9));
  record.anrechNetto = -Cents(cursor, 11);
  record.anrechUst = -Cents(cursor, 12);
  record.angerechnetIn = cursor.GetLong(13);
  // A record credited into the invoice being replaced counts as not credited elsewhere, so it
  // stays among the shown records.
  record.anderweitigAngerechnet = record.angerechnetIn != 0 && record.angerechnetIn != replacedId ? 1 : 0;
  return record;
}

}  // namespace

int64_t CVzaRecord::GetNetto() const { return GetInstallationFlag("VEA", false) ? forderung - anrechNetto : forderung; }

int64_t CVzaRecord::GetUst() const { return GetInstallationFlag("VEA", false) ? ust - anrechUst : ust; }

void SplitPayment(CVzaRecord& record, int64_t zahl) {
  if (record.forderung == 0) {
    record.zahlNetto = -zahl;
  } else {
    // Example: claim 10000, VAT 1900 and paid -11900 give factor 1.19, paid net 10000 and paid VAT
    // -(-11900 + 10000) = 1900. The VAT takes the rounding rest, so both shares add up to the
    // negated payment.
    const double factor = 1.0 + static_cast<double>(record.ust) / static_cast<double>(record.forderung);
    record.zahlNetto = -std::llround(static_cast<double>(zahl) / factor);
  }
  record.zahlUst = -(zahl + record.zahlNetto);
}

VzaLoad LoadVza(int bearer, int32_t invoiceNumber, int32_t replacedId) {
  VzaLoad loaded;
  CAuftragKontext* kontext = GetAuftragKontext();
  if (!kontext) return loaded;
  const std::string art = DbName("#Buchungsart");
  const std::string vorgangsart = "QVVorgang." + DbName("#Vorgangsart");
  const std::string rechnung = "QVBuchung." + DbName("#Rechnung");
  const std::string angerechnetIn = "QVRechnung." + DbName("#Rechnung#angerechnet_in");
  CSqlCursor cursor("QVRechnung INNER JOIN QVBuchung ON QVRechnung.ID = " + rechnung +
                    " INNER JOIN QVVorgang ON QVRechnung." + DbName("#Vorgang") +
                    " = QVVorgang.ID INNER JOIN QVAuftrag ON QVRechnung." + DbName("#Auftrag") + " = QVAuftrag.ID");
  // Claims are booking kinds 1, 2, 201 and 202. VAT is 3 and 203. Payments are -1 and the kinds
  // that give 1 when divided by 100. Credited net is 101 and 102, credited VAT 103.
  const std::string columns =
      "QVVorgang.ID, " + vorgangsart + ", QVVorgang.Datum, QVVorgang.Ende, " + rechnung +
      ", QVRechnung.Nummer, QVAuftrag.Abschnitt, SUM(CASE WHEN " + art +
      " IN (1, 2, 201, 202) THEN QVBuchung.Betrag ELSE 0 END) ford, SUM(CASE WHEN " + art + " = -1 OR " + art +
      " / 100 = 1 THEN QVBuchung.Betrag ELSE 0 END) zahl, SUM(CASE WHEN " + art +
      " IN (3, 203) THEN QVBuchung.Betrag ELSE 0 END) ust, SUM(CASE WHEN " + art +
      " IN (101, 102) THEN QVBuchung.Betrag ELSE 0 END) vzaAnrech, SUM(CASE WHEN " + art +
      " = 103 THEN QVBuchung.Betrag ELSE 0 END) vzaUst, " + angerechnetIn;
  qv::DbParams params;
  std::string condition = CSqlCursor::InCondition("QVAuftrag.ID", kontext->GetAuftragIds(), params);
  // The placeholders take their values in this order: the order IDs added by InCondition, both
  // procedure kinds, the bearer's address, and the number to leave out. Groups whose bookings
  // other than kind -1 sum to zero to the cent are dropped.
  condition += " AND (" + vorgangsart + " = ? OR " + vorgangsart + " = ?) AND QVVorgang." + DbName("#Adresse") +
               " = ? AND QVVorgang.Korrespondenznr != ? GROUP BY QVVorgang.ID, " + vorgangsart +
               ", QVVorgang.Datum, QVVorgang.Ende, " + rechnung + ", QVRechnung.Nummer, QVAuftrag.Abschnitt, " +
               angerechnetIn + " HAVING NOT " +
               CSqlCursor::ZeroToTheCent("SUM(CASE WHEN " + art + " = -1 THEN 0 ELSE Betrag END)");
  for (const int64_t value : {kVorgangRechnung, kVorgangAbschlag, int64_t{GetKostentraegerAdresse(bearer)},
                              int64_t{invoiceNumber}})
    params.emplace_back(value);
  if (!cursor.Select(columns, condition, params)) return loaded;
  while (cursor.MoveNext() == SQL_OK) {
    CVzaRecord record = ReadVzaRow(cursor, replacedId);
    if (record.vorgangsart == kVorgangAbschlag) ++loaded.earlierPartials;
    (record.anderweitigAngerechnet ? loaded.creditedElsewhere : loaded.shown).push_back(record);
  }
  return loaded;
}

std::vector<CVzaRecord>& GetVzaListe() {
  static std::vector<CVzaRecord> list;
  return list;
}

// Each pass scans only the records the previous pass appended, and a taken candidate's
// angerechnetIn is zeroed in credited, so nothing is added twice. Example: the list holds invoice
// 5, and credited holds B (credited into 5) and C (credited into B's invoice). Pass one adds B,
// pass two adds C, and pass three adds nothing.
int CollectVzaRecords(std::vector<CVzaRecord>& credited, std::vector<CVzaRecord>& list) {
  size_t from = 0;
  for (;;) {
    std::vector<CVzaRecord> added;
    for (size_t i = from; i < list.size(); ++i)
      for (CVzaRecord& candidate : credited)
        if (candidate.angerechnetIn != 0 && candidate.angerechnetIn == list[i].rechnungId) {
          added.push_back(candidate);
          candidate.angerechnetIn = 0;
        }
    if (added.empty()) return 0;
    from = list.size();
    list.insert(list.end(), added.begin(), added.end());
  }
}
