/*
 * Builds the help file's path from the program folder, the product name, the version and the first
 * interface language whose file exists, and keeps that path for the run under a mutex.
 * ShowHtmlHelp checks that the file exists and passes it to the installed viewer, or to the
 * desktop opener when none is installed. It reports a missing file or a viewer failure through the
 * current message pipe.
 */
#include "shell/HelpFile.h"

#include <mutex>
#include <optional>

#include "base/MsgPipe.h"
#include "base/PathList.h"
#include "base/SystemFunctions.h"
#include "platform/system/DesktopOpen.h"
#include "platform/system/Path.h"
#include "shell/ApplicationInfo.h"
#include "shell/ShellStrings.h"

namespace {

constexpr UINT kHelpContext = 1;

class DesktopViewer : public HelpViewer {
 public:
  // Ignores data and command, so this viewer opens only the file itself. It answers 1 when the
  // desktop started an application.
  int Show(const CString& path, DWORD_PTR, UINT) override {
    return qv::OpenWithDesktop(std::string_view(path)).status == qv::DesktopOpenStatus::Started ? 1 : 0;
  }
};

// Not owned: the installed viewer must outlive its installation, and SetHelpViewer(nullptr)
// returns to the desktop viewer.
HelpViewer*& InstalledViewer() {
  static HelpViewer* viewer = nullptr;
  return viewer;
}

HelpViewer& Viewer() {
  static DesktopViewer desktop;
  return InstalledViewer() != nullptr ? *InstalledViewer() : desktop;
}

const char* Abbreviation(WORD language) {
  switch (language) {
    case kLanguageGerman:
      return "DEU";
    case kLanguageEnglish:
      return "ENU";
    default:
      return nullptr;
  }
}

// Once computed the path stays, even when the file did not exist, until ForgetHelpFilePathForTests
// resets it.
std::optional<CString>& KeptPath() {
  static std::optional<CString> path;
  return path;
}

std::mutex& KeptPathLock() {
  static std::mutex lock;
  return lock;
}

}  // namespace

void SetHelpViewer(HelpViewer* viewer) { InstalledViewer() = viewer; }

std::set<WORD> CollectUiLanguages() {
  std::set<WORD> languages;
  // 0 means no language is known, and the set then stays empty. For the user language 0x0807 the
  // set holds 0x0407 and 0x0807, so the default sublanguage is tried first.
  if (const WORD language = GetUserUILanguage(); language != 0) {
    languages.insert(language);
    // The primary language's default locale (sublanguage 1).
    languages.insert(static_cast<WORD>((language & 0x3FF) | 0x400));
  }
  return languages;
}

CString FindLocalizedFile(const char* pattern) {
  for (const WORD language : CollectUiLanguages()) {
    const char* abbreviation = Abbreviation(language);
    // Languages without an abbreviation are skipped.
    if (abbreviation == nullptr) continue;
    CString name(pattern);
    name.Replace("%s", abbreviation);
    if (qv::FindExisting(std::string_view(name))) return name;
  }
  // Returned even when no "LOC" file exists. ShowHtmlHelp then reports the path as missing.
  CString name(pattern);
  name.Replace("%s", "LOC");
  return name;
}

CString GetHelpFilePath() {
  const std::lock_guard guard(KeptPathLock());
  if (!KeptPath()) {
    ApplicationInfo* info = GetApplicationInfo();
    // Without a published application record the name carries only the language, as in
    // ".../redist/DEU.html".
    CString pattern(qv::JoinPath(std::string_view(GetProgramDir()), "redist/"));
    if (info != nullptr) {
      pattern += info->GetInfoString(ApplicationInfo::kProductName);
      pattern += info->GetInfoString(ApplicationInfo::kVersion);
    }
    pattern += "%s.html";
    KeptPath() = FindLocalizedFile(pattern);
  }
  return *KeptPath();
}

void ForgetHelpFilePathForTests() {
  const std::lock_guard guard(KeptPathLock());
  KeptPath().reset();
}

void ShowHtmlHelp(DWORD_PTR data, UINT command) {
  const CString path = GetHelpFilePath();
  if (!qv::FindExisting(std::string_view(path))) {
    CTMsgPipeHandler::GetCurrent().ErrorId(kIdsHelpFileMissing, std::string_view(path));
    return;
  }
  // A viewer that succeeds, or a call whose low word of data is 0, ends without a message.
  if (Viewer().Show(path, data, command) != 0 || (data & 0xFFFF) == 0) return;
  if (command == kHelpContext) {
    CTMsgPipeHandler::GetCurrent().ErrorId(kIdsHelpTopicFailed, static_cast<unsigned long>(data),
                                           std::string_view(path));
  } else if (command == 3 || command == 4 || command == 11) {
    CTMsgPipeHandler::GetCurrent().ErrorId(kIdsHelpCommandFailed, command);
  }
}
