/*
 * Holds one StundenFlag pointer it does not own; setting does nothing while none is installed.
 */
#include "calc/StundenFlag.h"

namespace {
StundenFlag* installed = nullptr;
}

void InstallStundenFlag(StundenFlag* flag) { installed = flag; }
StundenFlag* GetStundenFlag() { return installed; }

void SetFrameStundenFlag(bool set) {
  if (installed) installed->SetStundenFlag(set);
}
