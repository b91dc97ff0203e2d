/*
 * Fixture for tests that need an office's record and index files. SetUp builds on CursorTest,
 * creates a daten folder and points the data path at it. It also clears the blocking call log,
 * installs an empty lock-pause hook and creates sixteen listed logical files. TearDown resets the
 * pause hook, the data path and the call log before CursorTest's own teardown. The helpers wrap
 * each single operation in orbLopen and lclose, so they need no file left open by the test.
 */
#pragma once
// An office's record files in a temporary data folder (the fixture database beside
// them), with helpers that write records and read index entries.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/ByteOrder.h"
#include "base/Datum.h"
#include "base/PathList.h"
#include "data/FileLock.h"
#include "data/IndexFile.h"
#include "data/LogicalFile.h"
#include "data/RecordFile.h"
#include "data/tests/CursorTestSupport.h"
#include "platform/win32/BlockingCalls.h"

namespace qv::test {

class OfficeFilesTest : public CursorTest {
 protected:
  void SetUp() override {
    CursorTest::SetUp();
    dataPath = folder.Path("daten");
    std::filesystem::create_directory(dataPath);
    SetDataPath(dataPath.c_str());
    ClearBlockingCallLog();
    // The pause hook does nothing here, and TearDown clears it again with an empty function.
    filelock::SetPauseForTests([](int32_t) {});
    // ASSERT inside SetUp stops the fixture at the first logical file that cannot be created.
    for (int32_t file : {1, 2, 3, 4, 6, 7, 8, 9, 11, 12, 13, 14, 15, 16, 17, 22}) ASSERT_EQ(CreateLogicalFile(file), 0);
  }
  void TearDown() override {
    filelock::SetPauseForTests({});
    SetDataPath("");
    ClearBlockingCallLog();
    CursorTest::TearDown();
  }

  std::string DataFile(const std::string& name) const { return dataPath + "/" + name; }

  // Writes a record image as a new record of the file.
  RecordLink Add(int32_t file, std::vector<uint8_t> image) {
    // Opens only this file for the one write and closes it after, so the counts of opens stay
    // balanced.
    orbLopen(0, {file});
    const RecordLink link = RecordNew(file);
    RecordWrite(image, link);
    lclose({file});
    return link;
  }
  std::vector<uint8_t> Read(RecordLink link, size_t length) {
    std::vector<uint8_t> image(length);
    // LinkFile takes the file number out of the link, so the right file is opened for the read.
    orbLopen(0, {LinkFile(link)});
    RecordRead(image, link);
    lclose({LinkFile(link)});
    return image;
  }
  static void PutText(std::vector<uint8_t>& image, size_t offset, std::string_view text) {
    std::memcpy(image.data() + offset, text.data(), text.size());
  }
  // Dates are the 16-bit values CDatum makes, the form the records store.
  static uint16_t Date(uint16_t day, uint16_t month, uint16_t year) { return CDatum().Make(day, month, year); }

  // The entries (key, data) of an index file, by the engine's walk.
  std::vector<std::pair<std::string, uint32_t>> Entries(int32_t number) {
    const int ifp = iopend(number);
    const size_t length = static_cast<size_t>(IndexKeyLength(ifp));
    std::vector<uint8_t> lowest(length, 0);
    std::vector<std::pair<std::string, uint32_t>> entries;
    // If IndexFind gives no entry, the walk goes on with IndexNext from where the search stopped.
    const uint8_t* data = IndexFind(ifp, lowest);
    if (!data) data = IndexNext(ifp);
    for (; data; data = IndexNext(ifp))
      entries.push_back({std::string(reinterpret_cast<const char*>(IndexDataToKey(data)), length), LoadU32({data, 4}, 0)});
    iclose(ifp);
    return entries;
  }
  static std::string Key(std::string_view text, size_t length) {
    std::string key(text);
    // Pads with zero bytes to the key length, so the result compares equal to the keys Entries
    // gives.
    key.resize(length, '\0');
    return key;
  }

  std::string dataPath;
};

}  // namespace qv::test
