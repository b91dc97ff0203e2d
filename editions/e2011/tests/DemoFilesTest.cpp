/*
 * Checks that the edition's demo template file gives a position to every keyword the 2011
 * descriptor defines.
 */
#include <gtest/gtest.h>

#include "editions/common/tests/DemoTemplate.h"
#include "editions/e2011/Descriptor.h"

namespace {

namespace demo = qv::test::demo;

TEST(Edition2011DemoFilesTest, TheTemplateHasAPositionForEveryKeyword) {
  demo::ExpectEveryKeywordHasAPosition(edition2011::Descriptor(), QV_EDITION_DEMO ".RTX");
}

}  // namespace
