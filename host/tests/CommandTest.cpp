/*
 * Tests the command line in two ways. One test runs the built program as a child process: it sets
 * up a data folder with the demo data, checks the office database and the link file, then runs
 * setup again on the same folder. The other test calls QuovelMain in-process with malformed
 * argument lists and checks the exit code and the usage text.
 */
#include "host/Command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "host/tests/SpawnedProcess.h"
#include "platform/db/tests/TestDatabase.h"

namespace qv {
namespace {

// Runs the built program without a shell and gives its exit code.
int RunQuovel(std::vector<std::string> args) {
  // The program path becomes the first argument, so callers pass only the command and its options.
  args.insert(args.begin(), QV_QUOVEL_PROGRAM);
  return test::SpawnedProcess(args).Wait();
}

TEST(CommandTest, SetupFindsTheSchemaBesideTheProgramAndRefusesASecondRun) {
  test::TempDir dir;
  const std::string data = dir.Path("data");
  ASSERT_EQ(RunQuovel({"setup", "--data", data, "--demo"}), 0);
  const auto db = test::OpenSession(data + "/office.db");
  ASSERT_TRUE(db);
  const auto orders = db->Execute("SELECT count(*) FROM QVAuftrag");
  ASSERT_TRUE(orders);
  // The demo setup seeds four orders, and the count comes back as text.
  EXPECT_EQ(orders->rows[0][0], "4");
  EXPECT_TRUE(std::filesystem::exists(data + "/quovel.udl"));

  // The folder is already set up, so this run exits with 1, which differs from the usage code 2.
  EXPECT_EQ(RunQuovel({"setup", "--data", data}), 1);
}

TEST(CommandTest, WrongCommandLinesAreRefused) {
  const std::vector<std::vector<std::string>> wrong = {
      {}, {"book"}, {"setup"}, {"setup", "--demo"}, {"setup", "--data"}, {"setup", "--data", "x", "--force"},
      {"run"}, {"run", "--data", "x"}, {"run", "--order", "1001"}, {"run", "--data", "x", "--order", "1001;2"},
      {"run", "--data", "x", "--order", "1001", "--firm", "2a"}, {"run", "--data", "x", "--order", "1001", "--hold", "-5"},
      {"run", "--data", "x", "--order", "1001", "--user", "a b"}, {"run", "--data", "x", "--order", "1001", "--program"}};
  for (const auto& args : wrong) {
    std::ostringstream out, err;
    // Printing the argument list names which malformed case failed.
    EXPECT_EQ(QuovelMain(args, out, err), 2) << ::testing::PrintToString(args);
    EXPECT_NE(err.str().find("usage: quovel setup"), std::string::npos);
    EXPECT_NE(err.str().find("quovel run --data DIR --order N"), std::string::npos);
  }
}

}  // namespace
}  // namespace qv
