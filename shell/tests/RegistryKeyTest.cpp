/*
 * Checks RegistryKey against the settings file named by QV_SETTINGS_FILE. Reads before Open give
 * an empty string, Open takes the product's name, and QueryString reports the needed size when the
 * buffer is too small. A set transaction makes Open fail and leaves the key closed.
 */
#include "shell/RegistryKey.h"

#include <gtest/gtest.h>

#include "platform/runtime/tests/TestSupport.h"
#include "platform/system/SettingsStore.h"

namespace qv::test {
namespace {

TEST(RegistryKeyTest, ReadsTheProductKeyOfTheSettingsStore) {
  TempDir folder;
  ScopedEnv store{"QV_SETTINGS_FILE", folder.Path("settings.ini")};
  ASSERT_TRUE(WriteSetting("Software\\Quovel\\Tarvo", "AppData", "/srv/quovel"));
  RegistryKey key;
  // Before Open every read gives an empty string.
  EXPECT_EQ(key.GetString("AppData"), "");
  ASSERT_EQ(key.Open("Tarvo"), RegistryKey::kSuccess);
  EXPECT_EQ(key.GetString("AppData"), "/srv/quovel");
  EXPECT_EQ(key.GetString("Missing"), "");

  char buffer[8];
  size_t size = sizeof buffer;
  EXPECT_EQ(key.QueryString("AppData", buffer, size), RegistryKey::kMoreData);
  // 12 is the needed size: the 11 characters of /srv/quovel plus the terminator.
  EXPECT_EQ(size, 12u);
  char large[16];
  size = sizeof large;
  EXPECT_EQ(key.QueryString("AppData", large, size), RegistryKey::kSuccess);
  EXPECT_STREQ(large, "/srv/quovel");
  EXPECT_EQ(key.QueryString("Missing", large, size), RegistryKey::kFileNotFound);
}

TEST(RegistryKeyTest, TransactedOpenIsUnsupported) {
  RegistryKey key;
  int transaction = 0;
  key.SetTransaction(&transaction);
  EXPECT_EQ(key.Open("Tarvo"), RegistryKey::kTransactionsUnsupported);
  EXPECT_FALSE(key.IsOpen());
}

}  // namespace
}  // namespace qv::test
