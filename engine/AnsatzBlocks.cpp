/*
 * Free functions that forward to a single current CRechAnsatz held in a file-static pointer. Every
 * function dereferences that pointer, so SetCurrentRechAnsatz must be given a store before any of
 * them is used. The list functions spread an array of elements over consecutive serials starting
 * at 1, with each block repeating the head. ReadAnsatzBlockList and WriteAnsatzBlockList must use
 * the same element size, head size and elements per block.
 */
#include "engine/AnsatzBlocks.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "engine/AnsatzKopf.h"

namespace {

CRechAnsatz* g_current = nullptr;

// A negative perBlock means as many elements as fit behind the head: (kSize - headSize) /
// elementSize, rounded down.
int ElementsPerBlock(int elementSize, int headSize, int perBlock) {
  return perBlock >= 0 ? perBlock : (static_cast<int>(AnsatzBlock::kSize) - headSize) / elementSize;
}

}  // namespace

CRechAnsatz* GetCurrentRechAnsatz() { return g_current; }

void SetCurrentRechAnsatz(CRechAnsatz* ansatz) { g_current = ansatz; }

const uint8_t* GetAnsatzBlock(int32_t type, int32_t serial, uint8_t* destination, size_t length) {
  return g_current->GetBlock(type, serial, destination, length);
}

int PutAnsatzBlock(int32_t type, int32_t serial, const uint8_t* source, size_t length) {
  return g_current->PutBlock(type, serial, source, length);
}

int DeleteAnsatzBlock(int32_t type, int32_t serial, bool ask) { return g_current->DeleteBlock(type, serial, ask); }

int DeleteAnsatzBlocks(int32_t type, bool ask) { return g_current->DeleteBlock(type, -1, ask); }

bool HasAnsatzBlock(int32_t type, int32_t serial) { return g_current->HasBlock(type, serial); }

int32_t FindNextAnsatzBlock(int32_t type, int32_t start) { return g_current->FindNextBlock(type, start); }

CString GetAnsatzName() { return g_current->GetName(); }

void SetAnsatzName(const CString& name) {
  g_current->SetName(name);
  // The header is marked modified so the new name is saved with it.
  SetKopfGeaendert();
}

int32_t GetAnsatzNummer() { return g_current->GetNummer(); }

int ReadAnsatzBlockList(int32_t type, uint8_t* destination, int count, int elementSize, int headSize, int perBlock) {
  const int per = ElementsPerBlock(elementSize, headSize, perBlock);
  // The destination is zeroed first, so elements past the last stored block read as 0.
  std::memset(destination, 0, static_cast<size_t>(headSize + count * elementSize));
  int blocks = 0;
  // The check blocks == 0 makes the loop run at least once even when count is 0, so the head is
  // still read.
  for (int done = 0; done < count || blocks == 0; ++blocks) {
    // Called with no destination, GetBlock returns the stored bytes, or null when the serial is
    // missing, which ends the list.
    const uint8_t* block = g_current->GetBlock(type, blocks + 1, nullptr, 0);
    if (!block) break;
    if (blocks == 0) std::memcpy(destination, block, static_cast<size_t>(headSize));
    // With count 10 and 4 per block, serials 1 to 3 supply 4, 4 and 2 elements.
    const int take = std::min(count - done, per);
    std::memcpy(destination + headSize + done * elementSize, block + headSize, static_cast<size_t>(take * elementSize));
    done += take;
  }
  return blocks;
}

int WriteAnsatzBlockList(int32_t type, const uint8_t* source, int count, int elementSize, int headSize,
                         int perBlock) {
  const int per = ElementsPerBlock(elementSize, headSize, perBlock);
  int32_t serial = 1;
  // The condition done <= count writes count / per + 1 blocks. With count 8 and 4 per block, done
  // goes 0, 4, 8, so serials 1 to 3 are written and serial 3 holds only the head. A count of 0
  // writes one head-only block.
  for (int done = 0; done <= count; ++serial) {
    std::array<uint8_t, AnsatzBlock::kSize> block{};
    std::memcpy(block.data(), source, static_cast<size_t>(headSize));
    const int take = std::min(count - done, per);
    std::memcpy(block.data() + headSize, source + headSize + done * elementSize,
                static_cast<size_t>(take * elementSize));
    // The write stops at the first failed store, and blocks already stored stay written.
    if (g_current->PutBlock(type, serial, block.data(), block.size()) != 0) return -1;
    // done advances by a whole block's worth rather than by take, which is why the final pass
    // takes 0 elements.
    done += per;
  }
  // The old list's blocks behind the new one, so a shorter list leaves none. Blocks of the
  // type further up, behind a gap, are not the list's (the parcel division keeps its split
  // texts at 16000 and up).
  for (; g_current->HasBlock(type, serial); ++serial) g_current->DeleteBlock(type, serial, false);
  return 0;
}
