/*
 * Checks that template QVHB0908.RTX has a position for each of the edition's keywords.
 */
#include <gtest/gtest.h>

#include "editions/first/Descriptor.h"
#include "editions/second/tests/DemoTemplate.h"

namespace {

TEST(Edition1DemoFilesTest, TheTemplateHasAPositionForEveryKeyword) {
  demo::ExpectEveryKeywordHasAPosition(edition1::Descriptor(), "QVHB0908.RTX");
}

}  // namespace
