/*
 * Emulates global memory handles with a process-wide map from each block's address to its owned
 * bytes and size. A handle is that address, locking only checks that the address is known, and
 * freeing drops the entry along with its bytes.
 */
#include "platform/system/GlobalMemory.h"

#include <map>
#include <memory>

namespace {

struct Block {
  std::unique_ptr<std::byte[]> bytes;
  size_t size = 0;
};

std::map<void*, Block>& Blocks() {
  static std::map<void*, Block> blocks;
  return blocks;
}

}  // namespace

HGLOBAL GlobalAlloc(UINT, size_t bytes) {
  // Zero bytes still allocate one byte, so each block has its own non-null address, while
  // GlobalSize reports 0.
  Block block{std::make_unique<std::byte[]>(bytes ? bytes : 1), bytes};
  void* address = block.bytes.get();
  Blocks().emplace(address, std::move(block));
  return address;
}

LPVOID GlobalLock(HGLOBAL block) { return Blocks().count(block) ? block : nullptr; }

BOOL GlobalUnlock(HGLOBAL block) { return Blocks().count(block) ? TRUE : FALSE; }

size_t GlobalSize(HGLOBAL block) {
  auto found = Blocks().find(block);
  return found == Blocks().end() ? 0 : found->second.size;
}

HGLOBAL GlobalFree(HGLOBAL block) { return Blocks().erase(block) ? nullptr : block; }
