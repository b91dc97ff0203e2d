// A bearer linked to the order after its split was stored is billed the share the split
// kind gives him, from the next load of the calculation on.

#include <gtest/gtest.h>

#include "editions/common/tests/NewBearerShares.h"
#include "editions/e2011/Descriptor.h"

namespace {

class Edition2011NewBearerTest : public qv::test::NewBearerSharesTest {};

TEST_F(Edition2011NewBearerTest, ANewBearerOfTheOrderGetsTheShareOfEachSplitKindAtLoad) {
  ExpectEachKindsShareForANewBearer(edition2011::Descriptor());
}

}  // namespace
