// The calculation store, each direction on its own: a calculation of 500 blocks saved in
// one transaction against raw SQLite prepared inserts in one transaction, and a stored
// calculation of 500 blocks loaded against a raw SQLite prepared select of the same rows,
// on the same database file.

#include <sqlite3.h>

#include <array>
#include <chrono>
#include <memory>
#include <string>

#include "bench/BenchOffice.h"
#include "bench/BenchSupport.h"
#include "data/SqlCursor.h"
#include "engine/RechAnsatz.h"

namespace {

using qv::bench::BenchOffice;
using Clock = std::chrono::steady_clock;

// Order number written to the "#Auftrag" column by both sides, and used by both loads to find
// their rows.
constexpr int32_t kOrder = 11;
// The calculation both sides load, stored once; saves go to a number of their own.
constexpr int32_t kLoaded = 1;
// Differs from kLoaded, so ClearSavedRows can delete the saved rows without touching the
// calculation the loads read.
constexpr int32_t kSaved = 2;
// Not const because main lowers it to 5 for a smoke run. Both sides write exactly this many rows,
// the header included.
int blocks = static_cast<int>(CRechAnsatz::kMaxBlocks);

// Deterministic content, identical on both sides: byte b of block i is (i + 7b) mod 256. For
// example, block 3, byte 2 is 17.
std::array<uint8_t, AnsatzBlock::kSize> BlockData(int i) {
  std::array<uint8_t, AnsatzBlock::kSize> data;
  for (size_t b = 0; b < data.size(); ++b) data[b] = static_cast<uint8_t>(i + b * 7);
  return data;
}

// The header and blocks - 1 further blocks, put and saved through the store.
bool SaveThroughStore(int32_t number) {
  // Load gives the store its header; the loop starts at 1 and puts type 9 blocks, matching the raw
  // side's typ for every row but row 0.
  CRechAnsatz store;
  store.Load(kOrder, number);
  for (int i = 1; i < blocks; ++i) store.PutBlock(9, i, BlockData(i).data(), AnsatzBlock::kSize);
  return store.Save();
}

// A function-local static, so main can reset it after the run and destroy the office before exit.
std::unique_ptr<BenchOffice>& Office() {
  static std::unique_ptr<BenchOffice> office;
  return office;
}

// The first call also stores the kLoaded calculation that both loads read. Its result is not
// checked here, but a bad store shows up later as a failed block count in LoadOurs.
BenchOffice& TheOffice() {
  if (!Office()) {
    Office() = std::make_unique<BenchOffice>(1, 1);
    SaveThroughStore(kLoaded);
  }
  return *Office();
}

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The saved rows go again after each iteration, unmeasured, so each save starts alike.
void ClearSavedRows(BenchOffice& office) {
  // Deletes by Ansatznr alone, so it catches rows from either save side while the kLoaded rows
  // stay.
  office.Execute("DELETE FROM QVRechnungsansatz WHERE Ansatznr = " + std::to_string(kSaved));
}

// Timed by hand, as registered with Timing::kManual in main, so the row clearing after each save
// is left out of the measurement.
void SaveOurs(benchmark::State& state) {
  BenchOffice& office = TheOffice();
  for (auto _ : state) {
    const auto start = Clock::now();
    if (!SaveThroughStore(kSaved)) return qv::bench::Fail(state, "the calculation was not saved");
    state.SetIterationTime(SecondsSince(start));
    ClearSavedRows(office);
  }
}

// Automatic timing: each iteration includes constructing and loading a fresh CRechAnsatz. A whole
// load means the header plus blocks - 1 further blocks.
void LoadOurs(benchmark::State& state) {
  TheOffice();
  for (auto _ : state) {
    CRechAnsatz loaded;
    if (!loaded.Load(kOrder, kLoaded) || loaded.GetBlockCount() != static_cast<size_t>(blocks))
      return qv::bench::Fail(state, "the calculation did not load whole");
    benchmark::DoNotOptimize(loaded);
  }
}

// Holds one connection and two prepared statements for its whole life; the destructor finalizes
// both statements before closing the connection.
class RawDatabase {
 public:
  explicit RawDatabase(const std::string& path) {
    sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_prepare_v2(db_,
                       "INSERT INTO QVRechnungsansatz (typ, Ansatznr, lfdNummer, \"#Auftrag\", Ansatzname, Daten) "
                       "VALUES (?, ?, ?, ?, ?, ?)",
                       -1, &insert_, nullptr);
    sqlite3_prepare_v2(db_,
                       "SELECT ID, typ, lfdNummer, Ansatzname, Daten FROM QVRechnungsansatz WHERE \"#Auftrag\" = ? "
                       "AND Ansatznr = ? ORDER BY Ansatznr, typ, lfdNummer",
                       -1, &select_, nullptr);
  }
  ~RawDatabase() {
    sqlite3_finalize(insert_);
    sqlite3_finalize(select_);
    sqlite3_close(db_);
  }
  RawDatabase(const RawDatabase&) = delete;
  RawDatabase& operator=(const RawDatabase&) = delete;

  // Writes blocks rows in one transaction: row 0 with typ 0, the rest with typ 9, and lfdNummer
  // equal to the block index.
  bool Save() {
    sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr);
    for (int i = 0; i < blocks; ++i) {
      const std::string data = FormatHexLiteral(BlockData(i));
      sqlite3_bind_int(insert_, 1, i == 0 ? 0 : 9);
      sqlite3_bind_int(insert_, 2, kSaved);
      sqlite3_bind_int(insert_, 3, i);
      sqlite3_bind_int(insert_, 4, kOrder);
      sqlite3_bind_text(insert_, 5, "", 0, SQLITE_STATIC);
      // SQLITE_STATIC is enough here, because data outlives the step that reads it and is bound
      // again before the next step.
      sqlite3_bind_text(insert_, 6, data.data(), static_cast<int>(data.size()), SQLITE_STATIC);
      if (sqlite3_step(insert_) != SQLITE_DONE) return false;
      sqlite3_reset(insert_);
    }
    return sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  }

  // Reads every row's columns and decodes the block's hex digits.
  int Load() {
    // Reads the kLoaded rows that TheOffice stored through the store, so both load sides read the
    // same rows.
    sqlite3_bind_int(select_, 1, kOrder);
    sqlite3_bind_int(select_, 2, kLoaded);
    int rows = 0;
    std::array<uint8_t, AnsatzBlock::kSize> data;
    while (sqlite3_step(select_) == SQLITE_ROW) {
      // The three integer columns are summed into DoNotOptimize so that reading them cannot be
      // dropped.
      benchmark::DoNotOptimize(sqlite3_column_int(select_, 0) + sqlite3_column_int(select_, 1) +
                               sqlite3_column_int(select_, 2));
      const std::string name(reinterpret_cast<const char*>(sqlite3_column_text(select_, 3)));
      // Skips the two characters that come before the hex digits.
      const char* hex = reinterpret_cast<const char*>(sqlite3_column_text(select_, 4)) + 2;
      // Each byte comes from two digits, high nibble first: "3f" gives 3 << 4 | 15 = 63.
      for (size_t b = 0; b < data.size(); ++b) data[b] = static_cast<uint8_t>(Nibble(hex[2 * b]) << 4 | Nibble(hex[2 * b + 1]));
      benchmark::DoNotOptimize(data);
      ++rows;
    }
    // The reset lets the same statement run again on the next call, which rebinds both parameters.
    sqlite3_reset(select_);
    return rows;
  }

 private:
  // Handles digits and lowercase a–f only: 'a' gives 10 and 'f' gives 15.
  static int Nibble(char c) { return c <= '9' ? c - '0' : c - 'a' + 10; }

  sqlite3* db_ = nullptr;
  sqlite3_stmt* insert_ = nullptr;
  sqlite3_stmt* select_ = nullptr;
};

// Same manual timing and clearing as SaveOurs, so both measure only the save itself.
void SaveBaseline(benchmark::State& state) {
  BenchOffice& office = TheOffice();
  RawDatabase raw(office.DatabasePath());
  for (auto _ : state) {
    const auto start = Clock::now();
    if (!raw.Save()) return qv::bench::Fail(state, "the raw rows were not saved");
    state.SetIterationTime(SecondsSince(start));
    ClearSavedRows(office);
  }
}

void LoadBaseline(benchmark::State& state) {
  RawDatabase raw(TheOffice().DatabasePath());
  for (auto _ : state)
    if (raw.Load() != blocks) return qv::bench::Fail(state, "the raw rows did not load whole");
}

}  // namespace

int main(int argc, char** argv) {
  const bool smoke = qv::bench::TakeSmokeFlag(argc, argv);
  // The smoke run shrinks the calculation to 5 blocks, while the registered names still say 500.
  if (smoke) blocks = 5;
  qv::bench::RegisterPair("calculation save, 500 blocks", SaveOurs, SaveBaseline, smoke, qv::bench::Timing::kManual);
  qv::bench::RegisterPair("calculation load, 500 blocks", LoadOurs, LoadBaseline, smoke);
  const int result = qv::bench::RunRegistered(argc, argv);
  // Destroys the office before static destruction begins.
  Office().reset();
  return result;
}
