/*
 * Supplies the template engine's default services and the points where they are replaced. Three
 * neutral objects, instances of the base classes, answer until the application installs its own.
 * Each setter falls back to the neutral one on null, so the getters always have an object to
 * return. The defaults use the edition's fee-ordinance hooks where the descriptor supplies them,
 * and otherwise forward to the process-wide calculation, accounts, pre-recording and time-item
 * functions. Temporary file names pass through one replaceable function.
 */
#include "engine/ScriptServices.h"

#include "base/InternalError.h"
#include "engine/AnsatzBlocks.h"
#include "engine/AnsatzKopf.h"
#include "engine/DocumentJob.h"
#include "engine/EditionFiles.h"
#include "engine/FeeOrdinanceDescriptor.h"
#include "engine/FibuKonten.h"
#include "engine/GeneralKeywords.h"
#include "engine/InstallationFile.h"
#include "engine/RechAnsatz.h"
#include "engine/RunError.h"
#include "engine/VormerkStore.h"
#include "engine/ZeitItems.h"

namespace {

TemplateEnvironment neutralEnvironment;
DocumentBookkeeping neutralBookkeeping;
TimeItemSource neutralTimeItems;

TemplateEnvironment* environment = &neutralEnvironment;
DocumentBookkeeping* bookkeeping = &neutralBookkeeping;
TimeItemSource* timeItems = &neutralTimeItems;

TempFileNamer& Namer() {
  static TempFileNamer namer;
  return namer;
}

}  // namespace

// The edition's lookup wins: a name it knows never reaches the general table, a descriptor without
// a lookup goes straight to it, and with neither an empty provider is answered.
KeywordProvider TemplateEnvironment::FindKeywordProvider(std::string_view name) const {
  const FeeOrdinanceDescriptor* descriptor = GetFeeOrdinance();
  if (descriptor && descriptor->parameters.findKeyword)
    if (const KeywordEntry* entry = descriptor->parameters.findKeyword(name)) return entry->provider;
  const KeywordEntry* entry = FindInNameTable(name, GeneralKeywordTable());
  return entry ? entry->provider : KeywordProvider();
}

void TemplateEnvironment::BeforeScriptRun() {
  // The handler throws CScriptRunError with help id 0 and stays installed until AfterScriptRun
  // resets it, so the two calls must be paired.
  SetInternalErrorHandler([](std::string_view text) { ThrowRunError(0, text); });
  if (const FeeOrdinanceDescriptor* descriptor = GetFeeOrdinance(); descriptor && descriptor->parameters.beforeScriptRun)
    descriptor->parameters.beforeScriptRun();
}

void TemplateEnvironment::AfterScriptRun() {
  if (const FeeOrdinanceDescriptor* descriptor = GetFeeOrdinance(); descriptor && descriptor->parameters.afterScriptRun)
    descriptor->parameters.afterScriptRun();
  // The reset comes after the descriptor's hook, so an internal error inside the hook still goes
  // to the throwing handler.
  SetInternalErrorHandler(nullptr);
}

void TemplateEnvironment::Spezial(std::string_view name, int64_t cents) {
  if (const FeeOrdinanceDescriptor* descriptor = GetFeeOrdinance(); descriptor && descriptor->parameters.positionResultHook)
    descriptor->parameters.positionResultHook(name, static_cast<int>(cents));
}

int TemplateEnvironment::MaxPositions() const {
  const FeeOrdinanceDescriptor* descriptor = GetFeeOrdinance();
  // A zero or negative limit counts as none: maxPositions 0 gives 580, and 300 gives 300.
  return descriptor && descriptor->maxPositions > 0 ? descriptor->maxPositions : 580;
}

std::string TemplateEnvironment::TemplateFilePath() const {
  return std::string(static_cast<std::string_view>(MakeKoFileName(RunningEdition(), "RTX", true)));
}

bool TemplateEnvironment::ResolveRechPath(std::string& name) const {
  // The resolver works on a CString, so the name makes a round trip through one; it takes whatever
  // the resolver left in the copy, whether the file was found or not.
  CString resolved(name);
  const bool found = ::ResolveRechPath(resolved);
  name = static_cast<std::string_view>(resolved);
  return found;
}

bool TemplateEnvironment::IsKopfEuro() const { return GetKopfEuro(); }

std::string TemplateEnvironment::GetInstallationString(std::string_view key) const {
  return std::string(static_cast<std::string_view>(::GetInstallationString(key)));
}

// Without a current calculation there is nothing to ask, so the answers are false and -1 without
// calling the block functions.
bool TemplateEnvironment::HasAnsatzBlock(int type, int serial) const {
  return GetCurrentRechAnsatz() && ::HasAnsatzBlock(type, serial);
}

int TemplateEnvironment::FindNextAnsatzBlock(int type, int start) const {
  return GetCurrentRechAnsatz() ? ::FindNextAnsatzBlock(type, start) : -1;
}

void DocumentBookkeeping::Buche(int32_t account, int64_t cents, bool clear) {
  // Outside a document there are no current accounts, and the booking is dropped.
  if (FibuKonten* konten = GetCurrentFibuKonten()) konten->Buche(account, cents, clear);
}
void DocumentBookkeeping::VormerkStart(std::string_view key) { ::VormerkStart(key); }
void DocumentBookkeeping::VormerkEnde() { ::VormerkEnde(); }
bool DocumentBookkeeping::VormerkAktiv() const { return ::VormerkAktiv(); }
void DocumentBookkeeping::VormerkText(std::string_view text) { ::VormerkText(text); }
void DocumentBookkeeping::VormerkSumme(double value) { ::VormerkSumme(value); }
double DocumentBookkeeping::VormerkAbrufen(std::string_view key) { return ::VormerkAbrufen(key); }
void DocumentBookkeeping::VormerkLoeschen(std::string_view key) { ::VormerkLoeschen(key); }
void DocumentBookkeeping::VormerkClear() { ::VormerkClear(); }
bool DocumentBookkeeping::IsLieferschein() const { return ::IsLieferschein(); }
void DocumentBookkeeping::DiscardDocument() {
  // Both current pointers are unset, so bookings made after this are dropped by Buche above.
  SetCurrentFibuKonten(nullptr);
  SetDocumentJob(nullptr);
}

void TimeItemSource::PrepareZeitItems() { ::PrepareZeitItems(); }
void TimeItemSource::FreeZeitItems() { ::FreeZeitItems(); }
int64_t TimeItemSource::TakeZeitBetrag(std::string_view group, int kind) { return ::TakeZeitBetrag(group, kind); }
int32_t TimeItemSource::GetZeitSatz(std::string_view group, int kind) { return ::GetZeitSatz(group, kind); }
std::string TimeItemSource::GetZeitTaetigkeiten(std::string_view group, int kind) {
  return ::GetZeitTaetigkeiten(group, kind);
}

void SetTemplateEnvironment(TemplateEnvironment* given) { environment = given ? given : &neutralEnvironment; }
void SetDocumentBookkeeping(DocumentBookkeeping* given) { bookkeeping = given ? given : &neutralBookkeeping; }
void SetTimeItemSource(TimeItemSource* given) { timeItems = given ? given : &neutralTimeItems; }
TemplateEnvironment& GetTemplateEnvironment() { return *environment; }
DocumentBookkeeping& GetDocumentBookkeeping() { return *bookkeeping; }
TimeItemSource& GetTimeItemSource() { return *timeItems; }

void SetTempFileNamer(TempFileNamer namer) { Namer() = std::move(namer); }

// An empty namer converts to false, and the name comes back unchanged: "RECH.TXT" stays
// "RECH.TXT".
std::string MakeTempFileName(std::string_view name) { return Namer() ? Namer()(name) : std::string(name); }
