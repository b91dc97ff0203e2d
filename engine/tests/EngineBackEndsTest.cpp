// The engine's database work run as one table over both back ends: the calculation
// store, the order context, incidental costs, day-sheet hours and the advances offered.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/ByteOrder.h"
#include "base/PathList.h"
#include "data/DebugLog.h"
#include "data/SqlCursor.h"
#include "engine/Kostentraeger.h"
#include "engine/NekoListe.h"
#include "engine/RechAnsatz.h"
#include "engine/VzaRecord.h"
#include "engine/ZeitDaten.h"
#include "engine/tests/EngineBackEnds.h"
#include "platform/runtime/Literal.h"
#include "platform/runtime/tests/TestSupport.h"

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
  void StoreAnsatz(int32_t nummer, int16_t kind, uint16_t date) {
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

// Order numbers are text, digits too: "1002" finds its row and not "01002"; a number no
// row has is reported once and keeps the order selected.
TEST_P(EngineBackEndsTest, AnOrderNumberOfDigitsIsFoundAsTextAndAnUnknownOneKeepsTheOrder) {
  RunOnBackEnd(R"(INSERT INTO QVAuftrag (ID, Nummer, Objekt, Abschnitt) VALUES
                  (21, '01002', 'Scheune', 0), (22, '1002', 'Garage', 0))");
  RunOnBackEnd(R"(INSERT INTO QVVorgang ("#Auftrag", "#Vorgangsart", Datum) VALUES (22, 1, '2018-03-01'))");
  box.calls.clear();
  EXPECT_EQ(kontext.SetAuftrag("1003"), -1);
  EXPECT_EQ(Errors(), std::vector<std::string>{"Auftrag nicht vorhanden"});
  EXPECT_EQ(kontext.GetAuftragNummer(), "A-11");
  EXPECT_EQ(kontext.GetAuftragIdListe(), "11,13,12");

  ASSERT_EQ(kontext.SetAuftrag("1002"), 0);
  EXPECT_EQ(kontext.GetAuftragId(), 22);
  EXPECT_EQ(kontext.GetAuftragNummer(), "1002");
  EXPECT_EQ(kontext.GetObjekt(), "Garage");
  EXPECT_EQ(Errors().size(), 1u);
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
  StoreAnsatz(1, 9, 0xED92);
  ASSERT_TRUE(ansatz.Load(11, 1));
  CRechAnsatz elsewhere;
  ASSERT_TRUE(elsewhere.Load(11, 1));
  ASSERT_EQ(elsewhere.Delete(), 0);
  StoreAnsatz(1, 9, 0xED92);
  const Table stored = StoredBlocks();
  const Block line = Pattern(5);
  ansatz.PutBlock(9, 1, line.data(), line.size());
  EXPECT_EQ(ansatz.SaveChecked(), CRechAnsatz::SaveResult::kConflict);
  EXPECT_EQ(StoredBlocks(), stored);
}

// A delete checks the calculation it loaded as a save does: one saved or made anew
// elsewhere since is not deleted, nor is any calculation of the order when all of them
// are deleted; the user reads which, and the store keeps what it showed.
TEST_P(EngineBackEndsTest, ADeleteOfACalculationChangedOrMadeAnewElsewhereDeletesNothing) {
  const Block line = Pattern(5);
  for (const bool madeAnew : {false, true}) {
    RunOnBackEnd("DELETE FROM QVRechnungsansatz");
    StoreAnsatz(1, 9, 0xED92);
    StoreAnsatz(2, 9, 0xED92);
    ASSERT_TRUE(ansatz.Load(11, 1));
    CRechAnsatz elsewhere;
    ASSERT_TRUE(elsewhere.Load(11, 1));
    if (madeAnew) {
      ASSERT_EQ(elsewhere.Delete(), 0);
      StoreAnsatz(1, 9, 0xED92);
    } else {
      elsewhere.PutBlock(9, 1, line.data(), line.size());
      ASSERT_TRUE(elsewhere.Save());
    }
    const Table stored = StoredBlocks();
    box.calls.clear();
    EXPECT_EQ(ansatz.Delete(), -1) << madeAnew;
    EXPECT_EQ(Errors(), std::vector<std::string>{std::string("Ansatz 1 des Auftrags A-11 wurde inzwischen an einem "
                                                             "anderen Arbeitsplatz gespeichert oder gelöscht. Der "
                                                             "Ansatz ist nicht gelöscht."_cp)});
    EXPECT_EQ(ansatz.DeleteAllOfOrder(), CRechAnsatz::DeleteResult::kConflict);
    EXPECT_EQ(StoredBlocks(), stored);
    EXPECT_EQ(ansatz.GetNummer(), 1);
  }
  // Loaded again, it goes, and the other stays.
  ASSERT_TRUE(ansatz.Load(11, 1));
  EXPECT_EQ(ansatz.Delete(), 0);
  EXPECT_EQ(Rows("SELECT DISTINCT Ansatznr FROM QVRechnungsansatz"), (Table{{"2"}}));
}

// Row ids past 32 bits (another order's row moves the counter there) are kept whole: a
// changed block is written and loads back. A block row that is gone when the save updates
// it (a writer that skips the check removed it) makes the save a conflict, never "saved".
TEST_P(EngineBackEndsTest, RowIdsPastThirtyTwoBitsAreKeptAndAnUpdateOfNoRowIsAConflict) {
  RunOnBackEnd(R"(INSERT INTO QVRechnungsansatz (ID, typ, Ansatznr, lfdNummer, "#Auftrag", Daten)
                  VALUES (4294967296, 0, 1, 0, 99, '0x'))");
  const Block first = Pattern(1), second = Pattern(2);
  ansatz.Load(11, 1);
  ansatz.PutBlock(0, 0, first.data(), first.size());
  ansatz.PutBlock(9, 1, first.data(), first.size());
  ASSERT_TRUE(ansatz.Save());
  EXPECT_EQ(Rows(R"(SELECT count(*) FROM QVRechnungsansatz WHERE "#Auftrag" = 11 AND ID > 4294967296)"),
            (Table{{"2"}}));
  ansatz.PutBlock(9, 1, second.data(), second.size());
  ASSERT_TRUE(ansatz.Save());
  CRechAnsatz loaded;
  ASSERT_TRUE(loaded.Load(11, 1));
  ASSERT_NE(loaded.GetBlock(9, 1, nullptr, 0), nullptr);
  EXPECT_TRUE(std::equal(second.begin(), second.end(), loaded.GetBlock(9, 1, nullptr, 0)));

  RunOnBackEnd("DELETE FROM QVRechnungsansatz WHERE typ = 9");
  const Table stored = StoredBlocks();
  loaded.PutBlock(9, 1, first.data(), first.size());
  EXPECT_EQ(loaded.SaveChecked(), CRechAnsatz::SaveResult::kConflict);
  EXPECT_EQ(StoredBlocks(), stored);
  EXPECT_TRUE(loaded.IsModified());
}

// Rows without a block type or serial (an older program's) are no blocks: the load passes
// them over and notes each in the debug log, and the calculation saves and loads back
// (read as 0, the first posed as the header and the second repeated it).
TEST_P(EngineBackEndsTest, RowsWithoutATypeOrSerialAreNotLoadedAndTheCalculationStaysSavable) {
  StoreAnsatz(1, 9, 0xED92);
  RunOnBackEnd(R"(INSERT INTO QVRechnungsansatz (ID, typ, Ansatznr, lfdNummer, "#Auftrag", Daten) VALUES
                  (501, NULL, 1, 0, 11, '0x01'), (502, 0, 1, NULL, 11, '0x02'), (503, 9, 1, NULL, 11, '0x03'))");
  settings["DEBUG"] = "J";
  settings["DATENPFAD"] = folder.Path();
  SetDataPath("");
  ForgetDebugSwitchForTests();
  const bool loadedFirst = ansatz.Load(11, 1);
  ForgetDebugSwitchForTests();
  SetDataPath("");
  ASSERT_TRUE(loadedFirst);
  EXPECT_EQ(ansatz.GetBlockKeys(), (std::vector<std::pair<int32_t, int32_t>>{{0, 0}}));
  const std::string log = ReadBytes(folder.Path("QVDebug.txt"));
  for (const char* id : {"501", "502", "503"})
    EXPECT_NE(log.find(std::string("QVRechnungsansatz: row ") + id +
                       " (order id 11, calculation 1) has no block type or serial and was not loaded"),
              std::string::npos)
        << log;

  for (const int seed : {4, 6}) {
    const Block line = Pattern(static_cast<uint8_t>(seed));
    ansatz.PutBlock(9, 1, line.data(), line.size());
    ASSERT_TRUE(ansatz.Save()) << seed;
    CRechAnsatz loaded;
    ASSERT_TRUE(loaded.Load(11, 1));
    ASSERT_NE(loaded.GetBlock(9, 1, nullptr, 0), nullptr);
    EXPECT_TRUE(std::equal(line.begin(), line.end(), loaded.GetBlock(9, 1, nullptr, 0)));
  }
}

TEST_P(EngineBackEndsTest, CalculationNumbersCopiesAndDeletionPerEdition) {
  EXPECT_EQ(CRechAnsatz::FindNumberForEdition(11, RunningEdition()), 1);
  StoreAnsatz(1, 9, 0xE592);
  StoreAnsatz(2, 9, 0xDEB9);
  StoreAnsatz(4, 9, 0xD931);
  EXPECT_EQ(CRechAnsatz::FindNumberForEdition(11, RunningEdition()), 3);
  StoreAnsatz(4, 9, 0xED92);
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

// Workstations, each a process of its own with its own connection, go through the same
// rounds in step: they meet between the steps of a round, so that all of them load one
// stored state and then write it in their own way.
class WorkstationsTest : public EngineBackEndsTest {
 protected:
  static constexpr int kRounds = 200;
  static constexpr int kMostWorkstations = 3;

  // Workstation w signs every block it writes with its letter and the round.
  static Block Signed(int w, int round) {
    Block block{};
    block[0] = static_cast<uint8_t>('A' + w);
    StoreI32(block, 1, round);
    return block;
  }

  // Whether every block of the stored calculation is one workstation's of the round, and
  // its keys those given (the workstation's letter answers for it); nullopt when not whole.
  static std::optional<int> StoredWhole(int32_t nummer, int round,
                                        const std::function<std::vector<std::pair<int32_t, int32_t>>(int w)>& keys) {
    CRechAnsatz stored;
    if (!stored.Load(11, nummer) || stored.GetName().GetLength() != 1) return std::nullopt;
    const int w = stored.GetName()[0] - 'A';
    const Block block = Signed(w, round);
    if (stored.GetBlockKeys() != keys(w)) return std::nullopt;
    for (const auto& [type, serial] : stored.GetBlockKeys())
      if (!std::equal(block.begin(), block.end(), stored.GetBlock(type, serial, nullptr, 0))) return std::nullopt;
    return w;
  }

  // A save, and whether a refused one told the conflict.
  bool SaveTold(CRechAnsatz& store, bool& told) {
    box.calls.clear();
    const bool saved = store.Save();
    told = Told(saved, std::string(DescribeConflict(store))) && told;
    return saved;
  }

  // A delete, and whether a refused one told the conflict.
  bool DeleteTold(CRechAnsatz& store, bool& told) {
    box.calls.clear();
    const bool deleted = store.Delete() == 0;
    told = Told(deleted, std::string(DescribeDeleteConflict(store))) && told;
    return deleted;
  }

  // Whether a write was done or refused with the conflict; anything else the workstation
  // was told goes to its error output, for the failure's report.
  bool Told(bool done, const std::string& conflict) const {
    if (done || Errors() == std::vector<std::string>{conflict}) return true;
    for (const std::string& error : Errors()) std::fprintf(stderr, "workstation told: %s\n", error.c_str());
    return false;
  }

  // Runs `count` workstations, each calling `round` (w, round) for the rounds 1 to
  // kRounds; answers what each reported, the rounds' bytes one after the other.
  std::vector<std::string> RunWorkstations(int count, const std::function<std::string(int w, int round)>& round) {
    count_ = count;
    std::vector<std::array<int, 2>> reports(count);
    for (int w = 0; w < count; ++w) {
      EXPECT_EQ(pipe(reports[w].data()), 0);
      for (int other = 0; other < count; ++other) {
        if (other != w) {
          EXPECT_EQ(pipe(meeting_[w][other]), 0);
        }
      }
    }
    std::vector<pid_t> children(count);
    for (int w = 0; w < count; ++w) {
      children[w] = fork();
      EXPECT_GE(children[w], 0);
      if (children[w] == 0) Workstation(w, reports[w][1], round);
    }
    std::vector<std::string> reported(count);
    for (int w = 0; w < count; ++w) {
      close(reports[w][1]);
      char buffer[256];
      for (ssize_t got; (got = read(reports[w][0], buffer, sizeof buffer)) > 0;) reported[w].append(buffer, got);
      close(reports[w][0]);
    }
    for (int w = 0; w < count; ++w) {
      int status = -1;
      EXPECT_EQ(waitpid(children[w], &status, 0), children[w]);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << w << ": " << status;
    }
    return reported;
  }

  // Every workstation waits here for all the others.
  void Meet(int w) {
    char byte = 0;
    for (int other = 0; other < count_; ++other)
      if (other != w && write(meeting_[w][other][1], &byte, 1) != 1) _exit(4);
    for (int other = 0; other < count_; ++other)
      if (other != w && read(meeting_[other][w][0], &byte, 1) != 1) _exit(4);
  }

 private:
  // The rounds of workstation w in a child process; its reports go to `out`.
  [[noreturn]] void Workstation(int w, int out, const std::function<std::string(int w, int round)>& round) {
    alarm(600);
    const std::unique_ptr<DbSession> own = ConnectAgain();
    if (!own) _exit(2);
    // The rounds judge which write lands, not how long one waits for another's lock: a
    // loaded machine can keep a workstation waiting beyond the session's own 5 s, so here
    // it waits as long as the alarm above lets it.
    if (!own->Execute(GetParam() == BackEnd::Postgres ? "SET lock_timeout = 0" : "PRAGMA busy_timeout = 600000"))
      _exit(2);
    SetDbSessionForTests(own.get());
    for (int r = 1; r <= kRounds; ++r) {
      const std::string report = round(w, r);
      if (write(out, report.data(), report.size()) != static_cast<ssize_t>(report.size())) _exit(3);
    }
    _exit(0);
  }

  int count_ = 0;
  int meeting_[kMostWorkstations][kMostWorkstations][2] = {};  // [from][to]
};

// Two workstations both load calculation 1 of the order and a new calculation of the
// round's number, change them in their own way and save. Each save lands whole or is
// refused with the conflict message; since both loaded the same state, exactly one save
// of each calculation lands per round, and the stored calculation is exactly the one that did.
class TwoWorkstationsTest : public WorkstationsTest {
 protected:
  // What a workstation reports of each round.
  static constexpr char kSaved = 1, kCreated = 2, kRefusalsTold = 4, kStoredWhole = 8;

  // Workstation w changes line 9/1 and adds its own line 9/(2 + w), removing the other's.
  static void Change(CRechAnsatz& store, int w, int round) {
    const Block block = Signed(w, round);
    store.SetName(std::string(1, static_cast<char>('A' + w)).c_str());
    store.PutBlock(0, 0, block.data(), block.size());
    store.PutBlock(9, 1, block.data(), block.size());
    store.DeleteBlock(9, 3 - w, false);
    store.PutBlock(9, 2 + w, block.data(), block.size());
  }

  static bool StoredWhole(int32_t nummer, int round) {
    return WorkstationsTest::StoredWhole(nummer, round, [](int w) {
             return std::vector<std::pair<int32_t, int32_t>>{{0, 0}, {9, 1}, {9, 2 + w}};
           }).has_value();
  }

  std::string Round(int w, int round) {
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
    return std::string(1, report);
  }
};

TEST_P(TwoWorkstationsTest, EverySaveLandsWholeOrIsRefusedAndOneOfEachRoundLands) {
  const std::vector<std::string> report = RunWorkstations(2, [this](int w, int round) { return Round(w, round); });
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

// Three workstations load calculation 1 (or find none) and then, by turns, one saves its
// change, one deletes it and one deletes it and makes it anew from nothing. Each save and
// delete is checked against the state its workstation loaded, under the write lock, so of
// the writes of one loaded state exactly one lands: a delete never removes a change (or a
// calculation made anew) that its workstation did not see, and what is stored after the
// round is exactly the calculation the landed save wrote, or none after a landed delete.
class ThreeWorkstationsTest : public WorkstationsTest {
 protected:
  enum Role { kSaver, kDeleter, kRecreator };
  // What a workstation reports of each round: its first byte.
  static constexpr char kFound = 1, kSaveLanded = 2, kDeleteLanded = 4, kRefusalsTold = 8;
  // The second byte: who wrote the stored calculation in the round ('A' + w), kNone, or kMixed.
  static constexpr char kNone = '-', kMixed = '?';

  static Role RoleOf(int w, int round) { return static_cast<Role>((w + round) % 3); }

  // A tiny calculation: its header and one line, signed.
  static void Change(CRechAnsatz& store, int w, int round) {
    const Block block = Signed(w, round);
    store.SetName(std::string(1, static_cast<char>('A' + w)).c_str());
    store.PutBlock(0, 0, block.data(), block.size());
    store.PutBlock(9, 1, block.data(), block.size());
  }

  static char StoredBy(int round) {
    if (!CRechAnsatz().Load(11, 1)) return kNone;
    const std::optional<int> w = WorkstationsTest::StoredWhole(
        1, round, [](int) { return std::vector<std::pair<int32_t, int32_t>>{{0, 0}, {9, 1}}; });
    return w ? static_cast<char>('A' + *w) : kMixed;
  }

  std::string Round(int w, int round) {
    CRechAnsatz store;
    Meet(w);
    const bool found = store.Load(11, 1);
    Meet(w);
    bool told = true;
    char report = found ? kFound : 0;
    if (RoleOf(w, round) == kSaver) {
      Change(store, w, round);
      if (SaveTold(store, told)) report |= kSaveLanded;
    } else if (DeleteTold(store, told)) {
      report |= kDeleteLanded;
      if (RoleOf(w, round) == kRecreator && !store.Load(11, 1)) {
        Change(store, w, round);
        if (SaveTold(store, told)) report |= kSaveLanded;
      }
    }
    if (told) report |= kRefusalsTold;
    Meet(w);
    return {report, StoredBy(round)};
  }
};

TEST_P(ThreeWorkstationsTest, OfTheSavesAndDeletesOfOneLoadedStateExactlyOneLands) {
  const std::vector<std::string> report = RunWorkstations(3, [this](int w, int round) { return Round(w, round); });
  for (const std::string& each : report) ASSERT_EQ(each.size(), size_t{2 * kRounds});
  int deletes = 0;
  for (int round = 1; round <= kRounds; ++round) {
    char of[3] = {}, stored = 0;
    for (int w = 0; w < 3; ++w) {
      of[RoleOf(w, round)] = report[w][2 * (round - 1)];
      stored = report[w][2 * (round - 1) + 1];
      EXPECT_TRUE(of[RoleOf(w, round)] & kRefusalsTold) << round << " " << w;
    }
    const auto landed = [](char r, char what) { return (r & what) != 0 ? 1 : 0; };
    const bool found = of[kSaver] & kFound;
    EXPECT_TRUE(std::all_of(std::begin(of), std::end(of), [&](char r) { return ((r & kFound) != 0) == found; }))
        << round;
    if (found) {
      EXPECT_EQ(landed(of[kSaver], kSaveLanded) + landed(of[kDeleter], kDeleteLanded) +
                    landed(of[kRecreator], kDeleteLanded),
                1)
          << round;
      EXPECT_EQ(landed(of[kRecreator], kSaveLanded), landed(of[kRecreator], kDeleteLanded)) << round;
    } else {
      EXPECT_EQ(landed(of[kSaver], kSaveLanded) + landed(of[kRecreator], kSaveLanded), 1) << round;
    }
    // The stored calculation is the one whose save landed, whole, or none.
    char expected = kNone;
    for (int w = 0; w < 3; ++w)
      if (report[w][2 * (round - 1)] & kSaveLanded) expected = static_cast<char>('A' + w);
    EXPECT_EQ(stored, expected) << round;
    if (found && (landed(of[kDeleter], kDeleteLanded) || landed(of[kRecreator], kDeleteLanded))) ++deletes;
  }
  // The turns reached the case this is about: deletes of a stored calculation beside saves.
  EXPECT_GT(deletes, 0);
}

QV_INSTANTIATE_FOR_BACK_ENDS(ThreeWorkstationsTest);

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

// An advance whose claim and VAT (278.92 and 50.08) were cancelled by counter-bookings is
// not offered to a final invoice: SQLite keeps the amounts as REAL, so its sum is -1.4e-14,
// which is zero to the cent. The open advance beside it is offered with its amounts.
TEST_P(EngineBackEndsTest, AnAdvanceCancelledByCounterBookingsIsNotOffered) {
  RunOnBackEnd(R"(INSERT INTO QVVorgang (ID, "#Auftrag", "#Vorgangsart", Datum, Ende, Korrespondenznr, "#Adresse")
                  VALUES (301, 11, 3, '2024-01-10', NULL, 5001, 50), (302, 11, 3, '2024-01-20', NULL, 5002, 50))");
  RunOnBackEnd(R"(INSERT INTO QVRechnung (ID, Nummer, "#Vorgang", "#Auftrag") VALUES
                  (501, 5001, 301, 11), (502, 5002, 302, 11))");
  RunOnBackEnd(R"(INSERT INTO QVBuchung ("#Rechnung", "#Buchungsart", Betrag) VALUES
                  (501, 1, 278.92), (501, 3, 50.08), (501, 1, -278.92), (501, 3, -50.08),
                  (502, 1, 278.92), (502, 3, 50.08))");
  ASSERT_TRUE(SetKostentraeger(1, 50, 100));
  UpdateKostentraegerAnzahl();
  const VzaLoad loaded = LoadVza(1, 0, 0);
  FreeKostentraeger();
  ASSERT_EQ(loaded.shown.size(), 1u);
  EXPECT_EQ(loaded.shown[0].rechnungId, 502);
  EXPECT_EQ(loaded.shown[0].forderung, 27892);
  EXPECT_EQ(loaded.shown[0].ust, 5008);
  EXPECT_TRUE(loaded.creditedElsewhere.empty());
}

QV_INSTANTIATE_FOR_BACK_ENDS(EngineBackEndsTest);

}  // namespace
}  // namespace qv::test
