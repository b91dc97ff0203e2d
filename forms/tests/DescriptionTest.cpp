#include <gtest/gtest.h>

#include "forms/UICtrlGroup.h"

TEST(DescriptionTest, Placeholder) { EXPECT_EQ(CUICtrlGroup().GetLayout().alignment, '0'); }
