/*
 * Tests the designation lookups in logical file 12 and the print-job index. The file check accepts
 * only a group-13 record with the euro flag set as the first record. Lookups by number or by short
 * name return cached records. A print job is added while another handle holds the index lock. The
 * fixture writes 72-byte designation records with the group at 2, the short name at 4, the number
 * at 8 and the euro flag at 52.
 */
#include "data/Kbz.h"

#include <gtest/gtest.h>

#include "data/DBase.h"
#include "data/DruckJobIndex.h"
#include "data/tests/OfficeFilesTestSupport.h"

namespace {

class KbzTest : public qv::test::OfficeFilesTest {
 protected:
  RecordLink Designation(int16_t group, int16_t number, std::string_view name, int16_t euro = 0) {
    std::vector<uint8_t> record(72);
    qv::StoreI16(record, 2, group);
    PutText(record, 4, name);
    qv::StoreI16(record, 8, number);
    qv::StoreI16(record, 52, euro);
    return Add(12, record);
  }
};

TEST_F(KbzTest, TheFileCheckWantsGroupThirteenWithTheEuroFlagFirst) {
  Designation(13, 1, "EUR", 1);
  EXPECT_TRUE(CheckKbzFile());
  // Starts file 12 again, so the next designation is its first record.
  ASSERT_EQ(CreateLogicalFile(12), 0);
  Designation(13, 1, "DM", 0);
  EXPECT_FALSE(CheckKbzFile());
  ASSERT_EQ(CreateLogicalFile(12), 0);
  Designation(7, 1, "UST", 1);
  EXPECT_FALSE(CheckKbzFile());
}

TEST_F(KbzTest, EntriesAreFoundByNumberOrShortNameAndKeptInTheCache) {
  Designation(7, 1, "UST");
  const RecordLink second = Designation(7, 2, "ABC");
  ASSERT_TRUE(CDBase().Regenerate(256 + 5));
  KbzOpen();
  std::vector<uint8_t> record(72);
  EXPECT_TRUE(KbzSearchByNumber(7, 2, record));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(record.data() + 4), 3), "ABC");
  // Served from the cache: the record on file may change meanwhile.
  orbLopen(0, {12});
  std::vector<uint8_t> changed = Read(second, 72);
  PutText(changed, 4, "XYZ");
  RecordWrite(changed, second);
  lclose({12});
  // The record on file now says XYZ, yet this lookup still returns ABC.
  EXPECT_TRUE(KbzSearchByNumber(7, 2, record));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(record.data() + 4), 3), "ABC");
  // The short name matches regardless of case: "ust" finds "UST", whose number is 1.
  EXPECT_TRUE(KbzSearch(7, 0x8000, "ust", record));
  EXPECT_EQ(qv::LoadI16(record, 8), 1);
  EXPECT_FALSE(KbzSearchByNumber(7, 9, record));
  KbzClose();
}

TEST_F(KbzTest, APrintJobIsAddedUnderTheIndexLock) {
  ASSERT_TRUE(CDBase().Regenerate(256 + 16));
  DruckJobIndex index;
  index.Open();
  // Another handle holds the lock until the first pause of the lock wait.
  const int holder = IndexOpen(DataFile("wdruck.idx"));
  IndexLock(holder, 1);
  int pauses = 0;
  qv::filelock::SetPauseForTests([&](int32_t) {
    if (pauses++ == 0) IndexLock(holder, 0);
  });
  std::vector<uint8_t> job(512);
  qv::StoreI16(job, 2, 7);
  // Add has to wait for the lock, so the pause hook runs at least once and releases the holder's
  // lock on its first call.
  index.Add(job, MakeLink(15, 2));
  EXPECT_GT(pauses, 0);
  IndexClose(holder);
  index.Close();
  // The job's value 7 at offset 2 appears as "007" at the start of the key, stored with the job's
  // link.
  EXPECT_EQ(Entries(256 + 16), (std::vector<std::pair<std::string, uint32_t>>{{"007-00000000", MakeLink(15, 2)}}));
}

}  // namespace
