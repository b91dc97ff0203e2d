#pragma once
// Test fixtures: a private temporary folder and office databases built from the
// office schema.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/SqliteSession.h"

namespace qv::test {

inline std::string ReadFileBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

inline void WriteFileBytes(const std::string& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qv_db_XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempFolder() { std::filesystem::remove_all(path_); }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Creates the database from the office schema and, when given, a second script
// from the test data folder.
inline void CreateOfficeDatabase(const std::string& path, const std::string& extraScript = {}) {
  std::string script = ReadFileBytes(QV_OFFICE_SCHEMA);
  if (!extraScript.empty()) script += ReadFileBytes(std::string(QV_TEST_DATA_DIR) + "/" + extraScript);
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
