// Index files: the input is an index file. It is walked from its first entry, searched in
// every mode, an entry is inserted and deleted again and its first entry deleted, under the
// index lock.
// Beyond crashes: damage is a read or write error (RecordFileError), never a fatal end, and
// a walk answers no more entries than the file has bytes (no subtree is walked twice).

#include <array>

#include "data/IndexFile.h"
#include "data/RecordFileError.h"
#include "fuzz/FuzzSupport.h"

using qv::fuzz::IgnoringEngineErrors;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qv::fuzz::QuietRecordFiles();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = qv::fuzz::WriteWorkFile("index.idx", qv::fuzz::Text(data, size));
  int ifp = 0;
  IgnoringEngineErrors([&] { ifp = IndexOpen(path); });
  if (ifp == 0) return 0;
  IgnoringEngineErrors([&] {
    std::array<uint8_t, 64> lowest{};
    size_t walked = 0;
    const uint8_t* d = IndexFind(ifp, lowest);
    for (d = d ? d : IndexNext(ifp); d; d = IndexNext(ifp))
      qv::fuzz::Expect(++walked <= size, "a walk answered more entries than the file has bytes");
  });
  for (const auto search : {IndexFind, IndexFindPattern, IndexFindWild, IndexFindText}) {
    IgnoringEngineErrors([&] {
      std::array<uint8_t, 64> key{'M', '*', 0};
      if (search(ifp, key)) IndexNext(ifp);
    });
  }
  IgnoringEngineErrors([&] {
    IndexLockScope lock(ifp);
    std::array<uint8_t, 64> key{'K', 'E', 'Y'};
    const std::array<uint8_t, 4> link{1, 2, 3, 4};
    IndexFind(ifp, key);
    IndexInsertKey(ifp, key, link);
    if (IndexFind(ifp, key)) IndexDeleteCurrent(ifp);
    IndexNext(ifp);
  });
  IgnoringEngineErrors([&] {
    IndexLockScope lock(ifp);
    std::array<uint8_t, 64> lowest{};
    if (IndexFind(ifp, lowest) || IndexNext(ifp)) IndexDeleteCurrent(ifp);
  });
  IgnoringEngineErrors([&] { IndexClose(ifp); });
  return 0;
}
