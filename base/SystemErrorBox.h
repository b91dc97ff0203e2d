#pragma once
// A framework message box with OK whose text is followed by ":\n" and the system's text
// for the calling thread's last system error (errno).

#include <cerrno>

#include "base/MsgPipe.h"
#include "base/SystemFunctions.h"

template <class... A>
int ShowSystemErrorBox(CMsgPipeHandler::Fmt<A...> format, const A&... args) {
  const int error = errno;  // before formatting can change it
  CString text = qv::Format(format, args...);
  CString systemText;
  FormatSystemError(systemText, error);
  text += ":\n";
  text += systemText;
  return CTMsgPipeHandler::GetCurrent().MessageBox(text, MB_OK, 0);
}
