#include <gtest/gtest.h>

#include "platform/win32/FileIcon.h"

namespace {

// Without a display, no path gets an icon handle.
TEST(FileIconTest, WithoutADisplayNoFileHasAnIcon) { EXPECT_EQ(qv::FileIconOf("/tmp/Brief.txt"), nullptr); }

}  // namespace
