/*
 * Keeps one installed notifier pointer, which is not owned here, and forwards Begin and End to it
 * when one is set.
 */
#include "base/BlinkText.h"

#include <utility>

namespace {

CBlinkText* installed = nullptr;

}  // namespace

CBlinkText* SetRecordAccessNotifier(CBlinkText* notifier) { return std::exchange(installed, notifier); }

int NotifyRecordAccess(std::string_view text) {
  if (!installed) return 0;
  installed->Begin(text);
  return 1;
}

int NotifyRecordAccessEnd() {
  if (!installed) return 0;
  installed->End();
  return 1;
}
