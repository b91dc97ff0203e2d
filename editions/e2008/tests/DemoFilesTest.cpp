#include <gtest/gtest.h>

#include "editions/common/tests/DemoTemplate.h"
#include "editions/e2008/Descriptor.h"

namespace {

TEST(Edition1DemoFilesTest, TheTemplateHasAPositionForEveryKeyword) {
  demo::ExpectEveryKeywordHasAPosition(edition1::Descriptor(), "QVHB0908.RTX");
}

}  // namespace
