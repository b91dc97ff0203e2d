/*
 * Stores tool-bar command lists in a kernel part keyed by resource number; registering a number
 * again replaces its list, and lookups return pointers into the map.
 */
#include "platform/win32/ToolBarResource.h"

#include <map>

#include "platform/win32/internal/Kernel.h"

namespace {

struct ToolBarResources {
  std::map<UINT, std::vector<UINT>> records;
};

ToolBarResources& Resources() { return qv::TheKernel().Part<ToolBarResources>(); }

}  // namespace

namespace qv {

void RegisterToolBarResource(UINT id, std::vector<UINT> commands) { Resources().records[id] = std::move(commands); }

const std::vector<UINT>* FindToolBarResource(UINT id) {
  const auto& records = Resources().records;
  const auto found = records.find(id);
  return found == records.end() ? nullptr : &found->second;
}

}  // namespace qv
