// The engine's database work run as one table over both back ends: the calculation
// store, the order context, incidental costs and day-sheet hours.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/ByteOrder.h"
#include "data/SqlCursor.h"
#include "engine/NekoListe.h"
#include "engine/RechAnsatz.h"
#include "engine/ZeitDaten.h"
#include "engine/tests/EngineBackEnds.h"
#include "platform/runtime/Literal.h"

using namespace qv::literals;

namespace qv::test {
namespace {

using Block = std::array<uint8_t, AnsatzBlock::kSize>;
using Table = std::vector<std::vector<std::string>>;

Block Pattern(uint8_t seed) {
  Block block;
  for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<uint8_t>(seed + i * 7);
  return block;
}

// A header block carrying an edition identity.
Block Header(int16_t kind, uint16_t date) {
  Block block{};
  StoreI16(block, 16, kind);
  StoreU16(block, 18, date);
  return block;
}

// The order "A-11" with its main section (Abschnitt NULL, as the office program leaves
// it) stored after its sections 2 and 1.
class EngineBackEndsTest : public BackEndEngineTest {
 protected:
  void SetUp() override {
    BackEndEngineTest::SetUp();
    if (IsSkipped()) return;
    RunOnBackEnd(R"(INSERT INTO QVAuftrag (ID, Nummer, Abschnitt, Abschnittname, Festpreis, "#Firma") VALUES
                    (12, 'A-11', 2, 'Garage', 234.56, NULL), (13, 'A-11', 1, 'Teilung', NULL, NULL),
                    (11, 'A-11', NULL, 'Haupt', 1000, 1))");
    RunOnBackEnd("INSERT INTO QVFirma (ID, Kurzname) VALUES (1, 'Nord')");
    RunOnBackEnd(R"(INSERT INTO QVVorgang ("#Auftrag", "#Vorgangsart", Datum) VALUES (11, 1, '2018-02-01'))");
    ASSERT_EQ(kontext.SetAuftrag("A-11"), 0);
  }

  Table StoredBlocks() {
    return Rows(R"(SELECT typ, Ansatznr, lfdNummer, "#Auftrag", Ansatzname FROM QVRechnungsansatz
                   ORDER BY Ansatznr, typ, lfdNummer)");
  }

  // Stores a calculation of order 11 with a header of that identity.
  void StoreCalculation(int32_t nummer, int16_t kind, uint16_t date) {
    CRechAnsatz store;
    store.Load(11, nummer);
    const Block header = Header(kind, date);
    store.PutBlock(0, 0, header.data(), header.size());
    ASSERT_TRUE(store.Save());
  }
};

TEST_P(EngineBackEndsTest, OrderContextReadsTheMainSectionFirst) {
  EXPECT_EQ(kontext.GetAuftragId(), 11);
  EXPECT_EQ(kontext.GetAuftragIdListe(), "11,13,12");
  EXPECT_EQ(kontext.GetHoechsterAbschnitt(), 2);
  EXPECT_EQ(kontext.GetFestpreisSumme(0, 2).GetAmount(), 123456);
  EXPECT_EQ(kontext.GetFirmaKurzname(), "Nord");
  CDatum created;
  created.Make(1, 2, 2018);
  EXPECT_EQ(kontext.GetAngelegt(), created.Packed());

  EXPECT_TRUE(kontext.SaveFestpreis(0, CBetrag(150000)));
  EXPECT_EQ(Rows("SELECT Festpreis FROM QVAuftrag WHERE ID = 11"), (Table{{"1500"}}));
}

TEST_P(EngineBackEndsTest, OrderFilterSelectsTheUnbilledLinesOfTheSectionsWithinThePeriod) {
  RunOnBackEnd(R"(INSERT INTO QVTagezeile (ID, "#Auftrag", Datum, abgerechnet) VALUES
                  (1, 11, '2018-12-01', 0), (2, 13, '2018-12-31 17:30:00', 0), (3, 11, '2019-01-01', 0),
                  (4, 13, '2018-12-15', 1), (5, 12, '2018-12-10', 0), (6, 20, '2018-12-10', 0))");
  CDatum from, to;
  from.Make(1, 12, 2018);
  to.Make(31, 12, 2018);
  DbParams params;
  const std::string condition = kontext.GetAuftragsFilter(params, 0, 1, from.Packed(), to.Packed(), "QVTagezeile");
  CSqlCursor lines("QVTagezeile", "ID");
  ASSERT_TRUE(lines.Select("ID", condition, params, "ID"));
  std::vector<std::string> ids;
  while (lines.MoveNext() == SQL_OK) ids.emplace_back(std::string_view(lines.GetColumnText(1)));
  EXPECT_EQ(ids, (std::vector<std::string>{"1", "2"}));
}

TEST_P(EngineBackEndsTest, CalculationStoreRoundTripsBlocksAndReplacesThemOnTheNextSave) {
  ASSERT_FALSE(ansatz.Load(11, 2));
  const std::string name(R"(O'Neill ÄÖÜäöüß€ 50%_)"_cp);
  ansatz.SetName(name.c_str());
  const Block header = Pattern(1), line = Pattern(2), text = Pattern(3);
  ansatz.PutBlock(109, 1, text.data(), text.size());
  ansatz.PutBlock(0, 0, header.data(), header.size());
  ansatz.PutBlock(9, 1, line.data(), line.size());
  ansatz.PutBlock(9, 2, line.data(), line.size());
  ASSERT_TRUE(ansatz.Save());
  EXPECT_EQ(StoredBlocks(), (Table{{"0", "2", "0", "11", name},
                                   {"9", "2", "1", "11", name},
                                   {"9", "2", "2", "11", name},
                                   {"109", "2", "1", "11", name}}));

  CRechAnsatz loaded;
  ASSERT_TRUE(loaded.Load(11, 2));
  EXPECT_EQ(loaded.GetName(), name.c_str());
  for (const auto& [type, serial, bytes] : {std::tuple{0, 0, header}, {9, 1, line}, {9, 2, line}, {109, 1, text}}) {
    const uint8_t* data = loaded.GetBlock(type, serial, nullptr, 0);
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), data)) << type;
  }

  // A deleted block's row goes, a changed one is written over.
  loaded.DeleteBlock(9, 1, false);
  const Block changed = Pattern(7);
  loaded.PutBlock(109, 1, changed.data(), changed.size());
  ASSERT_TRUE(loaded.Save());
  CRechAnsatz again;
  ASSERT_TRUE(again.Load(11, 2));
  EXPECT_EQ(again.GetBlockCount(), 3u);
  EXPECT_FALSE(again.HasBlock(9, 1));
  const uint8_t* data = again.GetBlock(109, 1, nullptr, 0);
  ASSERT_NE(data, nullptr);
  EXPECT_TRUE(std::equal(changed.begin(), changed.end(), data));
}

// A save the database refuses halfway leaves the stored rows as they were; the next
// save, once it can, writes the blocks.
TEST_P(EngineBackEndsTest, FailedSaveRollsBackEveryRow) {
  const std::array<uint8_t, 4> data{1, 2, 3, 4};
  ansatz.Load(11, 1);
  ansatz.PutBlock(9, 1, data.data(), data.size());
  ansatz.PutBlock(9, 2, data.data(), data.size());
  ASSERT_TRUE(ansatz.Save());
  const Table before = StoredBlocks();

  RunOnBackEnd(GetParam() == BackEnd::Sqlite
                   ? "CREATE TRIGGER refuse BEFORE INSERT ON QVRechnungsansatz WHEN NEW.typ = 109 BEGIN "
                     "SELECT RAISE(ABORT, 'no'); END"
                   : "ALTER TABLE QVRechnungsansatz ADD CONSTRAINT refuse CHECK (typ <> 109)");
  ansatz.DeleteBlock(9, 2, false);
  ansatz.PutBlock(109, 1, data.data(), data.size());
  EXPECT_FALSE(ansatz.Save());
  EXPECT_EQ(StoredBlocks(), before);
  EXPECT_TRUE(ansatz.IsModified());
  box.calls.clear();

  RunOnBackEnd(GetParam() == BackEnd::Sqlite ? "DROP TRIGGER refuse"
                                             : "ALTER TABLE QVRechnungsansatz DROP CONSTRAINT refuse");
  ASSERT_TRUE(ansatz.Save());
  EXPECT_EQ(StoredBlocks(), (Table{{"0", "1", "0", "11", ""}, {"9", "1", "1", "11", ""}, {"109", "1", "1", "11", ""}}));
}

// Deleted and made anew elsewhere, a calculation has the version the old one had: its
// header row's id tells them apart, so a save of the old one is refused and mixes nothing in.
TEST_P(EngineBackEndsTest, ASaveOfACalculationDeletedAndMadeAnewElsewhereIsRefused) {
  StoreCalculation(1, 9, 0xED92);
  ASSERT_TRUE(ansatz.Load(11, 1));
  CRechAnsatz elsewhere;
  ASSERT_TRUE(elsewhere.Load(11, 1));
  ASSERT_EQ(elsewhere.Delete(), 0);
  StoreCalculation(1, 9, 0xED92);
  const Table stored = StoredBlocks();
  const Block line = Pattern(5);
  ansatz.PutBlock(9, 1, line.data(), line.size());
  EXPECT_EQ(ansatz.SaveChecked(), CRechAnsatz::SaveResult::kConflict);
  EXPECT_EQ(StoredBlocks(), stored);
}

TEST_P(EngineBackEndsTest, CalculationNumbersCopiesAndDeletionPerEdition) {
  EXPECT_EQ(CRechAnsatz::FindNumberForEdition(11, RunningEdition()), 1);
  StoreCalculation(1, 9, 0xE592);
  StoreCalculation(2, 9, 0xDEB9);
  StoreCalculation(4, 9, 0xD931);
  EXPECT_EQ(CRechAnsatz::FindNumberForEdition(11, RunningEdition()), 3);
  StoreCalculation(4, 9, 0xED92);
  EXPECT_EQ(CRechAnsatz::FindNumberForEdition(11, RunningEdition()), 4);

  ASSERT_EQ(copyRechAnsatz(11, 4, 11, 3, 1), 0);
  CRechAnsatz copy;
  ASSERT_TRUE(copy.Load(11, 3));
  EXPECT_EQ(copy.GetBlockCount(), 1u);

  // Only the running edition's calculations go.
  ansatz.Load(11, 4);
  ansatz.DeleteAllOfOrder();
  EXPECT_EQ(Rows("SELECT Ansatznr FROM QVRechnungsansatz ORDER BY Ansatznr"), (Table{{"1"}, {"2"}}));
}

// Two workstations, each a process of its own with its own connection, go through the
// same rounds: both load calculation 1 of the order and a new calculation of the round's
// number, change them in their own way and save. Each save lands whole or is refused
// with the conflict message; since both loaded the same state, exactly one save of each
// calculation lands per round, and the stored calculation is exactly the one that did.
class TwoWorkstationsTest : public EngineBackEndsTest {
 protected:
  static constexpr int kRounds = 200;
  // What a workstation reports of each round.
  static constexpr char kSaved = 1, kCreated = 2, kRefusalsTold = 4, kStoredWhole = 8;

  // Workstation w (0 or 1) signs every block it writes with its letter and the round.
  static Block Signed(int w, int round) {
    Block block{};
    block[0] = static_cast<uint8_t>('A' + w);
    StoreI32(block, 1, round);
    return block;
  }

  // Workstation w changes line 9/1 and adds its own line 9/(2 + w), removing the other's.
  static void Change(CRechAnsatz& store, int w, int round) {
    const Block block = Signed(w, round);
    store.SetName(std::string(1, static_cast<char>('A' + w)).c_str());
    store.PutBlock(0, 0, block.data(), block.size());
    store.PutBlock(9, 1, block.data(), block.size());
    store.DeleteBlock(9, 3 - w, false);
    store.PutBlock(9, 2 + w, block.data(), block.size());
  }

  // Whether the stored calculation is exactly what one workstation saved in the round.
  static bool StoredWhole(int32_t nummer, int round) {
    CRechAnsatz stored;
    if (!stored.Load(11, nummer) || stored.GetName().GetLength() != 1) return false;
    const int w = stored.GetName()[0] - 'A';
    const Block block = Signed(w, round);
    if (stored.GetBlockKeys() != std::vector<std::pair<int32_t, int32_t>>{{0, 0}, {9, 1}, {9, 2 + w}}) return false;
    for (const auto& [type, serial] : stored.GetBlockKeys())
      if (!std::equal(block.begin(), block.end(), stored.GetBlock(type, serial, nullptr, 0))) return false;
    return true;
  }

  // A save, and whether a refused one told the conflict.
  bool SaveTold(CRechAnsatz& store, bool& told) {
    box.calls.clear();
    const bool saved = store.Save();
    told = told && (saved || Errors() == std::vector<std::string>{std::string(DescribeConflict(store))});
    return saved;
  }

  // The rounds of workstation w in a child process; its report goes to `out`.
  [[noreturn]] void Workstation(int w, int out) {
    alarm(600);
    const std::unique_ptr<DbSession> own = ConnectAgain();
    if (!own) _exit(2);
    SetDbSessionForTests(own.get());
    for (int round = 1; round <= kRounds; ++round) {
      CRechAnsatz kept, created;
      Meet(w);
      kept.Load(11, 1);
      created.Load(11, 100 + round);
      Meet(w);
      Change(kept, w, round);
      Change(created, w, round);
      bool told = true;
      char report = SaveTold(kept, told) ? kSaved : 0;
      if (SaveTold(created, told)) report |= kCreated;
      if (told) report |= kRefusalsTold;
      Meet(w);
      if (StoredWhole(1, round) && StoredWhole(100 + round, round)) report |= kStoredWhole;
      if (write(out, &report, 1) != 1) _exit(3);
    }
    _exit(0);
  }

  // Both workstations wait here for each other.
  void Meet(int w) {
    char byte = 0;
    if (write(meeting_[w][1], &byte, 1) != 1 || read(meeting_[1 - w][0], &byte, 1) != 1) _exit(4);
  }

  int meeting_[2][2] = {};
};

TEST_P(TwoWorkstationsTest, EverySaveLandsWholeOrIsRefusedAndOneOfEachRoundLands) {
  int reports[2][2] = {};
  for (int w = 0; w < 2; ++w) ASSERT_TRUE(pipe(meeting_[w]) == 0 && pipe(reports[w]) == 0);
  pid_t children[2] = {};
  for (int w = 0; w < 2; ++w) {
    children[w] = fork();
    ASSERT_GE(children[w], 0);
    if (children[w] == 0) Workstation(w, reports[w][1]);
  }
  std::string report[2];
  for (int w = 0; w < 2; ++w) {
    close(reports[w][1]);
    char buffer[kRounds];
    for (ssize_t got; (got = read(reports[w][0], buffer, sizeof buffer)) > 0;) report[w].append(buffer, got);
    int status = -1;
    ASSERT_EQ(waitpid(children[w], &status, 0), children[w]);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << w << ": " << status;
  }
  ASSERT_EQ(report[0].size(), size_t{kRounds});
  ASSERT_EQ(report[1].size(), size_t{kRounds});
  for (int round = 0; round < kRounds; ++round) {
    const char a = report[0][round], b = report[1][round];
    EXPECT_EQ((a & kSaved) + (b & kSaved), kSaved) << round + 1;
    EXPECT_EQ((a & kCreated) + (b & kCreated), kCreated) << round + 1;
    EXPECT_TRUE(a & b & kRefusalsTold) << round + 1;
    EXPECT_TRUE(a & b & kStoredWhole) << round + 1;
  }
  EXPECT_EQ(Rows("SELECT count(*) FROM QVRechnungsansatz"), (Table{{std::to_string(3 * (kRounds + 1))}}));
}

QV_INSTANTIATE_FOR_BACK_ENDS(TwoWorkstationsTest);

TEST_P(EngineBackEndsTest, IncidentalCostsAndDaySheetHoursAreReadFromTheOrder) {
  RunOnBackEnd(R"(INSERT INTO QVNebenkostengruppe (ID, Name, Positionsnr_Rechnung) VALUES (3, 'Material', 'G3'))");
  RunOnBackEnd(R"(INSERT INTO QVNebenkostenart (ID, "#Nebenkostengruppe", Name, Positionsnr_Rechnung) VALUES
                  (7, NULL, 'Kopien', 'K1'), (8, 3, 'Papier', 'K8'))");
  RunOnBackEnd(R"(INSERT INTO QVNebenkosten ("#Auftrag", Datum, abgerechnet, "#Nebenkostenart", "#Abrechnungsart",
                  Anzahl, Betrag, Text) VALUES (11, '2024-03-01', 0, 7, 0, 2, 10, NULL),
                  (13, '2024-03-02', 0, 8, 1, 1, 5, NULL), (13, '2024-03-03', 0, 256, 0, 1, 4.2, 'Porto'),
                  (11, '2024-03-04', 1, 7, 0, 1, 99, NULL))");
  descriptor.parameters.incidentalCostSwitch = 1;
  SetKopfAbschnittVon(0);
  SetKopfAbschnittBis(1);
  CNekoListe liste;
  liste.LoadNebenkosten(false);
  ASSERT_EQ(liste.Items().size(), 3u);
  EXPECT_EQ(liste.Items()[0].anzahl, 200);
  EXPECT_EQ(liste.Items()[1].name, "Material");
  EXPECT_EQ(liste.Items()[1].artName, "Papier");
  EXPECT_EQ(liste.Items()[2].name, "Porto");
  EXPECT_EQ(liste.Items()[2].betrag.GetAmount(), 420);

  descriptor.parameters.timeRounding = {2, 25, 25, 1};
  RunOnBackEnd("INSERT INTO QVMitarbeitergruppe (ID, Kurzname, Name) VALUES (1, 'BUE', 'Buero')");
  RunOnBackEnd(R"(INSERT INTO QVMitarbeiter (ID, "#Mitarbeitergruppe") VALUES (7, 1))");
  RunOnBackEnd(R"(INSERT INTO "QVTätigkeitsart" (ID, Kurzname, aussen, besonders) VALUES
                  (1, 'AU', 1, 0), (2, 'IN', 0, 0))"_cp);
  RunOnBackEnd("INSERT INTO QVParameter (Name, Wert) VALUES ('Datenversion', '143')");
  RunOnBackEnd(R"(INSERT INTO QVTagezeile ("#Auftrag", Datum, abgerechnet, "#Mitarbeiter", "Soll#Dauer",
                  "#Tätigkeitsart") VALUES (13, '2024-04-02', 0, 7, 0.10, 1), (13, '2024-04-03', 0, 7, 0.30, 2),
                  (13, '2024-05-02', 0, 7, 1.00, 2))"_cp);
  InitZeitDaten();
  ResetMitarbeitergruppen();
  ParseMitarbeitergruppe("MA/I=Meister;;60.00;0;BUE");
  ParseMitarbeitergruppe("MA/A=Meister;;60.00;0;BUE");
  CDatum von, bis;
  SetKopfAbrechnenVon(von.Make(1, 4, 2024));
  SetKopfAbrechnenBis(bis.Make(30, 4, 2024));
  ReadStundenAusTagebuechern(1);
  EXPECT_EQ(GetMitarbeitergruppeStunden("MA", 1), 25);
  EXPECT_EQ(GetMitarbeitergruppeStunden("MA", 0), 50);
  FreeZeitDaten();
}

QV_INSTANTIATE_FOR_BACK_ENDS(EngineBackEndsTest);

}  // namespace
}  // namespace qv::test
