/*
 * Opens the archived preview with the desktop and logs the outcome. A start is logged as a
 * booking, and every other status as an error that names the document and a reason from Reason.
 */
#include "host/PreviewDocument.h"

#include "platform/runtime/Format.h"
#include "platform/system/DesktopOpen.h"
#include "platform/system/Path.h"

namespace qv {
namespace {

// Maps the opener's status to the clause after "cannot be shown:". Failed, and any value outside
// the listed cases, fall through to the generic opener failure.
const char* Reason(const DesktopOpenResult& result) {
  switch (result.status) {
    case DesktopOpenStatus::Started:
      return "started";
    case DesktopOpenStatus::FileNotFound:
      return "the file is missing";
    case DesktopOpenStatus::FolderNotFound:
      return "the folder is missing";
    case DesktopOpenStatus::AccessDenied:
      return "it cannot be read";
    case DesktopOpenStatus::NoHandler:
      return "the desktop has no program for it";
    case DesktopOpenStatus::Failed:
      break;
  }
  return "the desktop's opener failed";
}

}  // namespace

bool ShowPreviewDocument(std::string_view archive, HostLog& log) {
  const std::string document = JoinPath(archive, "rechnung");
  const DesktopOpenResult opened = OpenWithDesktop(document);
  if (opened.status == DesktopOpenStatus::Started) {
    log.Booking(Format("preview %s opened with the desktop", document));
    return true;
  }
  log.Error(Format("preview %s cannot be shown: %s; it stays there", document, Reason(opened)));
  return false;
}

}  // namespace qv
