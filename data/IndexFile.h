#pragma once
// B-tree index files beside the record files: fixed-length keys, each with a data part
// (a record link in every index here), in fixed-size nodes shared with the office
// product's programs.
//
// File layout (little-endian): header bytes 2 key length K, 4 entry length E (K + data
// + 4), 6 the block shift s (nodes of 2^s bytes), 8 the maximum entries per node M, 12
// the root, 16 the free-node head, 20 the next node number; nodes 1, 2, ... at
// 128 + (n - 1) 2^s. A node holds its entry count (16-bit), the child left of its first
// entry, then its entries: key, data, right child.
//
// Every thread has 15 index slots; the slot number is the handle. A search leaves a path
// on which IndexNext, IndexInsertKey and IndexDeleteCurrent continue. Writers bracket
// their changes with IndexLock; searches without it take a shared lock for the call.

#include <cstdint>
#include <exception>
#include <span>
#include <string_view>

#include "platform/mfc/Exception.h"

inline constexpr int32_t kIndexSlots = 15;

int IndexOpen(std::string_view path);
int IndexClose(int ifp);
// on = 1 takes the index lock (waiting as long as it takes); 0 writes a changed header
// and releases it.
int IndexLock(int ifp, int on);

// The data part of the first matching entry (valid until the thread's next index call),
// whose whole key is copied into the caller's key; null when none matches. Keys shorter
// than K count as padded with zero bytes.
//   IndexFind        bytes compared unsigned
//   IndexFindPattern a "*" in either key equals the one position; a zero byte ends the key
//   IndexFindWild    StrNCmpWild: "*" matches the rest, umlauts as their two letters
//   IndexFindText    upper-cases the caller's key in place, then as IndexFindWild
const uint8_t* IndexFind(int ifp, std::span<uint8_t> key);
const uint8_t* IndexFindPattern(int ifp, std::span<uint8_t> key);
const uint8_t* IndexFindWild(int ifp, std::span<uint8_t> key);
const uint8_t* IndexFindText(int ifp, std::span<uint8_t> key);
// The value as a 4-byte big-endian key.
const uint8_t* IndexFindLink(int ifp, uint32_t value);
// The entry after the current position, null at the end.
const uint8_t* IndexNext(int ifp);
// The key of the entry whose data part is given.
const uint8_t* IndexDataToKey(const uint8_t* data);
// Inserts after the current position.
int IndexInsertKey(int ifp, std::span<const uint8_t> key, std::span<const uint8_t> data);
int IndexInsertLink(int ifp, uint32_t value, std::span<const uint8_t> data);
// Deletes the entry at the current position; answers null.
const uint8_t* IndexDeleteCurrent(int ifp);
int IndexKeyLength(int ifp);
// The slot's descriptor (for locks of the logical layer and syncing); -1 when closed.
int IndexFileDescriptor(int ifp);

// Holds the index lock for a scope. A release that fails while another exception
// unwinds is dropped (its box has been shown), so only the first error leaves.
class IndexLockScope {
 public:
  explicit IndexLockScope(int ifp) : m_ifp(ifp) { IndexLock(ifp, 1); }
  IndexLockScope(const IndexLockScope&) = delete;
  IndexLockScope& operator=(const IndexLockScope&) = delete;
  ~IndexLockScope() noexcept(false) {
    if (std::uncaught_exceptions() == 0) {
      IndexLock(m_ifp, 0);
      return;
    }
    try {
      IndexLock(m_ifp, 0);
    } catch (CException* e) {
      e->Delete();
    }
  }

 private:
  int m_ifp;
};
