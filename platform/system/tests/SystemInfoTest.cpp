/*
 * Tests the system-information functions by setting or unsetting environment variables with
 * ScopedEnv and comparing the returned name or path. The folder functions are also checked for
 * creating their folders with mode 0700. The runtime folder is checked for refusing a symbolic
 * link, a plain file, group or other access, or another owner, with a message that names the
 * problem.
 */
#include "platform/system/SystemInfo.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/runtime/CodePage.h"
#include "platform/runtime/tests/TestSupport.h"

using qv::test::ScopedEnv;
using qv::test::TempDir;
using ::testing::HasSubstr;

namespace {

// lstat reports a link itself, not its target. A path that cannot be read gives 0, which fails
// every 0700 comparison.
unsigned ModeOf(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

TEST(ComputerName, IsTheHostNameUpToItsFirstPointInUpperCaseAndAtMost15Bytes) {
  {
    ScopedEnv name("QV_COMPUTERNAME", "pc01.example.org");
    EXPECT_EQ(qv::ComputerName(), "PC01");
  }
  {
    ScopedEnv name("QV_COMPUTERNAME", "vermessung-bremen-nord");
    // The first label has 22 bytes and is cut to its first 15, "VERMESSUNG-BREM".
    EXPECT_EQ(qv::ComputerName(), "VERMESSUNG-BREM");
  }
  {
    ScopedEnv name("QV_COMPUTERNAME", "b\xC3\xBCro");  // UTF-8 in the environment
    // Five input bytes become four: the two-byte UTF-8 sequence turns into one upper-case byte of
    // the 1252 code page.
    EXPECT_EQ(qv::ComputerName(), "B\xDCRO");
  }
  ScopedEnv unset("QV_COMPUTERNAME", std::nullopt);
  // Without the variable the real host name is used, so only its form is checked: non-empty, at
  // most 15 bytes, no point, and unchanged by MakeUpper1252.
  const std::string host = qv::ComputerName();
  EXPECT_FALSE(host.empty());
  EXPECT_LE(host.size(), 15u);
  EXPECT_EQ(host.find('.'), std::string::npos);
  std::string upper = host;
  qv::MakeUpper1252(upper);
  EXPECT_EQ(host, upper);
}

TEST(UserName, IsTheAccountName) { EXPECT_EQ(qv::UserName(), getpwuid(geteuid())->pw_name); }

TEST(TempFolder, EndsWithASlash) {
  {
    ScopedEnv tmp("TMPDIR", "/var/tmp/qv");
    EXPECT_EQ(qv::TempFolder(), "/var/tmp/qv/");
  }
  ScopedEnv unset("TMPDIR", std::nullopt);
  EXPECT_EQ(qv::TempFolder(), "/tmp/");
}

TEST(StateFolder, IsCreatedPrivateBelowTheXdgFolderOrHome) {
  TempDir dir;
  {
    ScopedEnv state("XDG_STATE_HOME", dir.Path("state"));
    const qv::PathResult folder = qv::StateFolder();
    ASSERT_TRUE(folder) << folder.error;
    EXPECT_EQ(folder.path, dir.Path("state/quovel"));
    EXPECT_EQ(ModeOf(folder.path), 0700u);
  }
  ScopedEnv relative("XDG_STATE_HOME", "relative/state");  // not absolute: ignored
  ScopedEnv home("HOME", dir.Path("home"));
  const qv::PathResult folder = qv::StateFolder();
  ASSERT_TRUE(folder) << folder.error;
  EXPECT_EQ(folder.path, dir.Path("home/.local/state/quovel"));
  // The fallback also creates the missing .local below HOME with mode 0700, not just the last
  // folder.
  EXPECT_EQ(ModeOf(dir.Path("home/.local")), 0700u);
}

TEST(ConfigFolder, LiesBelowTheXdgFolderOrHome) {
  {
    ScopedEnv config("XDG_CONFIG_HOME", "/cfg");
    EXPECT_EQ(qv::ConfigFolder().path, "/cfg/quovel");
  }
  ScopedEnv unset("XDG_CONFIG_HOME", std::nullopt);
  ScopedEnv home("HOME", "/home/vermesser");
  EXPECT_EQ(qv::ConfigFolder().path, "/home/vermesser/.config/quovel");
}

class RuntimeFolder : public ::testing::Test {
 protected:
  TempDir dir_;
  std::string folder_ = dir_.Path("run");
  // env_ is declared after folder_, so folder_ already holds the path when env_ is built from it.
  ScopedEnv env_{"QV_RUNTIME_DIR", folder_};
};

TEST_F(RuntimeFolder, IsCreatedWithMode0700) {
  const qv::PathResult runtime = qv::RuntimeFolder();
  ASSERT_TRUE(runtime) << runtime.error;
  EXPECT_EQ(runtime.path, folder_);
  EXPECT_EQ(ModeOf(folder_), 0700u);
  // A second call accepts the folder the first one made.
  EXPECT_TRUE(qv::RuntimeFolder());  // and accepted again

  ScopedEnv unset("QV_RUNTIME_DIR", std::nullopt);
  ScopedEnv xdg("XDG_RUNTIME_DIR", dir_.Path());
  // Without QV_RUNTIME_DIR the folder is "quovel" below XDG_RUNTIME_DIR.
  EXPECT_EQ(qv::RuntimeFolder().path, dir_.Path("quovel"));
}

TEST_F(RuntimeFolder, IsRefusedWhenItIsASymlink) {
  ASSERT_EQ(mkdir(dir_.Path("real").c_str(), 0700), 0);
  ASSERT_EQ(symlink(dir_.Path("real").c_str(), folder_.c_str()), 0);
  const qv::PathResult runtime = qv::RuntimeFolder();
  EXPECT_FALSE(runtime);
  EXPECT_THAT(runtime.error, HasSubstr("symbolischer Link"));
  EXPECT_TRUE(runtime.path.empty());
}

TEST_F(RuntimeFolder, IsRefusedWhenGroupOrOthersHaveAccess) {
  ASSERT_TRUE(qv::RuntimeFolder());
  for (unsigned mode : {0750u, 0701u}) {
    ASSERT_EQ(chmod(folder_.c_str(), mode), 0);
    const qv::PathResult runtime = qv::RuntimeFolder();  // checked at every call
    EXPECT_FALSE(runtime) << std::oct << mode;
    // The error names the folder's mode in octal.
    EXPECT_THAT(runtime.error, HasSubstr(mode == 0750u ? "0750" : "0701"));
  }
}

TEST_F(RuntimeFolder, IsRefusedWhenItIsNoFolderOrNotTheUsers) {
  qv::test::WriteBytes(folder_, "");
  EXPECT_THAT(qv::RuntimeFolder().error, HasSubstr("kein Ordner"));
  ASSERT_EQ(unlink(folder_.c_str()), 0);

  ASSERT_EQ(mkdir(folder_.c_str(), 0700), 0);
  // Giving the folder to user euid+1 works only for root; for other users the rest of the test is
  // skipped.
  if (chown(folder_.c_str(), geteuid() + 1, static_cast<gid_t>(-1)) != 0)
    GTEST_SKIP() << "only root can give the folder to another user";
  EXPECT_FALSE(qv::RuntimeFolder());
}

TEST(ShareFolder, LiesBesideTheProgramFolder) {
  const std::string exe = std::filesystem::read_symlink("/proc/self/exe").string();
  const std::string folder = exe.substr(0, exe.rfind('/'));
  EXPECT_EQ(qv::ExecutableFolder(), folder);
  // For a program in /x/bin, the share folder is /x/share/tarvo.
  EXPECT_EQ(qv::ShareFolder(), folder.substr(0, folder.rfind('/')) + "/share/tarvo");
}

}  // namespace
