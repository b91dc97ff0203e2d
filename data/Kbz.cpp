/*
 * Looks up records of kbz.rnd through a per-thread table holding the handles of both kbz indexes
 * and a cache of 32 records. KbzOpen must run on a thread before it searches, and KbzClose gives
 * back the indexes and the file's use. A search first walks the cache. On a miss it finds the link
 * in kbz.id2 by group and number, or in kbz.id1 by a group byte and the short name. It then reads
 * the record and keeps it in a cache slot, so later searches for that entry stay in memory.
 */
#include "data/Kbz.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>
#include <vector>

#include "base/ByteOrder.h"
#include "base/Fatal.h"
#include "base/PathList.h"
#include "data/IndexFile.h"
#include "data/LogicalFile.h"
#include "data/RecordFile.h"

namespace {

constexpr int32_t kKbzFile = 12;
constexpr size_t kCacheEntries = 32;

using KbzRecord = std::array<uint8_t, kKbzRecordLength>;

// A cached record whose group is 0 counts as empty, and Matches never matches it. So the zeroed
// records that resize creates are free slots.
struct KbzTable {
  int byName = 0;    // kbz.id1
  int byNumber = 0;  // kbz.id2
  std::vector<KbzRecord> cache;
  bool indexesUsed = false;
  bool bypassCache = false;
};

// Each thread has its own table, which that thread opens and closes.
thread_local KbzTable* table = nullptr;

int16_t Group(const KbzRecord& record) { return qv::LoadI16(record, 2); }
uint16_t Number(const KbzRecord& record) { return qv::LoadU16(record, 8); }

bool Matches(const KbzRecord& record, int16_t group, uint16_t number, std::string_view shortName) {
  if (Group(record) == 0 || Group(record) != group) return false;
  // Bit 15 of number selects the name comparison. The name is cut or zero-padded to 4 bytes and
  // compared with bytes 4 to 7. So "AB" matches only a stored A, B, 0, 0.
  if (number & 0x8000) {
    std::array<char, 4> name{};
    std::copy_n(shortName.begin(), std::min<size_t>(shortName.size(), 4), name.begin());
    return std::equal(name.begin(), name.end(), record.begin() + 4);
  }
  return Number(record) == number;
}

}  // namespace

bool CheckKbzFile() {
  CString path = "kbz.rnd";
  ResolvePath(path, "$$D");
  RecordFileOpen(path.GetString(), kKbzFile, 0);
  KbzRecord record{};
  const bool read = RecordRead(record, MakeLink(kKbzFile, 1)) == 0;
  RecordFileClose(kKbzFile);
  return read && Group(record) == 13 && qv::LoadI16(record, 52) == 1;
}

bool KbzSearch(int16_t group, uint16_t number, std::string_view shortName, std::span<uint8_t> record) {
  if (!table) FatalError(30369, "KBZ-SEARCH: Programmfehler");
  const KbzRecord* found = nullptr;
  if (!table->bypassCache)
    for (const KbzRecord& cached : table->cache)
      if (Matches(cached, group, number, shortName)) {
        found = &cached;
        break;
      }
  if (!found) {
    table->indexesUsed = true;
    const uint8_t* data = nullptr;
    if (number & 0x8000) {
      std::array<uint8_t, 5> key{static_cast<uint8_t>(group & 0xFF)};
      std::copy_n(shortName.begin(), std::min<size_t>(shortName.size(), 4), key.begin() + 1);
      data = IndexFindText(table->byName, key);
    } else {
      data = IndexFindLink(table->byNumber, static_cast<uint32_t>(group) << 16 | number);
    }
    if (!data) return false;
    KbzRecord read{};
    // The first four bytes of the index entry are the record's link.
    if (RecordRead(read, qv::LoadU32({data, 4}, 0)) != 0) return false;
    // Slot choice: the entry with the same group and number; failing that, an empty slot; failing
    // that, a random one of the 32.
    auto slot = std::find_if(table->cache.begin(), table->cache.end(), [&](const KbzRecord& cached) {
      return Group(cached) == Group(read) && Number(cached) == Number(read);
    });
    if (slot == table->cache.end())
      slot = std::find_if(table->cache.begin(), table->cache.end(), [](const KbzRecord& cached) { return Group(cached) == 0; });
    if (slot == table->cache.end()) slot = table->cache.begin() + std::rand() % static_cast<int>(table->cache.size());
    *slot = read;
    found = &*slot;
  }
  // With an empty buffer the call only reports whether the entry exists. A shorter buffer gets the
  // first bytes of the 72.
  if (!record.empty()) std::copy_n(found->begin(), std::min(record.size(), found->size()), record.begin());
  return true;
}

bool KbzSearchByNumber(int16_t group, uint16_t number, std::span<uint8_t> record) {
  return KbzSearch(group, number, {}, record);
}

void KbzOpen() {
  // A second open on the same thread does nothing and takes no further uses.
  if (table) return;
  orbLopen(0, {kKbzFile});
  auto* opened = new KbzTable;
  opened->byName = iopend(kIndexBase + 5);
  opened->byNumber = iopend(kIndexBase + 6);
  opened->cache.resize(kCacheEntries);
  // The table is published only after the file and both indexes are open.
  table = opened;
}

void KbzClose() {
  if (!table) return;
  KbzTable* closing = std::exchange(table, nullptr);
  iclose(closing->byName);
  iclose(closing->byNumber);
  delete closing;
  lclose({kKbzFile});
}
