/*
 * Tests CFeldInhalt, a field value kept as text together with a type code, flags, a key and a
 * status. Typed setters write the text and record their code, while getters parse the text back
 * and throw TypeMismatch where it cannot be stored. FormatAs, GetDisplayText, GetTextAs and
 * GetSortKey render the text as a given type code would. Empty text empties the value, but empty
 * typed input does not. Copies keep the flags, and assigning a value to itself is refused.
 */
#include "base/FeldInhalt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/FieldType.h"

namespace {

CFeldInhalt Text(const char* text) {
  CFeldInhalt value;
  value.SetText(text);
  return value;
}

TEST(FeldInhalt, FreshValueIsEmpty) {
  const CFeldInhalt value;
  EXPECT_EQ(value.GetText(), "");
  EXPECT_EQ(value.GetLong(), 0);
  EXPECT_EQ(value.GetDatum().Packed(), 0);
  EXPECT_EQ(value.GetTypeCode(), 1);
  // Flags start at 6, and Clear brings them back to 6.
  EXPECT_EQ(value.GetFlags(), 6);
  EXPECT_EQ(value.FormatAs(14), "");
  EXPECT_EQ(value.GetSortKey(6), "");

  EXPECT_TRUE(CFeldInhalt(CString("")).IsEmpty());
  const CFeldInhalt fromText(CString("12"));
  EXPECT_FALSE(fromText.IsEmpty());
  EXPECT_EQ(fromText.GetLong(), 12);
  EXPECT_EQ(fromText.GetTypeCode(), 1);
}

TEST(FeldInhalt, EmptyTextAgainstEmptyInput) {
  CFeldInhalt value;
  value.SetLong(5);
  // SetText answers 1 for empty text and 0 otherwise, and the empty text empties the value even
  // after SetLong.
  EXPECT_EQ(value.SetText(""), 1);
  EXPECT_TRUE(value.IsEmpty());
  EXPECT_EQ(value.SetText("x"), 0);
  EXPECT_FALSE(value.IsEmpty());

  // Typed input that is empty is still input: the value is not empty and reads as 0.
  EXPECT_EQ(value.SetFromInput(32, ""), 1);
  EXPECT_FALSE(value.IsEmpty());
  EXPECT_EQ(value.GetTypeCode(), 6);  // not recorded by input
  EXPECT_NO_THROW(EXPECT_EQ(value.GetFixpunkt(), 0));
  // Nonempty input answers 0, against 1 for the empty input above.
  EXPECT_EQ(value.SetFromInput(32, "1.5"), 0);
}

TEST(FeldInhalt, TypedSettersWriteTextAndCode) {
  struct Case {
    CFeldInhalt value;
    const char* text;
    int typeCode;
  };
  // Every setter must answer 0; the lambda hands the filled value to the case table.
  auto set = [](auto setter) {
    CFeldInhalt value;
    EXPECT_EQ(setter(value), 0);
    return value;
  };
  CDatum christmas;
  christmas.Make(24, 12, 2018);
  // SetDouble writes 40 decimals of the stored binary double, which is why 0.1 shows its binary
  // error, but 2.5 stays short. SetFixpunkt takes hundredths, so -5 reads -0.05 and 150 reads
  // 1.50.
  const Case cases[] = {
      {set([](CFeldInhalt& v) { return v.SetLong(-7); }), "-7", 6},
      {set([](CFeldInhalt& v) { return v.SetUnsigned(4000000000u); }), "4000000000", 8},
      {set([](CFeldInhalt& v) { return v.SetDouble(2.5); }), "2.5", 14},
      {set([](CFeldInhalt& v) { return v.SetDouble(0.1); }), "0.1000000000000000055511151231257827021182", 14},
      {set([](CFeldInhalt& v) { return v.SetFixpunkt(-5); }), "-0.05", 32},
      {set([](CFeldInhalt& v) { return v.SetFixpunkt(150); }), "1.50", 32},
      {set([&](CFeldInhalt& v) { return v.SetDatum(christmas); }), "24.12.18", 29},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.value.GetText(), c.text);
    EXPECT_EQ(c.value.GetTypeCode(), c.typeCode) << c.text;
    EXPECT_FALSE(c.value.IsEmpty()) << c.text;
  }

  CFeldInhalt noDate = Text("x");
  // A default CDatum counts as no date: SetDatum still answers 0 and records code 29, but the
  // value becomes empty.
  EXPECT_EQ(noDate.SetDatum(CDatum()), 0);
  EXPECT_TRUE(noDate.IsEmpty());
  EXPECT_EQ(noDate.GetTypeCode(), 29);

  CFeldInhalt keyed;
  // A key alone makes the value nonempty while its text stays empty.
  keyed.SetKey(42);
  EXPECT_EQ(keyed.GetKey(), 42);
  EXPECT_FALSE(keyed.IsEmpty());
  EXPECT_EQ(keyed.GetText(), "");
}

TEST(FeldInhalt, NumberGetters) {
  // Integer getters read a leading number and give 0 where there is none; GetUnsigned gives 0 for
  // "-1", and GetDouble reads exponents but not "inf".
  EXPECT_EQ(Text("12ab").GetLong(), 12);
  EXPECT_EQ(Text("ab").GetLong(), 0);
  EXPECT_EQ(Text(" -3").GetLong(), -3);
  EXPECT_EQ(Text("4294967295").GetUnsigned(), 4294967295u);
  EXPECT_EQ(Text("-1").GetUnsigned(), 0u);  // no unsigned number
  EXPECT_EQ(Text("1.5e3x").GetDouble(), 1500.0);
  EXPECT_EQ(Text("inf").GetDouble(), 0.0);

  CFeldInhalt emptied = Text("12");
  emptied.SetText("");
  EXPECT_EQ(emptied.GetLong(), 0);
}

TEST(FeldInhalt, FixpunktGetterRoundsExactlyAndThrows) {
  // Rounding is done on the decimal text, half away from zero, so 0.285 gives 29 and 12.345 gives
  // 1235. A comma counts as the point, and values past the 32-bit range throw.
  EXPECT_EQ(Text("12.345").GetFixpunkt(), 1235);
  EXPECT_EQ(Text("-12.345").GetFixpunkt(), -1235);
  EXPECT_EQ(Text("0.285").GetFixpunkt(), 29);
  EXPECT_EQ(Text("1,50").GetFixpunkt(), 150);
  EXPECT_THROW(Text("abc").GetFixpunkt(), CFeldInhalt::TypeMismatch);
  EXPECT_THROW(Text("21474836.48").GetFixpunkt(), CFeldInhalt::TypeMismatch);
}

TEST(FeldInhalt, DateGetterRefusesWhatItCannotStore) {
  EXPECT_EQ(Text("24.12.18").GetDatum().Packed(), 0xED98);
  // Undotted text and a year the stored form cannot hold throw TypeMismatch, while an impossible
  // day such as 31 April throws CZANException instead.
  EXPECT_THROW(Text("241218").GetDatum(), CFeldInhalt::TypeMismatch);
  EXPECT_THROW(Text("24.12.2030").GetDatum(), CFeldInhalt::TypeMismatch);
  EXPECT_THROW(Text("31.04.2018").GetDatum(), CZANException);

  // A date before 1928 keeps its century through the text.
  CDatum old;
  old.Make(5, 3, 1915);
  CFeldInhalt value;
  value.SetDatum(old);
  EXPECT_EQ(value.GetText(), "05.03.1915");
  EXPECT_EQ(value.GetDatum(), old);
}

TEST(FeldInhalt, CopyKeepsFlagsAndSelfAssignmentFails) {
  CFeldInhalt original = Text("abc");
  original.SetKey(3);
  original.SetStatus(4);
  original.SetInputError(true);

  const CFeldInhalt copy(original);
  EXPECT_TRUE(copy.HasInputError());
  EXPECT_EQ(copy.GetFlags(), 0x0005);  // input error, use count 1
  EXPECT_EQ(copy.GetText(), "abc");
  EXPECT_EQ(copy.GetKey(), 3);
  EXPECT_EQ(copy.GetStatus(), 4);

  EXPECT_EQ(original.Assign(original), -1);
  EXPECT_EQ(original.GetText(), "abc");

  // Clear resets the flags to the fresh 6 and drops the key and status.
  original.Clear();
  EXPECT_EQ(original.GetFlags(), 6);
  EXPECT_EQ(original.GetKey(), 0);
  EXPECT_EQ(original.GetStatus(), 0);
}

TEST(FeldInhalt, TextByTypeCode) {
  const CFeldInhalt value = Text("1234.5");
  // The same text comes out as each code would write it: 13 with three decimals, 18 with four, 36
  // in exponent form, and 15 and 27 unchanged.
  EXPECT_EQ(value.FormatAs(13), "1234.500");
  EXPECT_EQ(value.FormatAs(15), "1234.5");
  EXPECT_EQ(value.GetDisplayText(18), "1234.5000");
  EXPECT_EQ(value.GetTextAs(36), "1.2e+03");
  EXPECT_EQ(value.FormatAs(27), "1234.5");
  CString target("old");
  EXPECT_EQ(value.AssignStringTo(target), 0);
  EXPECT_EQ(target, "1234.5");
}

TEST(FeldInhalt, IntegerSortKeys) {
  // Integer keys are 32 places, each 'L' shifted up by a positive digit or down by a negative one.
  // So 5 gives Q, -5 gives G and -50 gives GL, and bytewise order matches numeric order.
  const struct {
    const char* text;
    std::string key;
  } cases[] = {
      {"0", std::string(32, 'L')},
      {"5", std::string(31, 'L') + "Q"},
      {"-5", std::string(31, 'L') + "G"},
      {"50", std::string(30, 'L') + "QL"},
      {"-50", std::string(30, 'L') + "GL"},
  };
  for (const auto& c : cases) EXPECT_EQ(Text(c.text).GetSortKey(6), c.key) << c.text;
}

// The texts sorted by the keys of the type code.
std::vector<std::string> SortedByKey(std::vector<CFeldInhalt> values, int typeCode) {
  // Keys are compared as std::string, that is, byte by byte.
  std::sort(values.begin(), values.end(), [&](const CFeldInhalt& a, const CFeldInhalt& b) {
    return std::string(a.GetSortKey(typeCode)) < std::string(b.GetSortKey(typeCode));
  });
  std::vector<std::string> texts;
  for (const CFeldInhalt& value : values) texts.emplace_back(value.GetText());
  return texts;
}

TEST(FeldInhalt, DecimalSortKeysFollowTheNumbers) {
  CFeldInhalt tenth;
  tenth.SetDouble(0.1);
  // 0.1 set as a double lands between -0.5 and 2.5 under codes 14, 32 and 36 alike, despite its
  // 40-decimal text.
  for (int typeCode : {14, 32, 36}) {
    const std::vector<std::string> sorted =
        SortedByKey({Text("2.5"), Text("50"), Text("-0.5"), Text("-50"), Text("12.25"), tenth}, typeCode);
    const std::string tenthText(tenth.GetText());
    EXPECT_EQ(sorted, (std::vector<std::string>{"-50", "-0.5", tenthText, "2.5", "12.25", "50"})) << typeCode;
  }
}

TEST(FeldInhalt, DateSortKeys) {
  EXPECT_EQ(SortedByKey({Text("05.03.2018"), Text("01.01.1966"), Text("05.03.1965")}, 29),
            (std::vector<std::string>{"05.03.1965", "01.01.1966", "05.03.2018"}));
  // The two-digit year 65 becomes 1965, and keys are year, month, day, so they sort by date.
  EXPECT_EQ(Text("05.03.65").GetSortKey(29), "19650305");
  EXPECT_THROW(Text("abc").GetSortKey(29), CFeldInhalt::TypeMismatch);
  EXPECT_EQ(Text("abc").GetSortKey(27), "abc");
}

}  // namespace
