#pragma once
// Test fixtures: office databases built from the office schema.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/SqliteSession.h"
#include "platform/runtime/tests/TestSupport.h"

namespace qv::test {

// Creates the database from the office schema and, when given, a second script
// from the test data folder, all in one transaction: a commit per statement would take
// most of a second for each fixture.
inline void CreateOfficeDatabase(const std::string& path, const std::string& extraScript = {}) {
  std::string script = "BEGIN;\n" + ReadBytes(QV_OFFICE_SCHEMA) + "\n";
  if (!extraScript.empty()) script += ReadBytes(std::string(QV_TEST_DATA_DIR) + "/" + extraScript) + "\n";
  script += "COMMIT;\n";
  std::vector<DbError> errors;
  ASSERT_TRUE(SqliteSession::CreateDatabase(path, script, errors)) << (errors.empty() ? "" : errors[0].message);
}

inline std::unique_ptr<SqliteSession> OpenSession(const std::string& path) {
  std::vector<DbError> errors;
  auto session = SqliteSession::Open(path, errors);
  EXPECT_TRUE(session) << (errors.empty() ? "" : errors[0].message);
  return session;
}

}  // namespace qv::test
