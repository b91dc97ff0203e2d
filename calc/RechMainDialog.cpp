#include "calc/RechMainDialog.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string_view>
#include <utility>

#include "base/MessageBeep.h"
#include "base/MsgPipe.h"
#include "base/StringFunctions.h"
#include "calc/AnsatzAnzeige.h"
#include "calc/FieldSigns.h"
#include "calc/ZeitDialog.h"
#include "calc/ZeitRecord.h"
#include "controls/UIDBCombo.h"
#include "engine/AnsatzBlocks.h"
#include "engine/AnsatzKopf.h"
#include "engine/AuftragKontext.h"
#include "engine/EngineServices.h"
#include "engine/FeeOrdinanceDescriptor.h"
#include "engine/InstallationFile.h"
#include "engine/Kostentraeger.h"
#include "engine/NekoListe.h"
#include "engine/RechAnsatz.h"
#include "engine/VatProviders.h"
#include "engine/ZeitDaten.h"
#include "forms/UICommands.h"
#include "forms/ZANCmd.h"
#include "platform/mfc/ComboBox.h"
#include "platform/runtime/Literal.h"
#include "platform/win32/WindowAttributes.h"
#include "platform/win32/WindowStyles.h"

using namespace qv::literals;

namespace {

constexpr int kAuftragNummerLength = 40;
constexpr size_t kObjektLength = 60;
// Kilometre costs per trip and unit of distance, in hundredths.
constexpr int64_t kKmSatz = 200;
// Day sheets: every activity.
constexpr int kTagebuchAlle = 1;
// Employee groups: kind "K" counts towards the travel days; mask 3 are inside and outside.
constexpr int32_t kGruppeReise = 16;
constexpr int32_t kGruppeInnenAussen = kGruppeInnen | kGruppeAussen;
constexpr int kUstKeine = 0;
constexpr int kUstNormal = 1;
constexpr int kUstReduziert = 2;
constexpr int kAnswerNewRate = 0;

// The fields the clerk edits, in the order a discard takes their kept values over again:
// order and calculation first, since they load what the others belong to.
constexpr std::array kEditedFields{
    CRechMainDialog::kAuftrag,      CRechMainDialog::kAnsatzNummer, CRechMainDialog::kAnsatzName,
    CRechMainDialog::kSchalter4,    CRechMainDialog::kKostentraeger, CRechMainDialog::kAbschnittVon,
    CRechMainDialog::kAbschnittBis, CRechMainDialog::kAbrechnenVon, CRechMainDialog::kAbrechnenBis,
    CRechMainDialog::kFahrten,      CRechMainDialog::kNekoAnzahl,   CRechMainDialog::kKmKosten,
    CRechMainDialog::kNebenkosten,  CRechMainDialog::kReisekosten,  CRechMainDialog::kUE,
    CRechMainDialog::kUN,           CRechMainDialog::kOeRF,         CRechMainDialog::kEuro,
    CRechMainDialog::kUstArt,       CRechMainDialog::kFestpreis};

bool SameValue(const CFeldInhalt& a, const CFeldInhalt& b) {
  return a.IsEmpty() == b.IsEmpty() && a.GetKey() == b.GetKey() && a.GetText() == b.GetText();
}

CRechMainDialog::AnsatzLoader& Loader() {
  static CRechMainDialog::AnsatzLoader loader;
  return loader;
}

int LoadAnsatz(int32_t nummer) { return Loader() ? Loader()(nummer) : 1; }

int32_t Saturated(int64_t value) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

int32_t KmKosten(int64_t fahrten) {
  const CAuftragKontext* kontext = GetAuftragKontext();
  return Saturated(fahrten * (kontext ? kontext->GetEntfernung() : 0) * kKmSatz);
}

bool FestpreisEditierbar() { return GetInstallationFlag("FP_EDIERBAR", false); }

void Error(std::string_view text) { CTMsgPipeHandler::GetCurrent().Error("%s", text); }

void BeepingMessage(std::string_view text) { PrintMessageBeep("%s", text); }

// What the calculation bills for time: the rows of its time blocks, hours at their rates.
// While it has no time block, the day sheets' hours of the inside and outside groups at
// their rates, which a new time block takes over.
int64_t StundenBetragDesAnsatzes() {
  const CRechAnsatz* ansatz = GetCurrentRechAnsatz();
  bool anyBlock = false;
  int64_t betrag = 0;
  if (ansatz) {
    ansatz->ForEachBlock(CZeitDialog::kBlockType, [&](const uint8_t* data) {
      anyBlock = true;
      zeitAbrechnung_t record;
      std::copy_n(data, zeitAbrechnung_t::kSize, record.Bytes().begin());
      for (size_t row = 0; row < record.RowsInUse(); ++row)
        betrag += StundenBetrag(static_cast<int32_t>(record.GetNumber(zeitAbrechnung_t::Stunden(row))),
                                static_cast<int32_t>(record.GetNumber(zeitAbrechnung_t::Satz(row))));
    });
  }
  return anyBlock ? betrag : SumStundenBetrag(kGruppeInnenAussen);
}

// While the form's own handlers run, they write the fields: a refresh they cause does not
// write them again.
class HandlerScope {
 public:
  explicit HandlerScope(int& depth) : depth_(depth) { ++depth_; }
  ~HandlerScope() { --depth_; }
  HandlerScope(const HandlerScope&) = delete;
  HandlerScope& operator=(const HandlerScope&) = delete;

 private:
  int& depth_;
};

// A completed change of the VAT choice or a section takes effect without leaving the
// field: what it resets (the sections' trips and travel costs) shows at once.
bool TakesEffectAtOnce(int control) {
  return control == CRechMainDialog::kUstArt || control == CRechMainDialog::kAbschnittVon ||
         control == CRechMainDialog::kAbschnittBis;
}

CString ObjektText(const CAuftragKontext& kontext) {
  CString text = kontext.GetObjekt().Left(static_cast<int>(kObjektLength));
  if (!text.IsEmpty() && !kontext.GetLage().IsEmpty()) text += " / ";
  return text + kontext.GetLage();
}

}  // namespace

void CRechMainDialog::SetAnsatzLoader(AnsatzLoader loader) { Loader() = std::move(loader); }

CUIWnd* CRechMainDialog::CreateUIObject() { return new CRechMainDialog; }

CRechMainDialog::~CRechMainDialog() { SetAnsatzReload(nullptr); }

BOOL CRechMainDialog::OnInitDialog() {
  const BOOL result = CWRechDialog::OnInitDialog();
  ::SetWindowLongPtr(GetSafeHwnd(), GWLP_ID, kPaneId);
  SetChildAccess(kFestpreis, FestpreisEditierbar() ? 3 : 2);
  auftragCombo_ = dynamic_cast<CUIDBCombo*>(FindChild(kAuftrag + 100));
  abschnittVonCombo_ = dynamic_cast<CComboBox*>(FindChild(kAbschnittVon + 100));
  abschnittBisCombo_ = dynamic_cast<CComboBox*>(FindChild(kAbschnittBis + 100));
  if (const CAuftragKontext* kontext = GetAuftragKontext()) SetChildString(kAuftrag, kontext->GetAuftragNummer());
  SetAnsatzReload([this] { ReloadAnsatz(); });
  KeepFieldValues();
  return result;
}

void CRechMainDialog::OnCancel() {
  if (IsFormModified() && DiscardChanges()) PutBackFieldValues();
}

void CRechMainDialog::KeepFieldValues() {
  keptValues_.clear();
  for (const int control : kEditedFields) {
    CUIWnd* field = FindChild(control + 100);
    if (field == nullptr) continue;
    CFeldInhalt value;
    field->GetFieldValue(value);
    keptValues_.emplace_back(control, value);
  }
  // Only the mark of a change goes: a text not yet taken over (a refused one) stays pending.
  CZANCmd_SetUIFlags unmark(0, kUIModified);
  BroadcastZanCmd(unmark, GetCWnd());
  DispatchCmd(*this, unmark);
}

void CRechMainDialog::PutBackFieldValues() {
  // A handler that shows another calculation keeps that one's values meanwhile.
  const std::vector<std::pair<int, CFeldInhalt>> kept = std::move(keptValues_);
  for (const auto& [control, value] : kept) {
    CUIWnd* field = FindChild(control + 100);
    if (field == nullptr) continue;
    CFeldInhalt now;
    field->GetFieldValue(now);
    if (SameValue(now, value)) continue;
    field->SetFieldValue(value);
    OnMainFieldChanged(control);
  }
  KeepFieldValues();
}

void CRechMainDialog::FollowAnsatz() {
  // The VAT check UpdateFields runs ends as every handler does: a single bearer that
  // changed is taken over there. What the side dialog stored is no change of the form's.
  if (handlerDepth_ != 0 || GetSafeHwnd() == nullptr) return;
  UpdateFields(0);
  KeepFieldValues();
}

void CRechMainDialog::OnCmd(CZANCmd& cmd) {
  auto* notify = dynamic_cast<CZANCmdChildNotify*>(&cmd);
  const int control = notify && notify->window ? ::GetDlgCtrlID(notify->window) - 100 : 0;
  if (!cmd.IsHandled() && cmd.GetId() == kNotifyModifyComplete && TakesEffectAtOnce(control)) {
    CommitFocusChange(::GetFocus(), false);
    CWRechDialog::OnCmd(cmd);
    // A text the field refused was shown as its input error and keeps the focus there; a
    // choice the handler refuses goes back to the field too. Either stays pending, so the
    // command's check or the close that meets it stops there (the clerk reads why before
    // anything is written); the next take-over takes the value in force it shows now.
    const CUIWnd* field = FindChild(control + 100);
    if (field && field->TestUIFlags(kUIDirty)) return;
    if (const int focus = OnMainFieldChanged(control)) {
      if (CUIWnd* refused = FindChild(focus + 100)) refused->SetUIFlags(kUIDirty);
      SetFocusToChild(focus);
    }
    return;
  }
  CWRechDialog::OnCmd(cmd);
  // The flag check boxes act when clicked, not when left.
  if (cmd.GetId() == kNotifyClicked && control >= kUE && control <= kEuro) OnMainFieldChanged(control);
}

int CRechMainDialog::OnMainFieldChanged(int control) {
  const HandlerScope scope(handlerDepth_);
  bool refresh = false;
  // Another calculation was shown (the order's and number's handlers refresh only then).
  bool shown = false;
  int focus = 0;
  switch (control) {
    case kAuftrag:
      focus = ChangeAuftrag(refresh);
      shown = refresh;
      break;
    case kAnsatzNummer:
      focus = ChangeAnsatz(refresh);
      shown = refresh;
      break;
    case kAnsatzName:
      ChangeName();
      return 0;
    case kSchalter4: {
      BOOL on = FALSE;
      GetChildBool(kSchalter4, on);
      SetKopfSchalter4(on != FALSE);
      break;
    }
    case kKostentraeger:
      focus = ChangeKostentraeger();
      refresh = true;
      break;
    case kAbschnittVon:
    case kAbschnittBis:
      focus = ChangeAbschnitt(control);
      break;
    case kAbrechnenVon:
    case kAbrechnenBis:
      focus = ChangeZeitraum(control);
      break;
    case kFahrten:
      focus = ChangeFahrten();
      refresh = true;
      break;
    case kNekoAnzahl:
    case kNebenkosten:
      focus = ChangeKopfBetrag(control);
      break;
    case kKmKosten:
    case kReisekosten:
      focus = ChangeKopfBetrag(control);
      refresh = true;
      break;
    case kUE:
    case kUN:
    case kOeRF:
    case kEuro:
      if (control == kEuro && IsNurEuro()) return 0;
      ChangeFlag(control);
      refresh = control != kOeRF;
      break;
    case kUstArt:
      focus = ChangeUstArt();
      refresh = true;
      break;
    case kFestpreis:
      focus = ChangeFestpreis();
      refresh = true;
      break;
    default:
      return 0;
  }
  // A refused value keeps its field, and the header its value.
  if (focus != 0) return focus;
  if (GetEinzigerKostentraeger() != lastKostentraeger_) TakeKostentraeger();
  UpdateFields(control);
  if (shown) KeepFieldValues();
  if (refresh) RefreshAnsatzAnzeige();
  return 0;
}

CString CRechMainDialog::ReadAuftragNummer() const {
  // What the field shows: the combo's value is a row chosen from its list, and a number
  // typed into the field chooses none.
  CString nummer;
  if (auftragCombo_) auftragCombo_->GetWindowText(nummer);
  nummer = nummer.Trim().Left(kAuftragNummerLength);
  ToUpperUmlautN(nummer.GetBuffer(), static_cast<size_t>(nummer.GetLength()));
  nummer.ReleaseBuffer();
  return nummer;
}

void CRechMainDialog::ShowAuftragNummer() {
  const CAuftragKontext* kontext = GetAuftragKontext();
  if (!kontext || !auftragCombo_) return;
  const CString& nummer = kontext->GetAuftragNummer();
  // A typed text has no row chosen: its value is empty.
  CString chosen;
  GetChildString(kAuftrag, chosen);
  if (chosen != nummer) SetChildString(kAuftrag, nummer);
  // An order the list leaves out (another firm's) has no row to choose; the field shows
  // its number all the same.
  CString shown;
  auftragCombo_->GetWindowText(shown);
  if (shown != nummer) auftragCombo_->SetWindowText(nummer);
}

int CRechMainDialog::KeepCurrentAnsatz(int control) {
  ShowAuftragNummer();
  SetChildLong(kAnsatzNummer, GetAnsatzNummer());
  return control;
}

int CRechMainDialog::TakeOverInput() {
  // Leaving a field runs its handler; a close leaves none, so the field the clerk is in is
  // taken over here.
  const HWND current = GetImpl().currentChild;
  const int control =
      current != nullptr && ::GetParent(current) == GetSafeHwnd() ? ::GetDlgCtrlID(current) - 100 : 0;
  if (FlushInput() != 0) return control != 0 ? control : -1;
  return control != 0 ? OnMainFieldChanged(control) : 0;
}

int CRechMainDialog::ChangeAuftrag(bool& refresh) {
  CAuftragKontext* kontext = GetAuftragKontext();
  if (!kontext) return 0;
  const CString nummer = ReadAuftragNummer();
  // An empty field names no order: like the number in force, it loads nothing.
  if (nummer.IsEmpty() || nummer == kontext->GetAuftragNummer()) {
    ShowAuftragNummer();
    return 0;
  }
  if (!SaveAnsatz()) return KeepCurrentAnsatz(kAuftrag);
  // A number no order has is reported by the lookup; the order in force stays, and the
  // field shows it again, so nothing refused is left to stop a command or the close.
  if (kontext->SetAuftrag(nummer) != 0) return KeepCurrentAnsatz(kAuftrag);
  ShowAuftragNummer();
  if (abschnittVonCombo_) kontext->FillAbschnittCombo(abschnittVonCombo_->GetSafeHwnd());
  if (abschnittBisCombo_) kontext->FillAbschnittCombo(abschnittBisCombo_->GetSafeHwnd());
  ShowFestpreis();
  ClearChild(kAnsatzNummer);
  return ChangeAnsatz(refresh);
}

int CRechMainDialog::ChangeAnsatz(bool& refresh) {
  int32_t nummer = 0;
  if (!ReadLong(kAnsatzNummer, nummer)) return kAnsatzNummer;
  if (nummer <= 0) nummer = -1;
  if (nummer == GetAnsatzNummer()) return 0;
  if (!SaveAnsatz()) return KeepCurrentAnsatz(kAnsatzNummer);
  if (const int focus = ShowAnsatz(nummer); focus != 0) return focus;
  refresh = true;
  return 0;
}

int CRechMainDialog::ShowAnsatz(int32_t nummer) {
  SetArtikelAusgegeben(false);
  const int loaded = LoadAnsatz(nummer);
  if (loaded == 2) return kAnsatzNummer;
  LoadKostentraeger();
  SetKopfKostentraeger(GetEinzigerKostentraeger());
  ClearKopfGeaendert();
  SetEinzigerKostentraeger(GetEinzigerKostentraeger(), 100);
  newAnsatz_ = loaded == 1;
  RecalcAfterHeaderChange(newAnsatz_);
  return 0;
}

void CRechMainDialog::ReloadAnsatz() {
  const HandlerScope scope(handlerDepth_);
  if (GetSafeHwnd() == nullptr || ShowAnsatz(GetAnsatzNummer()) != 0) return;
  if (GetEinzigerKostentraeger() != lastKostentraeger_) TakeKostentraeger();
  UpdateFields(kAnsatzNummer);
  KeepFieldValues();
  RefreshAnsatzAnzeige();
}

void CRechMainDialog::ChangeName() {
  CString name;
  GetChildString(kAnsatzName, name);
  if (name != GetAnsatzName()) SetAnsatzName(name);
}

int CRechMainDialog::ChangeKostentraeger() {
  int32_t k = 0;
  GetChildNumber(kKostentraeger, k);
  if (k == 0) {
    LoadKostentraeger();
    SetKopfKostentraeger(GetEinzigerKostentraeger());
  } else if (k > 0 && SetKopfKostentraeger(k) && !SetEinzigerKostentraeger(k, 100)) {
    Error("Programmfehler in Kostenträgerauswahl"_cp);
    return kKostentraeger;
  }
  // Only a warning: the choice stays.
  if (GetEinzigerKostentraeger() != lastKostentraeger_ && !newAnsatz_)
    Error("Kostenträgerwechsel in einem bereits vorhandenen Ansatz!"_cp);
  return 0;
}

int CRechMainDialog::ChangeAbschnitt(int control) {
  int32_t von = GetKopfAbschnittVon();
  int32_t bis = GetKopfAbschnittBis();
  GetChildLong(kAbschnittVon, von);
  GetChildLong(kAbschnittBis, bis);
  if (von > bis) {
    if (control == kAbschnittBis) {
      BeepingMessage("'Abschnitt von' darf nicht größer sein als 'Abschnitt bis'"_cp);
      SetChildLong(kAbschnittBis, GetKopfAbschnittBis());
      return kAbschnittBis;
    }
    bis = von;
  }
  const bool vonChanged = SetKopfAbschnittVon(von);
  const bool bisChanged = SetKopfAbschnittBis(bis);
  if (vonChanged || bisChanged) RecalcAfterHeaderChange(true);
  return 0;
}

int CRechMainDialog::ChangeZeitraum(int control) {
  CDatum datum;
  // An unreadable date changes nothing; an empty one is no date.
  if (const int read = GetChildDate(control, datum); read > 0) {
    ReportInputError(read);
    return control;
  }
  const bool changed =
      control == kAbrechnenVon ? SetKopfAbrechnenVon(datum.Packed()) : SetKopfAbrechnenBis(datum.Packed());
  if (changed) RecalcAfterHeaderChange(true);
  return 0;
}

int CRechMainDialog::ChangeFahrten() {
  int32_t fahrten = 0;
  if (!ReadLong(kFahrten, fahrten) || RefusedBelowZero(*this, kFahrten, fahrten)) return kFahrten;
  SetKopfFahrten(fahrten);
  SetKopfKmKosten(KmKosten(fahrten));
  // Trips and a fixed price exclude each other in the header too: the fields are written
  // back from it.
  if (fahrten != 0 && FestpreisEditierbar()) {
    ClearChild(kFestpreis);
    if (CAuftragKontext* kontext = GetAuftragKontext())
      kontext->SaveFestpreis(GetKopfAbschnittVon(), CBetrag(0, CBetrag::kEuro));
  }
  return 0;
}

int CRechMainDialog::ChangeKopfBetrag(int control) {
  int32_t value = 0;
  if (!ReadLong(control, value) || RefusedBelowZero(*this, control, value)) return control;
  switch (control) {
    case kNekoAnzahl: SetKopfNekoAnzahl(value); break;
    case kKmKosten: SetKopfKmKosten(value); break;
    case kNebenkosten: SetKopfNebenkosten(value); break;
    default: SetKopfReisekosten(value); break;
  }
  return 0;
}

void CRechMainDialog::ChangeFlag(int control) {
  BOOL on = FALSE;
  GetChildBool(control, on);
  switch (control) {
    case kUE: SetKopfUE(on != FALSE); break;
    case kUN: SetKopfUN(on != FALSE); break;
    case kOeRF: SetKopfOeRF(on != FALSE); break;
    default: SetKopfEuro(on != FALSE); break;
  }
}

int CRechMainDialog::ChangeUstArt() {
  int32_t art = 0;
  if (!ReadLong(kUstArt, art)) return kUstArt;
  if (art < kUstKeine || art > kUstReduziert) {
    BeepingMessage("Falsche Angabe");
    SetChildLong(kUstArt, GetKopfUstArt());
    return kUstArt;
  }
  if (art != kUstKeine) {
    ChooseUstSatzOfKind(kAnswerNewRate, UstKindOfKopf(art));
    if (GetUstSatz() == 0) {
      BeepingMessage(art == kUstNormal ? "Aktueller USt-Satz nicht installiert"
                                       : "Verringerter USt-Satz nicht installiert");
      // The rate of the header's choice stays the chosen one, and the field shows it.
      if (const int16_t kopf = GetKopfUstArt(); kopf != kUstKeine) ChooseUstSatzOfKind(kAnswerNewRate, UstKindOfKopf(kopf));
      SetChildLong(kUstArt, GetKopfUstArt());
      return kUstArt;
    }
  }
  SetKopfUstArt(static_cast<int16_t>(art));
  return 0;
}

int CRechMainDialog::ChangeFestpreis() {
  int32_t cents = 0;
  if (!ReadLong(kFestpreis, cents) || RefusedBelowZero(*this, kFestpreis, cents)) return kFestpreis;
  if (CAuftragKontext* kontext = GetAuftragKontext())
    kontext->SaveFestpreis(GetKopfAbschnittVon(), CBetrag(cents, CBetrag::kEuro));
  if (cents != 0 && FestpreisEditierbar()) {
    ClearChild(kFahrten);
    SetKopfFahrten(0);
    SetKopfKmKosten(0);
  }
  return 0;
}

bool CRechMainDialog::ReadLong(int control, int32_t& value) {
  const int read = GetChildLong(control, value);
  if (read == -1) value = 0;
  if (read <= 0) return true;
  ReportInputError(read);
  return false;
}

void CRechMainDialog::ShowFestpreis() {
  CBetrag summe = GetFestpreisSumme();
  summe.ToEuro();
  SetChildMoney(kFestpreis, summe.GetAmount());
}

void CRechMainDialog::RecalcAfterHeaderChange(bool recalc) {
  CNekoListe* nebenkosten = GetNekoListe();
  if (nebenkosten) nebenkosten->LoadNebenkosten(true);
  TestTagebuchEinlesen(true);
  ReadStundenAusTagebuechern(kTagebuchAlle);
  ShowFestpreis();
  const FeeOrdinanceDescriptor* descriptor = GetFeeOrdinance();
  if (nebenkosten && descriptor && descriptor->parameters.incidentalCostSwitch) nebenkosten->SetKopfSummen();
  if (recalc) RecalcReisekosten();
}

void CRechMainDialog::TakeKostentraeger() {
  SelectInstallationSectionForKostentraeger();
  lastKostentraeger_ = GetEinzigerKostentraeger();
  TestTagebuchEinlesen(true);
  ReadStundenAusTagebuechern(kTagebuchAlle);
  if (!HasAnsatzBlock(0, 0)) SetKopfUstArt(static_cast<int16_t>(GetDefaultUstArt()));
}

void CRechMainDialog::UpdateFields(int changed) {
  if (const CAuftragKontext* kontext = GetAuftragKontext()) SetChildString(kObjekt, ObjektText(*kontext));
  SetChildLong(kAnsatzNummer, GetAnsatzNummer());
  SetChildString(kAnsatzName, GetAnsatzName());
  SetChildLong(kAbschnittVon, GetKopfAbschnittVon());
  SetChildLong(kAbschnittBis, GetKopfAbschnittBis());
  for (const auto& [control, datum] : {std::pair{kAbrechnenVon, GetKopfAbrechnenVon()},
                                       std::pair{kAbrechnenBis, GetKopfAbrechnenBis()}}) {
    if (datum == 0)
      ClearChild(control);
    else
      SetChildDate(control, CDatum(datum));
  }
  SetChildBool(kOeRF, GetKopfOeRF());
  SetChildBool(kUE, GetKopfUE());
  SetChildBool(kUN, GetKopfUN());
  SetChildLong(kStundenInnen, GetMitarbeitergruppeStunden("-", 0));
  SetChildLong(kStundenAussen, GetMitarbeitergruppeStunden("-", 1));
  SetChildMoney(kStundenBetrag, StundenBetragDesAnsatzes());
  SetChildLong(kUstArt, GetKopfUstArt());
  // Every change re-checks the VAT rate.
  if (changed != kUstArt) OnMainFieldChanged(kUstArt);
  if (!IsNurEuro()) SetChildBool(kEuro, GetKopfEuro());
  SetChildLong(kNekoAnzahl, GetKopfNekoAnzahl());
  SetChildLong(kNebenkosten, GetKopfNebenkosten());
  SetChildLong(kFahrten, GetKopfFahrten());
  SetChildLong(kKmKosten, GetKopfKmKosten());
  SetChildLong(kReisekosten, GetKopfReisekosten());
  if (changed == kKostentraeger) return;
  const int32_t einziger = std::max(GetEinzigerKostentraeger(), 0);
  int32_t shown = 0;
  GetChildNumber(kKostentraeger, shown);
  if (einziger == 0 || einziger != shown || changed == kAuftrag) SetChildNumber(kKostentraeger, einziger);
}

void RecalcReisekosten() {
  const int64_t soll = GetSollstunden();
  const int64_t tage = soll > 0 ? (SumStunden(kGruppeReise) + soll - 1) / soll : 0;
  SetKopfKmKosten(KmKosten(tage));
  SetKopfReisekosten(Saturated(SumStundenBetrag2(kGruppeAussen)));
  SetKopfFahrten(Saturated(tage));
}
