#include "shell/TemplateCommand.h"

#include "base/InstallationSetting.h"
#include "base/MsgPipe.h"
#include "base/PathList.h"
#include "controls/FileEditButton.h"
#include "engine/InstallationFile.h"
#include "platform/system/DesktopOpen.h"

namespace {

constexpr UINT kInstallationFileCommand = 40220;
constexpr UINT kFirstTemplateCommand = 40222;
constexpr UINT kLastTemplateCommand = 40233;
// The form letter of each command from 40220 on: invoice, fee notice, offer, kinds 1 to 9.
constexpr char kFormLetters[] = "  R\xD6" "A123456789";
constexpr const char* kDefaultTemplateFolder = "$P/vorlagen";

// The template's path, first in the folder's "rechnung", then in the folder itself; empty
// when the command's form has no name (shown).
CString TemplatePath(UINT commandId) {
  const char letter = kFormLetters[commandId - kInstallationFileCommand];
  CString path = GetFormularName(letter, true);
  if (path.IsEmpty()) return path;
  path += ".RTF";
  CString folder;
  if (GetInstallationSetting("VORLAGENPFAD", folder) != 0) folder = kDefaultTemplateFolder;
  const CString folders = folder + "/rechnung;" + folder;
  ResolvePath(path, folders.GetString());
  return path;
}

// A failure as the classic shell codes, other failures by their error number.
int FailureCode(const qv::DesktopOpenResult& result) {
  const int code = CFileEditButton::ShellCodeOf(result);
  return code == 0 ? result.error : code;
}

}  // namespace

void OpenTemplateOfCommand(UINT commandId) {
  CString path;
  if (commandId == kInstallationFileCommand) {
    path = LocateInstallationFile();
  } else if (commandId >= kFirstTemplateCommand && commandId <= kLastTemplateCommand) {
    path = TemplatePath(commandId);
    // Without a form name there is nothing to open: a file named ".RTF" is none of the forms.
    if (path.IsEmpty()) return;
  }
  // 40221 names no file: an empty path is a file not found, whatever the desktop makes of it.
  const qv::DesktopOpenResult result = path.IsEmpty() ? qv::DesktopOpenResult{qv::DesktopOpenStatus::FileNotFound, 0}
                                                      : qv::OpenWithDesktop(path.GetString());
  if (result.status != qv::DesktopOpenStatus::Started)
    CTMsgPipeHandler::GetCurrent().Error("Fehler %d beim \xF6" "ffnen von\n%s", FailureCode(result), path.GetString());
}
