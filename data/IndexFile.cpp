#include "data/IndexFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/ByteOrder.h"
#include "base/MsgPipe.h"
#include "base/StringFunctions.h"
#include "base/WildCompare.h"
#include "data/FileLock.h"
#include "data/RecordFile.h"

namespace fl = qv::filelock;

namespace {

constexpr size_t kMaxNodeSize = 2048;
constexpr size_t kMaxLevels = 32;
constexpr size_t kHeaderSize = 124;
constexpr off_t kIndexHeaderOffset = 128;
constexpr int kNodeHeader = 6;
// Nodes kept while a lock is held; beyond that the kept ones are dropped and kept anew.
constexpr size_t kMaxKeptNodes = 4096;

using NodeBytes = std::array<uint8_t, kMaxNodeSize>;

struct IndexHeader {
  int32_t keyLength = 0;
  int32_t entryLength = 0;
  int32_t shift = 0;
  int32_t maxEntries = 0;
  uint32_t root = 0;
  uint32_t freeHead = 0;
  uint32_t nextNode = 0;
};

struct PathLevel {
  uint32_t node;
  int32_t index;  // entry index; -1 before the first entry
};

struct IndexSlot {
  int fd = -1;
  bool readOnly = false;
  IndexHeader header;
  bool cached = false;
  bool changed = false;
  bool holdsLock = false;  // kept apart from the header, which every fresh read resets
  // While a lock is held no other program changes the file: the nodes read and written
  // under it are kept, so a search, the step after it and an insert read each node once.
  bool keepNodes = false;
  std::unordered_map<uint32_t, NodeBytes> keptNodes;
  std::vector<PathLevel> path;
  // Nodes entered since the last search, insertion or deletion: a walk enters each node of
  // a sound tree once, so more than the file's nodes means a node hangs under two parents.
  uint32_t entered = 0;
  std::string filePath;
};

struct IndexState {
  std::array<IndexSlot, kIndexSlots + 1> slots;  // 1..15
  NodeBytes result{};                            // the node whose entry was answered last
  int32_t keyLength = 0;
};

thread_local IndexState state;

[[noreturn]] void Raise(int32_t code, int64_t number, std::string_view path = {}) {
  RaiseFileSystemError(code, FileSystemErrorText(code, number, path));
}

// One open index with its header's derived sizes.
class Tree {
 public:
  explicit Tree(IndexSlot& slot) : slot_(slot) {}

  IndexSlot& Slot() { return slot_; }
  const IndexHeader& Header() const { return slot_.header; }
  int32_t K() const { return slot_.header.keyLength; }
  int32_t E() const { return slot_.header.entryLength; }
  int32_t M() const { return slot_.header.maxEntries; }
  int32_t N() const { return slot_.header.maxEntries / 2; }
  size_t BlockSize() const { return size_t{1} << slot_.header.shift; }

  // Node accessors.
  static int32_t Count(const NodeBytes& node) { return qv::LoadI16(node, 0); }
  static void SetCount(NodeBytes& node, int32_t count) { qv::StoreI16(node, 0, static_cast<int16_t>(count)); }
  static uint32_t FirstChild(const NodeBytes& node) { return qv::LoadU32(node, 2); }
  static void SetFirstChild(NodeBytes& node, uint32_t child) { qv::StoreU32(node, 2, child); }
  uint8_t* Entry(NodeBytes& node, int32_t index) const { return node.data() + kNodeHeader + index * E(); }
  const uint8_t* Entry(const NodeBytes& node, int32_t index) const { return node.data() + kNodeHeader + index * E(); }
  uint32_t RightChild(const NodeBytes& node, int32_t index) const {
    return qv::LoadU32(node, kNodeHeader + (index + 1) * E() - 4);
  }
  void SetRightChild(NodeBytes& node, int32_t index, uint32_t child) const {
    qv::StoreU32(node, kNodeHeader + (index + 1) * E() - 4, child);
  }
  // The child left of entry index + 1: the first child for -1.
  uint32_t ChildAfter(const NodeBytes& node, int32_t index) const {
    if (index < 0) return FirstChild(node);
    return index < Count(node) ? RightChild(node, index) : 0;
  }
  void InsertEntry(NodeBytes& node, int32_t at, const uint8_t* entry) const {
    const int32_t count = Count(node);
    std::memmove(Entry(node, at + 1), Entry(node, at), static_cast<size_t>(count - at) * E());
    std::memcpy(Entry(node, at), entry, E());
    SetCount(node, count + 1);
  }
  void RemoveEntry(NodeBytes& node, int32_t at) const {
    const int32_t count = Count(node);
    std::memmove(Entry(node, at), Entry(node, at + 1), static_cast<size_t>(count - at - 1) * E());
    SetCount(node, count - 1);
  }
  void AppendEntries(NodeBytes& node, const uint8_t* entries, int32_t n) const {
    std::memcpy(Entry(node, Count(node)), entries, static_cast<size_t>(n) * E());
    SetCount(node, Count(node) + n);
  }

  void ReadNode(uint32_t number, NodeBytes& node) {
    if (number == 0 || number >= Header().nextNode) Raise(kErrorIndexRead, number);
    const size_t size = BlockSize();
    if (slot_.keepNodes) {
      if (const auto kept = slot_.keptNodes.find(number); kept != slot_.keptNodes.end()) {
        std::memcpy(node.data(), kept->second.data(), size);
        return;
      }
    }
    if (pread(slot_.fd, node.data(), size, Offset(number)) != static_cast<ssize_t>(size))
      Raise(kErrorIndexRead, number);
    const int32_t count = Count(node);
    bool sound = count >= 0 && count <= M() && FirstChild(node) < Header().nextNode;
    for (int32_t i = 0; sound && i < count; ++i) sound = RightChild(node, i) < Header().nextNode;
    if (!sound) Raise(kErrorIndexRead, number);
    Keep(number, node);
  }

  void WriteNode(uint32_t number, const NodeBytes& node) {
    const size_t size = BlockSize();
    slot_.keptNodes.erase(number);
    if (pwrite(slot_.fd, node.data(), size, Offset(number)) != static_cast<ssize_t>(size))
      Raise(kErrorIndexWrite, number);
    Keep(number, node);
  }

  uint32_t AllocateNode() {
    IndexHeader& header = slot_.header;
    uint32_t number = header.freeHead;
    if (number != 0) {
      std::array<uint8_t, 4> next{};
      if (pread(slot_.fd, next.data(), next.size(), Offset(number)) != 4) Raise(kErrorIndexRead, number);
      header.freeHead = qv::LoadU32(next, 0);
      if (header.freeHead >= header.nextNode) Raise(kErrorIndexRead, number);
    } else {
      number = header.nextNode++;
    }
    slot_.changed = true;
    return number;
  }

  void FreeNode(uint32_t number) {
    slot_.keptNodes.erase(number);
    std::array<uint8_t, 4> next{};
    qv::StoreU32(next, 0, slot_.header.freeHead);
    if (pwrite(slot_.fd, next.data(), next.size(), Offset(number)) != 4) Raise(kErrorIndexWrite, number);
    slot_.header.freeHead = number;
    slot_.changed = true;
  }

  void WriteHeaderIfChanged() {
    if (!slot_.changed) return;
    if (!WriteHeader()) Raise(kErrorIndexWrite, 0);
  }

  bool WriteHeader() {
    std::array<uint8_t, kHeaderSize> bytes{};
    const IndexHeader& h = slot_.header;
    qv::StoreI16(bytes, 2, static_cast<int16_t>(h.keyLength));
    qv::StoreI16(bytes, 4, static_cast<int16_t>(h.entryLength));
    qv::StoreI16(bytes, 6, static_cast<int16_t>(h.shift));
    qv::StoreI16(bytes, 8, static_cast<int16_t>(h.maxEntries));
    qv::StoreU32(bytes, 12, h.root);
    qv::StoreU32(bytes, 16, h.freeHead);
    qv::StoreU32(bytes, 20, h.nextNode);
    if (pwrite(slot_.fd, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size())) return false;
    slot_.changed = false;
    return true;
  }

  // A path deeper than a tree of the file's nodes can be, or a walk that enters more nodes
  // than the file holds, runs in a circle or through a shared subtree: a damaged index.
  void Push(uint32_t node, int32_t index) {
    if (slot_.path.size() >= kMaxLevels) Raise(kErrorIndexRead, node);
    slot_.path.push_back({node, index});
  }
  void Enter(uint32_t node) {
    if (++slot_.entered >= Header().nextNode) Raise(kErrorIndexRead, node);
  }
  void StartWalk() {
    slot_.path.clear();
    slot_.entered = 0;
  }
  bool Pop(PathLevel& level) {
    if (slot_.path.empty()) return false;
    level = slot_.path.back();
    slot_.path.pop_back();
    return true;
  }

 private:
  void Keep(uint32_t number, const NodeBytes& node) {
    if (!slot_.keepNodes) return;
    if (slot_.keptNodes.size() >= kMaxKeptNodes) slot_.keptNodes.clear();
    std::memcpy(slot_.keptNodes[number].data(), node.data(), BlockSize());
  }

  off_t Offset(uint32_t number) const {
    return kIndexHeaderOffset + static_cast<off_t>(number - 1) * static_cast<off_t>(BlockSize());
  }

  IndexSlot& slot_;
};

// The nodes below the next node number must lie in the file: a larger number would make
// the next allocation write far past its end.
bool HeaderIsSound(const IndexHeader& h, off_t fileSize) {
  return h.shift >= 0 && h.shift <= 11 && h.keyLength >= 1 && h.keyLength + 4 <= h.entryLength &&
         h.entryLength <= 64 && h.maxEntries >= 2 && h.maxEntries % 2 == 0 &&
         kNodeHeader + h.maxEntries * h.entryLength <= (1 << h.shift) && h.nextNode >= 1 &&
         h.root < h.nextNode && h.freeHead < h.nextNode &&
         kIndexHeaderOffset + static_cast<off_t>(h.nextNode - 1) * (off_t{1} << h.shift) <= fileSize;
}

// Reads header bytes 0-23, retrying a short read five times.
void ReadHeader(IndexSlot& slot) {
  std::array<uint8_t, 24> bytes{};
  for (int attempt = 0;; ++attempt) {
    if (pread(slot.fd, bytes.data(), bytes.size(), 0) == static_cast<ssize_t>(bytes.size())) break;
    if (attempt == 5) Raise(kErrorIndexRead, 0);
    fl::Pause(100);
  }
  IndexHeader& h = slot.header;
  h.keyLength = qv::LoadI16(bytes, 2);
  h.entryLength = qv::LoadI16(bytes, 4);
  h.shift = bytes[6];
  h.maxEntries = qv::LoadI16(bytes, 8);
  h.root = qv::LoadU32(bytes, 12);
  h.freeHead = qv::LoadU32(bytes, 16);
  h.nextNode = qv::LoadU32(bytes, 20);
  slot.cached = false;
  slot.changed = false;
  struct stat status {};
  if (fstat(slot.fd, &status) != 0 || !HeaderIsSound(h, status.st_size)) Raise(kErrorIndexRead, 0);
  slot.cached = true;
}

Tree Select(int ifp) {
  if (ifp < 1 || ifp > kIndexSlots || state.slots[ifp].fd < 0) Raise(kErrorFileNumber, ifp);
  IndexSlot& slot = state.slots[ifp];
  if (!slot.cached) ReadHeader(slot);
  state.keyLength = slot.header.keyLength;
  return Tree(slot);
}

// Nodes are kept from the moment a lock is taken until it is released.
void KeepNodes(IndexSlot& slot, bool on) {
  slot.keepNodes = on;
  slot.keptNodes.clear();
}

void LockWaiting(IndexSlot& slot, bool exclusive, std::string_view waitText) {
  for (;;) {
    switch (fl::TryLock(slot.fd, 0, 2, exclusive, slot.readOnly)) {
      case fl::LockResult::Granted: return;
      case fl::LockResult::Held: fl::WaitForAccess(std::string(waitText) + slot.filePath); break;
      case fl::LockResult::Failed: Raise(kErrorOpen, errno, slot.filePath);
    }
  }
}

// A search or walk without the index lock holds a shared lock for the call, so it sees
// a fresh header and no half-done split.
class ReadLock {
 public:
  explicit ReadLock(IndexSlot& slot) : slot_(slot) {
    if (slot.holdsLock || !RecordLockingOn()) return;
    LockWaiting(slot, false, "Warte auf Dateizugriff, ");
    locked_ = true;
    if (!slot.changed) {
      try {
        ReadHeader(slot);
      } catch (...) {
        fl::Unlock(slot_.fd, 0, 2);
        throw;
      }
    }
    KeepNodes(slot, true);
  }
  ReadLock(const ReadLock&) = delete;
  ReadLock& operator=(const ReadLock&) = delete;
  ~ReadLock() {
    if (!locked_) return;
    KeepNodes(slot_, false);
    fl::Unlock(slot_.fd, 0, 2);
  }

 private:
  IndexSlot& slot_;
  bool locked_ = false;
};

using Comparison = int (*)(const uint8_t* entryKey, const uint8_t* key, int32_t length);

int CompareBytes(const uint8_t* entryKey, const uint8_t* key, int32_t length) {
  return std::memcmp(entryKey, key, static_cast<size_t>(length));
}

// A "*" in either key makes the keys equal at that position; the comparison ends after
// a position where either key has a zero byte.
int ComparePattern(const uint8_t* entryKey, const uint8_t* key, int32_t length) {
  for (int32_t i = 0; i < length; ++i) {
    const uint8_t a = entryKey[i], b = key[i];
    if (a != '*' && b != '*' && a != b) return a < b ? -1 : 1;
    if (a == 0 || b == 0) return 0;
  }
  return 0;
}

std::string_view KeyText(const uint8_t* key, int32_t length) {
  const auto* text = reinterpret_cast<const char*>(key);
  return {text, strnlen(text, static_cast<size_t>(length))};
}

int CompareWild(const uint8_t* entryKey, const uint8_t* key, int32_t length) {
  return StrNCmpWild(KeyText(entryKey, length), KeyText(key, length), length);
}

// Walks from the root to a leaf, leaving on the path the position after which the key
// belongs; true when some entry on the way compared equal.
bool Descend(Tree& tree, Comparison compare, const uint8_t* key) {
  tree.StartWalk();
  bool equalSeen = false;
  NodeBytes node;
  for (uint32_t number = tree.Header().root; number != 0;) {
    tree.Enter(number);
    tree.ReadNode(number, node);
    const int32_t count = Tree::Count(node);
    int32_t i = 0;
    for (; i < count; ++i) {
      const int result = compare(tree.Entry(node, i), key, tree.K());
      if (result == 0) equalSeen = true;
      if (result >= 0) break;
    }
    tree.Push(number, i - 1);
    number = tree.ChildAfter(node, i - 1);
  }
  return equalSeen;
}

// Leaves the path behind the last entry, so that further steps answer null.
void PlaceBehindEnd(Tree& tree) {
  std::vector<uint8_t> highest(static_cast<size_t>(tree.K()), 0xFF);
  Descend(tree, ComparePattern, highest.data());
  if (!tree.Slot().path.empty()) ++tree.Slot().path.back().index;
}

const uint8_t* Answer(Tree& tree, const NodeBytes& node, int32_t index) {
  state.result = node;
  return tree.Entry(state.result, index) + tree.K();
}

const uint8_t* Step(Tree& tree) {
  PathLevel level{};
  if (!tree.Pop(level)) return nullptr;
  NodeBytes node;
  tree.ReadNode(level.node, node);
  for (uint32_t child = tree.ChildAfter(node, level.index); child != 0; child = Tree::FirstChild(node)) {
    tree.Push(level.node, level.index);
    tree.Enter(child);
    level = {child, -1};
    tree.ReadNode(child, node);
  }
  for (;;) {
    ++level.index;
    if (level.index < Tree::Count(node)) {
      tree.Push(level.node, level.index);
      return Answer(tree, node, level.index);
    }
    if (!tree.Pop(level)) {
      PlaceBehindEnd(tree);
      return nullptr;
    }
    tree.ReadNode(level.node, node);
  }
}

const uint8_t* Search(int ifp, std::span<uint8_t> key, Comparison compare) {
  Tree tree = Select(ifp);
  ReadLock lock(tree.Slot());
  std::vector<uint8_t> wanted(static_cast<size_t>(tree.K()), 0);
  std::copy_n(key.begin(), std::min(key.size(), wanted.size()), wanted.begin());
  if (!Descend(tree, compare, wanted.data())) return nullptr;
  // The successor of the insertion point matches unless the comparison is not a total
  // order (patterns, wildcards); then walk on to the first entry that does.
  const uint8_t* data = Step(tree);
  while (data && compare(data - tree.K(), wanted.data(), tree.K()) != 0) data = Step(tree);
  if (!data) return nullptr;
  std::copy_n(data - tree.K(), std::min(key.size(), wanted.size()), key.begin());
  return data;
}

// Splits the full node around the new entry placed after `after`: the first N entries
// stay, the next moves up (answered in `entry`), the last N go to a new node.
void Split(Tree& tree, uint32_t number, NodeBytes& node, int32_t after, std::vector<uint8_t>& entry) {
  const int32_t E = tree.E(), M = tree.M(), N = tree.N();
  std::vector<uint8_t> all(static_cast<size_t>(M + 1) * E);
  std::memcpy(all.data(), tree.Entry(node, 0), static_cast<size_t>(after + 1) * E);
  std::memcpy(all.data() + static_cast<size_t>(after + 1) * E, entry.data(), E);
  std::memcpy(all.data() + static_cast<size_t>(after + 2) * E, tree.Entry(node, after + 1),
              static_cast<size_t>(M - after - 1) * E);
  const uint32_t sibling = tree.AllocateNode();
  NodeBytes right{};
  const uint8_t* up = all.data() + static_cast<size_t>(N) * E;
  Tree::SetFirstChild(right, qv::LoadU32({up + E - 4, 4}, 0));
  tree.AppendEntries(right, up + E, N);
  Tree::SetCount(node, 0);
  tree.AppendEntries(node, all.data(), N);
  entry.assign(up, up + E);
  qv::StoreU32(entry, E - 4, sibling);
  tree.WriteNode(number, node);
  tree.WriteNode(sibling, right);
}

}  // namespace

int IndexOpen(std::string_view path) {
  int ifp = 1;
  while (ifp <= kIndexSlots && state.slots[ifp].fd >= 0) ++ifp;
  if (ifp > kIndexSlots) Raise(kErrorTableFull, 0, path);
  bool readOnly = false;
  const int fd = fl::OpenExisting(path, false, readOnly);
  if (fd < 0) Raise(kErrorOpen, errno, path);
  IndexSlot& slot = state.slots[ifp];
  slot = IndexSlot{};
  slot.fd = fd;
  slot.readOnly = readOnly;
  slot.filePath = std::string(path);
  return ifp;
}

namespace {

// Writes a changed header and releases the index lock; a failed write still releases it.
void ReleaseIndexLock(Tree& tree) {
  IndexSlot& slot = tree.Slot();
  const bool written = !slot.changed || tree.WriteHeader();
  KeepNodes(slot, false);
  if (!fl::Unlock(slot.fd, 0, 2)) CTMsgPipeHandler::GetCurrent().Error("Fehler bei UNLOCK ifp = %d", slot.fd);
  slot.holdsLock = false;
  if (!written) Raise(kErrorIndexWrite, 0);
}

}  // namespace

int IndexClose(int ifp) {
  if (ifp < 1 || ifp > kIndexSlots || state.slots[ifp].fd < 0) Raise(kErrorFileNumber, ifp);
  IndexSlot& slot = state.slots[ifp];
  const int fd = slot.fd;
  const auto forget = [&] { slot = IndexSlot{}; };
  if (slot.holdsLock) {
    Tree tree(slot);
    try {
      ReleaseIndexLock(tree);
    } catch (...) {
      close(fd);
      forget();
      throw;
    }
  }
  forget();
  if (close(fd) != 0) RaiseFileSystemError(kErrorIndexClose, FileSystemErrorText(kErrorIndexClose, 0));
  return 0;
}

int IndexLock(int ifp, int on) {
  Tree tree = Select(ifp);
  IndexSlot& slot = tree.Slot();
  if (!RecordLockingOn()) return 0;
  if (on) {
    if (slot.holdsLock) return 0;  // locking again would convert the held lock
    LockWaiting(slot, true, "Warte auf Dateizugriff, Datei ");
    slot.holdsLock = true;
    try {
      ReadHeader(slot);
    } catch (...) {
      fl::Unlock(slot.fd, 0, 2);
      slot.holdsLock = false;
      throw;
    }
    KeepNodes(slot, true);
  } else if (slot.holdsLock) {
    ReleaseIndexLock(tree);
  }
  return 0;
}

const uint8_t* IndexFind(int ifp, std::span<uint8_t> key) { return Search(ifp, key, CompareBytes); }
const uint8_t* IndexFindPattern(int ifp, std::span<uint8_t> key) { return Search(ifp, key, ComparePattern); }
const uint8_t* IndexFindWild(int ifp, std::span<uint8_t> key) { return Search(ifp, key, CompareWild); }

const uint8_t* IndexFindText(int ifp, std::span<uint8_t> key) {
  const int32_t length = Select(ifp).K();
  ToUpperUmlautN(reinterpret_cast<char*>(key.data()), std::min(key.size(), static_cast<size_t>(length)));
  return IndexFindWild(ifp, key);
}

const uint8_t* IndexFindLink(int ifp, uint32_t value) {
  std::array<uint8_t, 4> key{};
  qv::StoreBigU32(key, 0, value);
  return IndexFind(ifp, key);
}

const uint8_t* IndexNext(int ifp) {
  Tree tree = Select(ifp);
  ReadLock lock(tree.Slot());
  return Step(tree);
}

const uint8_t* IndexDataToKey(const uint8_t* data) { return data - state.keyLength; }

int IndexKeyLength(int ifp) { return Select(ifp).K(); }

int IndexFileDescriptor(int ifp) { return ifp < 1 || ifp > kIndexSlots ? -1 : state.slots[ifp].fd; }

int IndexInsertKey(int ifp, std::span<const uint8_t> key, std::span<const uint8_t> data) {
  Tree tree = Select(ifp);
  const int32_t K = tree.K(), E = tree.E();
  std::vector<uint8_t> entry(static_cast<size_t>(E), 0);
  std::copy_n(key.begin(), std::min<size_t>(key.size(), K), entry.begin());
  std::copy_n(data.begin(), std::min<size_t>(data.size(), E - K - 4), entry.begin() + K);

  tree.Slot().entered = 0;
  PathLevel level{};
  NodeBytes node;
  // A position behind a node's last entry (a walk that ran to its end, or a node a damaged
  // free list gave out again) inserts after that last entry.
  const auto readLevel = [&] {
    tree.ReadNode(level.node, node);
    level.index = std::min(level.index, Tree::Count(node) - 1);
  };
  if (tree.Pop(level)) {
    readLevel();
    // New entries always go into a leaf.
    for (uint32_t child = tree.ChildAfter(node, level.index); child != 0; child = Tree::FirstChild(node)) {
      tree.Push(level.node, level.index);
      level = {child, -1};
      tree.ReadNode(child, node);
    }
    for (;;) {
      if (Tree::Count(node) < tree.M()) {
        tree.InsertEntry(node, level.index + 1, entry.data());
        tree.WriteNode(level.node, node);
        tree.WriteHeaderIfChanged();
        return 0;
      }
      Split(tree, level.node, node, level.index, entry);
      if (!tree.Pop(level)) break;
      readLevel();
    }
  }
  // The root split, or the index was empty: a new root over the old one.
  const uint32_t root = tree.AllocateNode();
  NodeBytes top{};
  Tree::SetFirstChild(top, tree.Header().root);
  tree.AppendEntries(top, entry.data(), 1);
  tree.WriteNode(root, top);
  tree.Slot().header.root = root;
  tree.Slot().changed = true;
  tree.WriteHeaderIfChanged();
  return 0;
}

int IndexInsertLink(int ifp, uint32_t value, std::span<const uint8_t> data) {
  std::array<uint8_t, 4> key{};
  qv::StoreBigU32(key, 0, value);
  return IndexInsertKey(ifp, key, data);
}

const uint8_t* IndexDeleteCurrent(int ifp) {
  Tree tree = Select(ifp);
  const int32_t E = tree.E(), N = tree.N();
  tree.Slot().entered = 0;
  PathLevel level{};
  if (!tree.Pop(level)) return nullptr;
  NodeBytes node;
  tree.ReadNode(level.node, node);
  if (level.index < 0 || level.index >= Tree::Count(node)) return nullptr;

  uint32_t number = level.node;
  const uint32_t left = tree.ChildAfter(node, level.index - 1);
  if (left != 0) {
    // Replace the entry by its in-order predecessor, the last entry of the rightmost leaf
    // of its left subtree; the inner entry keeps its own right child.
    NodeBytes inner = node;
    // An empty node on the way has no last entry: the tree is damaged.
    tree.Push(level.node, level.index - 1);
    number = left;
    tree.ReadNode(number, node);
    if (Tree::Count(node) == 0) Raise(kErrorIndexRead, number);
    for (uint32_t child = tree.RightChild(node, Tree::Count(node) - 1); child != 0;
         child = tree.RightChild(node, Tree::Count(node) - 1)) {
      tree.Push(number, Tree::Count(node) - 1);
      number = child;
      tree.ReadNode(number, node);
      if (Tree::Count(node) == 0) Raise(kErrorIndexRead, number);
    }
    std::memcpy(tree.Entry(inner, level.index), tree.Entry(node, Tree::Count(node) - 1), E - 4);
    tree.WriteNode(level.node, inner);
    Tree::SetCount(node, Tree::Count(node) - 1);
  } else {
    tree.RemoveEntry(node, level.index);
  }

  NodeBytes parent, neighbour;
  while (Tree::Count(node) < N) {
    PathLevel up{};
    if (!tree.Pop(up)) {
      if (Tree::Count(node) == 0) {
        tree.Slot().header.root = Tree::FirstChild(node);
        tree.FreeNode(number);
        tree.WriteHeaderIfChanged();
        return nullptr;
      }
      break;
    }
    tree.ReadNode(up.node, parent);
    const int32_t at = up.index;
    // The node hangs below the parent's entry at the position: a parent that no longer has
    // it was changed by this deletion, so the node hangs below it twice.
    if (at >= Tree::Count(parent)) Raise(kErrorIndexRead, up.node);
    if (at + 1 < Tree::Count(parent)) {
      // Borrow from or merge with the right neighbour, whose separator follows.
      const uint32_t right = tree.RightChild(parent, at + 1);
      tree.ReadNode(right, neighbour);
      const int32_t c = Tree::Count(neighbour);
      const int32_t k = (c - N + 1) / 2;
      uint8_t* separator = tree.Entry(parent, at + 1);
      tree.AppendEntries(node, separator, 1);
      tree.SetRightChild(node, Tree::Count(node) - 1, Tree::FirstChild(neighbour));
      if (k > 0) {
        tree.AppendEntries(node, tree.Entry(neighbour, 0), k - 1);
        std::memcpy(separator, tree.Entry(neighbour, k - 1), E - 4);
        Tree::SetFirstChild(neighbour, tree.RightChild(neighbour, k - 1));
        std::memmove(tree.Entry(neighbour, 0), tree.Entry(neighbour, k), static_cast<size_t>(c - k) * E);
        Tree::SetCount(neighbour, c - k);
        tree.WriteNode(number, node);
        tree.WriteNode(right, neighbour);
        number = up.node;
        node = parent;
        break;
      }
      tree.AppendEntries(node, tree.Entry(neighbour, 0), c);
      tree.RemoveEntry(parent, at + 1);
      tree.FreeNode(right);
      tree.WriteNode(number, node);
    } else {
      if (at < 0) break;  // a parent without entries: nothing to balance with
      // Borrow from or merge with the left neighbour; the separator is the entry above.
      const uint32_t leftNode = tree.ChildAfter(parent, at - 1);
      tree.ReadNode(leftNode, neighbour);
      const int32_t c = Tree::Count(neighbour);
      const int32_t k = (c - N + 1) / 2;
      uint8_t* separator = tree.Entry(parent, at);
      std::vector<uint8_t> moved(static_cast<size_t>(k > 0 ? k - 1 : 0) * E + E);
      if (k > 0) std::memcpy(moved.data(), tree.Entry(neighbour, c - k + 1), static_cast<size_t>(k - 1) * E);
      uint8_t* down = moved.data() + moved.size() - E;
      std::memcpy(down, separator, E - 4);
      qv::StoreU32({down + E - 4, 4}, 0, Tree::FirstChild(node));
      if (k > 0) {
        const int32_t count = Tree::Count(node);
        std::memmove(tree.Entry(node, k), tree.Entry(node, 0), static_cast<size_t>(count) * E);
        std::memcpy(tree.Entry(node, 0), moved.data(), moved.size());
        Tree::SetCount(node, count + k);
        Tree::SetFirstChild(node, tree.RightChild(neighbour, c - k));
        std::memcpy(separator, tree.Entry(neighbour, c - k), E - 4);
        Tree::SetCount(neighbour, c - k);
        tree.WriteNode(number, node);
        tree.WriteNode(leftNode, neighbour);
        number = up.node;
        node = parent;
        break;
      }
      tree.AppendEntries(neighbour, down, 1);
      tree.AppendEntries(neighbour, tree.Entry(node, 0), Tree::Count(node));
      tree.RemoveEntry(parent, at);
      tree.FreeNode(number);
      tree.WriteNode(leftNode, neighbour);
    }
    number = up.node;
    node = parent;
  }
  tree.WriteNode(number, node);
  tree.WriteHeaderIfChanged();
  return nullptr;
}
