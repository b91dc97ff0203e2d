/*
 * Forwards invoice-text loads and saves to the installed store; without one, loads answer empty
 * text and saves 0.
 */
#include "engine/RechnungstextStore.h"

namespace {
RechnungstextStore* g_store = nullptr;
}

void SetRechnungstextStore(RechnungstextStore* store) { g_store = store; }

CString LoadRechnungstext(int32_t id) {
  if (!g_store || id == 0) return {};
  return g_store->Load(id);
}

int32_t SaveRechnungstext(const CString& text, int32_t id) { return g_store ? g_store->Save(text, id) : 0; }
