/*
 * Supplies the keyword table every edition shares and the providers behind its rounding, share and
 * summary keywords. Each provider takes an index, answers false when it does not apply, and
 * otherwise hands its results to the script through one-letter script variables. RundungsBetrag is
 * the core of both rounding keywords: it computes the rounding in hundredths and may spread it
 * over the current accounts, so it belongs to the run of a document or preview.
 */
#include "engine/GeneralKeywords.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "base/Datum.h"
#include "base/MoneyFunctions.h"
#include "engine/AnsatzKopf.h"
#include "engine/DocumentJob.h"
#include "engine/FeeOrdinanceDescriptor.h"
#include "engine/FibuKonten.h"
#include "engine/InstallationFile.h"
#include "engine/NekoListe.h"
#include "engine/OutputSink.h"
#include "engine/KaufArtikelPosten.h"
#include "engine/RunError.h"
#include "engine/ScriptVariable.h"
#include "engine/VatProviders.h"
#include "engine/VormerkStore.h"
#include "engine/ZeitItems.h"
#include "platform/runtime/CodePage.h"
#include "platform/runtime/Format.h"

namespace {

std::function<bool(int)>& Pauschal() {
  // A function-local static exists on first use, whatever the order of static initialization.
  static std::function<bool(int)> provider;
  return provider;
}

bool PAUSCHAL(int index) { return Pauschal() && Pauschal()(index); }

// The ordinance kind 15 from the ordinance year 2007 on rounds to the nearest step.
bool RoundsToNearest() {
  const FeeOrdinanceDescriptor* descriptor = GetFeeOrdinance();
  return descriptor && descriptor->ordinanceKind == 15 && CDatum(descriptor->ordinanceDate).Year() >= 2007;
}

// Several names share one provider: four for UST, two each for VZA_ALL and VZA_EINZEL.
const KeywordEntry kGeneral[] = {
    {"ANTEIL", ANTEIL},
    {"AUSZUEGE_BRUTTO", UST},
    {"ERL_FREI_EINZEL", ERL_FREI_EINZEL},
    {"IST_UEB_BERECH", IST_UEB_BERECH},
    {"IST_VU_BERECH", IST_VU_BERECH},
    {"LV1ARTIKEL", LV1ARTIKEL},
    {"LVTITEL", LVTITEL},
    {"MITWIRK_SUB_UST", MITWIRK_SUB_UST},
    {"NEKO_ERL\x99S", NEKO_ERLOES},
    {"NEKO_UST_FREI", NEKO_UST_FREI},
    {"NEKO_UST_PFLICHTIG", NEKO_UST_PFLICHTIG},
    {"PAUSCHAL", PAUSCHAL},
    {"REISEKOSTEN", REISEKOSTEN},
    {"RUND_BRUTTO", RUND_BRUTTO},
    {"RUND_ENDBETRAG", RUND_ENDBETRAG},
    {"TEIL_UST", UST},
    {"UST", UST},
    {"UST_NACH", UST_NACH},
    {"UST_SATZ", UST},
    {"VZA_ALL_BRUTTO", VZA_ALL},
    {"VZA_ALL_NETTO", VZA_ALL},
    {"VZA_EINZEL_BRUTTO", VZA_EINZEL},
    {"VZA_EINZEL_NETTO", VZA_EINZEL},
    {"ZA_BLOCK", ZA_BLOCK},
    {"ZEITPOSTEN", ZEITPOSTEN},
    {"ZUSAMMENFASSUNG", ZUSAMMENFASSUNG},
};

}  // namespace

std::span<const KeywordEntry> GeneralKeywordTable() { return kGeneral; }

void SetPauschalProvider(std::function<bool(int index)> provider) { Pauschal() = std::move(provider); }

int32_t RundungsBetrag(double x) {
  // The amount is booked as 32-bit hundredths: a larger one is refused before it could wrap.
  const double hundredths = std::round(x * 100);
  // Written as a negated comparison so that a NaN is refused too.
  if (!(std::fabs(hundredths) <= std::numeric_limits<int32_t>::max()))
    ThrowRunError(kHelpScriptError, qv::Format("Rundung: %.2f \x80 ist zu gro\xDF f\xFCr einen Betrag der Buchhaltung", x));
  const int32_t c = static_cast<int32_t>(hundredths);
  int32_t step = 0;
  // StagedAmount fills the step from the RUND setting and the amount; a step of 0 means no
  // rounding.
  StagedAmount(static_cast<std::string_view>(GetInstallationString("RUND")), c, step);
  // The remainder keeps the sign of c, so the amount rounds toward zero: 123.45 with a step of 100
  // hundredths gives -45, 123.67 gives -67. For nearest rounding, -67 is at least half a step and
  // becomes 33, giving 124.00, while -45 stays.
  int32_t amount = step == 0 ? 0 : -(c % step);
  if (step != 0 && RoundsToNearest() && std::abs(static_cast<double>(amount) / step) >= 0.5) amount += step;
  FibuKonten* konten = GetCurrentFibuKonten();
  // Nothing is spread when there are no accounts or no rounding.
  if (amount != 0 && konten && GetInstallationFlag("RUNDUNG_IN_TABELLE", true)) konten->Verteilen(amount, false);
  return amount;
}

bool ANTEIL(int index) {
  if (index != 0) return false;
  FibuKonten* konten = GetCurrentFibuKonten();
  if (konten) konten->AufAnteilUmrechnen();
  // Without accounts the sum handed on is 0.
  SetScriptBetrag('s', konten ? konten->GetSumme() : 0);
  return true;
}

bool RUND_BRUTTO(int index) {
  // The preview has no document: asking for its kind would end the program.
  if (index != 0 || !IsDocumentActive() || !IsAbschlagsrechnung() || RoundsToNearest()) return false;
  // Takes no part when nearest rounding applies: RUND_ENDBETRAG handles that case.
  SetScriptNumber('r', RundungsBetrag(GetScriptNumber('\xE4')) / 100.0);
  return true;
}

bool RUND_ENDBETRAG(int index) {
  const FeeOrdinanceDescriptor* descriptor = GetFeeOrdinance();
  if (index != 0 || !descriptor || descriptor->ordinanceKind == 9 || !RoundsToNearest() || !IsDocumentActive() ||
      GetDocumentKind() != 3)
    return false;
  const double brutto = GetScriptNumber('\xE4');
  SetScriptNumber('r', RundungsBetrag(brutto) / 100.0);
  SetScriptString('c', qv::ConvertCodePage(std::string(static_cast<std::string_view>(GetInstallationString("RUNDUNGSTEXT"))),
                                           qv::CodePage::Cp1252, qv::CodePage::Cp850));
  SetScriptNumber('d', GetInstallationFlag("RUNDUNG_IN_TABELLE", true) ? 1 : 0);
  // e gets the amount cut to whole hundredths toward zero, not rounded.
  SetScriptNumber('e', std::trunc(brutto * 100) / 100);
  return true;
}

bool ZUSAMMENFASSUNG(int index) {
  // Only two or more recorded summaries switch the output file.
  if (index != 0 || VormerkAnzahl("Zusammenfassung") < 2) return false;
  SwitchScriptOutputFile("rechZusammen");
  return true;
}
