#include "shell/AnsatzLoader.h"

#include <array>
#include <string>
#include <utility>

#include "base/ByteOrder.h"
#include "base/DateFunctions.h"
#include "base/MessageBeep.h"
#include "engine/AnsatzBlocks.h"
#include "engine/AnsatzKopf.h"
#include "engine/AuftragKontext.h"
#include "engine/EditionIdentity.h"
#include "engine/InstallationFile.h"
#include "engine/RechAnsatz.h"
#include "platform/runtime/Literal.h"

using namespace qv::literals;

namespace {

constexpr int16_t kKindLeistungsverzeichnis = 4;
constexpr size_t kKatalogLength = 8;

OrdinanceKindName& KindName() {
  static OrdinanceKindName name;
  return name;
}

CString DescribeForeign(std::span<const uint8_t> kopf, EditionIdentity identity) {
  if (identity.ordinanceKind == kKindLeistungsverzeichnis) {
    const auto* katalog = reinterpret_cast<const char*>(kopf.data() + kopf::kKatalog);
    std::string name(katalog, kKatalogLength);
    name.resize(name.find('\0') == std::string::npos ? name.size() : name.find('\0'));
    return CString("Ansatz für Leistungsverzeichnis \""_cp) + name + "\"";
  }
  const CString kindName = KindName() ? KindName()(identity.ordinanceKind) : CString();
  return CString(qv::Format("Ansatz für KO %s %s"_cp, std::string_view(kindName),
                            std::string_view(FormatDate(identity.ordinanceDate))));
}

}  // namespace

void SetOrdinanceKindName(OrdinanceKindName name) { KindName() = std::move(name); }

AnsatzLoadResult LoadAnsatz(int32_t nummer, bool interactive) {
  CRechAnsatz& ansatz = *GetCurrentRechAnsatz();
  const int32_t auftragId = GetAuftragId();
  if (nummer < 0) nummer = CRechAnsatz::FindNumberForEdition(auftragId, RunningEdition());
  if (!ansatz.Load(auftragId, nummer)) {
    InitAnsatzKopf(nullptr);
    // After the reset, which clears the switch.
    SetKopfSchalter4(GetInstallationFlag("ANSATZSCHUTZ", false));
    if (interactive) PrintMessage("Neuer Rechnungsansatz");
    return AnsatzLoadResult::kNew;
  }
  std::array<uint8_t, kopf::kSize> kopf{};
  ansatz.GetBlock(0, 0, kopf.data(), kopf.size());
  const EditionIdentity stored{qv::LoadI16(kopf, kopf::kOrdinanceKind), qv::LoadU16(kopf, kopf::kOrdinanceDate)};
  if (stored != RunningEdition()) {
    if (interactive) PrintMessageBeep("%s", std::string_view(DescribeForeign(kopf, stored)));
    ansatz.Clear();
    return AnsatzLoadResult::kRefused;
  }
  if (interactive) PrintMessage("Alte Rechnungsdaten gelesen");
  InitAnsatzKopf(kopf.data());
  return AnsatzLoadResult::kLoaded;
}
