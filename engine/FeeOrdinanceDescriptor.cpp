/*
 * Keeps the running edition's descriptor in one file-scope pointer that SetFeeOrdinance installs;
 * RunningEdition derives kind and date from it.
 */
#include "engine/FeeOrdinanceDescriptor.h"

#include "engine/EditionIdentity.h"

namespace {
const FeeOrdinanceDescriptor* g_descriptor = nullptr;
}

const FeeOrdinanceDescriptor* GetFeeOrdinance() { return g_descriptor; }

void SetFeeOrdinance(const FeeOrdinanceDescriptor* descriptor) { g_descriptor = descriptor; }

EditionIdentity RunningEdition() {
  // Before any descriptor is installed, this answers a value-initialised identity.
  if (!g_descriptor) return {};
  return {g_descriptor->ordinanceKind, g_descriptor->ordinanceDate};
}
