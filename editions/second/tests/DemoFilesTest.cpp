/*
 * Checks that this edition's demo template has a position for each of its keywords.
 */
#include <gtest/gtest.h>

#include "editions/second/Descriptor.h"
#include "editions/second/tests/DemoTemplate.h"

namespace {

TEST(Edition2DemoFilesTest, TheTemplateHasAPositionForEveryKeyword) {
  demo::ExpectEveryKeywordHasAPosition(edition2::Descriptor(), "QVHB0511.RTX");
}

}  // namespace
