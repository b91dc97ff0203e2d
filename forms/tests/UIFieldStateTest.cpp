/*
 * Checks the colour and brush of each field state. States 0 and 3 have no colour and no brush, and
 * every other tested state is blue. Each coloured state keeps a single blue brush that is handed
 * out again on later calls.
 */
#include "forms/UIFieldState.h"

#include <gtest/gtest.h>

#include "forms/tests/FormMetrics.h"
#include "platform/win32/GdiObjects.h"

namespace {

class FieldStateTest : public ::testing::Test {
 protected:
  qv::test::ScopedFormMetrics metrics;  // brushes of this test's kernel
};

TEST_F(FieldStateTest, StatesZeroAndThreeHaveNoColourEveryOtherIsBlue) {
  for (int state : {0, 3}) EXPECT_EQ(GetFieldStateColor(state), 0u) << state;
  for (int state : {1, 2, 4, 5, 6, 200}) EXPECT_EQ(GetFieldStateColor(state), 0x00FF0000u) << state;
}

TEST_F(FieldStateTest, EachStateHasOneBrushOfItsColourAndStatesWithoutColourNone) {
  EXPECT_EQ(GetFieldStateBrush(0), nullptr);
  EXPECT_EQ(GetFieldStateBrush(3), nullptr);
  HBRUSH modified = GetFieldStateBrush(2);
  ASSERT_NE(modified, nullptr);
  // A second request gives the same handle, and state 5 gets a handle of its own.
  EXPECT_EQ(GetFieldStateBrush(2), modified);
  EXPECT_NE(GetFieldStateBrush(5), modified);
  LOGBRUSH brush;
  ASSERT_GT(GetObject(modified, sizeof brush, &brush), 0);
  EXPECT_EQ(brush.lbColor, 0x00FF0000u);
}

}  // namespace
