// Saves a calculation of 500 blocks through the calculation store (one transaction) on a
// PostgreSQL office database and loads it again, against raw libpq prepared inserts and
// selects of the same rows in one transaction, and prints the ratio (target: at most 3).
//   qv_bench_pg_blocks "host=/tmp/qvpg-xxxx dbname=office1 user=qvtest"
// The database must hold the office schema (host/schema/office.pg.sql).

#include <libpq-fe.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "data/DataSource.h"
#include "data/SqlCursor.h"
#include "engine/RechAnsatz.h"
#include "platform/db/PgSession.h"

namespace {

// The header and 499 further blocks.
constexpr int kBlocks = CRechAnsatz::kMaxBlocks;
constexpr int kRounds = 5;
constexpr int32_t kOrder = 424242;

using Clock = std::chrono::steady_clock;

std::array<uint8_t, AnsatzBlock::kSize> BlockData(int i) {
  std::array<uint8_t, AnsatzBlock::kSize> data;
  for (size_t b = 0; b < data.size(); ++b) data[b] = static_cast<uint8_t>(i + b * 7);
  return data;
}

// Each round stores a new calculation of the order and loads it.
double StoreRun(int32_t firstNumber) {
  const auto start = Clock::now();
  for (int round = 0; round < kRounds; ++round) {
    CRechAnsatz store;
    store.Load(kOrder, firstNumber + round);
    for (int i = 1; i < kBlocks; ++i) store.PutBlock(9, i, BlockData(i).data(), AnsatzBlock::kSize);
    if (!store.Save()) std::fprintf(stderr, "store: save failed\n");
    CRechAnsatz loaded;
    if (!loaded.Load(kOrder, firstNumber + round) || loaded.GetBlockCount() != kBlocks)
      std::fprintf(stderr, "store: wrong load\n");
  }
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void Exec(PGconn* c, const char* sql) { PQclear(PQexec(c, sql)); }

double RawRun(PGconn* c, int32_t firstNumber) {
  PQclear(PQprepare(c, "ins",
                    "INSERT INTO QVRechnungsansatz (typ, Ansatznr, lfdNummer, \"#Auftrag\", Ansatzname, Daten) "
                    "VALUES ($1, $2, $3, $4, $5, $6) RETURNING ID",
                    6, nullptr));
  PQclear(PQprepare(c, "sel",
                    "SELECT ID, typ, lfdNummer, Ansatzname, Daten FROM QVRechnungsansatz WHERE \"#Auftrag\" = $1 "
                    "AND Ansatznr = $2 ORDER BY Ansatznr, typ, lfdNummer",
                    2, nullptr));
  const std::string order = std::to_string(kOrder);
  const auto start = Clock::now();
  for (int round = 0; round < kRounds; ++round) {
    const std::string number = std::to_string(firstNumber + round);
    Exec(c, "BEGIN");
    for (int i = 0; i < kBlocks; ++i) {
      const std::string type = i == 0 ? "0" : "9", serial = std::to_string(i), data = FormatHexLiteral(BlockData(i));
      const char* values[] = {type.c_str(), number.c_str(), serial.c_str(), order.c_str(), "", data.c_str()};
      PQclear(PQexecPrepared(c, "ins", 6, values, nullptr, nullptr, 0));
    }
    Exec(c, "COMMIT");
    const char* key[] = {order.c_str(), number.c_str()};
    PGresult* loaded = PQexecPrepared(c, "sel", 2, key, nullptr, nullptr, 0);
    if (PQntuples(loaded) != kBlocks) std::fprintf(stderr, "raw: wrong load\n");
    PQclear(loaded);
  }
  return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: qv_bench_pg_blocks \"<libpq connection string>\"\n");
    return 2;
  }
  std::vector<qv::DbError> errors;
  auto session = qv::PgSession::Connect(argv[1], errors);
  PGconn* raw = PQconnectdb(argv[1]);
  if (!session || PQstatus(raw) != CONNECTION_OK) {
    std::fprintf(stderr, "cannot connect\n");
    PQfinish(raw);
    return 1;
  }
  // Rows of an earlier run would be loaded too.
  if (!session->Execute("DELETE FROM QVRechnungsansatz WHERE \"#Auftrag\" = ?", {int64_t{kOrder}})) {
    std::fprintf(stderr, "cannot clear the order's calculations\n");
    PQfinish(raw);
    return 1;
  }
  SetDbSessionForTests(session.get());
  const double viaStore = StoreRun(1);
  const double viaRaw = RawRun(raw, 1 + kRounds);
  SetDbSessionForTests(nullptr);
  PQfinish(raw);
  std::printf("%d x save+load of %d blocks: calculation store %.3f s, raw libpq %.3f s, ratio %.2f (target 3)\n",
              kRounds, kBlocks, viaStore, viaRaw, viaStore / viaRaw);
  return 0;
}
