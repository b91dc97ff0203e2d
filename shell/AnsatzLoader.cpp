/*
 * Loads the current order's calculation, compares the edition recorded in its header block with
 * the running edition, and either accepts it, refuses it and empties the store, or carries it
 * over. Two process-wide registrations hold the kind-name function and the known source editions:
 * SetOrdinanceKindName and SetCarryOverSources fill them, and only LoadAnsatz reads them. The
 * header block (type 0, serial 0) is read into one fixed array and its ordinance kind and date are
 * decoded from it. After a carry-over the same array is written back as the header and then handed
 * to InitAnsatzKopf. A carry-over walks every other block: common types stay as they are, types
 * listed for the source are converted in place when they have a converter, and all other blocks
 * are deleted.
 */
#include "shell/AnsatzLoader.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "base/ByteOrder.h"
#include "base/DateFunctions.h"
#include "base/MessageBeep.h"
#include "base/MsgPipe.h"
#include "base/Settings.h"
#include "engine/AnsatzBlocks.h"
#include "engine/AnsatzKopf.h"
#include "engine/AuftragKontext.h"
#include "engine/EditionIdentity.h"
#include "engine/InstallationFile.h"
#include "engine/RechAnsatz.h"
#include "platform/runtime/Literal.h"

using namespace qv::literals;

namespace {

// The one ordinance kind whose calculations are described by their catalogue name instead of kind
// and date.
constexpr int16_t kKindLeistungsverzeichnis = 4;
// Bytes of the catalogue name in the header. The name ends at the first NUL, or keeps all eight
// bytes when none is present.
constexpr size_t kKatalogLength = 8;

// Until a function is registered this one is empty, and descriptions then show an empty kind name.
OrdinanceKindName& KindName() {
  static OrdinanceKindName name;
  return name;
}

// Only a view is kept, not a copy, so the registered array must outlive every LoadAnsatz call.
std::span<const CarryOverSource>& Sources() {
  static std::span<const CarryOverSource> sources;
  return sources;
}

// Null when no source has the stored edition, which includes the case where no sources were
// registered.
const CarryOverSource* FindSource(EditionIdentity identity) {
  const auto found = std::find_if(Sources().begin(), Sources().end(),
                                  [identity](const CarryOverSource& source) { return source.from == identity; });
  return found == Sources().end() ? nullptr : &*found;
}

// Every block but the header, by (type, serial).
std::vector<std::pair<int32_t, int32_t>> PositionBlocks(const CRechAnsatz& ansatz) {
  std::vector<std::pair<int32_t, int32_t>> blocks;
  for (const auto& [type, serial] : ansatz.GetBlockKeys())
    if (type != 0) blocks.emplace_back(type, serial);
  return blocks;
}

bool IsCommon(int32_t type) {
  // Common block types are kept by every carry-over and never converted.
  return std::find(std::begin(kCommonBlockTypes), std::end(kCommonBlockTypes), type) != std::end(kCommonBlockTypes);
}

const CarriedBlockType* FindCarried(const CarryOverSource& source, int32_t type) {
  const auto found = std::find_if(source.types.begin(), source.types.end(),
                                  [type](const CarriedBlockType& carried) { return carried.type == type; });
  return found == source.types.end() ? nullptr : &*found;
}

bool IsKept(const CarryOverSource& source, int32_t type) { return IsCommon(type) || FindCarried(source, type); }

// Asks "<description>, übernehmen" (with the count of blocks that go); on yes converts the
// carried blocks, removes the others and makes the header the running edition's.
bool CarryOver(CRechAnsatz& ansatz, const CarryOverSource& source, const CString& description,
              std::array<uint8_t, kopf::kSize>& kopf) {
  // The loop below deletes blocks, so it walks this copied key list and not the store itself.
  const std::vector<std::pair<int32_t, int32_t>> blocks = PositionBlocks(ansatz);
  // Only blocks that will be dropped are counted. For example, three blocks whose types are
  // neither common nor listed give the line "3 Positionsblöcke …", and nothing is deleted until
  // the user answers yes.
  const auto removed =
      std::count_if(blocks.begin(), blocks.end(), [&source](const auto& block) { return !IsKept(source, block.first); });
  std::string question = qv::Format("%s, übernehmen"_cp, std::string_view(description));
  if (removed > 0)
    question += qv::Format("\n%d Positionsblöcke können nicht übernommen werden und werden entfernt."_cp,
                           static_cast<int>(removed));
  // A no leaves every block untouched and returns false, and the caller turns that into a refusal.
  if (!AskYes("%s", std::string_view(question))) return false;
  // One buffer of the block size serves every converted block, and GetBlock refills it before each
  // conversion.
  std::array<uint8_t, AnsatzBlock::kSize> data{};
  for (const auto& [type, serial] : blocks) {
    if (IsCommon(type)) continue;
    const CarriedBlockType* carried = FindCarried(source, type);
    if (!carried) {
      ansatz.DeleteBlock(type, serial, false);
      continue;
    }
    // A listed type without a converter is carried over unchanged.
    if (!carried->convert) continue;
    ansatz.GetBlock(type, serial, data.data(), data.size());
    carried->convert(serial, data);
    ansatz.PutBlock(type, serial, data.data(), data.size());
  }
  // The header is rewritten only after all blocks are done. The running kind and date are stored
  // in the caller's array, so the next load sees the running edition and the caller can initialise
  // the header from the same bytes.
  const EditionIdentity running = RunningEdition();
  qv::StoreI16(kopf, kopf::kOrdinanceKind, running.ordinanceKind);
  qv::StoreU16(kopf, kopf::kOrdinanceDate, running.ordinanceDate);
  ansatz.PutBlock(0, 0, kopf.data(), kopf.size());
  return true;
}

// Gives the text used both for the question and for the refusal message.
CString DescribeForeign(std::span<const uint8_t> kopf, EditionIdentity identity) {
  if (identity.ordinanceKind == kKindLeistungsverzeichnis) {
    // The header array must reach kKatalog plus eight bytes, because the name is read raw from
    // that offset.
    const auto* katalog = reinterpret_cast<const char*>(kopf.data() + kopf::kKatalog);
    std::string name(katalog, kKatalogLength);
    // For example, the bytes "ABC" followed by five NULs give the name "ABC".
    name.resize(name.find('\0') == std::string::npos ? name.size() : name.find('\0'));
    return CString("Ansatz für Leistungsverzeichnis \""_cp) + name + "\"";
  }
  const CString kindName = KindName() ? KindName()(identity.ordinanceKind) : CString();
  return CString(qv::Format("Ansatz für KO %s %s"_cp, std::string_view(kindName),
                            std::string_view(FormatDate(identity.ordinanceDate))));
}

}  // namespace

void SetOrdinanceKindName(OrdinanceKindName name) { KindName() = std::move(name); }

void SetCarryOverSources(std::span<const CarryOverSource> sources) { Sources() = sources; }

AnsatzLoadResult LoadAnsatz(int32_t nummer, bool interactive) {
  CRechAnsatz& ansatz = *GetCurrentRechAnsatz();
  const int32_t auftragId = GetAuftragId();
  // A negative number lets the store pick the order's number for the running edition before
  // loading.
  if (nummer < 0) nummer = CRechAnsatz::FindNumberForEdition(auftragId, RunningEdition());
  // A failed load counts as a new calculation: the header starts empty, and no edition check takes
  // place.
  if (!ansatz.Load(auftragId, nummer)) {
    InitAnsatzKopf(nullptr);
    // After the reset, which clears the switch.
    SetKopfSchalter4(GetInstallationFlag("ANSATZSCHUTZ", false));
    if (interactive) PrintMessage("Neuer Rechnungsansatz");
    return AnsatzLoadResult::kNew;
  }
  std::array<uint8_t, kopf::kSize> kopf{};
  ansatz.GetBlock(0, 0, kopf.data(), kopf.size());
  // The kind is read signed and the date unsigned, from fixed header offsets, through the
  // byte-order helpers.
  const EditionIdentity stored{qv::LoadI16(kopf, kopf::kOrdinanceKind), qv::LoadU16(kopf, kopf::kOrdinanceDate)};
  if (stored != RunningEdition()) {
    const CString description = DescribeForeign(kopf, stored);
    // Only an edition the program knows can be taken over; the kind-4 catalogue
    // calculations and unknown dates never.
    const CarryOverSource* source = FindSource(stored);
    // The checks short-circuit in order, so the question is asked only when the load is
    // interactive, the edition is known and the setting says yes. A non-interactive load of a
    // foreign edition is always refused.
    if (!interactive || !source || !IsSettingYes(kCarryOverSetting) || !CarryOver(ansatz, *source, description, kopf)) {
      if (interactive) PrintMessageBeep("%s", std::string_view(description));
      // The store is emptied so that nothing of the refused calculation stays loaded.
      ansatz.Clear();
      return AnsatzLoadResult::kRefused;
    }
  }
  if (interactive) PrintMessage("Alte Rechnungsdaten gelesen");
  // These header bytes, rewritten by CarryOver if a carry-over happened, become the running
  // header.
  InitAnsatzKopf(kopf.data());
  return AnsatzLoadResult::kLoaded;
}
