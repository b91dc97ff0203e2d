/*
 * Hands a document, folder or address to the desktop opener and turns the outcome into the byte
 * codes 1, 0 and 255. A file path is first resolved with qv::FindExisting and refused early when
 * absent, while an address goes through as given. SplitParameters turns the parameter text into an
 * argument vector. Any status other than Started is described by FailureReason in an error box
 * that names the target.
 */
#include "base/ShellOpen.h"

#include <optional>
#include <string>
#include <vector>

#include "base/MsgPipe.h"
#include "platform/system/DesktopOpen.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Literal.h"
#include "platform/system/Path.h"

using namespace qv::literals;

namespace {

constexpr BYTE kStarted = 1;
constexpr BYTE kFailed = 0;
constexpr BYTE kNotFound = 255;

// A path of the file system rather than an address with a scheme ("https:", "mailto:"):
// no ":" at all, or one that ends a drive letter.
bool IsFilePath(std::string_view path) {
  const size_t colon = path.find(':');
  return colon == std::string_view::npos || colon <= 2;
}

// Without a separator, npos + 1 wraps to 0, so the whole path is the name.
std::string_view FileNameOf(std::string_view path) { return path.substr(path.find_last_of("/\\") + 1); }

std::vector<std::string> SplitParameters(std::string_view text) {
  std::vector<std::string> parameters;
  std::string current;
  bool inParameter = false;
  bool quoted = false;
  for (const char ch : text) {
    // A quote marks a parameter even when nothing stands between the pair, so "" gives an empty
    // parameter; a "b c" gives "a" and "b c".
    if (ch == '"') {
      quoted = !quoted;
      inParameter = true;
    } else if ((ch == ' ' || ch == '\t') && !quoted) {
      if (inParameter) parameters.push_back(std::move(current));
      current.clear();
      inParameter = false;
    } else {
      current += ch;
      inParameter = true;
    }
  }
  if (inParameter) parameters.push_back(std::move(current));
  return parameters;
}

std::string FailureReason(const qv::DesktopOpenResult& result, const std::string& target) {
  switch (result.status) {
    case qv::DesktopOpenStatus::FileNotFound: return "Datei nicht gefunden";
    case qv::DesktopOpenStatus::FolderNotFound: return "Pfad nicht gefunden:";
    case qv::DesktopOpenStatus::AccessDenied: return "Zugriff verweigert";
    case qv::DesktopOpenStatus::NoHandler: {
      std::string extension = qv::SplitPath(target).extension;
      // The extension comes with its point, so ".pdf" becomes "pdf".
      if (!extension.empty()) extension.erase(0, 1);
      return qv::Format("Zu dem Dateityp '%s' ist auf Ihrem\nSystem keine Anwendung registriert", extension);
    }
    default: return qv::Format("Fehler %d beim Öffnen von %s"_cp, result.error, target);
  }
}

}  // namespace

BYTE ShellOpen(std::string_view path) { return ShellOpenEx(path, {}); }

BYTE ShellOpenEx(std::string_view path, std::string_view parameters) {
  std::string target(path);
  if (IsFilePath(path)) {
    const std::optional<std::string> found = qv::FindExisting(path);
    if (!found) {
      CTMsgPipeHandler::GetCurrent().Error("Datei %s nicht gefunden!", FileNameOf(path));
      return kNotFound;
    }
    // The handler is given the spelling that exists on disk, not the one asked for.
    target = *found;
  }
  const qv::DesktopOpenResult result = qv::OpenWithDesktop(target, SplitParameters(parameters));
  if (result.status == qv::DesktopOpenStatus::Started) return kStarted;
  CTMsgPipeHandler::GetCurrent().MessageBox("ShellExecute: " + FailureReason(result, target) + ":\n" + target,
                                            MB_OK | MB_ICONERROR, 0);
  return kFailed;
}
