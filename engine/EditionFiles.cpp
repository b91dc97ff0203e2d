/*
 * Builds the names of an edition's data files from its ordinance kind and packed date, and
 * resolves them against the invoice-template folder. That folder's path is read from the
 * installation setting on first use and cached until ForgetRechPathForTests clears it.
 */
#include "engine/EditionFiles.h"

#include <optional>
#include <string>

#include "base/Datum.h"
#include "base/InstallationSetting.h"
#include "base/PathList.h"
#include "engine/FeeOrdinanceDescriptor.h"
#include "platform/runtime/Format.h"

namespace {

constexpr int16_t kCatalogueKind = 4;

std::optional<std::string> g_rechPath;

const std::string& RechPath() {
  if (!g_rechPath) {
    CString value;
    // A nonzero answer means the setting is absent, so the default folder is cached instead.
    g_rechPath = GetInstallationSetting("RECHPATH", value) == 0 ? std::string(value) : std::string("$P/rechnung");
  }
  return *g_rechPath;
}

}  // namespace

CString MakeKoFileName(EditionIdentity identity, std::string_view fileType, bool underTemplateFolder) {
  const FeeOrdinanceDescriptor* descriptor = GetFeeOrdinance();
  const char* code = identity.ordinanceKind == kCatalogueKind ? "LV" : (descriptor ? descriptor->stateCode : "");
  const CDatum date(identity.ordinanceDate);
  CString name = qv::Format("QV%s%02d%02d.%s", code, date.Month(), date.Year() % 100, fileType);
  if (underTemplateFolder) ResolveRechPath(name);
  return name;
}

bool ResolveRechPath(CString& name) { return ResolvePath(name, RechPath().c_str()) != 0; }

void ForgetRechPathForTests() { g_rechPath.reset(); }
