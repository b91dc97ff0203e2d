// Index operations: the input is a list of operations on a new index of 8-byte keys in
// 256-byte nodes (14 entries, so nodes split, borrow and merge often): per operation a byte
// whose low bits choose insert, delete or search and a byte for the key.
// Beyond crashes (a model): a multimap takes the same operations; searches agree with it,
// and a walk of the whole index gives its entries in key order.

#include <array>
#include <map>
#include <string>

#include "data/IndexFile.h"
#include "data/RecordFile.h"
#include "fuzz/FuzzSupport.h"

namespace {

using Key = std::array<uint8_t, 8>;

Key KeyOf(uint8_t letter) { return {'K', static_cast<uint8_t>('A' + letter % 26), static_cast<uint8_t>('0' + letter / 26)}; }

uint32_t LinkOf(const uint8_t* data) { return uint32_t{data[0]} | uint32_t{data[1]} << 8 | uint32_t{data[2]} << 16 | uint32_t{data[3]} << 24; }

std::array<uint8_t, 4> Bytes(uint32_t link) {
  return {static_cast<uint8_t>(link), static_cast<uint8_t>(link >> 8), static_cast<uint8_t>(link >> 16), static_cast<uint8_t>(link >> 24)};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qv::fuzz::QuietRecordFiles();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = qv::fuzz::WorkPath("model.idx");
  RecordFileCreate(1, path, 8, 4, 256);
  const int ifp = IndexOpen(path);
  std::multimap<Key, uint32_t> model;
  uint32_t serial = 0;
  for (size_t i = 0; i + 1 < size && i < 4000; i += 2) {
    Key key = KeyOf(data[i + 1]);
    IndexLockScope lock(ifp);
    const uint8_t* found = IndexFind(ifp, key);
    const auto first = model.find(key);
    qv::fuzz::Expect((found != nullptr) == (first != model.end()), "a search disagrees with the model");
    switch (data[i] % 3) {
      case 0:
        IndexInsertKey(ifp, key, Bytes(++serial));
        model.emplace(key, serial);
        break;
      case 1:
        if (!found) break;
        // The leftmost equal entry is the one found: delete that one from the model too.
        for (auto it = model.lower_bound(key); it != model.end() && it->first == key; ++it) {
          if (it->second != LinkOf(found)) continue;
          model.erase(it);
          break;
        }
        IndexDeleteCurrent(ifp);
        break;
      default: break;
    }
  }
  std::multimap<Key, uint32_t> walked;
  Key lowest{};
  const uint8_t* d = IndexFind(ifp, lowest);
  for (d = d ? d : IndexNext(ifp); d; d = IndexNext(ifp)) {
    Key key;
    std::copy_n(IndexDataToKey(d), key.size(), key.begin());
    qv::fuzz::Expect(walked.empty() || std::prev(walked.end())->first <= key, "the walk is out of key order");
    walked.emplace(key, LinkOf(d));
  }
  std::vector<std::pair<Key, uint32_t>> a(walked.begin(), walked.end()), b(model.begin(), model.end());
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  qv::fuzz::Expect(a == b, "the index does not hold the model's entries");
  IndexClose(ifp);
  return 0;
}
