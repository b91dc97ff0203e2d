/*
 * Tests three item-list helpers. SplitToArray splits on any of several separator characters and
 * keeps quoted parts together. GetNthItem picks one item, or answers nothing past the end.
 * CompareItemsNumeric compares item by item.
 */
#include "base/ItemList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Split(const char* text, const char* separators) {
  // The array is seeded with a stale item, so every expectation also shows that SplitToArray
  // empties the array before filling it; "a;;b" must give exactly three items.
  CStringArray items;
  items.Add("stale");
  SplitToArray(text, items, separators);
  std::vector<std::string> result;
  for (INT_PTR i = 0; i < items.GetSize(); ++i) result.emplace_back(items[i]);
  return result;
}

using List = std::vector<std::string>;

TEST(ItemList, SplitToArray) {
  EXPECT_EQ(Split("a;;b", ";"), (List{"a", "", "b"}));
  EXPECT_EQ(Split("  a ;  b ; ", ";"), (List{"a", "b"}));  // no empty last item
  EXPECT_EQ(Split("\"a;b\";c", ";"), (List{"\"a;b\"", "c"}));
  EXPECT_EQ(Split("\"a\\\";b\"", ";"), (List{"\"a\\\";b\""}));
  EXPECT_EQ(Split("1.2,3", ".,"), (List{"1", "2", "3"}));
  EXPECT_EQ(Split("", ";"), List{});
}

TEST(ItemList, GetNthItem) {
  EXPECT_EQ(GetNthItem("a;b;;c", ';', 0), CString("a"));
  EXPECT_EQ(GetNthItem("a;b;;c", ';', 2), CString(""));
  EXPECT_EQ(GetNthItem("a;b;;c", ';', 3), CString("c"));
  EXPECT_EQ(GetNthItem("a;b;;c", ';', 4), std::nullopt);
  EXPECT_EQ(GetNthItem(" a \t b\n c ", ' ', 1), CString("b"));  // a tab separates too
  EXPECT_EQ(GetNthItem(" a \t b\n c ", ' ', 2), CString("c"));
  EXPECT_EQ(GetNthItem(" a \t b\n c ", ' ', 3), std::nullopt);
}

TEST(ItemList, CompareItemsNumeric) {
  EXPECT_LT(CompareItemsNumeric("1.2.9", "1.2.10", "."), 0);
  EXPECT_GT(CompareItemsNumeric("1.b", "1.a", "."), 0);
  EXPECT_EQ(CompareItemsNumeric("1.02", "1.2", "."), 0);
  EXPECT_EQ(CompareItemsNumeric("1.2", "1.2.3", "."), -1);  // then the item count
  // Numeric items answer their difference, so 4 against 12 gives 4 - 12 = -8.
  EXPECT_EQ(CompareItemsNumeric("4.a", "12.a", "."), -8);
}

}  // namespace
