// CZANStringArray and CSortableArray.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Sortable.h"
#include "base/ZANStringArray.h"
#include "platform/runtime/Literal.h"

using namespace qv::literals;

namespace {

TEST(CZANStringArray, SortsWithoutCase) {
  CZANStringArray names;
  for (const std::string_view name : {"beta"_cp, "Älter"_cp, "alpha"_cp, "Beta"_cp, "äpfel"_cp}) names.Add(name);
  names.Sort();
  std::vector<std::string> sorted;
  for (INT_PTR i = 0; i < names.GetSize(); ++i) sorted.emplace_back(names[i]);
  // Equal without case keep their order; ä sorts after the ASCII letters.
  EXPECT_EQ(sorted, (std::vector<std::string>{"alpha", "beta", "Beta", std::string("Älter"_cp),
                                              std::string("äpfel"_cp)}));
}

// Sorts by length, the way a derived array compares by its own key.
class ByLength : public CZANStringArray {
 public:
  bool CompareAndSwap(INT_PTR index) override {
    ++calls;
    if (GetAt(index).GetLength() <= GetAt(index + 1).GetLength()) return false;
    std::swap(ElementAt(index), ElementAt(index + 1));
    return true;
  }
  int calls = 0;
};

TEST(CZANStringArray, SortGoesThroughTheOverriddenStep) {
  ByLength texts;
  for (const char* text : {"ccc", "a", "bb"}) texts.Add(text);
  texts.Sort();
  EXPECT_EQ(texts[0], "a");
  EXPECT_EQ(texts[2], "ccc");
  EXPECT_EQ(texts.calls, 4);  // two passes over two pairs, the second without a swap
}

struct Entry : CSortable {
  Entry(int key, char tag) : key(key), tag(tag) {}
  int Compare(const CSortable& other) const override { return key - static_cast<const Entry&>(other).key; }
  int key;
  char tag;
};

TEST(CSortableArray, SortsByCompareKeepingEqualOnesInOrder) {
  Entry entries[] = {{3, 'a'}, {1, 'b'}, {3, 'c'}, {2, 'd'}, {1, 'e'}};
  CSortableArray array;
  for (Entry& entry : entries) array.Add(&entry);
  array.Sort();
  std::string tags;
  for (INT_PTR i = 0; i < array.GetSize(); ++i) tags += static_cast<const Entry*>(array[i])->tag;
  EXPECT_EQ(tags, "bedac");
}

}  // namespace
