// Saves and loads 500 calculation blocks on a PostgreSQL office database through
// PgSession and through raw libpq with prepared statements, and prints the ratio
// (target: at most 3).
//   qv_bench_pg_blocks "host=/tmp/qvpg-xxxx dbname=office1 user=qvtest"
// The database must hold the office schema (host/schema/office.pg.sql).

#include <libpq-fe.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "platform/db/PgSession.h"

namespace {

constexpr int kBlocks = 500;
constexpr int kRounds = 5;
constexpr int64_t kOrder = 424242;

using Clock = std::chrono::steady_clock;

std::string BlockData(int i) { return "Block " + std::to_string(i) + std::string(200, 'x'); }

double SessionRun(qv::DbSession& db) {
  const auto start = Clock::now();
  for (int round = 0; round < kRounds; ++round) {
    db.Begin();
    db.Execute("DELETE FROM QVRechnungsansatz WHERE \"#Auftrag\" = ?", {kOrder});
    for (int i = 0; i < kBlocks; ++i)
      db.Execute("INSERT INTO QVRechnungsansatz (\"#Auftrag\", lfdNummer, Daten) VALUES (?, ?, ?)",
                 {kOrder, int64_t{i}, BlockData(i)});
    db.Commit();
    const auto loaded = db.Execute("SELECT lfdNummer, Daten FROM QVRechnungsansatz WHERE \"#Auftrag\" = ? ORDER BY lfdNummer", {kOrder});
    if (!loaded || loaded->rows.size() != kBlocks) std::fprintf(stderr, "session: wrong load\n");
  }
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void Exec(PGconn* c, const char* sql) { PQclear(PQexec(c, sql)); }

double RawRun(PGconn* c) {
  PQclear(PQprepare(c, "del", "DELETE FROM QVRechnungsansatz WHERE \"#Auftrag\" = $1", 1, nullptr));
  PQclear(PQprepare(c, "ins", "INSERT INTO QVRechnungsansatz (\"#Auftrag\", lfdNummer, Daten) VALUES ($1, $2, $3)", 3,
                    nullptr));
  PQclear(PQprepare(c, "sel", "SELECT lfdNummer, Daten FROM QVRechnungsansatz WHERE \"#Auftrag\" = $1 ORDER BY lfdNummer",
                    1, nullptr));
  const std::string order = std::to_string(kOrder);
  const auto start = Clock::now();
  for (int round = 0; round < kRounds; ++round) {
    Exec(c, "BEGIN");
    const char* one[] = {order.c_str()};
    PQclear(PQexecPrepared(c, "del", 1, one, nullptr, nullptr, 0));
    for (int i = 0; i < kBlocks; ++i) {
      const std::string number = std::to_string(i), data = BlockData(i);
      const char* values[] = {order.c_str(), number.c_str(), data.c_str()};
      PQclear(PQexecPrepared(c, "ins", 3, values, nullptr, nullptr, 0));
    }
    Exec(c, "COMMIT");
    PGresult* loaded = PQexecPrepared(c, "sel", 1, one, nullptr, nullptr, 0);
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
  const double viaSession = SessionRun(*session);
  const double viaRaw = RawRun(raw);
  PQfinish(raw);
  std::printf("%d x save+load of %d blocks: session %.3f s, raw libpq %.3f s, ratio %.2f (target 3)\n", kRounds,
              kBlocks, viaSession, viaRaw, viaSession / viaRaw);
  return 0;
}
