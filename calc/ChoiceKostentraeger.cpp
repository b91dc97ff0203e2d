/*
 * Provides two combo controls for cost bearers. CChoiceKostentraeger lists the calculation's
 * bearer entries by index, builds each entry's text from the bearer's address row in whichever
 * address layout the database has, and searches them by prefix from a start set by its mode.
 * CChoiceKostentraegerInfo is a database combo that, on the newer layout, swaps in a join limited
 * to the order's bearer addresses.
 */
#include "calc/ChoiceKostentraeger.h"

#include <string_view>

#include "base/StringFunctions.h"
#include "data/DataSource.h"
#include "data/SqlCursor.h"
#include "engine/Kostentraeger.h"
#include "forms/UICommands.h"

namespace {

// The newer layout derives the five name columns from company, department and person names, so
// both layouts yield the same nine columns in the same order. The department goes to name2 for a
// company and to name5 otherwise.
constexpr std::string_view kAddressColumnsNeu =
    "Kurzname, Firma AS name1, CASE WHEN Firma IS NOT NULL THEN Abteilung ELSE NULL END AS name2, "
    "COALESCE(Vorname || ' ', '') || COALESCE(Nachname, '') AS name3, "
    "COALESCE(Vorname2 || ' ', '') || COALESCE(Nachname2, '') AS name4, "
    "CASE WHEN Firma IS NULL THEN Abteilung ELSE NULL END AS name5, "
    "Strasse || COALESCE(' ' || Hausnr, '') AS Strasse, PLZ, Ort";
constexpr std::string_view kAddressColumnsAlt = "Kurzname, Name1, Name2, Name3, Name4, Name5, Strasse, PLZ, Ort";

// The order's cost-bearer addresses (type 4): table expression, key and shown text.
constexpr std::string_view kInfoNamesNeu =
    "QVAdresse JOIN QVAuftragAdresse ON \"#Adresstyp\" = 4 AND QVAdresse.ID = QVAuftragAdresse.\"#Adresse\";"
    "QVAdresse.ID;"
    "COALESCE(' ' || Kurzname || ', ', '') || COALESCE(' ' || Vorname || ' ', '') || "
    "COALESCE(Nachname || ', ', '') || COALESCE(Abteilung || ', ', '') || "
    "COALESCE(CAST(Firma AS VARCHAR(64)) || ', ', '') || COALESCE(Strasse || ', ', '') || "
    "COALESCE(PLZ || ' ', '') || COALESCE(Ort, '')";

constexpr int kNameColumns = 7;  // before PLZ and Ort

}  // namespace

bool HasNewAddressLayout() {
  qv::DbSession* session = GetDbSession();
  // The presence of the Vorname column decides the layout; no session counts as the older one.
  return session != nullptr && session->HasColumn("QVAdresse", "Vorname");
}

// The bearer chooser.

IMPLEMENT_DYNCREATE(CChoiceKostentraeger, CChoiceCombo)

BEGIN_MESSAGE_MAP(CChoiceKostentraeger, CChoiceCombo)
  ON_WM_CREATE()
END_MESSAGE_MAP()

CChoiceKostentraeger::CChoiceKostentraeger() : CChoiceCombo(nullptr) {}

CUIWnd* CChoiceKostentraeger::CreateUIObject() { return new CChoiceKostentraeger; }

int CChoiceKostentraeger::OnCreate(LPCREATESTRUCT create) {
  const int result = CChoiceCombo::OnCreate(create);
  // Without a CreatePara property, or with one naming neither mode, the bearers-only mode stays.
  mode_ = kBearersOnly;
  if (const std::optional<CString> para = GetProperty("CreatePara")) {
    if (para->Find(",TEILUNG,") >= 0)
      mode_ = kTeilung;
    else if (para->Find(",ALLE,") >= 0)
      mode_ = kAlle;
  }
  // The layout is the database's for the whole run: asked once, not per entry.
  adresseNeu_ = HasNewAddressLayout();
  return result;
}

CString CChoiceKostentraeger::EntryText(int index) const {
  // Negative indexes are the special entries: -2 and -1 get fixed texts, the text for -1 depending
  // on the mode.
  if (index == -2) return "aufgeteilt";
  if (index == -1) return mode_ == kAlle ? "alle" : "anteilig";
  if (index < -2) return CString();  // stored keys can name anything
  const int32_t adresse = GetKostentraegerAdresse(index + 1);
  if (adresse == 0) return CString();
  CSqlCursor cursor("QVAdresse", "ID");
  cursor.SelectFirst(adresseNeu_ ? kAddressColumnsNeu : kAddressColumnsAlt, "ID = ?", {int64_t{adresse}});
  CString text;
  // The text starts with the 1-based bearer number and a tab, so index 0 begins "1\t".
  text.Format("%ld\t", static_cast<int32_t>(index + 1));
  // Columns 1 to 7 are the name parts. Empty ones are skipped, and line breaks inside one become
  // commas, so each part ends in ", " before postal code and town.
  for (int column = 1; column <= kNameColumns; ++column) {
    CString part = cursor.GetColumnText(column);
    if (part.IsEmpty()) continue;
    part.Replace("\r\n", ", ");
    text += part;
    text += ", ";
  }
  text += cursor.GetColumnText(kNameColumns + 1);
  text += ' ';
  text += cursor.GetColumnText(kNameColumns + 2);
  return text.Left(kLongestEntryText);
}

bool CChoiceKostentraeger::FetchFirst(const char* search, CString& foundText, int32_t& foundKey) {
  if (search) {
    // The mode's value is the first index searched, so a mode below 0 also offers the special
    // entries at -2 and -1.
    searchPosition_ = mode_;
    return FetchNext(search, foundText, foundKey);
  }
  // Without a search, the caller's key is a 1-based bearer number; its text is looked up, and true
  // is answered even when that text is empty.
  foundText = EntryText(foundKey - 1);
  return true;
}

bool CChoiceKostentraeger::FetchNext(const char* search, CString& foundText, int32_t& foundKey) {
  const std::string_view wanted = search ? search : "";
  const int count = GetKostentraegerAnzahl();
  while (searchPosition_ < count) {
    // searchPosition_ moves past each entry tried, so the next FetchNext resumes after the last
    // match.
    const int index = searchPosition_++;
    CString text = EntryText(index);
    // Compares the first wanted.size() characters of the entry text, which starts with the bearer
    // number and a tab.
    if (StrNICmpString(text, wanted, static_cast<int>(wanted.size())) == 0) {
      foundText = std::move(text);
      foundKey = index + 1;
      return true;
    }
  }
  return false;
}

void CChoiceKostentraeger::OnCmd(CZANCmd& cmd) {
  if (cmd.IsHandled()) return;
  if (cmd.GetId() == kCmdFormatWert) {
    auto& format = static_cast<CZANCmd_OnFormatWert&>(cmd);
    // An empty value keeps the default text; the result is 0 either way.
    if (!format.value.IsEmpty()) {
      int32_t key = format.value.GetKey();
      CString text;
      if (FetchFirst(nullptr, text, key)) format.text = text;
    }
    format.SetResult(0);
    return;
  }
  CChoiceCombo::OnCmd(cmd);
}

int CChoiceKostentraeger::SetValue(const CFeldInhalt& value) {
  if (value.IsEmpty()) {
    ClearSelection();
    return 0;
  }
  const int32_t key = value.GetKey();
  return SelectKey(&key, true) < 0 ? 1 : 0;
}

// The address chooser.

IMPLEMENT_DYNCREATE(CChoiceKostentraegerInfo, CUIDBCombo)

BEGIN_MESSAGE_MAP(CChoiceKostentraegerInfo, CUIDBCombo)
  ON_WM_CREATE()
END_MESSAGE_MAP()

CUIWnd* CChoiceKostentraegerInfo::CreateUIObject() { return new CChoiceKostentraegerInfo; }

int CChoiceKostentraegerInfo::OnCreate(LPCREATESTRUCT create) {
  const int result = CUIDBCombo::OnCreate(create);
  // The older layout keeps the description's own names.
  if (HasNewAddressLayout()) SetNames(qv::SplitDBComboNames(kInfoNamesNeu));
  return result;
}
