/*
 * Tests the control description tree and the text library: id search in a group, deep copy of a
 * group, the HelpID and size-string properties, parsing and formatting the library, and resolving
 * marked text ids.
 */
#include <gtest/gtest.h>

#include <memory>

#include "forms/TextLibrary.h"
#include "forms/UICtrlGroup.h"

namespace {

// Returns a raw pointer, which the group it is added to takes over.
CUICtrl* Member(int32_t id, const char* name = "") {
  auto* member = new CUICtrl;
  member->SetCtrlId(id);
  member->SetName(name);
  return member;
}

TEST(DescriptionTest, FindCtrlWalksItselfThenTheMembersDepthFirst) {
  CUICtrlGroup form;
  form.SetCtrlId(5);
  auto* sub = new CUICtrlGroup;
  sub->AddChild(Member(101, "inner"));
  form.AddChild(sub);
  form.AddChild(Member(101, "outer"));
  EXPECT_EQ(form.FindCtrl(5), &form);
  ASSERT_TRUE(form.FindCtrl(101));
  // FindCtrl descends into sub before the later sibling, so the inner 101 is found before the
  // outer one.
  EXPECT_EQ(form.FindCtrl(101)->GetName(), "inner");
  EXPECT_EQ(form.FindCtrl(999), nullptr);
  EXPECT_EQ(form.GetLayout().alignment, '0');
  // A group starts with alignment '0', a plain control with 0.
  EXPECT_EQ(CUICtrl().GetLayout().alignment, 0);
}

TEST(DescriptionTest, CloneOfAGroupIsIndependent) {
  auto form = std::make_unique<CUICtrlGroup>();
  form->SetName("F");
  form->SetProperty("HelpID", "12");
  form->GetLayout().cell = CRect(1, 2, 3, 4);
  form->AddChild(Member(101, "a"));
  std::unique_ptr<CUICtrlGroup> copy(static_cast<CUICtrlGroup*>(form->Clone()));
  CUICtrl* member = form->GetMember(0);
  // A second removal of the same member answers -1.
  EXPECT_EQ(form->RemoveChild(member), 0);
  EXPECT_EQ(form->RemoveChild(member), -1);
  delete member;
  // The copy must survive deletion of the original and its member, which holds only if Clone
  // copies members deeply.
  form.reset();
  ASSERT_EQ(copy->GetMemberCount(), 1u);
  EXPECT_EQ(copy->GetMember(0)->GetName(), "a");
  EXPECT_EQ(copy->GetName(), "F");
  EXPECT_EQ(copy->GetHelpID(), 12);
  EXPECT_EQ(copy->GetLayout().cell, CRect(1, 2, 3, 4));
}

TEST(DescriptionTest, PropertiesHelpIdsAndSizeStrings) {
  CUICtrl control;
  control.SetText("Beschriftung");
  EXPECT_EQ(control.GetHelpID(), 0);
  control.SetProperty("HelpID", "abc");
  // A HelpID that is not a number reads as 0, and names match case-sensitively.
  EXPECT_EQ(control.GetHelpID(), 0);
  control.SetHelpID(4711);
  EXPECT_EQ(control.GetProperty("HelpID"), CString("4711"));
  EXPECT_EQ(control.GetProperty("helpid"), std::nullopt);

  using Dimension = CUICtrl::SizeDimension;
  EXPECT_EQ(control.GetSizeString(Dimension::width), "Beschriftung");
  control.SetProperty("SizeStrW", "");
  // Without a SizeStrW entry, or with an empty one, the width falls back to the control text.
  EXPECT_EQ(control.GetSizeString(Dimension::width), "Beschriftung");
  control.GetLayout().size = {{1, 40}, {1, 12}};
  control.SetSizeString(Dimension::width, "WWWWWW");
  EXPECT_EQ(control.GetSizeString(Dimension::width), "WWWWWW");
  EXPECT_EQ(control.GetSizeString(Dimension::height), "Beschriftung");
  // Setting the width's string resets the layout width from 40 to 0 and leaves the height at 12.
  EXPECT_EQ(control.GetLayout().size.width.value, 0);
  EXPECT_EQ(control.GetLayout().size.height.value, 12);
}

TEST(TextLibraryTest, LinesAndTheirFaults) {
  const struct {
    std::string bytes;
    bool valid;
  } cases[] = {
      {"ZAL1\r\n1\ta\\tb\\nc\\\\d\r\n\r\n# note\r\n65535\tlast\r\n", true},
      {"ZAL1\n", true},
      {"ZAL2\n1\ta\n", false},
      {"ZAL1\n1 a\n", false},
      {"ZAL1\n0\ta\n", false},
      {"ZAL1\n65536\ta\n", false},
      {"ZAL1\n-1\ta\n", false},
      {"ZAL1\n1x\ta\n", false},
      {"ZAL1\n1\ta\\qb\n", false},
      {"ZAL1\n1\ta\n1\tb\n", false},
  };
  // A file is valid only if every line passes: header, tab-separated ids from 1 to 65535, known
  // escapes and unique ids; blank and # lines are skipped.
  for (const auto& each : cases) EXPECT_EQ(CZANTextLibrary::Parse(each.bytes).has_value(), each.valid) << each.bytes;
  const CZANTextLibrary library = *CZANTextLibrary::Parse(cases[0].bytes);
  EXPECT_EQ(*library.Find(1), "a\tb\nc\\d");
  // Formatting and parsing again gives the same texts.
  EXPECT_EQ(CZANTextLibrary::Parse(library.Format())->Texts(), library.Texts());
}

TEST(TextLibraryTest, OnlyATextStartingWithTheMarkIsResolved) {
  const CZANTextLibrary library = *CZANTextLibrary::Parse("ZAL1\n123\tHundert\n");
  EXPECT_EQ(ResolveTextId("\xFF" "123", library), "Hundert");
  // Characters after the digits are ignored; a mark not at the start leaves the text as it is, and
  // an unknown id gives # and the number.
  EXPECT_EQ(ResolveTextId("\xFF" "123abc", library), "Hundert");
  EXPECT_EQ(ResolveTextId("x\xFF" "123", library), "x\xFF" "123");
  EXPECT_EQ(ResolveTextId("\xFF" "124", library), "#124");
  EXPECT_EQ(ResolveTextId("\xFF" "123", CZANTextLibrary{}), "#123");
}

}  // namespace
