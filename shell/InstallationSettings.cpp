/*
 * Reads installation settings from the QVInstallation table, trying the user's section before
 * "GLOBAL", and puts the firm short name into the template folder setting.
 * InstallInstallationSettingReader hands this lookup to the base library, asking for the user's
 * short sign on each read.
 */
#include "shell/InstallationSettings.h"

#include <string>
#include <utility>

#include "base/InstallationSetting.h"
#include "data/SqlCursor.h"
#include "engine/AuftragKontext.h"

namespace {

// Column Wert of the row, or nothing without one.
std::optional<CString> ReadRow(const std::string& kapitel, const CString& name) {
  CSqlCursor cursor("QVInstallation", "ID");
  if (!cursor.SelectFirst("ID, Kapitel, iniVar, Wert", "Kapitel = ? AND iniVar = ?",
                          {kapitel, std::string(name)}))
    return std::nullopt;
  return cursor.GetColumnText(4);
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  // The search resumes after the inserted text, so text that contains the searched-for string is
  // not replaced again.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

}  // namespace

CString ReplaceFirmPlaceholder(const CString& value, const CString& firmKurzname) {
  std::string text(value);
  const size_t at = text.find("$c");
  // "$c" at the very start leaves the whole value unchanged, including any later "$c".
  if (at == std::string::npos || at == 0) return value;
  if (firmKurzname.IsEmpty()) {
    // For example, "C:\Vorlagen\$c" becomes "C:\Vorlagen" when the firm has no short name.
    ReplaceAll(text, "\\$c", "");
    ReplaceAll(text, "/$c", "");
  } else {
    ReplaceAll(text, "$c", std::string_view(firmKurzname));
  }
  return CString(std::move(text));
}

std::optional<CString> ReadInstallationSetting(const CString& userKuerzel, const CString& name) {
  std::optional<CString> value = ReadRow("user." + std::string(userKuerzel), name);
  // An empty value in the user's section counts as none, so the lookup falls through to "GLOBAL".
  if (value && !value->IsEmpty()) return value;
  value = ReadRow("GLOBAL", name);
  // The placeholder is replaced only in the "GLOBAL" value. A user value is returned as stored.
  if (value && name == "VORLAGENPFAD") {
    const CAuftragKontext* kontext = GetAuftragKontext();
    *value = ReplaceFirmPlaceholder(*value, kontext != nullptr ? kontext->GetFirmaKurzname() : CString());
  }
  return value;
}

void InstallInstallationSettingReader(std::function<CString()> userKuerzel) {
  SetInstallationSettingReader([userKuerzel = std::move(userKuerzel)](const CString& name) {
    // Without a short-sign function the user's section is just "user.".
    return ReadInstallationSetting(userKuerzel ? userKuerzel() : CString(), name);
  });
}
