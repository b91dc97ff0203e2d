/*
 * Tests that LoadToolBarResource gives each command of a registered toolbar record one image from
 * the bitmap strip, and gives no image at all when the record or bitmap is missing or the strip's
 * width does not fit the commands.
 */
#include <gtest/gtest.h>

#include "platform/kit/ToolBarResourceLoader.h"
#include "platform/win32/ResourceImages.h"
#include "platform/win32/ToolBarResource.h"
#include "platform/win32/tests/support/KernelTest.h"

namespace {

class ToolBarResourceLoaderTest : public qv::test::KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    qv::SetResourceFolder(QV_TEST_DATA_DIR "/res");  // bitmap 210: 64 x 32, bitmap 142: 24 x 16
  }
  void TearDown() override {
    qv::SetResourceFolder({});
    KernelTest::TearDown();
  }
  SECToolBarManager manager;
};

TEST_F(ToolBarResourceLoaderTest, EachCommandTakesItsImageOfTheStripSkippingSeparators) {
  qv::RegisterToolBarResource(210, {40006, 0, 40005});
  ASSERT_TRUE(LoadToolBarResource(manager, 210));
  // The image value holds the bitmap id in the high 16 bits and the index in the strip in the low
  // bits. The separator 0 takes no slot, so 40005 gets index 1.
  EXPECT_EQ(manager.GetImageManager().GetImage(40006), 210 << 16);
  EXPECT_EQ(manager.GetImageManager().GetImage(40005), 210 << 16 | 1);
  EXPECT_EQ(manager.GetImageManager().GetImage(0), -1);
}

TEST_F(ToolBarResourceLoaderTest, AMissingRecordOrBitmapOrAStripOfAnotherWidthTakesNoImage) {
  qv::RegisterToolBarResource(211, {40001});           // no bitmap 211
  qv::RegisterToolBarResource(142, {40001, 40002});    // 24 wide, two images need 32
  qv::RegisterToolBarResource(210, {40001, 40002, 40003});  // 64 wide, three images need 96
  // Id 212 has neither a record nor a bitmap. Each id must fail on its own, and the check after
  // the loop shows that no failed load left an image.
  for (const UINT id : {211u, 212u, 142u, 210u}) {
    SCOPED_TRACE(id);
    EXPECT_FALSE(LoadToolBarResource(manager, id));
  }
  EXPECT_EQ(manager.GetImageManager().GetImage(40001), -1);
}

}  // namespace
