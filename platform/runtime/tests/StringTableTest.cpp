#include "platform/runtime/StringTable.h"

#include <gtest/gtest.h>

#include "platform/runtime/Literal.h"

using namespace qv::literals;

namespace {

TEST(StringTable, FindsRegisteredTextsAndNothingElse) {
  static constexpr qv::StringEntry kFirst[] = {{64001, "Erster"}, {64002, "Zweiter"}};
  qv::RegisterStrings(kFirst);
  EXPECT_EQ(qv::LookupString(64001), "Erster");
  EXPECT_EQ(qv::LookupString(64002), "Zweiter");
  EXPECT_EQ(qv::LookupString(64003), std::nullopt);

  // A later table replaces the text of an id it shares, and the texts keep their 1252 bytes.
  static constexpr qv::StringEntry kSecond[] = {{64002, "Zweiter Text für"_cp}};
  qv::RegisterStrings(kSecond);
  EXPECT_EQ(qv::LookupString(64002), "Zweiter Text f\xFCr");
  EXPECT_EQ(qv::LookupString(64001), "Erster");
}

}  // namespace
