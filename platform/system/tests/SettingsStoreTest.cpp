/*
 * Checks that settings are kept in an INI file. By default that is settings.ini in a quovel folder
 * under XDG_CONFIG_HOME, made with mode 0700; otherwise it is the file that QV_SETTINGS_FILE
 * names. Section and key are matched without case and numbers are stored as decimal text. Reading
 * a missing key, or a number from a text value, gives nullopt.
 */
#include "platform/system/SettingsStore.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "platform/runtime/tests/TestSupport.h"

using qv::test::ScopedEnv;
using qv::test::TempDir;

namespace {

TEST(SettingsStore, ReadsWhatWasWrittenInTheUsersConfigFolder) {
  TempDir dir;
  // With QV_SETTINGS_FILE unset, the store's place follows XDG_CONFIG_HOME.
  ScopedEnv file("QV_SETTINGS_FILE", std::nullopt);
  ScopedEnv config("XDG_CONFIG_HOME", dir.Path("config"));
  const std::string key = "Software\\Quovel\\Tarvo";
  EXPECT_EQ(qv::ReadSetting(key, "AppData"), std::nullopt);  // no store yet

  ASSERT_TRUE(qv::WriteSetting(key, "AppData", "/srv/quovel"));
  ASSERT_TRUE(qv::WriteSettingNumber(key, "Version", -4));
  EXPECT_EQ(qv::ReadSetting("software\\quovel\\tarvo", "appdata"), "/srv/quovel");
  EXPECT_EQ(qv::ReadSettingNumber(key, "Version"), -4);
  EXPECT_EQ(qv::ReadSettingNumber(key, "AppData"), std::nullopt);  // not a number
  EXPECT_EQ(qv::ReadSetting(key, "Missing"), std::nullopt);

  EXPECT_EQ(qv::test::ReadBytes(dir.Path("config/quovel/settings.ini")),
            "[Software\\Quovel\\Tarvo]\r\nAppData=/srv/quovel\r\nVersion=-4\r\n");
  struct stat st;
  ASSERT_EQ(stat(dir.Path("config/quovel").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0700u);
}

TEST(SettingsStore, FileCanBeNamedForTests) {
  TempDir dir;
  ScopedEnv file("QV_SETTINGS_FILE", dir.Path("test.ini"));
  ASSERT_TRUE(qv::WriteSetting("K", "N", "v"));
  EXPECT_EQ(qv::ReadSetting("K", "N"), "v");
  EXPECT_EQ(qv::test::ReadBytes(dir.Path("test.ini")), "[K]\r\nN=v\r\n");
}

}  // namespace
