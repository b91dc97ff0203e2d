/*
 * Tests the B-tree index engine through its Index* calls: lookups, ordered walks, pattern and text
 * searches, inserting and deleting, and the read errors raised for damaged headers and nodes.
 * IndexChecker reads a file's raw bytes without the engine. It parses a 128-byte header followed
 * by fixed-size nodes numbered from 1. It reports shape faults such as leaves at unequal depths,
 * keys out of order, underfull nodes, or a broken free list. The fixture's Insert and Remove hold
 * the index lock and call IndexFind first, because the engine inserts and deletes at the position
 * the last find or walk left. HandMadeIndex builds damaged files byte by byte for the error tests.
 */
#include "data/IndexFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>

#include "data/RecordFileError.h"
#include "data/tests/RecordFileTestSupport.h"
#include "platform/runtime/CodePage.h"
#include "platform/runtime/Literal.h"

using namespace qv::literals;

namespace {

using qv::test::CatchFrom;

using Key = std::string;  // K bytes

// Reads an index file and checks the tree's shape.
class IndexChecker {
 public:
  // Header fields, all little-endian: key length at 2, entry size at 4, node size as a power of
  // two in the byte at 6, maximum entries per node at 8, root node at 12, first free node at 16,
  // and the next node number to allocate at 20.
  explicit IndexChecker(std::string bytes) : bytes_(std::move(bytes)) {
    K = U16(2);
    E = U16(4);
    shift = static_cast<uint8_t>(bytes_[6]);
    M = U16(8);
    root = U32(12);
    freeHead = U32(16);
    next = U32(20);
  }

  // The entries in key order, as (key, data); problems go to `faults`.
  std::vector<std::pair<Key, uint32_t>> Walk() {
    std::vector<std::pair<Key, uint32_t>> entries;
    // Reset so that the first leaf reached sets the depth every other leaf must match. An empty
    // tree (root 0) yields no entries, but its free list and file size are still checked.
    leafDepth = -1;
    if (root != 0) Visit(root, 0, nullptr, nullptr, entries);
    std::set<uint32_t> freeNodes;
    // Each free node keeps the next free node's number in its first four bytes. A number at or
    // past next, or one seen twice, means a stray link or a cycle, and the loop stops there.
    for (uint32_t n = freeHead; n != 0; n = U32(Offset(n))) {
      if (n >= next || !freeNodes.insert(n).second) {
        faults.push_back("free list broken at " + std::to_string(n));
        break;
      }
    }
    // Every node number from 1 to next - 1 must be either reachable from the root or on the free
    // list, and none may be both. For example, next 4 with live {1, 2, 3} and no free nodes
    // passes.
    std::set<uint32_t> all = live;
    for (uint32_t n : freeNodes)
      if (!all.insert(n).second) faults.push_back("node both live and free: " + std::to_string(n));
    if (all.size() != next - 1 || (!all.empty() && (*all.begin() != 1 || *all.rbegin() != next - 1)))
      faults.push_back("live plus free nodes are not 1 to next - 1");
    // Nodes follow the 128-byte header at a fixed size, so with shift 9 and next 4 the file must
    // be 128 + 3 * 512 = 1664 bytes.
    if (bytes_.size() != 128 + (next - 1) * (size_t{1} << shift)) faults.push_back("size does not match next");
    return entries;
  }

  int K = 0, E = 0, shift = 0, M = 0;
  uint32_t root = 0, freeHead = 0, next = 0;
  std::vector<std::string> faults;

 private:
  // Recursive in-order walk. low and high are the separator keys bounding this subtree; the bounds
  // are inclusive because equal keys may sit on both sides of a separator.
  void Visit(uint32_t node, int depth, const Key* low, const Key* high, std::vector<std::pair<Key, uint32_t>>& out) {
    // Node 0 is the null link. A node reached twice means a shared subtree or a cycle, and the
    // depth limit stops a runaway walk.
    if (node == 0 || node >= next || !live.insert(node).second || depth > 40) {
      faults.push_back("bad node " + std::to_string(node));
      return;
    }
    const size_t at = Offset(node);
    const int count = static_cast<int16_t>(U16(at));
    // The count is read as signed. Only the root may hold fewer than M / 2 entries, so with M 30
    // every other node needs at least 15.
    if ((node != root && count < M / 2) || count > M) faults.push_back("count " + std::to_string(count));
    const uint32_t first = U32(at + 2);
    std::vector<Key> keys;
    // Each entry is E bytes: the key, then 4 bytes of data. An inner entry's right child sits in
    // its last 4 bytes.
    for (int i = 0; i < count; ++i) keys.push_back(bytes_.substr(at + 6 + i * E, K));
    for (const Key& key : keys)
      if ((low && key < *low) || (high && key > *high)) faults.push_back("separator out of order");
    // A zero first child marks a leaf, whose entries lead to no further nodes.
    if (first == 0) {
      if (leafDepth < 0) leafDepth = depth;
      if (leafDepth != depth) faults.push_back("leaves at different depths");
      for (int i = 0; i < count; ++i) out.push_back({keys[i], U32(at + 6 + i * E + K)});
      return;
    }
    // The first child holds keys up to the first separator; a node with no entries passes down the
    // parent's upper bound instead.
    Visit(first, depth + 1, low, count ? &keys[0] : high, out);
    for (int i = 0; i < count; ++i) {
      out.push_back({keys[i], U32(at + 6 + i * E + K)});
      // Entry i's right child lies between key i and key i + 1, or between key i and the parent's
      // bound after the last key.
      Visit(U32(at + 6 + (i + 1) * E - 4), depth + 1, &keys[i], i + 1 < count ? &keys[i + 1] : high, out);
    }
  }
  // Node n starts at 128 + (n - 1) * 2^shift, so node 1 directly follows the header.
  size_t Offset(uint32_t node) const { return 128 + (node - 1) * (size_t{1} << shift); }
  uint32_t U16(size_t at) const {
    return static_cast<uint8_t>(bytes_[at]) | static_cast<uint32_t>(static_cast<uint8_t>(bytes_[at + 1])) << 8;
  }
  uint32_t U32(size_t at) const { return U16(at) | U16(at + 2) << 16; }

  std::string bytes_;
  std::set<uint32_t> live;
  int leafDepth = -1;
};

class IndexFileTest : public qv::test::RecordFileFixture {
 protected:
  // Creates the file with 4 bytes of data per key, then opens it and returns the handle.
  int Create(const std::string& name, int32_t keyLength, int32_t blockSize) {
    RecordFileCreate(1, Path(name), keyLength, 4, blockSize);
    return OpenIndex(name);
  }
  // Keys have a fixed length and are zero-padded, so "A" at length 8 is 'A' followed by seven zero
  // bytes.
  static Key Padded(std::string_view text, size_t length) {
    Key key(text);
    key.resize(length, '\0');
    return key;
  }
  // The span is writable because searches may copy the found key back into the caller's buffer.
  static std::span<uint8_t> Span(Key& key) { return {reinterpret_cast<uint8_t*>(key.data()), key.size()}; }
  static std::span<const uint8_t> Data(const uint32_t& value) {
    return {reinterpret_cast<const uint8_t*>(&value), 4};
  }
  void Insert(int ifp, Key key, uint32_t data) {
    IndexLock(ifp, 1);
    IndexFind(ifp, Span(key));
    IndexInsertKey(ifp, Span(key), Data(data));
    IndexLock(ifp, 0);
  }
  // Removes the entry (key, data); false when it is not found.
  bool Remove(int ifp, Key key, uint32_t data) {
    IndexLock(ifp, 1);
    bool found = false;
    // Duplicate keys are allowed, so the loop walks every entry equal to the key until it reaches
    // the one with this data. IndexDeleteCurrent removes the entry the walk stands on.
    for (const uint8_t* d = IndexFind(ifp, Span(key)); d && Key(reinterpret_cast<const char*>(IndexDataToKey(d)), key.size()) == key;
         d = IndexNext(ifp)) {
      if (qv::LoadU32({d, 4}, 0) == data) {
        IndexDeleteCurrent(ifp);
        found = true;
        break;
      }
    }
    IndexLock(ifp, 0);
    return found;
  }
  // Every entry by the engine's own walk.
  std::vector<std::pair<Key, uint32_t>> EngineWalk(int ifp, size_t keyLength) {
    std::vector<std::pair<Key, uint32_t>> entries;
    // An all-zero key sorts before every key. If no entry equals it, the find returns null but
    // leaves a position, so IndexNext yields the first entry.
    Key lowest(keyLength, '\0');
    const uint8_t* d = IndexFind(ifp, Span(lowest));
    if (!d) d = IndexNext(ifp);
    for (; d; d = IndexNext(ifp))
      entries.push_back({Key(reinterpret_cast<const char*>(IndexDataToKey(d)), keyLength), qv::LoadU32({d, 4}, 0)});
    return entries;
  }
  std::string FoundKey(const uint8_t* data, size_t keyLength) {
    return data ? std::string(reinterpret_cast<const char*>(IndexDataToKey(data)), keyLength) : "(null)";
  }
};

// With M 30 a leaf holds 30 entries, so the 31st key overflows it. The split leaves 15 entries in
// each of nodes 1 and 2 and moves K115, the 16th smallest of K100 to K130, up into the new root,
// node 3. The keys go in using a fixed shuffled order.
TEST_F(IndexFileTest, TheThirtyFirstKeySplitsTheRootAroundTheSixteenthSmallest) {
  const int ifp = Create("s.idx", 8, 512);
  IndexChecker empty(Bytes("s.idx"));
  // Entry size is 8 key bytes plus 4 data bytes plus a 4-byte child; 512-byte nodes give shift 9.
  EXPECT_EQ(empty.E, 16);
  EXPECT_EQ(empty.shift, 9);
  EXPECT_EQ(empty.M, 30);
  std::vector<int> order(31);
  std::iota(order.begin(), order.end(), 0);
  std::shuffle(order.begin(), order.end(), std::mt19937(7));
  for (int i : order) Insert(ifp, Padded("K" + std::to_string(100 + i), 8), i);
  IndexChecker tree(Bytes("s.idx"));
  EXPECT_EQ(tree.root, 3u);
  EXPECT_EQ(tree.next, 4u);
  EXPECT_EQ(Bytes("s.idx").size(), 1664u);
  const std::string bytes = Bytes("s.idx");
  const size_t rootAt = 128 + 2 * 512;
  // Root node: count 1 and first child node 1. Its single entry's right child, at offset 12 of the
  // entry, is node 2.
  EXPECT_EQ(bytes.substr(rootAt, 6), std::string("\x01\0\x01\0\0\0", 6));
  EXPECT_EQ(bytes.substr(rootAt + 6, 8), Padded("K115", 8));
  EXPECT_EQ(bytes.substr(rootAt + 6 + 12, 4), std::string("\x02\0\0\0", 4));
  EXPECT_EQ(bytes.substr(128, 2), std::string("\x0f\0", 2));
  EXPECT_EQ(bytes.substr(128 + 512, 2), std::string("\x0f\0", 2));
  EXPECT_TRUE(tree.Walk().size() == 31 && tree.faults.empty());
}

TEST_F(IndexFileTest, AnEmptyIndexFindsNothingAndItsFirstKeyBecomesRootNodeOne) {
  const int ifp = Create("e.idx", 8, 512);
  Key key = Padded("A", 8);
  EXPECT_EQ(IndexFind(ifp, Span(key)), nullptr);
  // Inserting after a failed find on an empty tree creates node 1 as a leaf: count 1, first child
  // 0.
  IndexInsertKey(ifp, Span(key), Data(7));
  IndexChecker tree(Bytes("e.idx"));
  EXPECT_EQ(tree.root, 1u);
  EXPECT_EQ(Bytes("e.idx").substr(128, 6), std::string("\x01\0\0\0\0\0", 6));
  // The walk stays at its end, so repeated calls keep returning null.
  EXPECT_EQ(IndexNext(ifp), nullptr);
  EXPECT_EQ(IndexNext(ifp), nullptr);
}

struct SearchCase {
  const char* name;
  int32_t keyLength;
  int32_t blockSize;
  std::vector<std::string> keys;
  enum { Pattern, Wild, Text } mode;
  std::string search;
  std::string found;    // "(null)" for none
  std::string buffer;   // the caller's key afterwards
};

TEST_F(IndexFileTest, PatternWildcardAndTextSearchesFindTheFirstMatchingEntry) {
  // Pattern treats * as one position, so "AB*" matches the 3-byte "ABC" but not "ABCD", and the
  // buffer is left as given. Wild lets * match the rest of the key. Text matches "müller" to
  // "MUELLER" and "straße" to "STRASSE". Whenever an entry is found, its key is copied into the
  // caller's buffer.
  const std::vector<SearchCase> cases = {
      {"pattern", 8, 512, {"AAZ", "ABC", "ABD"}, SearchCase::Pattern, "AB*", "ABC", "ABC"},
      {"pattern star is one position", 8, 512, {"ABCD"}, SearchCase::Pattern, "AB*", "(null)", "AB*"},
      {"wild star is the rest", 8, 512, {"ABCD"}, SearchCase::Wild, "AB*", "ABCD", "ABCD"},
      {"text umlaut", 8, 512, {"MAIER", "MUELLER"}, SearchCase::Text, "müller"_cp.data(), "MUELLER", "MUELLER"},
      {"text sharp s", 8, 512, {"STRASSE"}, SearchCase::Text, "straße"_cp.data(), "STRASSE", "STRASSE"},
      {"wild match in an inner node", 40, 256, {"MUF", "MUG", "MÜLLER"_cp.data(), "ZA", "ZB"}, SearchCase::Wild,
       "MUELLER", "MÜLLER"_cp.data(), "MÜLLER"_cp.data()},
  };
  int round = 0;
  for (const SearchCase& c : cases) {
    const std::string name = "c" + std::to_string(round++) + ".idx";
    const int ifp = Create(name, c.keyLength, c.blockSize);
    uint32_t data = 1;
    for (const std::string& key : c.keys) Insert(ifp, Padded(key, c.keyLength), data++);
    Key key = Padded(c.search, c.keyLength);
    const uint8_t* found = c.mode == SearchCase::Pattern ? IndexFindPattern(ifp, Span(key))
                           : c.mode == SearchCase::Wild  ? IndexFindWild(ifp, Span(key))
                                                         : IndexFindText(ifp, Span(key));
    EXPECT_EQ(FoundKey(found, c.keyLength), c.found == "(null)" ? c.found : Padded(c.found, c.keyLength)) << c.name;
    EXPECT_EQ(key, Padded(c.buffer, c.keyLength)) << c.name;
    // Each case uses its own file and closes its handle, so handles do not pile up across cases.
    CloseIndex(ifp);
  }
}

TEST_F(IndexFileTest, EqualKeysAreFoundLeftmostAndTheWalkGoesOnPastTheLastToNull) {
  const int ifp = Create("d.idx", 8, 256);  // M 14
  // Every fourth key is "SAME", giving 10 duplicates with data 0, 4, ..., 36 among 40 entries,
  // which cannot fit in one 14-entry node. All the "K1xx" keys sort before "SAME", so the
  // duplicates are the last entries.
  for (uint32_t i = 0; i < 40; ++i) Insert(ifp, Padded(i % 4 == 0 ? "SAME" : "K" + std::to_string(100 + i), 8), i);
  Key key = Padded("SAME", 8);
  const uint8_t* d = IndexFind(ifp, Span(key));
  std::vector<uint32_t> same;
  // The data is sorted before comparing, so only the set of data among equal keys is checked, not
  // its order.
  for (; d && FoundKey(d, 8) == Padded("SAME", 8); d = IndexNext(ifp)) same.push_back(qv::LoadU32({d, 4}, 0));
  std::sort(same.begin(), same.end());
  EXPECT_EQ(same, (std::vector<uint32_t>{0, 4, 8, 12, 16, 20, 24, 28, 32, 36}));
  EXPECT_EQ(d, nullptr);
  EXPECT_EQ(IndexNext(ifp), nullptr);
  // "K1005" sorts after "K100" and before "K101". No K100 exists (i 0 gave SAME), so the find
  // fails and IndexNext resumes at K101, the next larger key.
  Key missing = Padded("K1005", 8);
  EXPECT_EQ(IndexFind(ifp, Span(missing)), nullptr);
  EXPECT_EQ(FoundKey(IndexNext(ifp), 8), Padded("K101", 8));
}

// A walk that ran to its end leaves the path behind the last entry; an insertion there
// went to the position after it, a memmove of negative length.
TEST_F(IndexFileTest, AnInsertionAfterAWalkRanToItsEndGoesAfterTheLastEntry) {
  const int ifp = Create("end.idx", 8, 512);
  for (const char* key : {"A", "B"}) Insert(ifp, Padded(key, 8), 1);
  IndexLockScope lock(ifp);
  Key first = Padded("A", 8);
  ASSERT_NE(IndexFind(ifp, Span(first)), nullptr);
  ASSERT_NE(IndexNext(ifp), nullptr);
  // The walk now stands past the last entry, which is the state under test.
  ASSERT_EQ(IndexNext(ifp), nullptr);
  Key last = Padded("C", 8);
  IndexInsertKey(ifp, Span(last), Data(2));
  IndexChecker tree(Bytes("end.idx"));
  const auto entries = tree.Walk();
  EXPECT_EQ(tree.faults, std::vector<std::string>{});
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries.back().first, Padded("C", 8));
}

// Random inserts and deletes against a multimap; the file is checked after each batch.
struct ModelCase {
  int32_t keyLength;
  int32_t blockSize;
  int keySpace;
  unsigned seed;
};

// Two cases: 8-byte keys in 512-byte nodes, and 40-byte keys in 256-byte nodes. Each uses a small
// key space, so duplicate keys are frequent.
TEST_F(IndexFileTest, RandomInsertsAndDeletesKeepTheTreeEqualToAModelAndWellFormed) {
  for (const ModelCase& c : {ModelCase{8, 512, 400, 11}, ModelCase{40, 256, 300, 23}}) {
    const std::string name = "m" + std::to_string(c.keyLength) + ".idx";
    const int ifp = Create(name, c.keyLength, c.blockSize);
    std::mt19937 random(c.seed);
    std::multimap<Key, uint32_t> model;
    uint32_t serial = 0;
    // The raw tree must be well-formed. The engine's walk must give the model's keys in the same
    // order. Data among equal keys is compared only after sorting, because their order is not
    // fixed.
    const auto check = [&](int batch) {
      IndexChecker tree(Bytes(name));
      const auto fileEntries = tree.Walk();
      EXPECT_EQ(tree.faults, std::vector<std::string>{}) << name << " batch " << batch;
      const auto walked = EngineWalk(ifp, c.keyLength);
      std::vector<std::pair<Key, uint32_t>> expected(model.begin(), model.end());
      std::vector<Key> walkedKeys, expectedKeys;
      for (const auto& e : walked) walkedKeys.push_back(e.first);
      for (const auto& e : expected) expectedKeys.push_back(e.first);
      EXPECT_EQ(walkedKeys, expectedKeys) << name << " batch " << batch;
      auto sortedWalk = walked, sortedFile = fileEntries;
      std::sort(sortedWalk.begin(), sortedWalk.end());
      std::sort(sortedFile.begin(), sortedFile.end());
      std::sort(expected.begin(), expected.end());
      EXPECT_EQ(sortedWalk, expected) << name << " batch " << batch;
      EXPECT_EQ(sortedFile, expected) << name << " batch " << batch;
    };
    for (int batch = 0; batch < 12; ++batch) {
      // Eight batches of 150 inserts against up to 90 deletes grow the tree; the last four batches
      // of 20 inserts let deletions outnumber insertions.
      const int inserts = batch < 8 ? 150 : 20;
      for (int i = 0; i < inserts; ++i) {
        const Key key = Padded("K" + std::to_string(random() % c.keySpace), c.keyLength);
        Insert(ifp, key, ++serial);
        model.emplace(key, serial);
      }
      for (int i = 0; i < 90 && !model.empty(); ++i) {
        // Picks any model entry at random, so deletions hit both duplicated and unique keys.
        auto it = std::next(model.begin(), static_cast<long>(random() % model.size()));
        ASSERT_TRUE(Remove(ifp, it->first, it->second)) << name;
        model.erase(it);
      }
      check(batch);
    }
    // Deleting everything must leave root 0. The checker then requires every allocated node to be
    // on the free list.
    while (!model.empty()) {
      ASSERT_TRUE(Remove(ifp, model.begin()->first, model.begin()->second));
      model.erase(model.begin());
    }
    check(99);
    EXPECT_EQ(IndexChecker(Bytes(name)).root, 0u) << name;
  }
}

TEST_F(IndexFileTest, ASixteenthIndexAndDamagedNodesAreErrors) {
  RecordFileCreate(1, Path("t.idx"), 8, 4, 512);
  // Handles 1 to 15 are all taken here, as the closing loop below assumes. The sixteenth open
  // throws and sets kErrorTableFull.
  for (int i = 0; i < 15; ++i) OpenIndex("t.idx");
  auto full = CatchFrom<RecordFileError>([&] { IndexOpen(Path("t.idx")); });
  ASSERT_TRUE(full);
  EXPECT_EQ(full->Text(), "Tabelle voll: " + Path("t.idx"));
  EXPECT_EQ(RecordFileLastError(), kErrorTableFull);
  for (int ifp = 1; ifp <= 15; ++ifp) CloseIndex(ifp);

  const int ifp = Create("n.idx", 8, 512);
  // 31 keys in ascending order. The patched offsets below treat node 3 as the root over leaves 1
  // and 2.
  for (uint32_t i = 0; i < 31; ++i) Insert(ifp, Padded("K" + std::to_string(100 + i), 8), i);
  CloseIndex(ifp);
  const std::string good = Bytes("n.idx");
  // Root 3's first child names node 4, past the end; then node 2 claims 31 entries.
  std::string pastEnd = good;
  // Byte 2 of the root is the low byte of its first child. Node 4 is at next, past the last node.
  pastEnd[128 + 2 * 512 + 2] = 4;
  std::string overfull = good;
  // Low byte of node 2's count; 31 exceeds M 30.
  overfull[128 + 512] = 31;
  for (const auto& [bytes, text] : std::vector<std::pair<std::string, std::string>>{
           {pastEnd, "READ-Error Indexfile, Block 3"}, {overfull, "READ-Error Indexfile, Block 2"}}) {
    qv::test::WriteBytes(Path("n.idx"), bytes);
    const int damaged = OpenIndex("n.idx");
    // Cleared so that Boxes() lists only what this find produces.
    qv::ClearBlockingCallLog();
    Key last = Padded("K130", 8);
    auto e = CatchFrom<RecordFileError>([&] { IndexFind(damaged, Span(last)); });
    ASSERT_TRUE(e) << text;
    EXPECT_EQ(e->Text(), text);
    EXPECT_EQ(Boxes(), std::vector<std::string>{text});
    CloseIndex(damaged);
  }
}

TEST_F(IndexFileTest, AHeaderOutsideTheFormatsBoundsIsReadErrorBlockZero) {
  RecordFileCreate(1, Path("h.idx"), 8, 4, 512);
  const std::string good = Bytes("h.idx");
  // Each case patches one header byte of an empty file: shift 12, key length 0, entry size 70,
  // maximum 31, or root 1. Every case fails with Block 0 when the header is read.
  for (auto [offset, value] : std::vector<std::pair<size_t, char>>{{6, 12}, {2, 0}, {4, 70}, {8, 31}, {12, 1}}) {
    std::string bad = good;
    bad[offset] = value;
    qv::test::WriteBytes(Path("h.idx"), bad);
    const int ifp = OpenIndex("h.idx");
    Key key = Padded("A", 8);
    auto e = CatchFrom<RecordFileError>([&] { IndexFind(ifp, Span(key)); });
    ASSERT_TRUE(e) << offset;
    EXPECT_EQ(e->Text(), "READ-Error Indexfile, Block 0");
    CloseIndex(ifp);
  }
}

// An index file made byte by byte: keys of 8 bytes with 4 bytes of data (entries of 16),
// nodes of 2^shift bytes holding at most M entries; each node its first child and its
// entries as (key letter, right child).
struct HandNode {
  uint32_t first = 0;
  std::vector<std::pair<char, uint32_t>> entries;
};

// Nodes are numbered by their position in the vector, starting from 1. The free-list head at 16
// stays 0. Each entry gets only its first key byte, zero data, and its right child in its last 4
// bytes.
std::string HandMadeIndex(int shift, int maxEntries, uint32_t root, uint32_t next, const std::vector<HandNode>& nodes) {
  std::string bytes(128 + nodes.size() * (size_t{1} << shift), '\0');
  auto put = [&](size_t at, uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i));
  };
  // Key length 8 and entry size 16 match the entry layout written below.
  put(2, 8, 2);
  put(4, 16, 2);
  put(6, static_cast<uint32_t>(shift), 2);
  put(8, static_cast<uint32_t>(maxEntries), 2);
  put(12, root, 4);
  put(20, next, 4);
  for (size_t n = 0; n < nodes.size(); ++n) {
    const size_t at = 128 + n * (size_t{1} << shift);
    put(at, static_cast<uint32_t>(nodes[n].entries.size()), 2);
    put(at + 2, nodes[n].first, 4);
    for (size_t i = 0; i < nodes[n].entries.size(); ++i) {
      bytes[at + 6 + i * 16] = nodes[n].entries[i].first;
      put(at + 6 + i * 16 + 12, nodes[n].entries[i].second, 4);
    }
  }
  return bytes;
}

// Nodes hanging under two parents would be walked 2^depth times, a cycle for ever: a walk
// enters each node at most once, so both end at once with a read error after no more
// entries than the file holds.
TEST_F(IndexFileTest, AWalkThroughASharedSubtreeOrACycleEndsWithAReadError) {
  // Node n, for n from 1 to 30, has node n + 1 as both its first child and its single entry's
  // right child. The walk therefore reaches leaf node 31 a second time right after its first
  // visit, and the error names block 31.
  std::vector<HandNode> shared(31);  // 64-byte nodes: 2,112 bytes
  for (uint32_t n = 1; n < 31; ++n) shared[n - 1] = {n + 1, {{'A', n + 1}}};
  shared[30] = {0, {{'B', 0}}};
  const struct {
    const char* name;
    std::string bytes;
    std::string error;
  } cases[] = {
      {"shared subtree of depth 31", HandMadeIndex(6, 2, 1, 32, shared), "READ-Error Indexfile, Block 31"},
      {"node 1 its own first child", HandMadeIndex(6, 2, 1, 2, {{1, {{'A', 0}}}}), "READ-Error Indexfile, Block 1"},
  };
  // In the second case node 1 is its own first child, so the very first descent re-enters it and
  // the error names block 1.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    qv::test::WriteBytes(Path("w.idx"), c.bytes);
    const int ifp = OpenIndex("w.idx");
    size_t walked = 0;
    auto e = CatchFrom<RecordFileError>([&] {
      Key lowest(8, '\0');
      const uint8_t* d = IndexFind(ifp, Span(lowest));
      for (d = d ? d : IndexNext(ifp); d; d = IndexNext(ifp)) ++walked;
    });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Text(), c.error);
    // The bound allows 62 entries; the shared tree holds 31, so a larger count would mean nodes
    // were walked more than once.
    EXPECT_LE(walked, 31u * 2);
    CloseIndex(ifp);
  }
}

// Deleting an inner entry takes the last entry of its left subtree's rightmost leaf; an
// empty node there has none, and reading "before" it wrote stack bytes into the index.
TEST_F(IndexFileTest, DeletingAnEntryWhoseLeftSubtreeEndsInAnEmptyNodeIsAReadError) {
  // Root node 1 holds 'M', with empty leaf 2 on its left and leaf 3 (P, Q) on its right.
  const std::string bytes = HandMadeIndex(8, 14, 1, 4, {{2, {{'M', 3}}}, {0, {}}, {0, {{'P', 0}, {'Q', 0}}}});
  qv::test::WriteBytes(Path("x.idx"), bytes);
  const int ifp = OpenIndex("x.idx");
  Key key = Padded("M", 8);
  auto e = CatchFrom<RecordFileError>([&] {
    IndexLockScope lock(ifp);
    // An ASSERT inside the lambda only returns from the lambda; the ASSERT_TRUE(e) below then
    // reports that no error was thrown.
    ASSERT_NE(IndexFind(ifp, Span(key)), nullptr);
    IndexDeleteCurrent(ifp);
  });
  ASSERT_TRUE(e);
  EXPECT_EQ(e->Text(), "READ-Error Indexfile, Block 2");
  // Nothing is written before the read error, so the file keeps every byte.
  EXPECT_EQ(Bytes("x.idx"), bytes);
}

// The next node number is where the next node is written: one past the file's end would
// grow it to any size with a single insert.
TEST_F(IndexFileTest, ANextNodeNumberPastTheFilesEndIsAReadErrorAndTheFileKeepsItsSize) {
  // With no nodes the file is 128 bytes and the next node is 1. Both values tested here lie past
  // that.
  for (const uint32_t next : {2u, 0x7FFFFFFFu}) {
    SCOPED_TRACE(next);
    // Root 0 and no nodes, with 512-byte nodes and M 30.
    qv::test::WriteBytes(Path("g.idx"), HandMadeIndex(9, 30, 0, next, {}));
    const int ifp = OpenIndex("g.idx");
    Key key = Padded("A", 8);
    auto e = CatchFrom<RecordFileError>([&] {
      IndexLockScope lock(ifp);
      IndexFind(ifp, Span(key));
      IndexInsertKey(ifp, Span(key), Data(1));
    });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Text(), "READ-Error Indexfile, Block 0");
    // The insert is refused before any node is written, so the file does not grow.
    EXPECT_EQ(Bytes("g.idx").size(), 128u);
    CloseIndex(ifp);
  }
}

}  // namespace
