/*
 * Tests the CTBEdit 301 on the "TBEdits" form, which shows its stored text with some bytes
 * replaced and converts them back when read. RoundTrip writes a value, reads it back and expects 0
 * from both calls.
 */
#include <gtest/gtest.h>

#include "controls/TBEdit.h"
#include "controls/tests/ProductFormTest.h"
#include "forms/UICommands.h"

namespace {

using qv::test::ProductFormTest;

class TBEditTest : public ProductFormTest {
 protected:
  CTBEdit& Edit() { return Get<CTBEdit>(301); }
  // Shows the DOS text and reads it back.
  CString RoundTrip(const char* stored) {
    EXPECT_EQ(Edit().SetValue(CFeldInhalt(CString(stored))), 0);
    CFeldInhalt read;
    EXPECT_EQ(Edit().GetValue(read), 0);
    return read.GetText();
  }
};

TEST_F(TBEditTest, DosUmlautsShowAsWindowsUmlautsAndReadBackUnchanged) {
  Open("TBEdits");
  EXPECT_EQ(RoundTrip("Gr\x94\xE1" "e"), "Gr\x94\xE1" "e");
  // The window holds different bytes from the stored value, while RoundTrip above got the stored
  // bytes back unchanged.
  Edit().SetValue(CFeldInhalt(CString("Gr\x94\xE1" "e")));
  EXPECT_EQ(Text(Item(301)), "Gr\xF6\xDF" "e");
}

TEST_F(TBEditTest, EuroSignRoundTrips) {
  Open("TBEdits");
  EXPECT_EQ(RoundTrip("10 \x80"), "10 \x80");
  EXPECT_EQ(Text(Item(301)), "10 \x80");
}

TEST_F(TBEditTest, CellTextKeepsTheEuroLikeTheEditor) {
  Open("TBEdits");
  // The format command yields cell text and must give the same byte as the editor shows.
  CZANCmd_OnFormatWert format(CFeldInhalt(CString("10 \x80")), 0);
  Edit().OnCmd(format);
  EXPECT_TRUE(format.IsHandled());
  EXPECT_EQ(format.GetResult(), 0);
  EXPECT_EQ(format.text, "10 \x80");  // not "10 \xC7"
}

}  // namespace
