/*
 * Turns a span of database error records into one text and shows it as an error on the calling
 * thread's message pipe.
 */
#include "data/ProviderError.h"

#include "base/MsgPipe.h"

CString ProviderErrorText(std::span<const qv::DbError> errors) {
  if (errors.empty()) return "unknown error";
  std::string text;
  for (const qv::DbError& error : errors) text += error.source + " [" + error.code + "]:\n" + error.message + "\n";
  return text;
}

void ShowProviderError(std::span<const qv::DbError> errors) {
  CTMsgPipeHandler::GetCurrent().EmitText(MSG_ERROR, ProviderErrorText(errors));
}
