/*
 * Tests how the install base and root are found and how drive and network paths map.
 * SetInstallBase takes the base from a path, from the parent of the program folder or from an
 * environment variable. The root is the base when it holds an INSTALL folder, else a stored
 * setting read during SetInstallBase, else the share folder. Drive letters map through QV_DRIVE_
 * variables, and this computer's name comes from QV_COMPUTERNAME. The fixture points settings at a
 * temporary file, so no stored setting exists at first.
 */
#include "base/InstallRoot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "base/PathList.h"
#include "platform/system/SettingsStore.h"
#include "platform/system/SystemInfo.h"
#include "platform/runtime/tests/TestSupport.h"

namespace {

using qv::test::ScopedEnv;

class InstallRootTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir.Path("with/INSTALL"));
    std::filesystem::create_directories(dir.Path("without/prog"));
  }
  // Clears the program folder so the next test does not inherit it.
  void TearDown() override { SetProgramDir(nullptr); }

  qv::test::TempDir dir;
  ScopedEnv settings{"QV_SETTINGS_FILE", dir.Path("settings.ini")};
  ScopedEnv computer{"QV_COMPUTERNAME", "PC01"};
};

TEST_F(InstallRootTest, BaseHoldingInstallIsTheRoot) {
  ASSERT_EQ(SetInstallBase(dir.Path("with/").c_str(), InstallBaseFrom::Path), 0);
  EXPECT_EQ(GetInstallBase(), dir.Path("with"));
  EXPECT_EQ(GetInstallRoot(), dir.Path("with"));
  EXPECT_EQ(GetInstallFilePath(), dir.Path("with/INSTALL/ZANSys.ini"));
  // A name with an extension is used as it is, and the extension argument is added to a bare name.
  EXPECT_EQ(GetInstallFilePath("Tarif.cfg"), dir.Path("with/INSTALL/Tarif.cfg"));
  EXPECT_EQ(GetInstallFilePath("Tarif", ".tsf"), dir.Path("with/INSTALL/Tarif.tsf"));
}

TEST_F(InstallRootTest, OtherwiseTheStoredSettingThenTheShareFolder) {
  ASSERT_EQ(SetInstallBase(dir.Path("without").c_str(), InstallBaseFrom::Path), 0);
  EXPECT_EQ(GetInstallRoot(), qv::ShareFolder());

  ASSERT_TRUE(qv::WriteSetting(kInstallSettingsKey, kInstallSettingsValue, "/opt/quovel"));
  EXPECT_EQ(GetInstallRoot(), qv::ShareFolder());  // kept for the run
  ASSERT_EQ(SetInstallBase(dir.Path("without").c_str(), InstallBaseFrom::Path), 0);
  EXPECT_EQ(GetInstallRoot(), "/opt/quovel");
}

TEST_F(InstallRootTest, BaseFromTheProgramFolderOrTheEnvironment) {
  SetProgramDir(dir.Path("with/prog").c_str());
  ASSERT_EQ(SetInstallBase(nullptr, InstallBaseFrom::ProgramFolder), 0);
  EXPECT_EQ(GetInstallRoot(), dir.Path("with"));

  {
    ScopedEnv base("QV_T_BASE", "D:\\Progs");
    ASSERT_EQ(SetInstallBase("QV_T_BASE", InstallBaseFrom::Environment), 0);
    EXPECT_EQ(GetInstallBase(), "D:\\Progs");  // taken unchanged
  }
  ScopedEnv unset("QV_T_BASE", std::nullopt);
  // An unset variable and an empty path answer -2, and a drive letter without its QV_DRIVE_
  // variable answers -1.
  EXPECT_EQ(SetInstallBase("QV_T_BASE", InstallBaseFrom::Environment), -2);
  EXPECT_EQ(SetInstallBase("", InstallBaseFrom::Path), -2);
  ScopedEnv noDrive("QV_DRIVE_Q", std::nullopt);
  EXPECT_EQ(SetInstallBase("Q:\\Progs", InstallBaseFrom::Path), -1);
}

TEST_F(InstallRootTest, DrivesAndLocalDrivesOfThisComputerMapThroughTheirSettings) {
  ScopedEnv drive("QV_DRIVE_D", dir.Path());
  std::string local;
  // A share named with * and a drive letter on this computer's name, matched without case, maps
  // through that drive's variable. Another computer gives -2, and MakeFilePathIn then gives an
  // empty path.
  EXPECT_EQ(FromNetworkPath("\\\\pc01\\*D\\Progs\\App", local), 0);
  EXPECT_EQ(local, dir.Path("Progs/App"));
  EXPECT_EQ(FromNetworkPath("\\\\PC02\\*D\\Progs", local), -2);
  EXPECT_EQ(MakeFilePathIn("\\\\PC02\\*D\\Progs", "app"), "");
  // MakeFilePathIn adds .ini, or the given extension, only to a name without one.
  EXPECT_EQ(MakeFilePathIn("D:\\Progs", "app"), dir.Path("Progs/app.ini"));
  EXPECT_EQ(MakeFilePathIn("D:\\Progs", "app.cfg", ".x"), dir.Path("Progs/app.cfg"));

  std::string server;
  // A UNC path yields its server, and a drive path yields this computer's name.
  EXPECT_EQ(GetServerName("\\\\srv\\daten\\x", server), 0);
  EXPECT_EQ(server, "srv");
  EXPECT_EQ(GetServerName("D:\\x", server), 0);
  EXPECT_EQ(server, "PC01");

  std::string network;
  // The trailing separator is dropped, and the drive's mapped folder comes back.
  EXPECT_EQ(ToNetworkPath("D:\\Progs\\", network), 0);
  EXPECT_EQ(network, dir.Path("Progs"));
  ScopedEnv noDrive("QV_DRIVE_D", std::nullopt);
  EXPECT_EQ(ToNetworkPath("D:\\Progs", network), -1);
  EXPECT_EQ(MakeFilePathIn("D:\\Progs", "app"), "");
}

}  // namespace
