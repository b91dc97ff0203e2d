/*
 * Checks that this build's demo template has a position for each of the edition's keywords.
 */
#include <gtest/gtest.h>

#include "editions/common/tests/DemoTemplate.h"
#include "editions/e2008/Descriptor.h"

namespace {

namespace demo = qv::test::demo;

TEST(Edition2008DemoFilesTest, TheTemplateHasAPositionForEveryKeyword) {
  demo::ExpectEveryKeywordHasAPosition(edition2008::Descriptor(), QV_EDITION_DEMO ".RTX");
}

}  // namespace
