/*
 * Loads an order from the database as all QVAuftrag rows that share a number and keeps them in
 * memory as sections. SetAuftrag loads into a fresh context and moves it over the current one only
 * on success, then looks up the order's creation process through FindVorgang. The other methods
 * build on the kept rows: the id list, the SQL filter for a section and date range, the section
 * combo box, and the fixed-price sums converted into the program's currency. One global pointer
 * holds the context of the run, and the free functions read through it, answering 0 when none is
 * installed.
 */
#include "engine/AuftragKontext.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "base/Datum.h"
#include "base/MsgPipe.h"
#include "data/DataSource.h"
#include "data/SqlCursor.h"
#include "engine/DbName.h"
#include "platform/runtime/Literal.h"
#include "platform/win32/Message.h"
#include "platform/win32/StandardControls.h"

using namespace qv::literals;

namespace {

// The process type whose date becomes angelegt_ when an order is selected.
constexpr int32_t kVorgangAuftragAngelegt = 1;
// FindVorgang keeps only this many characters of the remark.
constexpr int kBemerkungLength = 12;

// Not owned here; SetAuftragKontext only stores the pointer it is given.
CAuftragKontext* g_kontext = nullptr;

qv::DbDate ToDbDate(std::chrono::year_month_day day) {
  return {static_cast<int>(day.year()), static_cast<int>(static_cast<unsigned>(day.month())),
          static_cast<int>(static_cast<unsigned>(day.day()))};
}

// Turns a packed date into a calendar date so that a day can be added with chrono arithmetic,
// which the packed form does not offer.
std::chrono::year_month_day DayOf(CDatum date) {
  return std::chrono::year_month_day{std::chrono::year{date.Year()}, std::chrono::month(date.Month()),
                                     std::chrono::day(date.Day())};
}

// Keeps at most length characters, counted by GetLength.
CString Cut(const CString& text, int length) { return text.GetLength() > length ? text.Left(length) : text; }

// Converts its own copy of the amount, so the caller's CBetrag keeps its currency.
int64_t InCurrency(CBetrag amount, int32_t currency) {
  if (currency == CBetrag::kEuro)
    amount.ToEuro();
  else
    amount.ToDM();
  return amount.GetAmount();
}

// g_currentCurrency[0] decides whether amounts come out in euro or in DM.
int64_t InProgramCurrency(const CBetrag& amount) { return InCurrency(amount, g_currentCurrency[0]); }

}  // namespace

int CAuftragKontext::SetAuftrag(const char* nummer) {
  if (!nummer) {
    // Only the id is reset; the texts, the section rows and the other fields of the previous order
    // stay as they were.
    auftragId_ = 0;
    return 0;
  }
  // Loaded into a context of its own, so a number that is not found leaves the order
  // selected before whole.
  CAuftragKontext loaded;
  if (!loaded.LoadAuftrag(nummer)) return -1;
  Vorgang vorgang;
  // A return of 0 means no matching process, because FindVorgang answers with the process's id.
  if (loaded.FindVorgang(DbName("#Vorgangsart") + " = ?", {int64_t{kVorgangAuftragAngelegt}}, vorgang) != 0)
    loaded.angelegt_ = vorgang.datum;
  else
    CTMsgPipeHandler::GetCurrent().Error("Vorgang \"Auftrag angelegt\" fehlt");
  *this = std::move(loaded);
  return 0;
}

bool CAuftragKontext::LoadAuftrag(std::string_view nummer) {
  CSqlCursor rows("QVAuftrag", "ID");
  const std::string columns = "QVAuftrag.ID, QVAuftrag.Nummer, QVAuftrag.Objekt, QVAuftrag.Lage, QVAuftrag." +
                              DbName("Gebäudewert"_cp) +
                              ", QVAuftrag.Bodenwert, QVAuftrag.gesperrt_seit, QVAuftrag.Abschnitt,"
                              " QVAuftrag.Festpreis, QVAuftrag.Abschnittname, QVAuftrag." +
                              DbName("#Auftragsart");
  // Rows are ordered by section, so the first row, which supplies the order's own fields, has the
  // lowest section.
  if (!rows.SelectFirst(columns, "Nummer = ?", {std::string(nummer)}, "Abschnitt")) {
    CTMsgPipeHandler::GetCurrent().Error("Auftrag nicht vorhanden");
    return false;
  }
  // Cursor columns are numbered from 1 in the order of the columns string: 1 is ID, 8 is
  // Abschnitt, 11 is the order type.
  auftragId_ = rows.GetLong(1);
  nummer_ = Cut(rows.GetColumnText(2), 40);
  objekt_ = Cut(rows.GetColumnText(3), 60);
  lage_ = Cut(rows.GetColumnText(4), 80);
  gebaeudewert_ = rows.GetColumnBetrag(5, true);
  bodenwert_ = rows.GetColumnBetrag(6, true);
  gesperrtSeit_ = rows.GetColumnDatum(7);
  const LONG auftragsart = rows.GetLong(11);
  // One Zeile per row with the number, first row included, so zeilen_ is never empty after a
  // successful load.
  do {
    Zeile& zeile = zeilen_.emplace_back();
    zeile.id = rows.GetLong(1);
    zeile.abschnitt = rows.GetLong(8);
    zeile.festpreis = rows.GetColumnBetrag(9, true);
    zeile.abschnittname = rows.GetColumnText(10);
    // The first row does not raise the highest section, so an order of one row keeps
    // hoechsterAbschnitt_ at 0.
    if (zeilen_.size() > 1) hoechsterAbschnitt_ = std::max(hoechsterAbschnitt_, zeile.abschnitt);
  } while (rows.MoveNext() == SQL_OK);

  CSqlCursor districts("QVAuftragGemarkung JOIN QVGemarkung ON QVAuftragGemarkung." + DbName("#Gemarkung") +
                       " = QVGemarkung.ID");
  // The largest distance among the order's districts; when the query finds nothing, entfernung_
  // keeps 0.
  if (districts.SelectFirst("max(entfernung)", DbName("#Auftrag") + " = ?", {int64_t{auftragId_}}))
    entfernung_ = static_cast<uint16_t>(districts.GetLong(1));

  // Newer databases hang the firm on the order, older ones on the order type.
  const bool firmOnAuftrag = GetDbSession() && GetDbSession()->HasColumn("QVAuftrag", "#Firma");
  const std::string owner = firmOnAuftrag ? "QVAuftrag" : "QVAuftragsart";
  CSqlCursor firm(owner + " INNER JOIN QVFirma ON " + owner + "." + DbName("#Firma") + " = QVFirma.ID");
  // The id that is bound depends on the owner table: the order's own id, or the order type read
  // from column 11.
  if (firm.SelectFirst(owner + ".ID, " + owner + "." + DbName("#Firma") + ", QVFirma.Kurzname", owner + ".ID = ?",
                       {int64_t{firmOnAuftrag ? auftragId_ : auftragsart}}))
    firmaKurzname_ = firm.GetColumnText(3);
  return true;
}

int32_t CAuftragKontext::FindVorgang(std::string_view condition, const qv::DbParams& params, Vorgang& vorgang) const {
  CSqlCursor processes("QVVorgang", "ID");
  qv::DbParams all;
  all.reserve(params.size() + 1);
  // The order id goes first because the condition starts with the order's placeholder; the
  // caller's values then fill the placeholders of its own condition in order.
  all.emplace_back(int64_t{auftragId_});
  all.insert(all.end(), params.begin(), params.end());
  const std::string columns = "ID, " + DbName("#Auftrag") + ", " + DbName("#Vorgangsart") +
                              ", Datum, Ende, Frist, Korrespondenznr, " + DbName("#Adresse") + ", " +
                              DbName("#Dokument") + ", _Erzeugt, Bemerkung";
  if (!processes.SelectFirst(columns, DbName("#Auftrag") + " = ? AND " + std::string(condition), all)) return 0;
  vorgang.art = static_cast<uint16_t>(processes.GetLong(3));
  vorgang.datum = processes.GetColumnDatum(4);
  vorgang.ende = processes.GetColumnDatum(5);
  vorgang.frist = processes.GetColumnDatum(6);
  vorgang.korrespondenznr = processes.GetLong(7);
  vorgang.adresse = processes.GetLong(8);
  vorgang.dokument = processes.GetLong(9);
  vorgang.erzeugt = processes.GetColumnDatum(10);
  vorgang.text = Cut(processes.GetColumnText(11), kBemerkungLength);
  return processes.GetLong(1);
}

CString CAuftragKontext::GetAuftragIdListe() const {
  CString list;
  for (const Zeile& zeile : zeilen_) {
    // Comma-separated with no spaces, e.g. ids 11 and 12 give "11,12"; an order with no rows gives
    // an empty string.
    if (!list.IsEmpty()) list += ",";
    list.AppendFormat("%ld", zeile.id);
  }
  return list;
}

std::vector<LONG> CAuftragKontext::GetAuftragIds() const {
  std::vector<LONG> ids;
  ids.reserve(zeilen_.size());
  for (const Zeile& zeile : zeilen_) ids.push_back(zeile.id);
  return ids;
}

void CAuftragKontext::FillAbschnittCombo(HWND combo) const {
  SendMessage(combo, CB_RESETCONTENT, 0, 0);
  for (const Zeile& zeile : zeilen_) {
    const CString text = qv::Format("%d. %s", zeile.abschnitt, zeile.abschnittname);
    const LRESULT index = SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.GetString()));
    // The section itself, not the list position, is the item data, so a selection maps straight to
    // a section number.
    SendMessage(combo, CB_SETITEMDATA, static_cast<WPARAM>(index), zeile.abschnitt);
  }
}

std::string CAuftragKontext::GetAuftragsFilter(qv::DbParams& params, int abschnittVon, int abschnittBis,
                                               uint16_t datumVon, uint16_t datumBis, std::string_view alias) const {
  std::vector<LONG> ids;
  // Both bounds are inclusive; with sections 1, 2 and 3, a range of 2..3 takes the ids of the last
  // two rows.
  for (const Zeile& zeile : zeilen_)
    if (zeile.abschnitt >= abschnittVon && zeile.abschnitt <= abschnittBis) ids.push_back(zeile.id);
  const std::string prefix = std::string(alias) + ".";
  // The id values are appended to params first, then any dates below, which matches the order of
  // the placeholders in the condition.
  std::string condition = CSqlCursor::InCondition(prefix + DbName("#Auftrag"), ids, params);
  // A date for which CDatum reports invalid, such as 0, adds no bound on that side.
  if (CDatum(datumVon).IsValid()) {
    condition += " AND " + prefix + "Datum >= ?";
    params.emplace_back(ToDbDate(DayOf(CDatum(datumVon))));
  }
  if (CDatum(datumBis).IsValid()) {
    // The end date counts: the bound is the day after it, also beyond the packed range.
    condition += " AND " + prefix + "Datum < ?";
    params.emplace_back(ToDbDate(std::chrono::sys_days(DayOf(CDatum(datumBis))) + std::chrono::days(1)));
  }
  // This column is not prefixed with the alias.
  return condition + " AND abgerechnet = 0";
}

CBetrag CAuftragKontext::GetFestpreisSumme(int abschnittVon, int abschnittBis) const {
  int64_t sum = 0;
  for (const Zeile& zeile : zeilen_)
    if (zeile.abschnitt >= abschnittVon && zeile.abschnitt <= abschnittBis) sum += InProgramCurrency(zeile.festpreis);
  return CBetrag(sum);
}

bool CAuftragKontext::SaveFestpreis(int abschnitt, const CBetrag& betrag) {
  // Only the order's first row, the lowest section, can take a fixed price; any other section
  // answers false without writing.
  if (zeilen_.empty() || zeilen_.front().abschnitt != abschnitt) return false;
  Zeile& first = zeilen_.front();
  const CBetrag euro(InCurrency(betrag, CBetrag::kEuro), CBetrag::kEuro);
  CSqlCursor order("QVAuftrag", "ID");
  if (!order.Execute("UPDATE QVAuftrag SET Festpreis = ? WHERE ID = ?",
                     {qv::DbDecimal{euro.GetAmount()}, int64_t{first.id}}))
    return false;
  // The cached price changes only after the UPDATE succeeded, so memory and database stay the same
  // on failure.
  first.festpreis = euro;
  return true;
}

int CAuftragKontext::GetGebaeudewert() const {
  // The hundredths in the program's currency, divided by 100 through DivideRounded into whole
  // units.
  return static_cast<int>(DivideRounded(InProgramCurrency(gebaeudewert_), 100));
}

int CAuftragKontext::GetBodenwert() const { return static_cast<int>(InProgramCurrency(bodenwert_)); }

CAuftragKontext* GetAuftragKontext() { return g_kontext; }

void SetAuftragKontext(CAuftragKontext* kontext) { g_kontext = kontext; }

// Each of these three answers 0 when no context is installed.
int32_t GetAuftragId() { return g_kontext ? g_kontext->GetAuftragId() : 0; }

int GetGebaeudewert() { return g_kontext ? g_kontext->GetGebaeudewert() : 0; }

int GetBodenwert() { return g_kontext ? g_kontext->GetBodenwert() : 0; }
