/*
 * Tests the LVTITEL and LV1ARTIKEL keywords, which walk a list of titles and the articles under
 * each title. The fixture gives them a FakePostenListe: Load copies the stored rows, FindTitel
 * picks the n-th title row and remembers it, and GetTitelArtikel reads the rows after that title
 * up to the next one. The walk puts texts and prices into script values, and installation settings
 * decide how article numbers and prices appear.
 */
#include "engine/KaufArtikelPosten.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "base/ComputerUserName.h"
#include "engine/AnsatzKopf.h"
#include "engine/OutputSink.h"
#include "engine/ScriptServices.h"
#include "engine/ScriptVariable.h"
#include "engine/tests/EngineTestSupport.h"

namespace {

using qv::test::EngineTest;

class FakePostenListe : public KaufArtikelPostenListe {
 public:
  // Counts loads and refreshes rows from stored, so a test can change stored between walks. The
  // answer is the loadable flag.
  bool Load(int32_t, int32_t) override {
    ++loads;
    rows = stored;
    return loadable;
  }
  int Count() const override { return static_cast<int>(rows.size()); }
  const KaufArtikelPosten& At(int i) const override { return rows[static_cast<size_t>(i)]; }
  // Finds the n-th row of item type 1, counting from 0, and remembers its index for
  // GetTitelArtikel.
  const KaufArtikelPosten* FindTitel(int n) override {
    for (size_t i = 0; i < rows.size(); ++i)
      if (rows[i].itemType == 1 && n-- == 0) {
        current = i;
        return &rows[i];
      }
    return nullptr;
  }
  // Returns the i-th article after the remembered title, or null at the end of the rows or at the
  // next title.
  const KaufArtikelPosten* GetTitelArtikel(int i) const override {
    const size_t at = current + 1 + static_cast<size_t>(i);
    return at < rows.size() && rows[at].itemType != 1 ? &rows[at] : nullptr;
  }
  bool AnzahlNurEins() const override { return false; }
  // Adds a row in front of the loaded rows; stored is left as it is.
  void InsertFront(const KaufArtikelPosten& article) override { rows.insert(rows.begin(), article); }

  std::vector<KaufArtikelPosten> stored;
  std::vector<KaufArtikelPosten> rows;
  bool loadable = true;
  int loads = 0;
  size_t current = 0;
};

// Builds a row of the given type, text and number, with quantity 100.
KaufArtikelPosten Row(int32_t type, std::string description, std::string number = {}) {
  KaufArtikelPosten row;
  row.itemType = type;
  row.description = std::move(description);
  row.articleNumber = std::move(number);
  row.quantity = 100;
  return row;
}

class KaufArtikelPostenTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    SetProgramDir(program.Path().c_str());
    std::filesystem::create_directories(program.Path("install"));
    Install("");
    // Temporary output names map into the test folder with a .PC01 ending, which is where the
    // catalogue file is looked for.
    SetTempFileNamer([this](std::string_view name) { return folder.Path(std::string(name) + ".PC01"); });
    InitAusgabeMasken();
    InitScriptVariables();
    SetKaufArtikelPostenListe(&list);
    SetHasArticles([] { return true; });
    // Two titles, the first with two articles and the second with one.
    list.stored = {Row(1, "Titel eins"), Row(0, "a1"), Row(0, "a2"), Row(1, "Titel zwei"), Row(0, "b1")};
  }
  void TearDown() override {
    SetHasArticles(nullptr);
    SetKaufArtikelPostenListe(nullptr);
    FreeScriptVariables();
    FreeAusgabeMasken();
    SetTempFileNamer(nullptr);
    EngineTest::TearDown();
  }

  // Writes GLOBAL with the given extra lines ahead of the target hours and loads it, so each test
  // can change settings.
  void Install(const std::string& lines) {
    qv::test::WriteBytes(program.Path("install/QVHB1218.INI"),
                         "[GLOBAL]\r\n" + lines + "SS=160\r\n[MG_GLOBAL]\r\nMA/I=Meister;;60.00;0\r\n");
    ASSERT_EQ(LoadInstallationSection("GLOBAL"), 0);
  }

  // Runs LVTITEL and LV1ARTIKEL as a template repeats them; the article count per title.
  std::vector<int> Walk() {
    std::vector<int> perTitle;
    // LVTITEL answers true while title n exists. For each title, LV1ARTIKEL is asked with rising
    // indexes until it answers false.
    for (int title = 0; LVTITEL(title); ++title) {
      int lines = 0;
      while (LV1ARTIKEL(lines)) ++lines;
      perTitle.push_back(lines);
    }
    return perTitle;
  }

  qv::test::TempDir program;
  FakePostenListe list;
};

TEST_F(KaufArtikelPostenTest, TitlesAndTheirArticlesRunOncePerEntryIntoTheCatalogueFile) {
  OpenScriptOutput(folder.Path("rechnung.PC01"));
  EXPECT_EQ(Walk(), (std::vector<int>{2, 1}));
  // The list is loaded once for the whole walk, not once per title or article.
  EXPECT_EQ(list.loads, 1);
  WriteOutputText("\"LV\",\r\n");
  std::string unused;
  CloseScriptOutput(unused);
  // The text written goes into the catalogue file derived from the invoice output, RECHLV.PC01.
  EXPECT_EQ(qv::test::ReadBytes(folder.Path("RECHLV.PC01")), "\"LV\",\r\n");
  // Because AnzahlNurEins answers false, the booking extras carry N for ANZAHL_NUR_EINS.
  EXPECT_EQ(GetBookingExtras(), (std::vector<std::pair<std::string, std::string>>{{"ANZAHL_NUR_EINS", "N"}}));

  // Articles before the first title get an empty title of their own.
  list.stored.insert(list.stored.begin(), Row(0, "vorab"));
  EXPECT_EQ(Walk(), (std::vector<int>{1, 2, 1}));
  // After the walk, the text value holds the last article read, b1.
  EXPECT_EQ(GetScriptValue('t').text, "b1\n_");
}

TEST_F(KaufArtikelPostenTest, WithoutArticlesOrWithoutAListTheKeywordsAreAbsent) {
  SetHasArticles(nullptr);
  // Without the article check nothing is loaded. With a list that fails to load or holds no rows,
  // both keywords answer false.
  EXPECT_FALSE(LVTITEL(0));
  EXPECT_EQ(list.loads, 0);
  SetHasArticles([] { return true; });
  list.loadable = false;
  EXPECT_FALSE(LVTITEL(0));
  EXPECT_FALSE(LV1ARTIKEL(0));
  list.loadable = true;
  list.stored.clear();
  EXPECT_FALSE(LVTITEL(0));
  EXPECT_FALSE(LV1ARTIKEL(0));
}

TEST_F(KaufArtikelPostenTest, ArticleTextsCarryTheNumberAsTheInstallationAsks) {
  list.stored = {Row(1, "Titel", "T-1  "), Row(0, "Erste\r\nZweite \x80", "A-1"), Row(1, "", "T-2")};
  const struct {
    const char* settings;
    const char* title;
    const char* line;
  } cases[] = {
      {"", "Titel", "Erste\r\nZweite \xC7\n_"},
      {"ARTIKELNR=J\r\nARTIKELNRTITEL=J\r\n", "T-1\nTitel", "\x02" "A-1\x02\nErste\r\nZweite \xC7\n_"},
      {"ARTIKELNR=J\r\nARTIKELNRTITEL=J\r\nARTIKELFORMAT=J\r\n", "Titel (T-1) ",
       "\x02" "Erste\x02 (A-1) \r\nZweite \xC7\n_"},
  };
  // With no setting an article shows its text alone. ARTIKELNR and ARTIKELNRTITEL put the number
  // before the text, and ARTIKELFORMAT puts it in brackets after the text instead.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.settings);
    Install(c.settings);
    ASSERT_TRUE(LVTITEL(0));
    EXPECT_EQ(GetScriptValue('t').text, c.title);
    ASSERT_TRUE(LV1ARTIKEL(0));
    EXPECT_EQ(GetScriptValue('t').text, c.line);
  }
  Install("LV_ZUSAMMENFASSUNGSTEXT=J\r\n");
  // The second title has an empty text, which with LV_ZUSAMMENFASSUNGSTEXT reads
  // Leistungsverzeichnis.
  ASSERT_TRUE(LVTITEL(1));
  EXPECT_EQ(GetScriptValue('t').text, "Leistungsverzeichnis");
}

TEST_F(KaufArtikelPostenTest, LinePricesFollowTheListPriceUnlessTheTotalIsHigher) {
  KaufArtikelPosten line = Row(0, "Grenzstein");
  // Quantity 2.50 at 10.00 a unit gives a list price of 25.00, and the discount reads as 5.
  line.quantity = 250;
  line.unitPrice = 1000;  // list price 25.00
  line.discount = 500;
  line.account = 0;
  list.stored = {Row(1, "T"), line};
  const struct {
    const char* settings;
    int64_t total;
    double e, s, g;
  } cases[] = {
      {"VER_PREIS=J\r\n", 2000, 10.00, 20.00, 25.00},
      {"VER_PREIS=J\r\n", 3000, 12.00, 30.00, 30.00},
      {"", 2000, 8.00, 20.00, 20.00},
  };
  // With VER_PREIS, g is the greater of list price and total (25.00 against 20.00, then 30.00
  // against 25.00), and e is g over the quantity, 10.00 or 12.00. Without it, g is the total and e
  // is 20.00 / 2.5 = 8.00.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.total);
    Install(c.settings);
    list.stored[1].totalPrice = c.total;
    ASSERT_TRUE(LVTITEL(0));
    ASSERT_TRUE(LV1ARTIKEL(0));
    EXPECT_DOUBLE_EQ(GetScriptNumber('e'), c.e);
    EXPECT_DOUBLE_EQ(GetScriptNumber('s'), c.s);
    EXPECT_DOUBLE_EQ(GetScriptNumber('g'), c.g);
    EXPECT_DOUBLE_EQ(GetScriptNumber('n'), 2.5);
    EXPECT_DOUBLE_EQ(GetScriptNumber('r'), 5);
    EXPECT_DOUBLE_EQ(GetScriptNumber('k'), 98);
  }
}

}  // namespace
