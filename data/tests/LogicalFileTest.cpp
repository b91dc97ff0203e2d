/*
 * Tests the logical file layer over the office fixture: paths looked up by catalogue number,
 * counted opening and closing of record files, and when an index may be regenerated. Each test
 * starts from the fixture's freshly created data folder. The regeneration tests call
 * CDBase().Regenerate. They check that it refuses while any handle on the index is open, whether
 * that handle is in a forked child or in the calling thread. On refusal it must leave the old
 * bytes untouched and show two error texts.
 */
#include "data/LogicalFile.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

#include "data/DBase.h"
#include "data/RecordFileError.h"
#include "data/tests/OfficeFilesTestSupport.h"
#include "data/tests/RecordFileTestSupport.h"
#include "platform/runtime/Literal.h"

using namespace qv::literals;

namespace {

using qv::test::CatchFrom;
using LogicalFileTest = qv::test::OfficeFilesTest;

TEST_F(LogicalFileTest, PathsComeFromTheCatalogueAndItsSearchPaths) {
  EXPECT_EQ(GetLogicalFilePath(18), DataFile("artikel.rnd"));
  EXPECT_EQ(GetLogicalFilePath(256 + 19), DataFile("relation.idx"));
  // Numbers 23 and 256 + 21 give an empty path rather than an exception.
  EXPECT_EQ(GetLogicalFilePath(23), "");
  EXPECT_EQ(GetLogicalFilePath(256 + 21), "");
  // The search path comes back as stored, with its placeholders not yet expanded.
  EXPECT_EQ(GetLogicalFileSearchPath(15), "$(!QVDRUCKPFAD);$$D");
}

TEST_F(LogicalFileTest, RecordFilesStayOpenUntilTheirLastClose) {
  // File 1 is opened in both calls, so it counts twice: the first lclose of 1 below leaves it open
  // and only the second closes it.
  EXPECT_EQ(orbLopen(0, {1, 9, 0, 3}), 0);
  EXPECT_EQ(orbLopen(0, {1}), 0);
  EXPECT_TRUE(CatchFrom<RecordFileError>([] { RecordFileSelect(3); }));  // the list ended at 0
  lclose({1});
  // File 1 is still open after one close, so its length, 342, can be read.
  EXPECT_EQ(RecordFileLength(1), 342);
  lclose({1, 9});
  EXPECT_TRUE(CatchFrom<RecordFileError>([] { RecordFileSelect(1); }));
  EXPECT_TRUE(CatchFrom<RecordFileError>([] { RecordFileSelect(9); }));
}

TEST_F(LogicalFileTest, TemporaryIndexesAreBuiltBesideTheTargetNeverInTheTemporaryFolder) {
  const std::string temp = folder.Path("tmp");
  std::filesystem::create_directory(temp);
  // TMPDIR points at an empty folder, so any temporary file put there would fail the emptiness
  // check below.
  qv::test::ScopedEnv tmpdir("TMPDIR", temp);
  ASSERT_EQ(CreateLogicalFile(256 + 19), 0);
  // Regenerate(256 + 1) writes the three auftrag index files checked below, and none may land in
  // TMPDIR or stay behind as .tmp.
  EXPECT_TRUE(CDBase().Regenerate(256 + 1));
  EXPECT_TRUE(std::filesystem::is_empty(temp));
  for (const auto& entry : std::filesystem::directory_iterator(dataPath))
    EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
  EXPECT_TRUE(std::filesystem::exists(DataFile("auftrag.idx")));
  EXPECT_TRUE(std::filesystem::exists(DataFile("auftrag.ida")));
  EXPECT_TRUE(std::filesystem::exists(DataFile("auftrag.idl")));
}

TEST_F(LogicalFileTest, AnIndexOpenInAnotherProcessIsNotReplacedUntilItsLastClose) {
  ASSERT_EQ(CreateLogicalFile(256 + 19), 0);
  const std::string before = qv::test::ReadBytes(DataFile("relation.idx"));
  qv::test::Signal opened, close, closed;
  // The child opens the index itself after the fork, twice, so it holds two counts until both
  // iclose calls have run.
  const pid_t child = fork();
  if (child == 0) {
    const int handle = iopend(256 + 19);
    iopend(256 + 19);
    opened.Send();
    close.Wait();
    iclose(handle);
    iclose(handle);
    closed.Send();
    _exit(0);
  }
  opened.Wait();
  // Refused while the child holds its handles: two error texts, and the file keeps its earlier
  // bytes.
  EXPECT_FALSE(CDBase().Regenerate(256 + 19));
  EXPECT_EQ(Errors(), (std::vector<std::string>{
                          "Fehler beim Erstellen von Datei: " + DataFile("relation.idx"),
                          "Indexdatei " + DataFile("relation.idx") +
                              " kann nicht wiederhergestellt werden.\nMöglicherweise arbeitet noch jemand mit Quovel."_cp.data(),
                      }));
  EXPECT_EQ(qv::test::ReadBytes(DataFile("relation.idx")), before);

  close.Send();
  closed.Wait();
  // The child has closed both handles, so regeneration now succeeds.
  EXPECT_TRUE(CDBase().Regenerate(256 + 19));
  int status = 0;
  // Reaps the child so that its exit status can be checked.
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST_F(LogicalFileTest, TheThreadsOwnOpenIndexCountsAsInUse) {
  ASSERT_EQ(CreateLogicalFile(256 + 19), 0);
  // A handle open in this same thread also blocks regeneration, and closing it lifts the block.
  const int handle = iopend(256 + 19);
  EXPECT_FALSE(CDBase().Regenerate(256 + 19));
  iclose(handle);
  EXPECT_TRUE(CDBase().Regenerate(256 + 19));
}

}  // namespace
