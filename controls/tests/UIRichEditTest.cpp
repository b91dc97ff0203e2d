/*
 * Checks rich edit 304 of the "RichEdits" form. RTF values show as formatted text, plain text
 * shows as is, and an empty value reads back empty with result 1. Setting the text the control
 * already holds must not stream anything in, so the selection and the content stay as they were.
 * Read() checks the GetValue code and returns the text.
 */
#include <gtest/gtest.h>

#include <string>

#include "controls/UIRichEdit.h"
#include "controls/tests/ProductFormTest.h"

namespace {

using qv::test::ProductFormTest;

class UIRichEditTest : public ProductFormTest {
 protected:
  void SetUp() override {
    ProductFormTest::SetUp();
    Open("RichEdits");
  }
  CUIRichEdit& Rich() { return Get<CUIRichEdit>(304); }
  static CFeldInhalt Value(const char* text) {
    CFeldInhalt value;
    value.SetText(CString(text));
    return value;
  }
  std::string Read(int expectedResult) {
    CFeldInhalt value;
    EXPECT_EQ(Rich().GetValue(value), expectedResult);
    return value.GetText().GetString();
  }
};

TEST_F(UIRichEditTest, SampleReadsUmlautsBoldAndEuro) {
  EXPECT_EQ(Rich().SetValue(Value("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}"
                                  "{\\colortbl ;\\red255\\green0\\blue0;}{\\*\\generator Riched20 10.0;}"
                                  "\\pard Gr\\'fc\\'dfe \\b fett\\b0  \\u8364?\\par}")),
            0);
  // The paragraph end shows as CR LF in the window text.
  EXPECT_EQ(Text(Item(304)), "Gr\xFC\xDF" "e fett \x80\r\n");
  // Six characters come before "fett", each escape counting as one, so 6 to 10 covers its four
  // letters.
  CHARRANGE fett{6, 10};
  Rich().SetSel(fett);
  CHARFORMAT format;
  Rich().SendMessage(EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
  EXPECT_TRUE(format.dwMask & CFM_BOLD);
  EXPECT_TRUE(format.dwEffects & CFE_BOLD);
}

TEST_F(UIRichEditTest, SettingTheCurrentTextStreamsNothingAndKeepsTheSelection) {
  Rich().SetValue(Value("{\\rtf1\\ansi\\pard abc \\i def\\par}"));
  const std::string current = Read(0);
  CHARRANGE selection{2, 5};
  Rich().SetSel(selection);
  int updates = 0;
  // Notifications are counted only from here on, leaving out those of the first SetValue.
  const size_t before = dialog.notifications.size();
  EXPECT_EQ(Rich().SetValue(Value(current.c_str())), 0);
  // A Modify notification would show that text was streamed in.
  for (size_t i = before; i < dialog.notifications.size(); ++i) updates += dialog.notifications[i].first == kNotifyModify;
  EXPECT_EQ(updates, 0);  // nothing streamed in
  CHARRANGE after;
  Rich().GetSel(after);
  EXPECT_EQ(after.cpMin, 2);
  EXPECT_EQ(after.cpMax, 5);
  EXPECT_EQ(Read(0), current);
  Rich().SetValue(Value("{\\rtf1\\ansi\\pard other\\par}"));
  // A different text must stream in and so adds notifications.
  EXPECT_GT(dialog.notifications.size(), before);  // a different text does stream in
}

TEST_F(UIRichEditTest, PlainTextShowsAsTextAndEmptyContentReadsEmpty) {
  Rich().SetValue(Value("abc"));
  EXPECT_EQ(Text(Item(304)), "abc");
  Rich().SetValue(CFeldInhalt());
  // Empty content reads with code 1 and an empty text.
  EXPECT_EQ(Read(1), "");
}

}  // namespace
