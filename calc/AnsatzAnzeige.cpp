/*
 * Keeps the installed refresh as an unowned pointer and forwards each refresh to it; without one,
 * refreshing does nothing.
 */
#include "calc/AnsatzAnzeige.h"

namespace {
AnsatzAnzeige* g_refresh = nullptr;
}  // namespace

void SetAnsatzAnzeige(AnsatzAnzeige* refresh) { g_refresh = refresh; }

AnsatzAnzeige* GetAnsatzAnzeige() { return g_refresh; }

void RefreshAnsatzAnzeige() {
  if (g_refresh) g_refresh->RefreshAnsatzAnzeige();
}
