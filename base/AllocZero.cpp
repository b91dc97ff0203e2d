/*
 * Hands out zero-filled blocks through a replaceable calloc-style allocator and passes a null
 * answer to FatalErrorText with the out-of-memory help topic.
 */
#include "base/AllocZero.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "base/Fatal.h"
#include "platform/runtime/Literal.h"

using namespace qv::literals;

namespace {

ZeroAllocator allocator = [](size_t count, size_t size) { return std::calloc(count, size); };

}  // namespace

// Returns the replaced allocator so a caller can put it back later.
ZeroAllocator SetZeroAllocator(ZeroAllocator allocate) { return std::exchange(allocator, allocate); }

void* AllocZero(size_t size) {
  // One byte at least: calloc may answer null for 0 bytes.
  void* block = allocator(1, std::max<size_t>(size, 1));
  if (!block) FatalErrorText(kHelpOutOfMemory, "Nicht genügend Hauptspeicher"_cp);
  return block;
}

void FreeMem(void* block) { std::free(block); }
