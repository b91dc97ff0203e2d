/*
 * Checks that LoadResourceDll finds the resource file for a program path in that path's folder.
 * The file's name is the program's base name plus a language suffix, and a file in the user's
 * language is preferred over the LOC one. The fixture gives each test an empty temporary folder
 * and removes LC_ALL and LC_MESSAGES, so only the variables a test sets decide the language.
 */
#include "base/ResourceDll.h"

#include <gtest/gtest.h>

#include "platform/runtime/tests/TestSupport.h"

namespace {

class ResourceDllTest : public ::testing::Test {
 protected:
  // An empty file is enough for the lookup to find it.
  void Touch(const std::string& name) { qv::test::WriteBytes(dir.Path(name), ""); }

  qv::test::TempDir dir;
  // Removed so that a value in the test run's own environment cannot outrank LANG.
  qv::test::ScopedEnv noLcAll{"LC_ALL", std::nullopt};
  qv::test::ScopedEnv noLcMessages{"LC_MESSAGES", std::nullopt};
};

TEST_F(ResourceDllTest, UsersLanguageFirstThenLoc) {
  Touch("appDEU.dll");
  Touch("appLOC.dll");
  {
    qv::test::ScopedEnv lang("LANG", "de_DE.UTF-8");
    EXPECT_EQ(LoadResourceDll(dir.Path("app.exe")), dir.Path("appDEU.dll"));
  }
  {
    qv::test::ScopedEnv lang("LANG", "en_GB.UTF-8");
    // The upper-case extension still maps to app, and English has no file of its own, so the LOC
    // file is used.
    EXPECT_EQ(LoadResourceDll(dir.Path("app.EXE")), dir.Path("appLOC.dll"));
    qv::test::ScopedEnv messages("LC_MESSAGES", "de_AT");
    // LC_MESSAGES wins over the English LANG, and a path without an extension works too.
    EXPECT_EQ(LoadResourceDll(dir.Path("app")), dir.Path("appDEU.dll"));
  }
  EXPECT_EQ(LoadResourceDll(dir.Path("other.exe")), std::nullopt);
}

TEST_F(ResourceDllTest, OtherExtensionsAreKeptAndDrivePathsMapped) {
  // C names no language, so only LOC files can match.
  qv::test::ScopedEnv lang("LANG", "C");
  // Maps the drive letter C: onto the temporary folder.
  qv::test::ScopedEnv drive("QV_DRIVE_C", dir.Path());
  Touch("formenLOC.zal");
  Touch("PROGLOC.DLL");
  EXPECT_EQ(LoadResourceDll("C:\\formen.zal"), dir.Path("formenLOC.zal"));
  // The .zae extension is kept for the lookup, and no formenLOC.zae exists.
  EXPECT_EQ(LoadResourceDll("C:\\formen.zae"), std::nullopt);
  EXPECT_EQ(LoadResourceDll("C:\\prog.exe"), dir.Path("PROGLOC.DLL"));  // found without case
}

}  // namespace
