// The calculation header: a new header's bytes, setters and the flag, opening a stored
// header, and saving the calculation.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "base/ByteOrder.h"
#include "engine/NekoListe.h"
#include "engine/ScriptVariable.h"
#include "engine/tests/EngineTestSupport.h"
#include "platform/runtime/Literal.h"

using namespace qv::literals;

namespace qv::test {
namespace {

// Fixture whose installation file sets US, UE and SS and one office group, and whose order A-11
// gains a row 13 in section 3. The order's highest section is therefore 3, and the context is
// selected only after that row exists so it sees it.
class AnsatzKopfTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    SetProgramDir(program.Path().c_str());
    std::filesystem::create_directories(program.Path("install"));
    // The file goes under the program directory set just before, which is where
    // LoadInstallationSection reads the GLOBAL section from.
    WriteBytes(program.Path("install/QVHB1218.INI"), "[GLOBAL]\r\nUS=2\r\nUE=J\r\nSS=160\r\n[MG_GLOBAL]\r\nMA/I=Meister;;60.00;0\r\n");
    ASSERT_EQ(LoadInstallationSection("GLOBAL"), 0);
    AddOrder();
    // Row 13 lifts the order's highest section to 3; the stored-header test lowers a header's
    // sections to that value.
    Run("INSERT INTO QVAuftrag (ID, Nummer, Abschnitt) VALUES (13, 'A-11', 3)");
    ASSERT_EQ(kontext.SetAuftrag("A-11"), 0);
  }

  TempDir program;
};

TEST_F(AnsatzKopfTest, NewHeaderTakesEditionOrderInstallationAndToday) {
  InitAnsatzKopf(nullptr);
  std::array<uint8_t, 74> expected{};
  // Each tuple sets one 16-bit field, low byte first. Every byte not named stays zero, so any
  // other nonzero byte in the new header fails the comparison.
  for (const auto& [offset, low, high] : {std::tuple{10, 0x03, 0x00}, {16, 0x09, 0x00}, {18, 0x92, 0xED},
                                          {22, 0x01, 0x00}, {34, 0x01, 0x00}, {38, 0x02, 0x00},
                                          {40, 0x65, 0xF8}, {66, 0x01, 0x00}}) {
    expected[static_cast<size_t>(offset)] = static_cast<uint8_t>(low);
    expected[static_cast<size_t>(offset) + 1] = static_cast<uint8_t>(high);
  }
  const std::span<const uint8_t, 74> header = GetAnsatzKopf();
  EXPECT_EQ(std::vector<uint8_t>(header.begin(), header.end()), std::vector<uint8_t>(expected.begin(), expected.end()));
  // A header made fresh starts with the changed flag unset.
  EXPECT_FALSE(IsKopfGeaendert());
}

TEST_F(AnsatzKopfTest, SettersMarkOnlyChangesButTheTextIdAlways) {
  InitAnsatzKopf(nullptr);
  // Setting the value the header already holds returns false and leaves the flag unset.
  // SetKopfNekoText returns true and marks the header even when given 0.
  EXPECT_FALSE(SetKopfFahrten(0));
  EXPECT_FALSE(IsKopfGeaendert());
  EXPECT_TRUE(SetKopfNekoText(0));
  EXPECT_TRUE(IsKopfGeaendert());
  // Clearing first shows that the next mark comes from this setter alone.
  ClearKopfGeaendert();
  EXPECT_TRUE(SetKopfFahrten(3));
  EXPECT_EQ(GetKopfFahrten(), 3);
  EXPECT_TRUE(IsKopfGeaendert());

  // Renaming the calculation marks the header too, so the next save writes it.
  ClearKopfGeaendert();
  SetAnsatzName("Zweitansatz");
  EXPECT_EQ(GetAnsatzName(), "Zweitansatz");
  EXPECT_TRUE(IsKopfGeaendert());
}

TEST_F(AnsatzKopfTest, StoredHeaderIsLoweredToTheOrdersHighestSection) {
  std::array<uint8_t, 74> stored{};
  StoreI16(stored, 8, 4);
  StoreI16(stored, 10, 5);
  // The flag is set beforehand to show that opening a stored header clears it.
  SetKopfGeaendert();
  InitAnsatzKopf(stored.data());
  // Both stored sections, 4 and 5, lie above the order's highest section 3, so each comes back as
  // 3.
  EXPECT_EQ(GetKopfAbschnittVon(), 3);
  EXPECT_EQ(GetKopfAbschnittBis(), 3);
  EXPECT_FALSE(IsKopfGeaendert());
}

TEST_F(AnsatzKopfTest, FlagProvidersSetZForTheFirstIndex) {
  InitScriptVariables();
  InitAnsatzKopf(nullptr);  // UE from the installation file, UN not
  const struct {
    bool (*provider)(int);
    double z;
  } cases[] = {{IST_UEB_BERECH, 1}, {IST_VU_BERECH, 0}, {MITWIRK_SUB_UST, 0}};
  for (const auto& c : cases) {
    // Each provider sets z and answers true for index 0, then false for index 1, so a caller
    // repeating while it answers true runs it once.
    ASSERT_TRUE(c.provider(0));
    EXPECT_EQ(GetScriptNumber('z'), c.z);
    EXPECT_FALSE(c.provider(1));
  }
  FreeScriptVariables();
}

// Adds to the header fixture a loaded calculation 11/1 and a fresh header. It also installs an
// incidental-cost list holding one free-text item of 420 for the save to write.
class SaveAnsatzTest : public AnsatzKopfTest {
 protected:
  void SetUp() override {
    AnsatzKopfTest::SetUp();
    ansatz.Load(11, 1);
    InitAnsatzKopf(nullptr);
    CNekoObject porto;
    porto.art = porto.schluessel = CNekoObject::kFreitext;
    porto.name = porto.artName = "Porto";
    porto.betrag = CBetrag(420);
    nebenkosten.Items().push_back(porto);
    SetNekoListe(&nebenkosten);
  }
  void TearDown() override {
    // Uninstalls the list before the member is destroyed, so the installed pointer never outlives
    // it.
    SetNekoListe(nullptr);
    AnsatzKopfTest::TearDown();
  }

  CNekoListe nebenkosten;
};

TEST_F(SaveAnsatzTest, NothingChangedRunsNoStatementAndLeavesTheTexts) {
  // Reloading leaves nothing modified. Clearing the recorded statements afterwards makes any
  // statement the save runs show up.
  ansatz.Load(11, 1);
  recording->statements.clear();
  EXPECT_TRUE(SaveAnsatz());
  EXPECT_TRUE(recording->statements.empty());
  EXPECT_EQ(texts.calls(), 0);
}

TEST_F(SaveAnsatzTest, WithoutOrderRowsNothingIsWrittenAndBothFlagsStay) {
  CAuftragKontext empty;
  // A context with no order selected has no order rows to save under.
  SetAuftragKontext(&empty);
  SetKopfFahrten(2);
  EXPECT_FALSE(SaveAnsatz());
  EXPECT_EQ(Errors(), std::vector<std::string>{"Ansatz 1 konnte nicht gespeichert werden"});
  EXPECT_EQ(texts.calls(), 0);
  EXPECT_TRUE(StoredRows().empty());
  // Both flags stay set after the failure, so a later save still writes the changes.
  EXPECT_TRUE(IsKopfGeaendert());
  EXPECT_TRUE(ansatz.IsModified());
}

TEST_F(SaveAnsatzTest, SavesHeaderBearersAndBlocks) {
  // An address row of type 4 for order 11 gives LoadKostentraeger something to load before the
  // save.
  Run(R"(INSERT INTO QVAuftragAdresse ("#Auftrag", "#Adresse", "#Adresstyp") VALUES (11, 501, 4))");
  LoadKostentraeger();
  SetKopfFahrten(2);
  ASSERT_TRUE(SaveAnsatz());
  EXPECT_FALSE(IsKopfGeaendert());
  EXPECT_FALSE(ansatz.IsModified());
  CRechAnsatz stored;
  ASSERT_TRUE(stored.Load(11, 1));
  std::array<uint8_t, 74> header{};
  stored.GetBlock(0, 0, header.data(), header.size());
  // The trip count set above is read back as a 32-bit value at offset 44 of the stored header.
  EXPECT_EQ(LoadI32(header, 44), 2);
  EXPECT_EQ(LoadU16(header, 56), 0xF865);  // saved today
  EXPECT_TRUE(stored.HasBlock(11, 1));
  // The incidental costs' copy went to the text store, its id into the header.
  EXPECT_EQ(texts.saves, 1);
  EXPECT_NE(LoadI32(header, 70), 0);
  EXPECT_EQ(texts.texts[LoadI32(header, 70)], nebenkosten.AnsatzText());
}

TEST_F(SaveAnsatzTest, FailedStatementLeavesTableBlocksAndFlags) {
  const std::array<uint8_t, 4> data{1, 2, 3, 4};
  // A first save stores blocks 9/1 and 9/2, giving the rows that the failing save must leave
  // untouched.
  ansatz.PutBlock(9, 1, data.data(), data.size());
  ansatz.PutBlock(9, 2, data.data(), data.size());
  SetKopfGeaendert();
  ASSERT_TRUE(SaveAnsatz());
  const auto before = StoredRows();

  // The trigger aborts any insert of a type-109 row, so the next save fails. The table matching
  // the snapshot shows that the failure leaves no partial write.
  Run("CREATE TRIGGER refuse BEFORE INSERT ON QVRechnungsansatz WHEN NEW.typ = 109 BEGIN SELECT RAISE(ABORT, 'no'); END");
  ansatz.DeleteBlock(9, 2, false);
  ansatz.PutBlock(109, 1, data.data(), data.size());
  SetKopfFahrten(4);
  EXPECT_FALSE(SaveAnsatz());
  EXPECT_EQ(StoredRows(), before);
  // In memory the calculation keeps its edits and stays modified, so the save can be retried.
  EXPECT_TRUE(ansatz.IsModified());
  EXPECT_FALSE(ansatz.HasBlock(9, 2));
  EXPECT_TRUE(ansatz.HasBlock(109, 1));

  // The next save, once it can, writes over the same rows and removes the deleted one.
  Run("DROP TRIGGER refuse");
  ASSERT_TRUE(SaveAnsatz());
  std::vector<std::string> kept, afterIds;
  // The kept list is every row except 9/2. std::equal compares only the first kept.size() ids, so
  // the old ids must lead in the same order, with the new 109 row after them.
  for (const auto& row : before)
    if (row[1] != "9" || row[3] != "2") kept.push_back(row[0]);
  for (const auto& row : StoredRows()) afterIds.push_back(row[0]);
  ASSERT_EQ(afterIds.size(), before.size());  // the deleted row went, the new one came
  EXPECT_TRUE(std::equal(kept.begin(), kept.end(), afterIds.begin()));
}

// A save that another workstation's save overtook writes nothing, not even the incidental
// costs' text, and names the calculation; "yes" loads it again through the installed
// reload, "no" keeps the edits unsaved.
TEST_F(SaveAnsatzTest, ASaveOvertakenElsewhereWritesNothingAndOffersToReload) {
  // After a first save, a second CRechAnsatz loaded from the same rows saves a change. The stored
  // calculation then no longer matches the one this test holds.
  SetKopfGeaendert();
  ASSERT_TRUE(SaveAnsatz());
  CRechAnsatz elsewhere;
  ASSERT_TRUE(elsewhere.Load(11, 1));
  const std::array<uint8_t, 4> data{1, 2, 3, 4};
  elsewhere.PutBlock(9, 1, data.data(), data.size());
  ASSERT_TRUE(elsewhere.Save());
  const auto stored = StoredRows();
  const int textSaves = texts.saves;
  int reloads = 0;
  SetAnsatzReload([&] { ++reloads; });
  // Reply 1 comes first and must not reload. Reply 0 then calls the reload once, so the running
  // count reads 0 and then 1.
  for (const int answer : {1, 0}) {
    box.calls.clear();
    box.reply = answer;
    // A different trip count on each pass, 6 and then 5, makes the header a real change to save.
    SetKopfFahrten(answer + 5);
    EXPECT_FALSE(SaveAnsatz());
    ASSERT_EQ(box.calls.size(), 1u);
    EXPECT_EQ(box.calls[0].kind, MSG_QUESTION);
    EXPECT_EQ(box.calls[0].text,
              "Ansatz 1 des Auftrags A-11 wurde inzwischen an einem anderen Arbeitsplatz gespeichert oder "
              "gel\xF6scht. Ihre \xC4nderungen sind nicht gespeichert.\n\nAnsatz neu laden? Ihre \xC4nderungen "
              "gehen dabei verloren.");
    EXPECT_EQ(reloads, answer == 0 ? 1 : 0);
    EXPECT_EQ(StoredRows(), stored);
    EXPECT_EQ(texts.saves, textSaves);
    EXPECT_TRUE(IsKopfGeaendert());
  }
  // Removes the reload lambda, which captures the local counter.
  SetAnsatzReload(nullptr);
}

}  // namespace
}  // namespace qv::test
