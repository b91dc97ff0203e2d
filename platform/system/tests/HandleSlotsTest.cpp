/*
 * Tests HandleSlots, which claims a numbered slot by locking "slot-<n>.lock" in a folder and
 * builds each handle as the slot shifted left by 16, ORed with a counter that starts at 1.
 * HoldSlot plays another process by locking a slot file through its own open, and TearDown closes
 * those descriptors, which drops their locks.
 */
#include "platform/system/HandleSlots.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/runtime/tests/TestSupport.h"

namespace {

class HandleSlotsTest : public ::testing::Test {
 protected:
  void TearDown() override {
    for (int fd : held_) close(fd);
  }
  // Another process holding a slot: flock conflicts between separate opens.
  void HoldSlot(int slot) {
    const std::string path = folder_ + "/slot-" + std::to_string(slot) + ".lock";
    const int fd = open(path.c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
    held_.push_back(fd);
  }

  qv::test::TempDir dir_;
  const std::string folder_ = dir_.Path();
  std::vector<int> held_;
};

TEST_F(HandleSlotsTest, TakesTheLowestFreeSlotAndCountsFromOne) {
  HoldSlot(1);
  HoldSlot(3);
  qv::HandleSlots slots(folder_);
  // Slots 1 and 3 are held, so slot 2 is taken: (2 << 16) | 1 is 0x20001, and the next handle is
  // 0x20002.
  EXPECT_EQ(slots.Next(), (2u << 16) | 1);
  EXPECT_EQ(slots.Next(), (2u << 16) | 2);
  // Owns judges only the slot part: any counter in slot 2 counts, while a slot-1 handle does not.
  EXPECT_TRUE(slots.Owns((2u << 16) | 7));
  EXPECT_FALSE(slots.Owns((1u << 16) | 1));

  qv::HandleSlots second(folder_);  // a second process skips the slot the first holds
  EXPECT_EQ(second.Next(), (4u << 16) | 1);
}

TEST_F(HandleSlotsTest, AProcessThatUsedEveryNumberGoesOnInTheNextFreeSlot) {
  HoldSlot(2);
  qv::HandleSlots slots(folder_);
  uint32_t last = 0;
  for (uint32_t n = 1; n <= qv::HandleSlots::kLastNumber; ++n) last = slots.Next();
  // After kLastNumber handles, slot 1 ends at 0x1FFFF. The next handle moves to slot 3, because
  // slot 2 is held.
  EXPECT_EQ(last, (1u << 16) | 0xFFFF);
  EXPECT_EQ(slots.Next(), (3u << 16) | 1);
  EXPECT_TRUE(slots.Owns(last));  // the first slot stays held: its handles are never reused
}

TEST_F(HandleSlotsTest, AnUnusableFolderGivesNoHandle) {
  qv::HandleSlots slots(folder_ + "/missing");
  EXPECT_EQ(slots.Next(), 0u);
}

TEST(HandleSlots, WithoutFolderSlotsArePrivateToTheProcess) {
  qv::HandleSlots slots;
  const uint32_t first = slots.Next();
  EXPECT_EQ(first, (1u << 16) | 1);
  EXPECT_LT(first, 0x80000000u);
}

}  // namespace
