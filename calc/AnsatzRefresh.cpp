/*
 * Holds one refresh target for the whole process; a refresh request does nothing while none is
 * set.
 */
#include "calc/AnsatzRefresh.h"

namespace {
AnsatzRefresh* g_refresh = nullptr;
}  // namespace

void SetAnsatzRefresh(AnsatzRefresh* refresh) { g_refresh = refresh; }

AnsatzRefresh* GetAnsatzRefresh() { return g_refresh; }

void RefreshAnsatzAnzeige() {
  if (g_refresh) g_refresh->RefreshAnsatzAnzeige();
}
