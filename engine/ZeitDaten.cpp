/*
 * Keeps the time-billing groups parsed from installation-file lines, together with the office
 * groups read at start-up, and fills the groups' hours from the order's day-sheet lines.
 * InitZeitDaten resets the shared state and arms reading. ResetMitarbeitergruppen and
 * ParseMitarbeitergruppe then build the group table. ReadStundenAusTagebuechern sums each
 * employee's hours per day and per period and rounds them by the fee ordinance's flags. Each
 * line's hours and each rounding difference go to the billing group that lists the line's office
 * group. The getters, the iterator and the Sum functions then read the table.
 */
#include "engine/ZeitDaten.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/Datum.h"
#include "base/Fatal.h"
#include "base/OemText.h"
#include "data/SqlCursor.h"
#include "engine/AnsatzKopf.h"
#include "engine/AuftragKontext.h"
#include "engine/DbName.h"
#include "engine/FeeOrdinanceDescriptor.h"
#include "engine/InstallationFile.h"
#include "platform/runtime/CodePage.h"
#include "platform/runtime/Literal.h"
#include "platform/runtime/Scan.h"

using namespace qv::literals;

namespace {

// Beyond these limits, billing groups and office groups per group are refused with an installation
// error, and employees end the program with a fatal error.
constexpr size_t kMaxGruppen = 20;
constexpr size_t kMaxBuerogruppen = 40;
constexpr size_t kMaxTageszeilen = 400;
constexpr size_t kNameLength = 16;
constexpr size_t kLangnameLength = 48;
constexpr int32_t kGruppeMitBuero1 = 4;
constexpr int32_t kGruppeK = 0x10;
constexpr int32_t kGruppeS = 0x20;
// From this data version on, a day-sheet line counts for the office group its employee is billed
// as, where one is set.
constexpr int32_t kErsteNeueDatenversion = 143;
constexpr DWORD kHelpTooMany = 30369;
// Bits of the fee ordinance's rounding flags: round each employee's day, round the whole period,
// or round inner and outer time together.
constexpr uint16_t kRoundPerDay = 1;
constexpr uint16_t kRoundPerPeriod = 2;
constexpr uint16_t kRoundTogether = 8;

// A billing group: an "MG_" line of the installation file, with its rates and the hours
// summed for it.
struct Mitarbeitergruppe {
  CString name;
  CString langname;
  CString taetigkeiten;
  // The arten bits are described in ZeitDaten.h. satz and tagegeld are in hundredths; stunden
  // holds the day-sheet durations in hundredths plus the rounding differences.
  int32_t arten = 0;
  int32_t satz = 0;
  int32_t tagegeld = 0;
  int32_t stunden = 0;
  std::vector<int32_t> buerogruppen;  // whose day-sheet hours it bills
};

// An office group: a group of employees as the office keeps them (table
// "QVMitarbeitergruppe"). A day-sheet line counts for its employee's office group, or for
// the one it is billed as; a billing group lists the office groups whose hours it bills.
struct Buerogruppe {
  CString kurzname;
  CString name;
};

// An activity type of the day sheets (table "QVTätigkeitsart").
struct Taetigkeitsart {
  CString kurzname;
  CString name;
  bool auftragsbezogen = false, aussen = false, sperreIgnorieren = false, besonders = false;
};

// One employee's sums while the day sheets are read.
struct Tageszeile {
  int32_t mitarbeiter = 0;
  // tag is the day whose hours the tag fields hold, and the summe fields take each closed day. The
  // gruppe fields keep the office group of the employee's last line on each side; that group
  // receives the rounding differences.
  uint16_t tag = 0;
  int32_t tagAussen = 0, tagInnen = 0;
  int32_t summeAussen = 0, summeInnen = 0;
  int32_t gruppeAussen = 0, gruppeInnen = 0;
};

struct State {
  std::vector<Mitarbeitergruppe> gruppen;
  // The position of NextMitarbeitergruppe in gruppen.
  size_t iterator = 0;
  std::map<int32_t, Buerogruppe> buerogruppen;
  std::map<int32_t, Taetigkeitsart> taetigkeitsarten;
  std::vector<Tageszeile> zeilen;
  // Read from the database once per State; InitZeitDaten and FreeZeitDaten clear it.
  std::optional<int64_t> datenversion;
  // While armed is false, ReadStundenAusTagebuechern does nothing. In mode, bit 1 admits ordinary
  // lines and bit 2 admits lines marked besonders.
  bool armed = false;
  int mode = 0;
};

State g_state;

// aussen 0 gives kGruppeInnen (1), and 1 gives kGruppeAussen (2).
int32_t SideMask(int aussen) { return aussen + 1; }

// A line the parser cannot read at all fails the section's selection.
int SyntaxError(int) { return kGruppeSyntaxfehler; }

// Answers the first group in table order that has any bit of the mask and matches the name's first
// 16 characters.
Mitarbeitergruppe* Find(std::string_view name, int32_t mask, bool complain) {
  const std::string_view shortName = name.substr(0, kNameLength);
  for (Mitarbeitergruppe& gruppe : g_state.gruppen)
    if ((gruppe.arten & mask) != 0 && std::string_view(gruppe.name) == shortName) return &gruppe;
  if (complain) ShowInstallationError("KO-Mitarbeitergruppe %.16s nicht gefunden", shortName);
  return nullptr;
}

std::string_view TrimBlanks(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  // A text of only blanks and tabs gives an empty view.
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The fields between the separator, a separator inside double quotes not counting.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> fields;
  bool quoted = false;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    // Quotes stay in the fields. For example, a;"b;c";d splits into a, "b;c" and d, and an empty
    // text gives one empty field.
    if (text[i] == '"') quoted = !quoted;
    if (text[i] == separator && !quoted) {
      fields.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  fields.push_back(text.substr(start));
  return fields;
}

// A decimal number with a decimal point and nothing but blanks after it, as hundredths.
std::optional<int32_t> ReadAmount(std::string_view text) {
  int64_t hundredths = 0;
  // Example: "12.50" gives 1250. Trailing text other than blanks, an overflow or a value outside
  // int32 answers nothing.
  const qv::ScanResult scan = qv::ScanFixed(text, hundredths, 2, {.skipBlanks = true});
  if (!scan.ok || scan.overflow || !TrimBlanks(text.substr(scan.end)).empty() || hundredths > INT32_MAX ||
      hundredths < INT32_MIN)
    return std::nullopt;
  return static_cast<int32_t>(hundredths);
}

std::optional<int32_t> FindBuerogruppe(std::string_view kurzname) {
  // Compares the first four characters without case in code page 1252. The map runs by ascending
  // ID, so the lowest ID wins among equal short names.
  for (const auto& [id, gruppe] : g_state.buerogruppen)
    if (qv::EqualNoCase1252(std::string_view(gruppe.kurzname).substr(0, 4), kurzname.substr(0, 4))) return id;
  return std::nullopt;
}

// The first group of the side listing the office group, else the side's catch-all group.
void AddToGroups(int32_t buerogruppe, int aussen, int32_t dauer) {
  const int32_t side = SideMask(aussen);
  // Only the first matching group takes the hours. The catch-all lookup shows an error when the
  // side has no "-" group.
  for (Mitarbeitergruppe& gruppe : g_state.gruppen)
    if ((gruppe.arten & side) != 0 &&
        std::find(gruppe.buerogruppen.begin(), gruppe.buerogruppen.end(), buerogruppe) != gruppe.buerogruppen.end()) {
      gruppe.stunden += dauer;
      return;
    }
  if (Mitarbeitergruppe* andere = Find("-", side, true)) andere->stunden += dauer;
}

// What rounds x up to a multiple of the unit.
int32_t RoundUpDifference(int32_t x, int32_t unit) { return unit == 0 ? 0 : unit - (x + unit - 1) % unit - 1; }

// Rounds the pair of sums up to the edition's units and credits the differences to the
// line's groups.
void Round(int32_t& aussen, int32_t& innen, const Tageszeile& zeile) {
  // Without a fee ordinance, nothing is rounded.
  const FeeOrdinanceDescriptor* descriptor = GetFeeOrdinance();
  if (!descriptor) return;
  const auto& [flags, unitAussen, unitInnen, reserved] = descriptor->parameters.timeRounding;
  // Applies only when both sides are non-zero. The sum is rounded with the outside unit, and the
  // whole difference goes to the larger side (to the inside on a tie). Example: aussen 130, innen
  // 100 and unit 25 give a sum of 230, which needs 20, so aussen becomes 150.
  if ((flags & kRoundTogether) && aussen != 0 && innen != 0) {
    const int32_t difference = RoundUpDifference(aussen + innen, unitAussen);
    if (aussen > innen) {
      aussen += difference;
      AddToGroups(zeile.gruppeAussen, 1, difference);
    } else {
      innen += difference;
      AddToGroups(zeile.gruppeInnen, 0, difference);
    }
    return;
  }
  // Example: 130 with unit 25 gains 25 - (154 % 25) - 1 = 20, and a unit of 0 leaves the side as
  // it is. The differences also go to the groups, so the group hours match the rounded sums.
  const int32_t differenceAussen = RoundUpDifference(aussen, unitAussen);
  const int32_t differenceInnen = RoundUpDifference(innen, unitInnen);
  aussen += differenceAussen;
  innen += differenceInnen;
  if (differenceAussen != 0) AddToGroups(zeile.gruppeAussen, 1, differenceAussen);
  if (differenceInnen != 0) AddToGroups(zeile.gruppeInnen, 0, differenceInnen);
}

uint16_t Flags() {
  const FeeOrdinanceDescriptor* descriptor = GetFeeOrdinance();
  // The first timeRounding entry holds the rounding flags.
  return descriptor ? descriptor->parameters.timeRounding[0] : 0;
}

void CloseDay(Tageszeile& zeile) {
  // Per-day rounding must happen before the day is added to the period sums and cleared.
  if (Flags() & kRoundPerDay) Round(zeile.tagAussen, zeile.tagInnen, zeile);
  zeile.summeAussen += zeile.tagAussen;
  zeile.summeInnen += zeile.tagInnen;
  zeile.tagAussen = zeile.tagInnen = 0;
}

Tageszeile& LineOf(int32_t mitarbeiter, uint16_t tag) {
  // Lines are looked up by employee only; tag is set at creation and afterwards changed by
  // ReadTagebuecher. The reference stays valid until another line is added. The 401st employee
  // ends the program with a fatal error.
  for (Tageszeile& zeile : g_state.zeilen)
    if (zeile.mitarbeiter == mitarbeiter) return zeile;
  if (g_state.zeilen.size() == kMaxTageszeilen) FatalError(kHelpTooMany, "zu viele Mitarbeiter");
  return g_state.zeilen.emplace_back(Tageszeile{.mitarbeiter = mitarbeiter, .tag = tag});
}

int64_t Datenversion() {
  // Reads the Wert of the parameter row named Datenversion; without that row the version is 0.
  if (!g_state.datenversion) {
    CSqlCursor parameter("QVParameter");
    int64_t version = 0;
    if (parameter.SelectFirst("Wert", "Name = ?", {std::string("Datenversion")}))
      qv::ScanInteger(parameter.GetColumnText(1), version, {.skipBlanks = true});
    g_state.datenversion = version;
  }
  return *g_state.datenversion;
}

void ReadTagebuecher(uint16_t von, uint16_t bis) {
  const CAuftragKontext* kontext = GetAuftragKontext();
  if (!kontext) return;
  const std::string taetigkeitsart = DbName("QVTätigkeitsart"_cp);
  const std::string taetigkeitsartRef = DbName("#Tätigkeitsart"_cp);
  const std::string table = "QVTagezeile INNER JOIN QVMitarbeiter ON QVTagezeile." + DbName("#Mitarbeiter") +
                            " = QVMitarbeiter.ID INNER JOIN " + taetigkeitsart + " ON QVTagezeile." +
                            taetigkeitsartRef + " = " + taetigkeitsart + ".ID";
  // Both choices name the column after the office-group field, so the column numbers below stay
  // the same.
  const std::string buerogruppe =
      Datenversion() < kErsteNeueDatenversion
          ? "QVMitarbeiter." + DbName("#Mitarbeitergruppe")
          : "COALESCE(" + DbName("#Mitarbeitergruppe#abrechnen_als") + ", QVMitarbeiter." +
                DbName("#Mitarbeitergruppe") + ") " + DbName("#Mitarbeitergruppe");
  const std::string columns = "Datum, " + DbName("#Mitarbeiter") + ", " + DbName("Soll#Dauer") + ", " + buerogruppe +
                              ", aussen, besonders, " + taetigkeitsartRef;
  qv::DbParams params;
  const std::string condition =
      kontext->GetAuftragsFilter(params, GetKopfAbschnittVon(), GetKopfAbschnittBis(), von, bis, "QVTagezeile");
  CSqlCursor rows(table);
  if (!rows.Select(columns, condition, params)) return;
  while (rows.MoveNext() == SQL_OK) {
    const uint16_t datum = rows.GetColumnDatum(1);
    int64_t dauer = 0;
    // The duration text is read with two decimals, as hundredths.
    qv::ScanFixed(rows.GetColumnText(3), dauer, 2, {.skipBlanks = true});
    const int32_t gruppe = rows.GetLong(4);
    const bool aussen = rows.GetLong(5) != 0;
    const bool besonders = rows.GetLong(6) != 0;
    Tageszeile& zeile = LineOf(rows.GetLong(2), datum);
    // A line of a new date first closes the employee's open day. So per-day rounding happens at
    // each change of date in the order the rows arrive.
    if (zeile.tag != datum) {
      CloseDay(zeile);
      zeile.tag = datum;
    }
    // The mode test comes after the day change, so a skipped line still closes the previous day.
    if (!(g_state.mode & (besonders ? 2 : 1))) continue;
    if (aussen) {
      zeile.tagAussen += static_cast<int32_t>(dauer);
      zeile.gruppeAussen = gruppe;
    } else {
      zeile.tagInnen += static_cast<int32_t>(dauer);
      zeile.gruppeInnen = gruppe;
    }
    // The group gets the unrounded duration at once; the rounding differences follow from CloseDay
    // and Round.
    AddToGroups(gruppe, aussen ? 1 : 0, static_cast<int32_t>(dauer));
  }
  // Closes every employee's last day, so per-day rounding covers that day too.
  for (Tageszeile& zeile : g_state.zeilen) CloseDay(zeile);
}

}  // namespace

void InitZeitDaten() {
  // Also clears the group table, the cached data version and the mode.
  g_state = State{};
  CSqlCursor groups("QVMitarbeitergruppe", "ID");
  if (groups.Select("ID, Kurzname, Name"))
    while (groups.MoveNext() == SQL_OK)
      g_state.buerogruppen[groups.GetLong(1)] = {groups.GetColumnText(2), groups.GetColumnText(3)};
  CSqlCursor activities(DbName("QVTätigkeitsart"_cp), "ID");
  if (activities.Select("ID, Kurzname, Name, auftragsbezogen, aussen, SperreIgnorieren, besonders"))
    while (activities.MoveNext() == SQL_OK)
      g_state.taetigkeitsarten[activities.GetLong(1)] = {activities.GetColumnText(2), activities.GetColumnText(3),
                                                         activities.GetLong(4) != 0, activities.GetLong(5) != 0,
                                                         activities.GetLong(6) != 0, activities.GetLong(7) != 0};
  g_state.armed = true;
}

void FreeZeitDaten() { g_state = State{}; }

void ResetMitarbeitergruppen() {
  g_state.gruppen.clear();
  // Both catch-all groups are named "-", with long name "Andere", no activities, and rate and per
  // diem 0. A later "-/I" or "-/A" line replaces the matching one.
  ParseMitarbeitergruppe("-/I=Andere;;0;0");
  ParseMitarbeitergruppe("-/A=Andere;;0;0");
}

int ParseMitarbeitergruppe(std::string_view text) {
  CString converted(TrimBlanks(text));
  // Parsing works on the converted text, while the error messages show the line as it was given.
  AnsiToOemEuro(converted);
  const std::string_view line(converted);
  // Format: name/kinds=long name;activities;rate;per diem, optionally followed by ;office groups
  // separated by commas.
  const size_t equals = line.find('=');
  if (equals == std::string_view::npos || equals == 0)
    return SyntaxError(ShowInstallationError("Syntaxfehler in Position: '%s' der Steuerdatei, Zeichen '='", text));
  const std::vector<std::string_view> head = Split(line.substr(0, equals), '/');
  if (head.size() != 2)
    return SyntaxError(ShowInstallationError("Syntaxfehler in Position: '%s' der Steuerdatei, Zeichen '/'", text));
  const std::vector<std::string_view> fields = Split(line.substr(equals + 1), ';');
  if (fields.size() >= 6) {
    CString first(fields[0]);
    OemToAnsiEuro(first);
    return SyntaxError(
        ShowInstallationError("Syntaxfehler in Position: '%s' der Steuerdatei, zu viele Trennzeichen", first));
  }
  // A line of fewer than four fields is skipped with -1, and no error is shown.
  if (fields.size() < 4) return -1;

  Mitarbeitergruppe gruppe;
  gruppe.name = CString(head[0].substr(0, kNameLength));
  // The kind letters are case-sensitive, and other letters are ignored. The catch-all test below
  // uses the untruncated name.
  for (const char letter : head[1]) {
    if (letter == 'I') gruppe.arten |= kGruppeInnen;
    if (letter == 'A') gruppe.arten |= kGruppeAussen;
    if (letter == 'K') gruppe.arten |= kGruppeK;
    if (letter == 'S') gruppe.arten |= kGruppeS;
  }
  if (head[0] == "-") gruppe.arten |= kGruppeAndere;
  gruppe.langname = CString(fields[0].substr(0, kLangnameLength));
  gruppe.taetigkeiten = CString(fields[1]);
  const std::optional<int32_t> satz = ReadAmount(fields[2]);
  // A bad rate or per diem drops the line and answers the result of the error display.
  if (!satz) return ShowInstallationError("Syntaxfehler in Stundensatzangabe: %s", fields[2]);
  const std::optional<int32_t> tagegeld = ReadAmount(fields[3]);
  if (!tagegeld) return ShowInstallationError("Syntaxfehler in Tagegeldangabe: %s", fields[3]);
  gruppe.satz = *satz;
  gruppe.tagegeld = *tagegeld;
  if (fields.size() == 5) {
    for (const std::string_view item : Split(fields[4], ',')) {
      // Each short name is converted back before it is compared with the office groups read at
      // start-up.
      CString kurzname(TrimBlanks(item));
      OemToAnsiEuro(kurzname);
      const std::optional<int32_t> id = FindBuerogruppe(kurzname);
      if (!id) {
        ShowInstallationError("Mitarbeitergruppe %s in Zeile \"%s/%s...\" nicht gefunden", kurzname, head[0], head[1]);
        continue;
      }
      // An unknown short name is shown and skipped, but the 41st known one drops the whole line.
      if (gruppe.buerogruppen.size() == kMaxBuerogruppen)
        return ShowInstallationError("Zu viele QV-Mitarbeitergruppen");
      gruppe.buerogruppen.push_back(*id);
      // kGruppeAussen is already set here, because the kind letters are read before the field
      // list.
      if (*id == 1 && (gruppe.arten & kGruppeAussen)) gruppe.arten |= kGruppeMitBuero1;
    }
  }
  const int32_t sides = gruppe.arten & (kGruppeInnen | kGruppeAussen);
  for (Mitarbeitergruppe& old : g_state.gruppen)
    if (old.name == gruppe.name && (old.arten & sides) != 0) {
      old = std::move(gruppe);
      return 0;
    }
  if (g_state.gruppen.size() == kMaxGruppen) return ShowInstallationError("Zu viele KO-Mitarbeitergruppen");
  g_state.gruppen.push_back(std::move(gruppe));
  return 0;
}

int32_t NextMitarbeitergruppe(CString& name, CString& langname, CString& taetigkeiten, int32_t& stunden,
                              int32_t& satz, bool restart) {
  // The iterator position is shared by all callers; restart sets it back to the first group.
  if (restart) g_state.iterator = 0;
  if (g_state.iterator >= g_state.gruppen.size()) return 0;
  const Mitarbeitergruppe& gruppe = g_state.gruppen[g_state.iterator++];
  name = gruppe.name;
  langname = gruppe.langname;
  taetigkeiten = gruppe.taetigkeiten;
  stunden = gruppe.stunden;
  satz = gruppe.satz;
  return gruppe.arten;
}

int32_t GetMitarbeitergruppeStunden(std::string_view name, int aussen) {
  // Each getter uses the first group of that name on the side; a missing group is shown and
  // answers 0 or an empty text.
  const Mitarbeitergruppe* gruppe = Find(name, SideMask(aussen), true);
  return gruppe ? gruppe->stunden : 0;
}

int32_t GetMitarbeitergruppeSatz(std::string_view name, int aussen) {
  const Mitarbeitergruppe* gruppe = Find(name, SideMask(aussen), true);
  return gruppe ? gruppe->satz : 0;
}

CString GetMitarbeitergruppeTaetigkeiten(std::string_view name, int aussen) {
  const Mitarbeitergruppe* gruppe = Find(name, SideMask(aussen), true);
  return gruppe ? gruppe->taetigkeiten : CString();
}

void SetMitarbeitergruppeStunden(std::string_view name, int aussen, int32_t stunden) {
  if (Mitarbeitergruppe* gruppe = Find(name, SideMask(aussen), true)) gruppe->stunden = stunden;
}

namespace {

template <class Value>
int64_t Sum(int32_t mask, Value value) {
  int64_t sum = 0;
  for (const Mitarbeitergruppe& gruppe : g_state.gruppen)
    if ((gruppe.arten & mask) != 0 && (gruppe.arten & kGruppeAndere) == 0) sum += value(gruppe);
  return sum;
}

}  // namespace

int64_t SumStunden(int32_t mask) {
  return Sum(mask, [](const Mitarbeitergruppe& gruppe) { return int64_t{gruppe.stunden}; });
}

int64_t StundenBetrag(int32_t stunden, int32_t satz) {
  // Hours and rate in hundredths multiply to ten-thousandths. Adding ±50 and then dividing, which
  // truncates toward zero, gives hundredths with halves rounded away from zero. Example: 150 ×
  // 4575 = 686250 gives 6863, and -686250 gives -6863.
  const int64_t product = int64_t{stunden} * satz;
  return (product + (product < 0 ? -50 : 50)) / 100;
}

int64_t SumStundenBetrag(int32_t mask) {
  return Sum(mask, [](const Mitarbeitergruppe& gruppe) { return StundenBetrag(gruppe.stunden, gruppe.satz); });
}

int64_t SumStundenBetrag2(int32_t mask) {
  // Uses the per diem in place of the hourly rate.
  return Sum(mask, [](const Mitarbeitergruppe& gruppe) { return StundenBetrag(gruppe.stunden, gruppe.tagegeld); });
}

bool TestTagebuchEinlesen(bool keep) {
  // Answers the previous value of armed.
  const bool armed = g_state.armed;
  g_state.armed = keep;
  return armed;
}

void ReadStundenAusTagebuechern(int mode) {
  // When not armed, the groups keep their previous hours.
  if (!g_state.armed) return;
  g_state.mode = mode;
  // Clearing the lines and the hours makes each read replace the earlier one instead of adding to
  // it.
  g_state.zeilen.clear();
  for (Mitarbeitergruppe& gruppe : g_state.gruppen) gruppe.stunden = 0;
  uint16_t bis = GetKopfAbrechnenBis();
  // An open billing end (0) means today.
  if (bis == 0) {
    CDatum today;
    bis = today.SetToday();
  }
  ReadTagebuecher(GetKopfAbrechnenVon(), bis);
  // Per-period rounding runs after all days are closed; when per-day rounding is also set, both
  // apply.
  if (Flags() & kRoundPerPeriod)
    for (Tageszeile& zeile : g_state.zeilen) Round(zeile.summeAussen, zeile.summeInnen, zeile);
}
