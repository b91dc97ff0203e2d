// The upgrade of an office an earlier setup made (host/OfficeUpgrade), on SQLite: 200,000
// calculation rows in orders of 100 blocks, every fiftieth row repeating the block before
// it, against the least any upgrade does: the block key made on as many rows without
// repeats (raw SQLite, one transaction). Each iteration upgrades a fresh copy of an office
// made once; making the copy and opening it are not timed.

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "host/OfficeDatabase.h"
#include "host/OfficeUpgrade.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

int rows = 200000;
constexpr int kRepeatEvery = 50;

bool Exec(sqlite3* db, const std::string& sql) {
  return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

// A folder of the run, removed at its end.
class Folder {
 public:
  Folder() {
    std::string pattern = (fs::temp_directory_path() / "qv-bench-upgrade-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~Folder() {
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;
  fs::path operator/(const std::string& name) const { return path_ / name; }

 private:
  fs::path path_;
};

Folder& Run() {
  static Folder folder;
  return folder;
}

// An office as an earlier setup made it: no version column, no hand-over table, no block
// key; its rows with or without repeats. Made once per kind.
const fs::path& Office(bool repeats) {
  static const auto make = [](bool withRepeats) {
    const fs::path file = Run() / (withRepeats ? "repeats.db" : "plain.db");
    std::ifstream in(QV_OFFICE_SCHEMA);
    std::stringstream schema;
    schema << in.rdbuf();
    const std::string serial = withRepeats ? "CASE WHEN i % " + std::to_string(kRepeatEvery) + " = " +
                                                 std::to_string(kRepeatEvery - 1) + " THEN (i - 1) % 100 ELSE i % 100 END"
                                           : "i % 100";
    sqlite3* db = nullptr;
    const bool made =
        sqlite3_open(file.c_str(), &db) == SQLITE_OK && Exec(db, "PRAGMA journal_mode=WAL") && Exec(db, schema.str()) &&
        Exec(db, "DROP INDEX QVRechnungsansatz_Block") && Exec(db, "DROP TABLE QVUebergabe") &&
        Exec(db, "ALTER TABLE QVRechnungsansatz DROP COLUMN Version") &&
        Exec(db, "INSERT INTO QVRechnungsansatz (typ, Ansatznr, lfdNummer, \"#Auftrag\", Ansatzname, Daten) "
                 "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                     std::to_string(rows - 1) + ") SELECT CASE WHEN s = 0 THEN 0 ELSE 9 END, 1, s, 1000 + i / 100, "
                     "'Ansatz', '0x' || lower(hex(randomblob(480))) FROM (SELECT i, " + serial + " AS s FROM n)");
    sqlite3_close(db);
    return made ? file : fs::path();
  };
  static const fs::path withRepeats = make(true), without = make(false);
  return repeats ? withRepeats : without;
}

// A fresh copy of the office as the data folder's office.db.
fs::path FreshCopy(bool repeats) {
  const fs::path data = Run() / "data";
  std::error_code ignored;
  fs::remove_all(data, ignored);
  fs::create_directory(data);
  fs::copy_file(Office(repeats), data / "office.db");
  return data;
}

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

void UpgradeOurs(benchmark::State& state) {
  if (Office(true).empty()) return qv::bench::Fail(state, "the office was not made");
  for (auto _ : state) {
    std::vector<qv::DbError> errors;
    const std::unique_ptr<qv::DbSession> db = qv::OpenOfficeDatabase(FreshCopy(true).string(), errors);
    if (!db) return qv::bench::Fail(state, "the office did not open");
    std::vector<std::string> report;
    std::string error;
    const auto start = Clock::now();
    if (!qv::UpgradeOffice(*db, report, error)) return qv::bench::Fail(state, "the upgrade failed: " + error);
    state.SetIterationTime(SecondsSince(start));
    const auto moved = std::count_if(report.begin(), report.end(), [](const std::string& line) {
      return line.find("repeats a row with a smaller id") != std::string::npos;
    });
    if (moved != rows / kRepeatEvery) return qv::bench::Fail(state, "the upgrade did not set every repeat aside");
  }
}

void KeyBaseline(benchmark::State& state) {
  if (Office(false).empty()) return qv::bench::Fail(state, "the office was not made");
  for (auto _ : state) {
    const fs::path file = FreshCopy(false) / "office.db";
    sqlite3* db = nullptr;
    bool made = sqlite3_open(file.c_str(), &db) == SQLITE_OK;
    const auto start = Clock::now();
    made = made && Exec(db, "BEGIN IMMEDIATE") &&
           Exec(db, "CREATE UNIQUE INDEX QVRechnungsansatz_Block ON QVRechnungsansatz (\"#Auftrag\", Ansatznr, typ, "
                    "lfdNummer)") &&
           Exec(db, "COMMIT");
    state.SetIterationTime(SecondsSince(start));
    sqlite3_close(db);
    if (!made) return qv::bench::Fail(state, "the key was not made");
  }
}

}  // namespace

int main(int argc, char** argv) {
  const bool smoke = qv::bench::TakeSmokeFlag(argc, argv);
  if (smoke) rows = 2000;
  qv::bench::RegisterPair("office upgrade, 200,000 rows", UpgradeOurs, KeyBaseline, smoke,
                          qv::bench::Timing::kManual);
  return qv::bench::RunRegistered(argc, argv);
}
