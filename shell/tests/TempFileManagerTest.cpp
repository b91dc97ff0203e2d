/*
 * Checks where the temporary file manager puts its folder and what it leaves behind. The default
 * folder sits under TMPDIR, carries the computer name, has mode 0700 and holds an instance marker.
 * A given folder gets exactly one trailing slash, and cleanup empties it but keeps it. A missing
 * folder is fatal, and unique names step past entries already on disk. Members are built in
 * declaration order, so TMPDIR and QV_COMPUTERNAME are set before the manager is constructed, and
 * FatalCatcher records fatal texts and help ids in place of ending the run.
 */
#include "shell/TempFileManager.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/ScriptServices.h"
#include "platform/runtime/tests/TestSupport.h"
#include "shell/TempFolder.h"
#include "shell/tests/ShellTestSupport.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

// Expected file names start with "!" plus the process id, then a counter.
std::string Pid() { return std::to_string(getpid()); }

class TempFileManagerTest : public ::testing::Test {
 protected:
  TempDir tmp;
  ScopedEnv tmpdir{"TMPDIR", tmp.Path()};
  ScopedEnv computer{"QV_COMPUTERNAME", "PC01"};
  FatalCatcher fatal;
  CTempFileManager manager;
};

TEST_F(TempFileManagerTest, DefaultFolderIsPrivateHoldsTheMarkerAndGoesAtExit) {
  manager.Init(nullptr);
  const std::string folder(manager.GetFolder());
  // rfind with position 0 matches only at the start, so this is a prefix check on the folder name.
  EXPECT_EQ(folder.rfind(tmp.Path() + "/qv_PC01_", 0), 0u) << folder;
  EXPECT_EQ(folder.back(), '/');
  struct stat info {};
  ASSERT_EQ(stat(folder.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  // The marker takes counter 1, which is why the planted-link test below expects the next free
  // name to be 2.
  EXPECT_TRUE(fs::exists(folder + "!" + Pid() + "-1.Instance"));
  // No probe file is left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
  manager.Cleanup();
  EXPECT_FALSE(fs::exists(folder));
}

TEST_F(TempFileManagerTest, GivenFolderGetsOneSlashAndStaysWhileItsFilesGo) {
  const struct {
    std::string given;
    std::string folder;
  } cases[] = {{tmp.Path("x/"), tmp.Path("x/")}, {tmp.Path("x//"), tmp.Path("x/")}, {tmp.Path("x\\"), tmp.Path("x\\/")}};
  fs::create_directory(tmp.Path("x"));
  for (const auto& c : cases) {
    CTempFileManager given;
    given.Init(c.given.c_str());
    EXPECT_EQ(std::string(given.GetFolder()), c.folder);
    const CString name = given.MakeUniqueName("tmp");
    WriteBytes(std::string(name), "x");
    given.Cleanup();
    EXPECT_TRUE(fs::is_directory(tmp.Path("x")));
    // Cleanup removes the file made from the unique name but leaves the given folder in place.
    EXPECT_TRUE(fs::is_empty(tmp.Path("x"))) << c.given;
  }
}

TEST_F(TempFileManagerTest, MissingFolderIsFatalWithItsName) {
  EXPECT_THROW(manager.Init(tmp.Path("y").c_str()), FatalEnd);
  ASSERT_EQ(fatal.texts.size(), 1u);
  // The fatal text names the folder with its slash already appended.
  EXPECT_EQ(fatal.texts[0], "Das Verzeichnis f\xFCr tempor\xE4re Dateien\n\"" + tmp.Path("y/") + "\"\nexistiert nicht");
  EXPECT_EQ(fatal.helpIds[0], 30370u);
}

TEST_F(TempFileManagerTest, TmpdirNamingNoFolderIsFatal) {
  // This inner ScopedEnv overrides the fixture's TMPDIR for this test only.
  ScopedEnv missing{"TMPDIR", tmp.Path("none")};
  EXPECT_THROW(manager.Init(nullptr), FatalEnd);
  EXPECT_EQ(fatal.helpIds, std::vector<DWORD>{30370});
}

TEST_F(TempFileManagerTest, UniqueNameSkipsAPlantedLinkWithoutFollowingIt) {
  manager.Init(tmp.Path().c_str());
  const std::string next = tmp.Path("!" + Pid() + "-2.txt");
  // The link points at a target that does not exist, so following it would create "target".
  fs::create_symlink(tmp.Path("target"), next);
  // Counter 2 is taken by the link, so the manager is expected to hand out 3.
  EXPECT_EQ(std::string(manager.MakeUniqueName("txt")), tmp.Path("!" + Pid() + "-3.txt"));
  EXPECT_FALSE(CreateFileExclusively(next));
  EXPECT_FALSE(fs::exists(tmp.Path("target")));
  manager.Cleanup();
  // Cleanup leaves the planted link alone, because the manager did not create it.
  EXPECT_TRUE(fs::is_symlink(next));
}

TEST_F(TempFileManagerTest, ExchangeFileNameIsFolderNameAndComputer) {
  InitTempFolder(tmp.Path().c_str());
  // The exchange name is the folder, the given name, a dot and the computer name; it has no
  // process id or counter.
  EXPECT_EQ(MakeTempFileName("buchung"), tmp.Path("buchung.PC01"));
  CleanupTempFolder();
}

}  // namespace
}  // namespace qv::test
