/*
 * Creates a rebuild's temporary indexes in the given order and stops at the first one that cannot
 * be made; they are then installed or discarded as a group. InstallAll empties the handle list, so
 * the destructor discards only indexes that were never installed. The key helpers cut or zero-pad
 * a key to the index's key length and store the record link as four bytes of entry data.
 */
#include "data/TempIndexSet.h"

#include <algorithm>
#include <array>

#include "base/ByteOrder.h"
#include "data/IndexFile.h"
#include "data/LogicalFile.h"
#include "platform/mfc/Exception.h"

TempIndexSet::TempIndexSet(std::initializer_list<int32_t> numbers) {
  for (int32_t n : numbers) {
    const int handle = CreateTempIndex(n);
    // The indexes made before this failure stay in the list and are discarded by the destructor.
    if (handle == 0) {
      m_complete = false;
      return;
    }
    m_handles.emplace_back(n, handle);
  }
}

TempIndexSet::~TempIndexSet() {
  for (const auto& [n, handle] : m_handles) {
    try {
      DiscardTempIndex(handle);
    } catch (CException* e) {
      e->Delete();
    }
  }
}

int TempIndexSet::Handle(int32_t n) const {
  for (const auto& [number, handle] : m_handles)
    if (number == n) return handle;
  // 0 is the answer for a number not in the set.
  return 0;
}

bool TempIndexSet::InstallAll() {
  bool all = m_complete;
  // InstallTempIndex is called before the && so every handle is tried, even after one has failed.
  for (const auto& [n, handle] : m_handles) all = InstallTempIndex(handle, n) && all;
  m_handles.clear();
  return all;
}

namespace {

std::array<uint8_t, 4> LinkData(RecordLink link) {
  std::array<uint8_t, 4> data{};
  qv::StoreU32(data, 0, link);
  return data;
}

}  // namespace

void InsertTextKey(int ifp, std::string_view text, RecordLink link) {
  std::vector<uint8_t> key(static_cast<size_t>(IndexKeyLength(ifp)), 0);
  std::copy_n(text.begin(), std::min(text.size(), key.size()), key.begin());
  // The find positions the index at the key's place before the insert.
  IndexFindText(ifp, key);
  IndexInsertKey(ifp, key, LinkData(link));
}

void InsertKey(int ifp, std::span<const uint8_t> key, RecordLink link) {
  std::vector<uint8_t> search(static_cast<size_t>(IndexKeyLength(ifp)), 0);
  std::copy_n(key.begin(), std::min(key.size(), search.size()), search.begin());
  IndexFind(ifp, search);
  IndexInsertKey(ifp, search, LinkData(link));
}
