// Record files: keys inserted one by one into a B-tree index file, then each found,
// against SQLite with one table keyed by the same keys (WITHOUT ROWID: one B-tree, as the
// index file is one), in WAL mode as the office database runs. Neither syncs: the index file never does, so SQLite runs with
// "synchronous = OFF". Two rows: each insert and search its own unit (the index lock for
// each insert and a shared lock for each search, against autocommit statements), and the
// whole batch as one (the index lock held over it, against one transaction).

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "data/IndexFile.h"
#include "data/RecordFile.h"
#include "platform/runtime/tests/TestSupport.h"

namespace {

constexpr int32_t kKeyLength = 12;
constexpr int32_t kBlockSize = 1024;
int keys = 100000;

// The keys as text of fixed length, in a random order.
std::vector<std::string> Keys() {
  std::vector<int> order(keys);
  std::iota(order.begin(), order.end(), 0);
  std::shuffle(order.begin(), order.end(), std::mt19937(37));
  std::vector<std::string> texts;
  texts.reserve(order.size());
  for (const int key : order) {
    char text[kKeyLength + 1];
    std::snprintf(text, sizeof text, "K%011d", key * 7);
    texts.emplace_back(text, kKeyLength);
  }
  return texts;
}

std::span<uint8_t> Bytes(std::string& text) { return {reinterpret_cast<uint8_t*>(text.data()), text.size()}; }

// Ours: with `batch` the index lock is held over all inserts and searches; else each
// insert takes it and each search takes its shared lock for the call.
void IndexFile(benchmark::State& state, bool batch) {
  std::vector<std::string> texts = Keys();
  const qv::test::TempDir folder;
  int round = 0;
  for (auto _ : state) {
    const std::string path = folder.Path("keys" + std::to_string(round++) + ".idx");
    RecordFileCreate(1, path, kKeyLength, 4, kBlockSize);
    const int ifp = IndexOpen(path);
    if (ifp < 0) return qv::bench::Fail(state, "the index file does not open");
    std::optional<IndexLockScope> batchLock;
    if (batch) batchLock.emplace(ifp);
    uint32_t link = 0;
    for (std::string& key : texts) {
      ++link;
      std::optional<IndexLockScope> lock;
      if (!batch) lock.emplace(ifp);
      IndexFind(ifp, Bytes(key));
      IndexInsertKey(ifp, Bytes(key), {reinterpret_cast<const uint8_t*>(&link), 4});
    }
    for (std::string& key : texts) {
      std::string asked = key;
      if (!IndexFind(ifp, Bytes(asked)) || asked != key) return qv::bench::Fail(state, "a key was not found");
    }
    batchLock.reset();
    IndexClose(ifp);
  }
}

// SQLite: with `batch` one transaction over all inserts and searches; else each is its
// own autocommit statement.
void Sqlite(benchmark::State& state, bool batch) {
  const std::vector<std::string> texts = Keys();
  const qv::test::TempDir folder;
  int round = 0;
  for (auto _ : state) {
    sqlite3* db = nullptr;
    sqlite3_open(folder.Path("keys" + std::to_string(round++) + ".db").c_str(), &db);
    sqlite3_exec(db,
                 "PRAGMA journal_mode = WAL; PRAGMA synchronous = OFF; "
                 "CREATE TABLE k (key TEXT PRIMARY KEY, link INTEGER) WITHOUT ROWID;",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO k VALUES (?, ?)", -1, &insert, nullptr);
    sqlite3_prepare_v2(db, "SELECT key, link FROM k WHERE key = ?", -1, &select, nullptr);
    if (batch) sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    int link = 0;
    for (const std::string& key : texts) {
      sqlite3_bind_text(insert, 1, key.data(), kKeyLength, SQLITE_STATIC);
      sqlite3_bind_int(insert, 2, ++link);
      if (sqlite3_step(insert) != SQLITE_DONE) return qv::bench::Fail(state, "SQLite refused an insert");
      sqlite3_reset(insert);
    }
    for (const std::string& key : texts) {
      sqlite3_bind_text(select, 1, key.data(), kKeyLength, SQLITE_STATIC);
      if (sqlite3_step(select) != SQLITE_ROW) return qv::bench::Fail(state, "SQLite did not find a key");
      sqlite3_reset(select);
    }
    if (batch && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
      return qv::bench::Fail(state, "SQLite did not commit");
    sqlite3_finalize(insert);
    sqlite3_finalize(select);
    sqlite3_close(db);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const bool smoke = qv::bench::TakeSmokeFlag(argc, argv);
  if (smoke) keys = 100;
  qv::bench::RegisterPair(
      "record files, each its own", [](benchmark::State& state) { IndexFile(state, false); },
      [](benchmark::State& state) { Sqlite(state, false); }, smoke);
  qv::bench::RegisterPair(
      "record files, one batch", [](benchmark::State& state) { IndexFile(state, true); },
      [](benchmark::State& state) { Sqlite(state, true); }, smoke);
  return qv::bench::RunRegistered(argc, argv);
}
