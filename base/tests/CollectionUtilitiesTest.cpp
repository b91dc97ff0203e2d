// CBitArray, CFixStack and CTriState.
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>

#include "base/BitArray.h"
#include "base/FixStack.h"
#include "base/TriState.h"

namespace {

// NextSet answers the index of the first set bit at or after the start, or -1. Bit 32 is the last
// of the 33.
TEST(CBitArray, NextSetFindsTheFirstSetBitFromAnIndex) {
  CBitArray bits(33);
  EXPECT_EQ(bits.NextSet(0), -1);
  bits.Set(32);
  bits.Set(5);
  EXPECT_EQ(bits.NextSet(0), 5);
  EXPECT_EQ(bits.NextSet(6), 32);
  EXPECT_EQ(bits.NextSet(32), 32);
  // A start past the last bit answers -1, while out-of-range Set throws std::out_of_range.
  EXPECT_EQ(bits.NextSet(33), -1);
  EXPECT_TRUE(bits.IsSet(32));
  bits.Set(32, false);
  EXPECT_EQ(bits.NextSet(6), -1);
  EXPECT_THROW(bits.Set(33), std::out_of_range);

  // SetSize clears every bit, so bit 5 is gone after resizing to 64.
  bits.SetSize(64);  // all clear again
  EXPECT_EQ(bits.NextSet(0), -1);
  EXPECT_EQ(CBitArray().NextSet(0), -1);
}

// A stack of capacity 10 takes nine pushes. Push answers 1 when it stores and 0 when full, and Pop
// and Top answer 0 on an empty stack.
TEST(CFixStack, HoldsOneElementFewerThanItsCapacity) {
  CFixStack<int32_t> stack(10);
  int32_t top = 0;
  EXPECT_EQ(stack.Pop(&top), 0);
  EXPECT_EQ(stack.Top(&top), 0);
  for (int32_t i = 1; i <= 9; ++i) EXPECT_EQ(stack.Push(i), 1);
  EXPECT_EQ(stack.Push(10), 0);  // the tenth push is refused
  EXPECT_EQ(stack.Top(&top), 1);
  EXPECT_EQ(top, 9);
  EXPECT_EQ(stack.Pop(), 1);
  EXPECT_EQ(stack.Pop(&top), 1);
  EXPECT_EQ(top, 8);
  // Nine pushes less two pops leave seven.
  EXPECT_EQ(stack.GetCount(), 7u);
}

TEST(CTriState, NegativeWinsThenPositive) {
  const struct {
    std::initializer_list<int32_t> inputs;
    int32_t state;
  } cases[] = {{{0, 1, 0}, 1}, {{1, -1}, -1}, {{-1, 1}, -1}, {{0, 0}, 0}, {{5}, 1}};
  for (const auto& c : cases) {
    CTriState merged;
    for (const int32_t input : c.inputs) merged.Merge(input);
    EXPECT_EQ(merged.GetState(), c.state);
    EXPECT_EQ(merged.GetLastInput(), *(c.inputs.end() - 1));
  }
  CTriState merged;
  merged.Merge(-1);
  // Reset brings both the state and the last input back to 0.
  merged.Reset();
  EXPECT_EQ(merged.GetState(), 0);
  EXPECT_EQ(merged.GetLastInput(), 0);
}

}  // namespace
