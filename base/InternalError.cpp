/*
 * Formats the fault text and hands it first to the installed handler, which may throw to abort a
 * run; FatalMessage is reached only when no handler is set or the handler returns.
 */
#include "base/InternalError.h"

#include <string>

#include "base/Fatal.h"

namespace {

std::function<void(std::string_view)>& Handler() {
  static std::function<void(std::string_view)> handler;
  return handler;
}

}  // namespace

void SetInternalErrorHandler(std::function<void(std::string_view text)> handler) { Handler() = std::move(handler); }

void ReportInternalError(unsigned code) {
  const std::string text = qv::Format("Interner Fehler 0x%04X. Bitte rufen Sie den Quovel-Support an!", code);
  if (Handler()) Handler()(text);
  FatalMessage("%s", text.c_str());
}
