#pragma once
// Record and index files in a temporary folder; every slot a test opens is closed
// afterwards, lock waits only pause, and the "Dateisystem" boxes are read back from the
// kernel's log of blocking calls.

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/ByteOrder.h"
#include "data/FileLock.h"
#include "data/IndexFile.h"
#include "data/RecordFile.h"
#include "platform/mfc/tests/Caught.h"
#include "platform/runtime/tests/TestSupport.h"
#include "platform/win32/BlockingCalls.h"

namespace qv::test {

class RecordFileFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearBlockingCallLog();
    filelock::SetPauseForTests([](int32_t) {});
  }
  void TearDown() override {
    for (int32_t file : files_) Quietly([&] { RecordFileClose(file); });
    for (int ifp : indexes_) Quietly([&] { IndexClose(ifp); });
    filelock::SetPauseForTests({});
    ClearBlockingCallLog();
  }

  static void Quietly(const std::function<void()>& action) {
    try {
      action();
    } catch (CException* e) {
      e->Delete();
    }
  }

  std::string Path(const std::string& name) const { return folder.Path(name); }

  // A new record file of length L opened as `file`.
  void CreateAndOpen(const std::string& name, int32_t file, int32_t length, int32_t mode = 0) {
    RecordFileCreate(0, Path(name), length);
    Open(name, file, mode);
  }
  void Open(const std::string& name, int32_t file, int32_t mode = 0) {
    ASSERT_EQ(RecordFileOpen(Path(name), file, mode), 0);
    files_.push_back(file);
  }
  void Close(int32_t file) {
    RecordFileClose(file);
    std::erase(files_, file);
  }
  int OpenIndex(const std::string& name) {
    const int ifp = IndexOpen(Path(name));
    indexes_.push_back(ifp);
    return ifp;
  }
  void CloseIndex(int ifp) {
    IndexClose(ifp);
    std::erase(indexes_, ifp);
  }

  std::string Bytes(const std::string& name) const { return ReadBytes(Path(name)); }
  uint32_t U32At(const std::string& name, size_t offset) const {
    const std::string bytes = Bytes(name);
    return LoadU32({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, offset);
  }

  // The texts of the "Dateisystem" boxes shown so far.
  static std::vector<std::string> Boxes() {
    std::vector<std::string> texts;
    for (const BlockingCallRecord& record : BlockingCallLog())
      if (record.call.kind == "MessageBox" && record.call.caption == "Dateisystem") texts.push_back(record.call.text);
    return texts;
  }

  TempDir folder;

 private:
  std::vector<int32_t> files_;
  std::vector<int> indexes_;
};

// One byte through a pipe between two processes.
struct Signal {
  Signal() { EXPECT_EQ(pipe(fds.data()), 0); }
  ~Signal() {
    close(fds[0]);
    close(fds[1]);
  }
  void Send() const {
    const char byte = 1;
    EXPECT_EQ(write(fds[1], &byte, 1), 1);
  }
  void Wait() const {
    char byte = 0;
    EXPECT_EQ(read(fds[0], &byte, 1), 1);
  }
  std::array<int, 2> fds{};
};

}  // namespace qv::test
