// Two processes (fork) or two threads on the same record and index files. Files are
// opened after the fork: inherited descriptors would share their locks.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "base/BlinkText.h"
#include "data/IndexFile.h"
#include "data/RecordFile.h"
#include "data/tests/RecordFileTestSupport.h"

namespace {

// Record length of s.rnd; Buffer() makes buffers of this size.
constexpr int32_t kLength = 64;
namespace filelock = qv::filelock;

// Collects the texts the record layer announces while it waits, so a test can see that a wait
// happened and which file it named.
class Notices : public CBlinkText {
 public:
  void Begin(std::string_view text) override { texts.emplace_back(text); }
  void End() override {}
  std::vector<std::string> texts;
};

class RecordFileSharingTest : public qv::test::RecordFileFixture {
 protected:
  // Every test starts with s.rnd holding ten records of 0x11 bytes, closed again so that each test
  // or child opens the file itself.
  void SetUp() override {
    RecordFileFixture::SetUp();
    RecordFileCreate(0, Path("s.rnd"), kLength);
    ASSERT_EQ(RecordFileOpen(Path("s.rnd"), 3, 0), 0);
    std::vector<uint8_t> record(kLength, 0x11);
    for (int i = 0; i < 10; ++i) RecordWrite(record, RecordNew(3));
    RecordFileClose(3);
  }
  // Runs the child's part in a forked process and answers its exit code.
  template <class F>
  pid_t Fork(F child) {
    // Only the child runs the callback. An exception there ends it with code 3, and _exit skips
    // the parent's atexit handlers and static destructors.
    const pid_t pid = fork();
    if (pid == 0) {
      // The child yields at each lock pause, so its waits keep retrying without sleeping.
      filelock::SetPauseForTests([](int32_t) { std::this_thread::yield(); });
      int code = 0;
      try {
        code = child();
      } catch (...) {
        code = 3;
      }
      _exit(code);
    }
    return pid;
  }
  // Blocks until the child ends; a child that did not exit normally gives -1.
  static int ExitCode(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  static std::vector<uint8_t> Buffer() { return std::vector<uint8_t>(kLength, 0); }
};

TEST_F(RecordFileSharingTest, ARecordLockedByAnotherProcessFailsNoWaitReadsAndWritesAndIsWaitedFor) {
  qv::test::Signal locked, release, done;
  const pid_t child = Fork([&] {
    // The child locks record 7 by reading it in record-lock mode.
    RecordFileOpen(Path("s.rnd"), 3, kLockRecords);
    auto buffer = Buffer();
    if (RecordRead(buffer, MakeLink(3, 7)) != 0) return 1;
    locked.Send();
    release.Wait();
    if (RecordRead(buffer, MakeLink(3, 8)) != 0) return 2;  // releases record 7
    done.Wait();
    return 0;
  });
  locked.Wait();
  // Slot 3 fails at once on a locked record, while slot 4 waits for the lock.
  Open("s.rnd", 3, kLockRecords | kNoWait);
  Open("s.rnd", 4, kLockRecords);
  auto buffer = Buffer();
  // A no-wait read of a locked record gives -1 and kErrorLocked with no box, while the write below
  // does show a WRITE-Error box.
  EXPECT_EQ(RecordRead(buffer, MakeLink(3, 7)), -1);
  EXPECT_EQ(RecordFileLastError(), kErrorLocked);
  EXPECT_EQ(Boxes(), std::vector<std::string>{});
  EXPECT_EQ(RecordWrite(buffer, MakeLink(3, 7)), -1);
  EXPECT_EQ(Boxes(), std::vector<std::string>{"WRITE-Error, Link 03000007"});

  Notices notices;
  CBlinkText* previous = SetRecordAccessNotifier(&notices);
  bool released = false;
  // The first pause of the waiting read lets the child go on, which frees record 7; later pauses
  // only yield.
  filelock::SetPauseForTests([&](int32_t) {
    if (!std::exchange(released, true)) release.Send();
    std::this_thread::yield();
  });
  // Slot 4 waits through the pauses and then reads record 7.
  EXPECT_EQ(RecordRead(buffer, MakeLink(4, 7)), 0);
  SetRecordAccessNotifier(previous);
  ASSERT_FALSE(notices.texts.empty());
  EXPECT_EQ(notices.texts.front(), "Warte auf Dateizugriff, Datei " + Path("s.rnd"));
  // The child waits for this signal before it exits.
  done.Send();
  EXPECT_EQ(ExitCode(child), 0);
}

TEST_F(RecordFileSharingTest, TwoThreadsLockLikeTwoProcessesAndClosingAnotherDescriptorKeepsTheLock) {
  qv::test::Signal locked, release;
  // A thread, not a process, takes the lock on record 7.
  std::thread other([&] {
    RecordFileOpen(Path("s.rnd"), 3, kLockRecords);
    auto buffer = Buffer();
    RecordRead(buffer, MakeLink(3, 7));
    locked.Send();
    release.Wait();
    RecordFileClose(3);
  });
  locked.Wait();
  Open("s.rnd", 3, kLockRecords | kNoWait);
  // Opening and closing slot 5, a second descriptor on s.rnd, must leave the other thread's lock
  // in force, as the reads below show.
  Open("s.rnd", 5);
  Close(5);
  auto buffer = Buffer();
  EXPECT_EQ(RecordRead(buffer, MakeLink(3, 7)), -1);
  EXPECT_EQ(RecordFileLastError(), kErrorLocked);
  EXPECT_EQ(RecordWrite(buffer, MakeLink(3, 7)), -1);
  release.Send();
  other.join();
  // The other thread has closed its slot, so record 7 is free again.
  EXPECT_EQ(RecordRead(buffer, MakeLink(3, 7)), 0);
}

TEST_F(RecordFileSharingTest, ARecordAppendedAfterTheHeaderWasCachedIsReadable) {
  Open("s.rnd", 3);
  auto buffer = Buffer();
  ASSERT_EQ(RecordRead(buffer, MakeLink(3, 1)), 0);  // caches next record 21
  const pid_t child = Fork([&] {
    RecordFileOpen(Path("s.rnd"), 4, 0);  // slot 3 came open through the fork
    for (int i = 0; i < 15; ++i) {
      auto record = Buffer();
      record[2] = static_cast<uint8_t>(i);
      // The first ten writes fill free records 11 to 20; a growth then gives 21 to 40, and the
      // last five land in 21 to 25.
      RecordWrite(record, RecordNew(4));
    }
    return 0;
  });
  ASSERT_EQ(ExitCode(child), 0);
  // Record 25 lies past the next number the parent cached, yet it reads, and it holds the child's
  // last write, i = 14.
  EXPECT_EQ(RecordRead(buffer, MakeLink(3, 25)), 0);
  EXPECT_EQ(buffer[2], 14);
}

TEST_F(RecordFileSharingTest, ConcurrentGrowthHandsEveryRecordToOneOwnerAndKeepsTheFileConsistent) {
  // 500 new records per side. Byte 2 names the owner and bytes 4 to 7 the record's own number, so
  // the scan below can tell who got each record.
  const auto work = [&](uint8_t owner, std::vector<uint32_t>& kept) {
    std::vector<uint32_t> mine;
    for (int i = 0; i < 500; ++i) {
      const RecordLink link = RecordNew(3);
      if (link == 0) return false;
      auto record = Buffer();
      record[2] = owner;
      qv::StoreU32(record, 4, LinkRecord(link));
      if (RecordWrite(record, link) != 0) return false;
      mine.push_back(LinkRecord(link));
      // At i = 4, 9, 14 and so on, this deletes the third newest record still kept; 100 deletes
      // leave 400 of the 500.
      if (i % 5 == 4) {
        if (RecordDelete(MakeLink(3, mine[mine.size() - 3])) != 0) return false;
        mine.erase(mine.end() - 3);
      }
    }
    kept = mine;
    return true;
  };
  const pid_t child = Fork([&] {
    RecordFileOpen(Path("s.rnd"), 3, 0);
    std::vector<uint32_t> kept;
    return work(2, kept) ? 0 : 1;
  });
  Open("s.rnd", 3);
  std::vector<uint32_t> kept;
  // The parent also yields at each lock pause while the child grows the same file.
  filelock::SetPauseForTests([](int32_t) { std::this_thread::yield(); });
  EXPECT_TRUE(work(1, kept));
  ASSERT_EQ(ExitCode(child), 0);
  EXPECT_EQ(Boxes(), std::vector<std::string>{});

  const std::string bytes = Bytes("s.rnd");
  const std::span<const uint8_t> all{reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
  // Offset 8 holds the next record number, so the file must be exactly the 128-byte header plus
  // next - 1 records.
  const uint32_t next = qv::LoadU32(all, 8);
  EXPECT_EQ(bytes.size(), 128 + (next - 1) * kLength);
  std::set<uint32_t> free;
  // Walks the free chain from the head at offset 4, reading each record's link at its byte 2. A
  // repeat, or a number at or past next, fails the test.
  for (uint32_t n = qv::LoadU32(all, 4); n != 0; n = qv::LoadU32(all, 128 + (n - 1) * kLength + 2)) {
    ASSERT_LT(n, next);
    ASSERT_TRUE(free.insert(n).second) << "the free list repeats " << n;
  }
  int owned[3] = {0, 0, 0};
  for (uint32_t n = 1; n < next; ++n) {
    const size_t at = 128 + (n - 1) * kLength;
    // Bit 0 of byte 0 marks a record in use, and it must be set exactly for the records that are
    // not on the free chain.
    const bool inUse = all[at] & 1;
    EXPECT_NE(inUse, free.count(n) == 1) << n;
    // SetUp's records carry 0x11 at byte 2 and are skipped. For owners 1 and 2, bytes 4 to 7 must
    // equal the record's own number.
    if (inUse && all[at + 2] <= 2) {
      ++owned[all[at + 2]];
      // Only the parent's kept list is known here, so the child's records are checked by count
      // alone.
      EXPECT_TRUE(all[at + 2] == 1 ? std::find(kept.begin(), kept.end(), n) != kept.end() : true) << n;
      EXPECT_EQ(qv::LoadU32(all, at + 4), all[at + 2] == 0 ? qv::LoadU32(all, at + 4) : n);
    }
  }
  // Each side kept 400 records and no record went to both, so the counts add up exactly.
  EXPECT_EQ(owned[1], 400);
  EXPECT_EQ(owned[2], 400);
  EXPECT_EQ(kept.size(), 400u);
}

// Plain writers (no lock mode) of one record never refuse each other, and a plain reader
// never sees one writer's bytes beside another's, also for a record that crosses a page.
TEST_F(RecordFileSharingTest, PlainWritersOfOneRecordNeverRefuseEachOtherNorMixTheirBytes) {
  // Record 4 runs from byte 128 + 3 × 1132 = 3524 to byte 4655, across byte 4096.
  constexpr int32_t kLong = 1132;  // record 4 lies across the first page boundary
  constexpr int kWriters = 3, kWrites = 20000;
  RecordFileCreate(0, Path("p.rnd"), kLong);
  Open("p.rnd", 3);
  std::vector<uint8_t> record(kLong, 'A');
  for (int i = 0; i < 4; ++i) ASSERT_EQ(RecordWrite(record, RecordNew(3)), 0);
  std::vector<pid_t> writers;
  for (int w = 0; w < kWriters; ++w) {
    writers.push_back(Fork([&, w] {
      RecordFileOpen(Path("p.rnd"), 4, 0);  // slot 3 came open through the fork
      // The writers fill the record with 'B', 'C' and 'D' in turn.
      std::vector<uint8_t> mine(kLong, static_cast<uint8_t>('B' + w));
      int refused = 0;
      for (int i = 0; i < kWrites; ++i) refused += RecordWrite(mine, MakeLink(4, 4)) != 0;
      // Exit codes hold only one byte, so the refusal count is capped at 100.
      return std::min(refused, 100);
    }));
  }
  // Read while a writer is at work; each writer's exit code is its count of refusals.
  int reads = 0, mixed = 0;
  std::vector<int> refused;
  std::vector<uint8_t> seen(kLong);
  while (refused.size() < writers.size()) {
    ASSERT_EQ(RecordRead(seen, MakeLink(3, 4)), 0);
    ++reads;
    // Compared from byte 2 on, because byte 0 carries the in-use bit that the write sets.
    mixed += std::any_of(seen.begin() + 2, seen.end(), [&](uint8_t byte) { return byte != seen[2]; });
    int status = 0;
    // Polls without blocking, so reading goes on while any writer runs; the loop ends once every
    // writer has been reaped.
    if (waitpid(-1, &status, WNOHANG) > 0) refused.push_back(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  }
  EXPECT_EQ(refused, std::vector<int>(kWriters, 0));
  EXPECT_EQ(mixed, 0) << "of " << reads << " reads";
  EXPECT_GT(reads, 0);
  EXPECT_EQ(Boxes(), std::vector<std::string>{});
}

// A writer that ended while the file grew, after any byte of the new records up to all of
// them (killed between the records' write and the header's), left the header as it was:
// another process opens the file, reads it, grows it and writes the new record.
TEST_F(RecordFileSharingTest, AGrowthEndedAtAnyByteLeavesAFileEveryProcessCanOpenAndGrowAgain) {
  constexpr int32_t kShort = 16;
  RecordFileCreate(0, Path("g.rnd"), kShort);
  Open("g.rnd", 3);
  std::vector<uint8_t> record(kShort, 0x5A);
  for (int i = 0; i < 20; ++i) ASSERT_EQ(RecordWrite(record, RecordNew(3)), 0);
  Close(3);
  const std::string before = Bytes("g.rnd");  // 20 records, all in use, next 21
  // Twenty more records of 0x77 that the header never counted; each pass cuts them at one more
  // byte, from none up to all 320.
  const std::string grown = before + std::string(20 * kShort, '\x77');
  std::vector<uint8_t> written(kShort, 0x3C);
  written[0] |= 1;  // the write marks it in use
  for (size_t size = before.size(); size <= grown.size(); ++size) {
    qv::test::WriteBytes(Path("g.rnd"), grown.substr(0, size));
    const pid_t other = Fork([&] {
      RecordFileOpen(Path("g.rnd"), 4, kReadOnly);
      std::vector<uint8_t> buffer(kShort);
      // Record 20 reads as written, and record 21, the header's next number, answers 1 instead of
      // data.
      if (RecordRead(buffer, MakeLink(4, 20)) != 0 || buffer != record) return 1;
      if (RecordRead(buffer, MakeLink(4, 21)) != 1) return 2;
      // Opening slot 3 for writing, RecordNew must hand out 21, growing from the header rather
      // than from the file's length.
      RecordFileOpen(Path("g.rnd"), 3, 0);
      const RecordLink link = RecordNew(3);
      if (LinkRecord(link) != 21) return 4;
      buffer.assign(kShort, 0x3C);
      if (RecordWrite(buffer, link) != 0) return 5;
      return RecordRead(buffer, MakeLink(4, 21)) == 0 && buffer == written ? 0 : 6;
    });
    EXPECT_EQ(ExitCode(other), 0) << size;
    // Whatever the cut, the growth rewrote twenty whole records: 128 + 40 × 16 = 768 bytes, with
    // next at 41.
    EXPECT_EQ(Bytes("g.rnd").size(), 128u + 40 * kShort) << size;
    EXPECT_EQ(U32At("g.rnd", 8), 41u) << size;
    EXPECT_EQ(Bytes("g.rnd").substr(128 + 20 * kShort, kShort), std::string(written.begin(), written.end())) << size;
  }
  EXPECT_EQ(Boxes(), std::vector<std::string>{});
}

TEST_F(RecordFileSharingTest, ASearchWaitsForAnIndexLockHolderAndFindsEveryKeyAfterItsSplit) {
  RecordFileCreate(1, Path("x.idx"), 8, 4, 512);
  // Keys K100, K101 and so on, zero-padded to eight bytes.
  const auto keyOf = [](int i) {
    std::array<uint8_t, 8> key{};
    const std::string text = "K" + std::to_string(100 + i);
    std::copy(text.begin(), text.end(), key.begin());
    return key;
  };
  const uint32_t data = 1;
  const std::span<const uint8_t> dataBytes{reinterpret_cast<const uint8_t*>(&data), 4};
  {
    const int ifp = OpenIndex("x.idx");
    for (int i = 0; i < 30; ++i) {
      auto key = keyOf(i);
      IndexFind(ifp, key);
      IndexInsertKey(ifp, key, dataBytes);
    }
    CloseIndex(ifp);
  }
  qv::test::Signal locked, proceed;
  const pid_t child = Fork([&] {
    const int ifp = IndexOpen(Path("x.idx"));
    // The child holds the index lock until the parent is inside its search.
    IndexLock(ifp, 1);
    locked.Send();
    proceed.Wait();
    auto key = keyOf(30);
    IndexFind(ifp, key);
    IndexInsertKey(ifp, key, dataBytes);  // splits the root
    IndexLock(ifp, 0);
    IndexClose(ifp);
    return 0;
  });
  locked.Wait();
  const int ifp = OpenIndex("x.idx");
  bool told = false;
  // The parent's first lock pause shows its search is waiting; only then does the child insert
  // K130.
  filelock::SetPauseForTests([&](int32_t) {
    if (!std::exchange(told, true)) proceed.Send();
    std::this_thread::yield();
  });
  auto last = keyOf(30);
  // K130 exists only after the child's insert, so finding it shows the search waited for the lock.
  EXPECT_NE(IndexFind(ifp, last), nullptr);
  EXPECT_TRUE(told);
  // All 31 keys must still be found after the root split.
  for (int i = 0; i < 31; ++i) {
    auto key = keyOf(i);
    EXPECT_NE(IndexFind(ifp, key), nullptr) << i;
  }
  EXPECT_EQ(ExitCode(child), 0);
}

// A lock holder keeps the nodes it reads; once it lets go, another process may change them.
TEST_F(RecordFileSharingTest, NodesKeptUnderALockAreReadAfreshAfterAnotherProcessChangedTheIndex) {
  RecordFileCreate(1, Path("y.idx"), 8, 4, 512);
  const auto keyOf = [](int i) {
    std::array<uint8_t, 8> key{};
    // Multiplying by 7 modulo the prime 997 spreads the keys without repeats; i = 150 gives 1050 %
    // 997 = 53, key K1053.
    const std::string text = "K" + std::to_string(1000 + i * 7 % 997);
    std::copy(text.begin(), text.end(), key.begin());
    return key;
  };
  const uint32_t data = 1;
  const std::span<const uint8_t> dataBytes{reinterpret_cast<const uint8_t*>(&data), 4};
  const auto insert = [&](int ifp, int from, int to) {
    // The index lock is held for the whole batch of finds and inserts.
    const IndexLockScope lock(ifp);
    for (int i = from; i < to; ++i) {
      auto key = keyOf(i);
      IndexFind(ifp, key);
      IndexInsertKey(ifp, key, dataBytes);
    }
  };
  const int ifp = OpenIndex("y.idx");
  insert(ifp, 0, 40);
  const pid_t child = Fork([&] {
    const int other = IndexOpen(Path("y.idx"));
    insert(other, 40, 200);  // splits the nodes the parent kept
    IndexClose(other);
    return 0;
  });
  ASSERT_EQ(ExitCode(child), 0);
  // The parent's handle still has nodes from its first batch, and these inserts must go into the
  // nodes the child split.
  insert(ifp, 200, 220);
  const IndexLockScope lock(ifp);
  // All 220 keys from both processes must be found.
  for (int i = 0; i < 220; ++i) {
    auto key = keyOf(i);
    EXPECT_NE(IndexFind(ifp, key), nullptr) << i;
  }
}

}  // namespace
