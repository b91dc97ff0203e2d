/*
 * Tests the framework's collection classes. Arrays must grow, insert and remove, and throw
 * CInvalidArgException for bad indices or sizes. Lists are walked and edited through POSITION
 * handles, and maps look keys up exactly and iterate in first-insertion order even while entries
 * are removed. The helpers turn a collection into a std::vector so one expectation compares a
 * whole state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/mfc/Array.h"
#include "platform/mfc/List.h"
#include "platform/mfc/Map.h"
#include "platform/mfc/tests/Caught.h"

namespace {

using qv::test::CatchFrom;

// True only for CInvalidArgException; an exception of any other class is not caught here and
// escapes to the test.
template <class F>
bool ThrowsInvalidArg(F&& action) {
  return CatchFrom<CInvalidArgException>(action) != nullptr;
}

std::vector<std::string> Items(const CStringArray& array) {
  std::vector<std::string> items;
  for (INT_PTR i = 0; i < array.GetSize(); ++i) items.emplace_back(array[i]);
  return items;
}

template <class List>
std::vector<int> Forward(const List& list) {
  std::vector<int> items;
  // GetNext returns the element at pos and moves pos on, leaving it null after the tail.
  for (POSITION pos = list.GetHeadPosition(); pos;) items.push_back(list.GetNext(pos));
  return items;
}

TEST(CArray, GrowsInsertsAndRemoves) {
  CStringArray array;
  EXPECT_EQ(array.Add("a"), 0);
  EXPECT_EQ(array.Add(CString("b")), 1);
  // Index 4 past a size of 2 fills indices 2 and 3 with empty strings.
  array.SetAtGrow(4, "e");
  EXPECT_EQ(Items(array), (std::vector<std::string>{"a", "b", "", "", "e"}));
  // Two copies of x at index 1 give a x x b "" "" e; removing two from index 4 then drops the
  // empty strings.
  array.InsertAt(1, "x", 2);
  array.RemoveAt(4, 2);
  EXPECT_EQ(Items(array), (std::vector<std::string>{"a", "x", "x", "b", "e"}));
  array.InsertAt(7, "z");  // beyond the end: the gap is filled with empty elements
  // Size 5 grows to 8 when inserting at 7, so indices 5 and 6 are empty.
  EXPECT_EQ(array.GetUpperBound(), 7);
  EXPECT_EQ(array[6], "");
  array.SetAtGrow(9, array[0]);  // an element of the array itself survives the growth
  EXPECT_EQ(array[9], "a");
  EXPECT_EQ(array.Append(array), 10);  // appending to itself doubles it
  EXPECT_EQ(array.GetSize(), 20);
  // Append returned 10, where the copy starts; index 19 holds the copy of index 9, which is "a".
  EXPECT_EQ(array[19], "a");

  CDWordArray numbers;
  // The 32 does not fill anything: new elements read as 0.
  numbers.SetSize(3, 32);
  EXPECT_EQ(numbers[2], 0u);
  numbers.ElementAt(1) = 7;
  CDWordArray copy;
  copy.Copy(numbers);
  EXPECT_EQ(copy.GetAt(1), 7u);
  numbers.RemoveAll();
  EXPECT_TRUE(numbers.IsEmpty());
}

TEST(CArray, IndicesOutsideThrowInvalidArgument) {
  CObArray array;
  array.Add(nullptr);
  EXPECT_TRUE(ThrowsInvalidArg([&] { array.GetAt(1); }));
  EXPECT_TRUE(ThrowsInvalidArg([&] { array[-1]; }));
  EXPECT_TRUE(ThrowsInvalidArg([&] { array.SetAt(1, nullptr); }));
  // Removing two elements from index 0 of a one-element array reaches past the end.
  EXPECT_TRUE(ThrowsInvalidArg([&] { array.RemoveAt(0, 2); }));
  EXPECT_TRUE(ThrowsInvalidArg([&] { array.SetSize(-1); }));
  EXPECT_TRUE(ThrowsInvalidArg([&] { array.SetAtGrow(-1, nullptr); }));
  // Index 0 is valid even though the element stored there is null.
  EXPECT_FALSE(ThrowsInvalidArg([&] { array.GetAt(0); }));
}

TEST(CList, PositionsWalkInsertAndRemove) {
  CList<int, int> list;
  list.AddTail(2);
  // The POSITION of 4 stays valid across the later insertions and anchors both inserts beside it.
  const POSITION four = list.AddTail(4);
  list.AddHead(1);
  list.InsertBefore(four, 3);
  list.InsertAfter(four, 5);
  EXPECT_EQ(Forward(list), (std::vector<int>{1, 2, 3, 4, 5}));

  std::vector<int> backwards;
  for (POSITION pos = list.GetTailPosition(); pos;) backwards.push_back(list.GetPrev(pos));
  EXPECT_EQ(backwards, (std::vector<int>{5, 4, 3, 2, 1}));

  // Removing the element just passed keeps the walk going.
  for (POSITION pos = list.GetHeadPosition(); pos;) {
    // Saved before GetNext advances pos, so the element just returned can be removed while pos
    // already names its successor.
    const POSITION current = pos;
    if (list.GetNext(pos) % 2 == 0) list.RemoveAt(current);
  }
  EXPECT_EQ(Forward(list), (std::vector<int>{1, 3, 5}));
  EXPECT_EQ(list.GetAt(list.Find(3)), 3);
  // Searching after the only 3 finds nothing; Find returns null rather than wrapping round to the
  // head.
  EXPECT_EQ(list.Find(3, list.Find(3)), nullptr);
  EXPECT_EQ(list.GetAt(list.FindIndex(2)), 5);
  // FindIndex counts from zero, so with three elements index 3 is past the end.
  EXPECT_EQ(list.FindIndex(3), nullptr);
  EXPECT_EQ(list.RemoveHead(), 1);
  EXPECT_EQ(list.RemoveTail(), 5);
  EXPECT_EQ(list.GetCount(), 1);

  list.RemoveAll();
  // An empty list and a null position throw instead of returning a value.
  EXPECT_TRUE(ThrowsInvalidArg([&] { list.RemoveHead(); }));
  EXPECT_TRUE(ThrowsInvalidArg([&] { list.GetTail(); }));
  POSITION none = nullptr;
  EXPECT_TRUE(ThrowsInvalidArg([&] { list.GetNext(none); }));
}

TEST(CObList, HoldsObjectPointers) {
  CObArray owner;  // any objects will do
  CObList list(10);
  list.AddTail(&owner);
  // A null pointer is stored as an ordinary element.
  list.AddHead(nullptr);
  EXPECT_EQ(list.GetTail(), &owner);
  EXPECT_EQ(list.GetHead(), nullptr);
}

// Declared but never defined: it is used only under decltype to name a map's value type for
// KeysInOrder.
template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
VALUE ValueOf(const CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>&);

template <class Map>
std::vector<std::string> KeysInOrder(const Map& map) {
  std::vector<std::string> keys;
  CString key;
  // Receives each value, e.g. a void* for CMapStringToPtr; only the keys are collected.
  decltype(ValueOf(map)) value;
  for (POSITION pos = map.GetStartPosition(); pos;) {
    map.GetNextAssoc(pos, key, value);
    keys.emplace_back(key);
  }
  return keys;
}

TEST(CMap, IteratesInTheOrderKeysWereFirstAdded) {
  CMapStringToPtr map(10);
  // With 17 buckets for 500 keys many keys share a bucket, yet the walk must still follow
  // insertion order.
  map.InitHashTable(17);
  std::vector<std::string> expected;
  for (int i = 0; i < 500; ++i) {
    // 7919 and 1000 share no factor, so i*7919 mod 1000 yields 500 distinct keys in a scrambled
    // order: 0, 919, 838 and so on.
    const std::string key = std::to_string((i * 7919) % 1000);
    map.SetAt(key.c_str(), nullptr);
    expected.push_back(key);
  }
  map.SetAt(expected[3].c_str(), &map);  // a new value keeps the key's place
  EXPECT_EQ(KeysInOrder(map), expected);

  void* value = nullptr;
  EXPECT_TRUE(map.Lookup(expected[3].c_str(), value));
  EXPECT_EQ(value, &map);

  // Removing the entry just returned keeps the walk going; a key added again goes last.
  CString key;
  for (POSITION pos = map.GetStartPosition(); pos;) {
    map.GetNextAssoc(pos, key, value);
    // Every key except expected[1] is removed as it is returned, leaving a single entry for the
    // re-added key to follow.
    if (key != expected[1].c_str()) map.RemoveKey(key);
  }
  map.SetAt(expected[0].c_str(), nullptr);
  EXPECT_EQ(KeysInOrder(map), (std::vector<std::string>{expected[1], expected[0]}));
  EXPECT_FALSE(map.RemoveKey("missing"));
  EXPECT_FALSE(map.Lookup("missing", value));
}

TEST(CMap, TypedMapsCompareKeysExactly) {
  CMapStringToString texts;
  // The keys differ only in case, so "name" becomes a second entry instead of overwriting "Name".
  texts["Name"] = "a";
  texts.SetAt("name", "b");
  CString text;
  EXPECT_TRUE(texts.Lookup("Name", text));
  EXPECT_EQ(text, "a");
  EXPECT_EQ(texts.GetCount(), 2);
  EXPECT_EQ(texts["neu"], "");  // [] adds an empty value
  EXPECT_EQ(texts.GetCount(), 3);

  int a, b;
  CMapPtrToPtr pointers;
  // Pointer keys compare by address; &b was only ever stored as a value, so it is not found as a
  // key.
  pointers[&a] = &b;
  void* found = nullptr;
  EXPECT_TRUE(pointers.Lookup(&a, found));
  EXPECT_EQ(found, &b);
  EXPECT_FALSE(pointers.Lookup(&b, found));

  CMap<LONG, LONG, bool, bool> flags(10);
  flags[-5] = true;
  bool flag = false;
  EXPECT_TRUE(flags.Lookup(-5, flag) && flag);
  flags.RemoveAll();
  EXPECT_TRUE(flags.IsEmpty());
  // An empty map has no start position, so a walk over it ends at once.
  EXPECT_EQ(flags.GetStartPosition(), nullptr);
}

}  // namespace
