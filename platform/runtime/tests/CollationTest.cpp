#include "platform/runtime/Collation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/runtime/Literal.h"

namespace {

using namespace qv::literals;

TEST(Collation, GermanOrderFoldsCaseAndUmlautsThenBreaksTiesByCaseAndByte) {
  struct Case {
    std::string_view a, b;
    int order;
  };
  const Case cases[] = {
      {"Apfel", "Ärger"_cp, -1},       // Ä sorts with A
      {"Ärger"_cp, "ärmlich"_cp, -1},
      {"ärmlich"_cp, "Bonn", -1},
      {"Ofen", "Öl"_cp, -1},           // Öl sorts as "ol"
      {"Strasse", "Straße"_cp, -1}, // ß is ss; the tie goes by byte
      {"straße"_cp, "Strasse", -1}, // lower case first
      {"abc", "ABC", -1},
      {"über"_cp, "Uber", -1},
      {"Zell", "über"_cp, 1},
      {"a", "a", 0},
      {"", "a", -1},
      {"1", "a", -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(qv::CompareGerman1252(c.a, c.b), c.order) << c.a << " / " << c.b;
    EXPECT_EQ(qv::CompareGerman1252(c.b, c.a), -c.order) << c.b << " / " << c.a;
  }
}

}  // namespace
