#pragma once
// The record-access notifier: the record-file engine shows through it that a record
// operation waits (a locked record, a long regeneration). The main frame installs one that
// shows the text in its status area; without one nothing is shown.

#include <string_view>

#include "platform/mfc/Object.h"

class CBlinkText : public CObject {
 public:
  // An operation waits; the text says for what.
  virtual void Begin(std::string_view text) = 0;
  // The wait is over.
  virtual void End() = 0;
};

// Installs the process-wide notifier (null: none); answers the previous one. The notifier
// is used on the user-interface thread only.
CBlinkText* SetRecordAccessNotifier(CBlinkText* notifier);

// Pass to the installed notifier; answer 1, or 0 when none is installed.
int NotifyRecordAccess(std::string_view text);
int NotifyRecordAccessEnd();
