/*
 * Checks that the computer name comes from QV_COMPUTERNAME, cut at the first dot and upper-cased,
 * and that a user name exists.
 */
#include "base/ComputerUserName.h"

#include <gtest/gtest.h>

#include "platform/runtime/tests/TestSupport.h"

namespace {

TEST(ComputerUserName, ComeFromThePlatform) {
  const qv::test::ScopedEnv computer("QV_COMPUTERNAME", "pc01.buero.example");
  EXPECT_EQ(GetComputerNameText(), "PC01");
  EXPECT_FALSE(GetUserNameText().IsEmpty());
}

}  // namespace
