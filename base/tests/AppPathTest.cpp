/*
 * Tests CAppPath against a temporary tree that holds a program folder with ZANSYS.INI and an
 * install folder. SetUp makes the temporary directory the install base. TearDown clears the
 * process-wide program path that the last test sets.
 */
#include "base/AppPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/InstallRoot.h"
#include "platform/runtime/tests/TestSupport.h"

namespace {

using qv::test::ScopedEnv;

class AppPathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* file : {"prog/ZANSYS.INI", "INSTALL/sub/Form.zae", "INSTALL/only.txt"}) {
      std::filesystem::create_directories(std::filesystem::path(dir.Path(file)).parent_path());
      qv::test::WriteBytes(dir.Path(file), "x");
    }
    ASSERT_EQ(SetInstallBase(dir.Path().c_str(), InstallBaseFrom::Path), 0);
  }
  void TearDown() override { SetAppPath(nullptr); }

  qv::test::TempDir dir;
  // The module path is given with a backslash, yet the first test expects GetFolder to report it
  // with "/" and a trailing separator.
  CAppPath appPath{(dir.Path("prog") + "\\tarvo4.exe").c_str()};
};

TEST_F(AppPathTest, SplitsTheModulePath) {
  EXPECT_EQ(appPath.GetFolder(), dir.Path("prog") + "/");
  EXPECT_EQ(appPath.GetName(), "tarvo4");
}

TEST_F(AppPathTest, LocatesInTheProgramFolderOrAlongTheList) {
  struct Case {
    std::string name;
    const char* list;
    int expectedFound;
    std::string expectedName;
  };
  const std::string root = dir.Path();
  // Each case holds a name, a search list, the expected result and the name afterwards. A found
  // file takes its real spelling ("ZANSys.ini" becomes ZANSYS.INI). "sub/none.zae" is not found
  // and ends up joined to $P, the list's last entry.
  const Case cases[] = {
      {"ZANSys.ini", nullptr, 1, dir.Path("prog/ZANSYS.INI")},
      {"dir/missing.ini", nullptr, 0, dir.Path("prog/missing.ini")},
      {"sub/form.zae", "$(QV_T_UNSET)x;;$P/INSTALL", 1, root + "/INSTALL/sub/Form.zae"},
      {"sub/none.zae", "$P/INSTALL;$P", 0, root + "/sub/none.zae"},
      {root + "/INSTALL/only.txt", "$P", 1, root + "/INSTALL/only.txt"},  // exists: unchanged
      {"/elsewhere/only.txt", "$P/INSTALL", 0, root + "/INSTALL/elsewhere/only.txt"},
      {"", "$P", 0, ""},
  };
  // QV_T_UNSET is removed for the loop, so the third case's first entry names no existing folder
  // and the search goes on to $P/INSTALL.
  ScopedEnv unset("QV_T_UNSET", std::nullopt);
  for (const Case& c : cases) {
    CString name = c.name;
    EXPECT_EQ(appPath.Locate(name, c.list), c.expectedFound) << c.name;
    EXPECT_EQ(name, c.expectedName) << c.name;
  }
}

TEST_F(AppPathTest, LocateFileUsesTheProcessWideProgramPath) {
  CString name = "zansys.ini";
  EXPECT_FALSE(LocateFile(name, nullptr));  // without one only the name itself is tested
  SetAppPath(&appPath);
  EXPECT_TRUE(LocateFile(name, nullptr));
  EXPECT_EQ(name, dir.Path("prog/ZANSYS.INI"));
}

}  // namespace
