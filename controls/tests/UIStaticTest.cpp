/*
 * Tests of the static, bitmap and icon controls on the "Statics" form. The fixture points the
 * resource folder at the test data so bitmaps can be found by number or by name, and resets it
 * afterwards so later tests do not see it. Shown and IconOf read back what the native static
 * actually displays through STM_GETIMAGE and STM_GETICON. DescribedSize reads the layout size the
 * control stored in its description.
 */
#include <gtest/gtest.h>

#include "controls/UIBitmap.h"
#include "controls/UIIcon.h"
#include "controls/UIStatic.h"
#include "controls/tests/FrameFormTest.h"
#include "forms/UICtrl.h"
#include "platform/win32/Cursor.h"
#include "platform/win32/DrawingRecorder.h"
#include "platform/win32/GdiObjects.h"
#include "platform/win32/ResourceImages.h"

namespace qv::test {
namespace {

class UIStaticTest : public FrameFormTest {
 protected:
  void SetUp() override {
    FrameFormTest::SetUp();
    qv::SetResourceFolder(QV_TEST_DATA_DIR "/res");
    Open("Statics");
  }
  void TearDown() override {
    qv::SetResourceFolder({});
    FrameFormTest::TearDown();
  }
  // The size of the bitmap the static shows; (0, 0) for none.
  SIZE Shown(int id) const {
    BITMAP info{};
    auto bitmap = reinterpret_cast<HBITMAP>(::SendMessage(Item(id), STM_GETIMAGE, IMAGE_BITMAP, 0));
    if (!bitmap) return {0, 0};
    ::GetObject(bitmap, sizeof(info), &info);
    return {info.bmWidth, info.bmHeight};
  }
  static CUIUnitSize DescribedSize(CUIWnd& control) { return control.GetDescription()->GetLayout().size; }
  HICON IconOf(int id) const { return reinterpret_cast<HICON>(::SendMessage(Item(id), STM_GETICON, 0, 0)); }
};

// The field type rounds "3.14159" to three decimals. After an empty write, the first element of
// the read is 1. The control is drawn with a client edge.
TEST_F(UIStaticTest, StaticShowsTheValueInItsFieldType) {
  auto& text = Get<CUIStatic>(101);
  EXPECT_EQ(Write(text, "3.14159"), 0);
  EXPECT_EQ(TextOf(101), "3.142");
  EXPECT_EQ(Write(text, ""), 0);
  EXPECT_EQ(TextOf(101), "");
  EXPECT_EQ(Read(text).first, 1);
  EXPECT_TRUE(::GetWindowLong(Item(101), GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
}

// Both loading paths set the control's described size to the bitmap's pixel size, 24 by 16 and 40
// by 12, unless the description already gives one, as control 106 does.
TEST_F(UIStaticTest, BitmapLoadsByNumberOrNameAndTakesItsSizeWhenOpen) {
  auto& byNumber = Get<CUIBitmap>(102);
  auto& byName = Get<CUIBitmap>(103);
  EXPECT_TRUE(byNumber.HasBitmap());
  EXPECT_TRUE(byName.HasBitmap());
  EXPECT_EQ(Shown(102), (SIZE{24, 16}));  // 142.png
  EXPECT_EQ(Shown(103), (SIZE{40, 12}));  // LOGO.png, found for "logo"
  EXPECT_EQ(DescribedSize(byNumber), (CUIUnitSize{{2, 24}, {2, 16}}));
  EXPECT_EQ(DescribedSize(byName), (CUIUnitSize{{2, 40}, {2, 12}}));
  // A given size stays.
  EXPECT_EQ(DescribedSize(Get<CUIBitmap>(106)), (CUIUnitSize{{2, 20}, {2, 10}}));
}

// Without a bitmap the control draws a placeholder bitmap whose text names the missing id, 999
// here. Control 105 has no name, so its placeholder names none. The described size stays empty.
TEST_F(UIStaticTest, MissingBitmapShowsAPlaceholderNamingIt) {
  auto& missing = Get<CUIBitmap>(104);
  EXPECT_FALSE(missing.HasBitmap());
  EXPECT_EQ(Shown(104), (SIZE{105, 13}));  // "<BitmapID: 999>", 15 characters
  auto bitmap = reinterpret_cast<HBITMAP>(::SendMessage(Item(104), STM_GETIMAGE, IMAGE_BITMAP, 0));
  EXPECT_EQ(BitmapRecording(bitmap).Texts(), (std::vector<std::string>{"<BitmapID: 999>"}));
  EXPECT_EQ(DescribedSize(missing), (CUIUnitSize{}));

  auto unnamed = reinterpret_cast<HBITMAP>(::SendMessage(Item(105), STM_GETIMAGE, IMAGE_BITMAP, 0));
  EXPECT_EQ(BitmapRecording(unnamed).Texts(), (std::vector<std::string>{"<BitmapID: >"}));

  // A failed SetBitmap returns -1 and removes the placeholder, while a name that resolves returns
  // 0.
  EXPECT_EQ(missing.SetBitmap("999"), -1);
  EXPECT_EQ(Shown(104), (SIZE{0, 0}));
  EXPECT_EQ(missing.SetBitmap("LOGO"), 0);
  EXPECT_TRUE(missing.HasBitmap());
}

// Only control 111 shows an icon, the system information icon; 112 to 114 show none.
TEST_F(UIStaticTest, IconShowsOnlySystemIconsByNumber) {
  EXPECT_EQ(IconOf(111), ::LoadIcon(nullptr, IDI_INFORMATION));
  EXPECT_NE(IconOf(111), nullptr);
  for (int id : {112, 113, 114}) EXPECT_EQ(IconOf(id), nullptr) << id;

  auto& icon = Get<CUIIcon>(112);
  // A null name and a string name both return -1. A number returns 0 and shows the same icon
  // LoadIcon gives for IDI_HAND.
  EXPECT_EQ(icon.SetSystemIcon(static_cast<LPCTSTR>(nullptr)), -1);
  EXPECT_EQ(IconOf(112), nullptr);
  EXPECT_EQ(icon.SetSystemIcon(32513u), 0);
  EXPECT_EQ(IconOf(112), ::LoadIcon(nullptr, IDI_HAND));
  EXPECT_EQ(icon.SetSystemIcon("INFO"), -1);
}

}  // namespace
}  // namespace qv::test
