/*
 * Keeps the VAT choices installed by the shell and fills script variables for the VAT and
 * prepayment keyword providers. The choices live in statics that are created on first use, and an
 * empty function falls back to rate 0, the normal kind, or false. Each provider gets an index and
 * answers a bool. The rate comes from the header's VAT choice, and the prepayment providers total
 * or pick records from the prepayment list and store the amounts negated.
 */
#include "engine/VatProviders.h"

#include <string>

#include "base/Datum.h"
#include "base/NumberFunctions.h"
#include "engine/AnsatzKopf.h"
#include "engine/DocumentJob.h"
#include "engine/FibuKonten.h"
#include "engine/InstallationFile.h"
#include "engine/ScriptVariable.h"
#include "engine/VzaRecord.h"
#include "platform/runtime/CodePage.h"
#include "platform/runtime/Format.h"

namespace {

UstChoice& Choice() {
  static UstChoice choice;
  return choice;
}

UstKindChoice& KindChoice() {
  static UstKindChoice choice;
  return choice;
}

// VAT choice 0 is no VAT.
int32_t SatzOfHeader() { return GetKopfUstArt() != 0 ? GetUstSatz() : 0; }

}  // namespace

void SetUstChoice(UstChoice choice) { Choice() = std::move(choice); }

int32_t GetUstSatz() { return Choice().getUstSatz ? Choice().getUstSatz() : 0; }

int GetUstKind() { return Choice().getUstKind ? Choice().getUstKind() : kUstKindNormal; }

bool ChooseUstSatz() { return Choice().chooseUstSatz && Choice().chooseUstSatz(); }

void SetUstKindChoice(UstKindChoice choice) { KindChoice() = std::move(choice); }

bool ChooseUstSatzOfKind(int answer, int kind) { return KindChoice() && KindChoice()(answer, kind); }

bool UST(int index) {
  // The account set's VAT position is marked before its base is read; without an account set the
  // base is 0.
  FibuKonten* konten = GetCurrentFibuKonten();
  if (konten) konten->SetUstPosition();
  SetScriptBetrag('w', konten ? konten->GetUstBasis() : 0);
  // k is -8 for the reduced kind and -1 otherwise; p is 0 on a delivery note.
  SetScriptNumber('k', GetUstKind() == kUstKindReduced ? -8 : -1);
  SetScriptBetrag('p', IsLieferschein() ? 0 : SatzOfHeader());
  // The paragraph text is converted from Windows-1252 to code page 850; only index 0 answers true.
  SetScriptString('t', qv::ConvertCodePage(std::string(static_cast<std::string_view>(GetInstallationString("UST_PARAGRAPH"))),
                                           qv::CodePage::Cp1252, qv::CodePage::Cp850));
  return index == 0;
}

bool UST_NACH(int index) {
  // s and t are set inside the loop, so with no records they keep earlier values while u becomes
  // 0.
  if (index > 0) return false;
  const int32_t satz = SatzOfHeader();
  SetScriptBetrag('p', satz);
  int64_t netto = 0;
  int64_t ust = 0;
  int64_t nachUst = 0;
  for (const CVzaRecord& record : GetVzaListe()) {
    netto += record.GetNetto();
    ust += record.GetUst();
    // Each record's net, narrowed to int32_t, goes through MulPercent with the rate and then with
    // 1, and the results are summed.
    nachUst += MulPercent(MulPercent(static_cast<int32_t>(record.GetNetto()), satz), 1);
    SetScriptBetrag('s', -netto);
    SetScriptBetrag('t', -ust);
  }
  SetScriptBetrag('u', -nachUst);
  return true;
}

// Ignores the index and answers true; with an empty list s and t become 0.
bool VZA_ALL(int /*index*/) {
  int64_t netto = 0;
  int64_t ust = 0;
  for (const CVzaRecord& record : GetVzaListe()) {
    netto += record.GetNetto();
    ust += record.GetUst();
  }
  SetScriptBetrag('s', -netto);
  SetScriptBetrag('t', -ust);
  return true;
}

bool VZA_EINZEL(int index) {
  const std::vector<CVzaRecord>& list = GetVzaListe();
  // Indexes outside the list, negative ones included, answer false.
  if (index < 0 || static_cast<size_t>(index) >= list.size()) return false;
  const CVzaRecord& record = list[static_cast<size_t>(index)];
  SetScriptBetrag('s', -record.GetNetto());
  SetScriptBetrag('t', -record.GetUst());
  SetScriptString('n', qv::Format("%ld", static_cast<long>(record.nummer)));
  SetScriptString('d', std::string(static_cast<std::string_view>(CDatum(record.datum).Format())));
  SetScriptNumber('a', record.vorgangsart);
  return true;
}
