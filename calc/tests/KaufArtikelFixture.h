/*
 * Sets up the catalogues and articles that the purchased-article tests work on. Fill() inserts
 * them through CSqlCursor and keeps their ids in the fields, where tests reach them.
 * KaufArtikelFixture's SetUp first runs CursorTest's set-up, then ForgetLVWaehrungen, then Fill().
 * Query reads back a single row for checks.
 */
#pragma once
// The purchased-article tests' catalogues: a DM catalogue "Alt" with the article "P-1" and
// a euro catalogue "Neu" with "R-1" and "R-2". KaufArtikelFixture puts them into
// CursorTest's database.

#include <gtest/gtest.h>

#include <string>

#include "calc/LVWaehrung.h"
#include "data/SqlCursor.h"
#include "data/tests/CursorTestSupport.h"

namespace qv::test {

struct KaufArtikelKataloge {
  // The order and calculation number under which tests save rows and load them again.
  static constexpr int32_t kOrder = 42;
  static constexpr int32_t kAnsatz = 3;

  void Fill() {
    dmCatalogue = Insert("INSERT INTO QVLeistungsverzeichnisse (lvName, bEuro) VALUES ('Alt', 0)");
    euroCatalogue = Insert("INSERT INTO QVLeistungsverzeichnisse (lvName, bEuro) VALUES ('Neu', 1)");
    dmArtikel = AddArtikel(dmCatalogue, "P-1", "Pflock", "", "19.56", "9.78", 12);
    euroArtikel = AddArtikel(euroCatalogue, "R-1", "M\xFCller's Rohr", "DN 100", "25.00", "10.00", 13);
    secondEuroArtikel = AddArtikel(euroCatalogue, "R-2", "Schacht", "", "100.00", "60.00", 14);
  }

  // Returns the new row's id, narrowed to 32 bits. An id that isn't positive fails the test
  // without stopping it.
  static int32_t Insert(const std::string& sql, const DbParams& params = {}) {
    const int64_t id = CSqlCursor().InsertReturningId(sql, params);
    EXPECT_GT(id, 0) << sql;
    return static_cast<int32_t>(id);
  }
  // Prices are passed as text and the account as an integer.
  static int32_t AddArtikel(int32_t catalogue, const char* number, const char* name, const char* description,
                            const char* price, const char* purchase, int32_t account) {
    return Insert(
        "INSERT INTO QVArtikel (lvID, Artikelnummer, Bezeichnung, Beschreibung, Einzelpreis, Einkaufspreis, Konto) "
        "VALUES (?, ?, ?, ?, ?, ?, ?)",
        {int64_t{catalogue}, std::string(number), std::string(name), std::string(description), std::string(price),
         std::string(purchase), int64_t{account}});
  }
  // The first row's columns joined by "|".
  static std::string Query(const std::string& sql, int columns = 1) {
    CSqlCursor cursor;
    if (!cursor.OpenQuery(sql) || cursor.MoveFirst() != SQL_OK) return "<none>";
    std::string joined = cursor.GetColumnText(1).GetString();
    for (int column = 2; column <= columns; ++column)
      joined += std::string("|") + cursor.GetColumnText(column).GetString();
    return joined;
  }

  int32_t dmCatalogue = 0;
  int32_t euroCatalogue = 0;
  int32_t dmArtikel = 0;
  int32_t euroArtikel = 0;
  int32_t secondEuroArtikel = 0;
};

class KaufArtikelFixture : public CursorTest, public KaufArtikelKataloge {
 protected:
  void SetUp() override {
    CursorTest::SetUp();
    // Runs before Fill, so nothing kept from an earlier test's catalogues applies to the ones
    // inserted now.
    ForgetLVWaehrungen();
    Fill();
  }
};

}  // namespace qv::test
