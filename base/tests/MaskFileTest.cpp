/*
 * Tests InitMaskLib, which opens the mask file next to a program path, reached by replacing or
 * adding the ".mas" extension, and reads its header. On failure it ends the program through the
 * process end hook. The fixture swaps that hook for one that throws ProgramEnded, so EndCodeOf can
 * catch the exit code, and TearDown puts std::exit back. Failure texts are read back from the pipe
 * fixture's box sink.
 */
#include "base/MaskFile.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "base/Terminate.h"
#include "base/tests/PipeTestSupport.h"
#include "platform/runtime/Literal.h"
#include "platform/runtime/tests/TestSupport.h"

using namespace qv::literals;

namespace {

struct ProgramEnded {
  int exitCode;
};

class MaskFileTest : public qv::test::PipeTest {
 protected:
  void SetUp() override {
    PipeTest::SetUp();
    // Throwing carries the exit code back to EndCodeOf instead of ending the test process.
    SetProcessEndHook([](int exitCode) { throw ProgramEnded{exitCode}; });
  }
  void TearDown() override {
    SetProcessEndHook([](int exitCode) { std::exit(exitCode); });
    PipeTest::TearDown();
  }

  // The exit code InitMaskLib ended the program with, or nothing when it answered 0.
  std::optional<int> EndCodeOf(const std::string& path) {
    try {
      EXPECT_EQ(InitMaskLib(path.c_str()), 0);
    } catch (const ProgramEnded& ended) {
      return ended.exitCode;
    }
    return std::nullopt;
  }

  std::string LastError() const { return box.shown.empty() ? "" : box.shown.back().text.GetString(); }

  qv::test::TempDir dir;
};

TEST_F(MaskFileTest, HeaderOf268BytesIsEnough) {
  qv::test::WriteBytes(dir.Path("tarvo4.mas"), std::string(268, 'M'));
  EXPECT_EQ(EndCodeOf(dir.Path("tarvo4.exe")), std::nullopt);
  ASSERT_EQ(mkdir(dir.Path("v1.2").c_str(), 0755), 0);
  qv::test::WriteBytes(dir.Path("v1.2/tarvo4.mas"), std::string(300, 'M'));
  // A dot in a directory name is not taken as the extension: "v1.2/tarvo4" looks for
  // "v1.2/tarvo4.mas".
  EXPECT_EQ(EndCodeOf(dir.Path("v1.2/tarvo4")), std::nullopt);
  EXPECT_EQ(InitMaskLib(nullptr), 0);
  EXPECT_TRUE(box.shown.empty());
}

TEST_F(MaskFileTest, ShortHeaderEndsTheProgram) {
  qv::test::WriteBytes(dir.Path("tarvo4.mas"), std::string(267, 'M'));
  EXPECT_EQ(EndCodeOf(dir.Path("tarvo4.exe")), 99);
  EXPECT_EQ(LastError(), "Fehler beim Lesen des Maskenfilekopfes");
}

TEST_F(MaskFileTest, UnreadableFileEndsTheProgram) {
  EXPECT_EQ(EndCodeOf(dir.Path("fehlt.exe")), 99);
  EXPECT_EQ(LastError(), "Maskenfile " + dir.Path("fehlt.mas") + std::string(" kann nicht geöffnet werden\n"_cp));

  // A directory with the mask file's name cannot be opened as a file and gives the same message as
  // a missing file.
  ASSERT_EQ(mkdir(dir.Path("ordner.mas").c_str(), 0755), 0);
  EXPECT_EQ(EndCodeOf(dir.Path("ordner")), 99);
  EXPECT_EQ(LastError(), "Maskenfile " + dir.Path("ordner.mas") + std::string(" kann nicht geöffnet werden\n"_cp));
}

}  // namespace
