#pragma once
// The identity of an edition: ordinance kind and packed ordinance date. The running
// edition's comes from its descriptor; each calculation keeps the one that made it.

#include <cstdint>

struct EditionIdentity {
  int16_t ordinanceKind = 0;
  uint16_t ordinanceDate = 0;
  bool operator==(const EditionIdentity&) const = default;
};

// The running edition's identity; zero without a descriptor.
EditionIdentity RunningEdition();
