/*
 * Keeps small process-wide states for the dialogs and the engine: the fallback path of the user
 * INI file, built once, and the flag for printed article lines.
 */
#include "engine/EngineServices.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "base/MsgPipe.h"
#include "base/ParaAccess.h"
#include "platform/runtime/Literal.h"

using namespace qv::literals;

namespace {

constexpr size_t kMaxTempPath = 260;

// The outer optional records that the path was built and the inner one whether it exists, so a
// missing TMP and TEMP is remembered too.
std::optional<std::optional<CString>> g_scratchIni;  // built once
bool g_artikelAusgegeben = false;

std::optional<CString> ScratchIniPath() {
  const char* folder = std::getenv("TMP");
  if (!folder) folder = std::getenv("TEMP");
  if (!folder) return std::nullopt;
  // At most 260 characters of the variable are taken, and trailing slashes are trimmed so that
  // "C:\Temp\" gives "C:\Temp/qv.ini".
  std::string path(folder, strnlen(folder, kMaxTempPath));
  while (!path.empty() && (path.back() == '/' || path.back() == '\\')) path.pop_back();
  return CString(path + "/qv.ini");
}

}  // namespace

bool IsNurEuro() { return true; }

std::optional<CString> GetUserIniPath() {
  CZANParaAccess& access = GetZanParaAccess();
  if (access.HasIniFile('U')) {
    CString registered = access.GetIniFile('U');
    if (!registered.IsEmpty()) return registered;
  }
  if (!g_scratchIni) g_scratchIni = ScratchIniPath();
  return *g_scratchIni;
}

void ForgetUserIniPathForTests() { g_scratchIni.reset(); }

bool ConfirmDelete() { return AskYes("%s", std::string_view("wirklich löschen"_cp)); }

void SetArtikelAusgegeben(bool printed) { g_artikelAusgegeben = printed; }

bool IsArtikelAusgegeben() { return g_artikelAusgegeben; }
