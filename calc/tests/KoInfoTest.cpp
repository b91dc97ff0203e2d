/*
 * Tests the naming, lookup and ordering of fee ordinance entries. CWinKoInfo and CKoInfo name
 * state, month and year, and for kind 0 the name depends on both the date and the class. The
 * ordinance table holds kinds 0 to 18, and entries compare by kind, then by date.
 */
#include "calc/KoInfo.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

// Turns a CString into a string_view so EXPECT_EQ compares the text, not the pointers.
std::string_view Text(const CString& text) { return static_cast<std::string_view>(text); }

TEST(KoInfoTest, NamesOfTheRunningEditionsGiveStateMonthAndYear) {
  EXPECT_EQ(Text(CWinKoInfo(9, CDatum(0xED92)).GetBezeichnung()), "Bremen, Dezember 2018");
  EXPECT_EQ(Text(CWinKoInfo(9, CDatum(0xD931)).GetBezeichnung()), "Bremen, September 2008");
  EXPECT_EQ(Text(CKoInfo(15, CDatum(0xED92)).GetBezeichnung()), "Th\xFCringen, Dezember 2018");
}

TEST(KoInfoTest, KindZeroIsTheServiceCatalogue) {
  CDatum october2001;
  october2001.Make(1, 10, 2001);
  CDatum may2013;
  may2013.Make(1, 5, 2013);
  EXPECT_EQ(Text(CWinKoInfo(0, october2001).GetBezeichnung()), "Euro-Leistungsverzeichnis");
  EXPECT_EQ(Text(CWinKoInfo(0, may2013).GetBezeichnung()), "HOAI, Mai 2013 und LV");
  // Only the running edition's entry knows of the catalogue.
  EXPECT_EQ(Text(CKoInfo(0, october2001).GetBezeichnung()), "HOAI, Oktober 2001");
}

// Valid kinds run from 0 to 18; any kind outside that range gives a null entry and an empty name.
TEST(KoInfoTest, KindNineteenAndNegativeKindsGiveNone) {
  ASSERT_EQ(OrdinanceKinds().size(), 19u);
  EXPECT_STREQ(FindOrdinanceKind(9)->code, "HB");
  EXPECT_STREQ(FindOrdinanceKind(18)->name, "Gutachterausschuss, Mecklenburg-Vorpommern");
  EXPECT_EQ(FindOrdinanceKind(19), nullptr);
  EXPECT_EQ(FindOrdinanceKind(-1), nullptr);
  EXPECT_TRUE(CWinKoInfo(19, CDatum(0xED92)).GetBezeichnung().IsEmpty());
}

// Kind decides first, so kind 9 sorts after kind 3 whatever the dates are.
TEST(KoInfoTest, EntriesSortByKindThenDate) {
  const CKoInfo bremen2014(9, CDatum(0xE592)), bremen2018(9, CDatum(0xED92)), hessen(3, CDatum(0xED92));
  EXPECT_LT(bremen2014.Compare(bremen2018), 0);
  EXPECT_GT(bremen2018.Compare(hessen), 0);
  EXPECT_EQ(bremen2018.Compare(CKoInfo(9, CDatum(0xED92))), 0);
}

}  // namespace
