/*
 * Holds the table of ordinance kinds, indexed by kind number, and builds display names from it. A
 * CKoInfo's name is looked up through FindOrdinanceKind, so a kind outside the table yields an
 * empty name, and CWinKoInfo builds on that name for kind 0. Compare orders ordinances by kind,
 * then by packed date.
 */
#include "calc/KoInfo.h"

namespace {

// The position in this array is the kind number read from stored headers, so inserting or
// reordering entries changes the name every stored kind shows.
const OrdinanceKind kKinds[] = {
    {"HO", "HOAI"},
    {"BE", "Berlin"},
    {"BW", "Baden-W\xFCrttemberg"},
    {"HE", "Hessen"},
    {"LV", "Leistungsverzeichnis"},
    {"NS", "Niedersachsen"},
    {"NW", "Nordrhein-Westfalen"},
    {"RP", "Rheinland-Pfalz"},
    {"SH", "Schleswig-Holstein"},
    {"HB", "Bremen"},
    {"ST", "Sachsen-Anhalt"},
    {"BR", "Brandenburg"},
    {"MV", "Mecklenburg-Vorpommern"},
    {"SN", "Sachsen"},
    {"SA", "Saarland"},
    {"TH", "Th\xFCringen"},
    {"GH", "Gutachterausschuss, Stadt Heilbronn"},
    {"AG", "Empfehlung der AG62"},
    {"GM", "Gutachterausschuss, Mecklenburg-Vorpommern"},
};

}  // namespace

std::span<const OrdinanceKind> OrdinanceKinds() { return kKinds; }

const OrdinanceKind* FindOrdinanceKind(int kind) {
  // A negative kind is refused before the cast, so it cannot wrap into a huge size_t and pass the
  // bound.
  return kind >= 0 && static_cast<size_t>(kind) < std::size(kKinds) ? &kKinds[kind] : nullptr;
}

CString CKoInfo::GetBezeichnung() const {
  const OrdinanceKind* kind = FindOrdinanceKind(kind_);
  if (!kind) return CString();
  return CString(kind->name) + date_.FormatPattern(", %M %j4");
}

int CKoInfo::Compare(const CSortable& other) const {
  const auto& info = static_cast<const CKoInfo&>(other);
  if (kind_ != info.kind_) return kind_ < info.kind_ ? -1 : 1;
  // Equal packed values count as the same edition, so Compare answers 0.
  if (date_.Packed() != info.date_.Packed()) return date_.Packed() < info.date_.Packed() ? -1 : 1;
  return 0;
}

CString CWinKoInfo::GetBezeichnung() const {
  CString name = CKoInfo::GetBezeichnung();
  if (GetKind() != 0) return name;
  // For example, "HOAI, Oktober 2001" becomes "Euro-Leistungsverzeichnis", while any other kind-0
  // edition gets " und LV" appended.
  if (name.Find("HOAI, Oktober 2001") >= 0) return CString("Euro-Leistungsverzeichnis");
  return name + " und LV";
}
