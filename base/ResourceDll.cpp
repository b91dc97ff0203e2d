/*
 * Builds candidate file names from the given path by inserting a language abbreviation between the
 * name and the extension, and answers the first one that exists.
 */
#include "base/ResourceDll.h"

#include <vector>

#include "base/SystemFunctions.h"
#include "platform/runtime/CodePage.h"
#include "platform/system/Path.h"

namespace {

// The abbreviation of the user's language, or nothing for other languages.
std::optional<std::string> UserLanguage() {
  switch (GetUserUILanguage()) {
    case kLanguageGerman: return "DEU";
    case kLanguageEnglish: return "ENU";
    default: return std::nullopt;
  }
}

}  // namespace

std::optional<std::string> LoadResourceDll(std::string_view path) {
  qv::PathParts parts = qv::SplitPath(path);
  // Example: "C:/x/app.exe" gives "C:/x/appDEU.dll" for a German user, then "C:/x/appLOC.dll".
  if (parts.extension.empty() || qv::EqualNoCase1252(parts.extension, ".exe")) parts.extension = ".dll";

  std::vector<std::string> languages;
  if (std::optional<std::string> user = UserLanguage()) languages.push_back(*user);
  // "LOC" is always tried last, including when the user's language is neither of the two.
  languages.push_back("LOC");
  for (const std::string& language : languages) {
    const std::string candidate = parts.drive + parts.folder + parts.name + language + parts.extension;
    if (std::optional<std::string> found = qv::FindExisting(candidate)) return found;
  }
  return std::nullopt;
}
