// A save of the calculation ended at each of its calls to the database, as when the
// process is killed there: what is stored afterwards, the incidental costs' invoice text
// included, is exactly what was stored before or exactly what the save writes.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "calc/tests/OfficeDatabase.h"
#include "data/tests/CursorTestSupport.h"
#include "engine/AnsatzBlocks.h"
#include "engine/AnsatzKopf.h"
#include "engine/NekoListe.h"
#include "engine/RechAnsatz.h"
#include "platform/runtime/Format.h"

namespace qv::test {
namespace {

using Rows = std::vector<std::vector<std::string>>;

class InterruptedSaveTest : public PipeTest {
 protected:
  void SetUp() override {
    PipeTest::SetUp();
    db.emplace();
    SetCurrentRechAnsatz(&ansatz);
    SetNekoListe(&nebenkosten);
  }
  void TearDown() override {
    SetNekoListe(nullptr);
    SetCurrentRechAnsatz(nullptr);
    db.reset();
    PipeTest::TearDown();
  }

  // The calculation, its blocks and the invoice texts as stored.
  Rows Stored(DbSession& session) {
    Rows rows;
    for (const char* sql : {"SELECT ID, typ, lfdNummer, Ansatzname, Daten, Version FROM QVRechnungsansatz ORDER BY ID",
                            "SELECT ID, \"#Auftrag\", Text FROM QVRechnungstext ORDER BY ID"}) {
      const auto result = session.Execute(sql);
      EXPECT_TRUE(result) << sql;
      if (result) rows.insert(rows.end(), result->rows.begin(), result->rows.end());
      rows.push_back({"--"});
    }
    return rows;
  }

  // Opens calculation 1 as the program does and edits it: a line changed, one removed,
  // a text added, trips entered and an incidental cost added.
  void LoadAndEdit() {
    std::array<uint8_t, kopf::kSize> kopf{};
    if (ansatz.Load(11, 1)) {
      ansatz.GetBlock(0, 0, kopf.data(), kopf.size());
      InitAnsatzKopf(kopf.data());
    } else {
      InitAnsatzKopf(nullptr);
    }
    nebenkosten.Items().clear();
    nebenkosten.LoadFromAnsatzText();
    const std::array<uint8_t, 3> line{9, 9, static_cast<uint8_t>(nebenkosten.Items().size())};
    ansatz.PutBlock(9, 1, line.data(), line.size());
    ansatz.DeleteBlock(9, 2, false);
    ansatz.PutBlock(109, static_cast<int32_t>(nebenkosten.Items().size()) + 1, line.data(), line.size());
    SetKopfFahrten(static_cast<int32_t>(nebenkosten.Items().size()) + 2);
    CNekoObject cost;
    cost.art = cost.schluessel = CNekoObject::kFreitext;
    cost.name = cost.artName = nebenkosten.Items().empty() ? "Porto" : "Kopien";
    cost.betrag = CBetrag(420);
    nebenkosten.Items().push_back(cost);
  }

  // The save in a process of its own, ended before (or right after) its call number
  // `call` reaches the database; true when the save ran to its end without reaching it.
  bool SaveEndedAt(const std::string& database, int call, bool afterTheCall) {
    const pid_t child = fork();
    if (child == 0) {
      std::vector<DbError> errors;
      const std::unique_ptr<SqliteSession> own = SqliteSession::Open(database, errors);
      if (!own) _exit(2);
      RecordingSession counting(*own);
      SetDbSessionForTests(&counting);
      LoadAndEdit();
      int calls = 0;
      const auto end = [&] {
        if (++calls == call) _exit(0);
      };
      (afterTheCall ? counting.afterCall : counting.beforeCall) = end;
      _exit(SaveAnsatz() ? 1 : 3);
    }
    int status = -1;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) <= 1) << status;
    return WIFEXITED(status) && WEXITSTATUS(status) == 1;
  }

  std::optional<OfficeDatabase> db;
  CRechAnsatz ansatz;
  CNekoListe nebenkosten;
};

TEST_F(InterruptedSaveTest, ASaveEndedAtAnyCallLeavesTheCalculationAndItsTextAsBeforeOrAsSaved) {
  namespace fs = std::filesystem;
  // A new calculation, then the same one changed: its text is inserted, then updated.
  std::string base = db->folder.Path("office.db");
  for (const char* step : {"new", "changed"}) {
    SCOPED_TRACE(step);
    const Rows before = Stored(*OpenSession(base));
    const std::string saved = db->folder.Path(std::string(step) + ".db");
    fs::copy_file(base, saved);
    ASSERT_TRUE(SaveEndedAt(saved, 0, false));
    const Rows after = Stored(*OpenSession(saved));
    ASSERT_NE(after, before);

    int endedBefore = 0, endedAfter = 0;
    for (const bool afterTheCall : {false, true}) {
      for (int call = 1;; ++call) {
        const std::string copy = db->folder.Path(Format("%s-%d%s.db", step, call, afterTheCall ? "-done" : ""));
        fs::copy_file(base, copy);
        const bool ran = SaveEndedAt(copy, call, afterTheCall);
        const Rows stored = Stored(*OpenSession(copy));
        EXPECT_TRUE(stored == before || stored == after) << "call " << call << (afterTheCall ? " done" : "");
        if (ran) break;
        endedBefore += stored == before;
        endedAfter += stored == after;
      }
    }
    // Only the end right after the commit leaves the saved state.
    EXPECT_EQ(endedAfter, 1);
    EXPECT_GT(endedBefore, 10);
    base = saved;
  }
}

}  // namespace
}  // namespace qv::test
