#pragma once
// Tests that run as a table over both back ends: the embedded SQLite file and a
// PostgreSQL server (the private cluster of PgCluster.h; skipped without one).

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/db/tests/PgCluster.h"
#include "platform/db/tests/TestDatabase.h"

namespace qv::test {

enum class BackEnd { Sqlite, Postgres };

inline std::string BackEndName(const testing::TestParamInfo<BackEnd>& info) {
  return info.param == BackEnd::Sqlite ? "SQLite" : "PostgreSQL";
}

#define QV_INSTANTIATE_FOR_BACK_ENDS(suite)                                                                 \
  INSTANTIATE_TEST_SUITE_P(BackEnds, suite, testing::Values(::qv::test::BackEnd::Sqlite, ::qv::test::BackEnd::Postgres), \
                           ::qv::test::BackEndName)

// A fresh office database on the back end of the test's parameter.
class BackEndTest : public testing::TestWithParam<BackEnd> {
 protected:
  void SetUp() override {
    if (GetParam() == BackEnd::Postgres) {
      QV_REQUIRE_PG_CLUSTER();
      database_ = PgCluster::Get()->CreateOfficeDatabase();
    } else {
      database_ = dir_.Path("office.db");
      CreateOfficeDatabase(database_);
    }
  }

  // A new connection to the test's database.
  std::unique_ptr<DbSession> Connect() const {
    if (GetParam() == BackEnd::Postgres) return PgCluster::Get()->Connect(database_);
    return OpenSession(database_);
  }

  TempDir dir_;
  std::string database_;  // file path or database name
};

}  // namespace qv::test
