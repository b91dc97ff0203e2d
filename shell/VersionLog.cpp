/*
 * A state code X becomes "versionX.xml". ResolvePath answering 0 means the file is missing, which
 * is reported. Otherwise the file is opened.
 */
#include "shell/VersionLog.h"

#include <string>

#include "base/MsgPipe.h"
#include "base/PathList.h"
#include "base/ShellOpen.h"

void OpenVersionLog(std::string_view stateCode) {
  const std::string name = "version" + std::string(stateCode) + ".xml";
  CString path(name);
  if (ResolvePath(path, "$P/versionslogs") == 0) {
    CTMsgPipeHandler::GetCurrent().Error("Datei %s nicht gefunden", name);
    return;
  }
  ShellOpen(std::string_view(path));
}
