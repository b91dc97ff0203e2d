// Filing archives into an order's archive (host/ExchangeFiles), on SQLite: the leftovers
// of killed hosts that a host files at its start, and one booking into an order whose
// archive holds thousands of documents. The renames are counted through the filing's test
// hook (counter rename_calls, per iteration): one per archive, whatever the archive holds.
// Making the leftovers and the program's files, and clearing the archive afterwards, are
// not timed.

#include <fcntl.h>
#include <stdio.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>

#include "bench/BenchSupport.h"
#include "host/DocumentBooking.h"
#include "host/ExchangeFiles.h"
#include "host/tests/HostFixture.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

int leftovers = 1000;
int documents = 5000;
constexpr char kComputer[] = "PC01";
// A host that ended long ago: no process has this id, and it left no mark.
constexpr char kEndedHost[] = "999999999";

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The demo office, made once in a folder of the run, with the program's folder beside it;
// order id 1 holds `documents` document folders, order id 2 none.
struct Office {
  qv::test::TempDir dir;
  std::string data = dir.Path("data");
  std::string program = dir.Path("program");
  std::unique_ptr<qv::DbSession> db;
  bool made = false;

  Office() {
    std::string error;
    if (!qv::SetupOffice({data, QV_OFFICE_SCHEMA, QV_DEMO_SCRIPT, ""}, error)) return;
    fs::create_directories(data + "/dokumente/.neu");
    fs::create_directory(program);
    for (int n = 1; n <= documents; ++n) fs::create_directories(data + "/dokumente/1/" + std::to_string(n));
    db = qv::test::OpenSession(data + "/office.db");
    made = db != nullptr;
  }
  fs::path Aside() const { return data + "/dokumente/.neu"; }
};

Office& TheOffice() {
  static Office office;
  return office;
}

// Counts the renames of filing while it lives.
struct RenameCount {
  long calls = 0;
  RenameCount() {
    qv::FilingTestHooks().beforeRename = [this] { ++calls; };
  }
  ~RenameCount() { qv::FilingTestHooks().beforeRename = nullptr; }
};

// `leftovers` folders aside of order id 1, each holding a document; with `recorded` their
// hand-overs are recorded with them, as a booking that committed before its host was killed
// left them. Gives their names.
std::vector<std::string> MakeLeftovers(Office& office, bool recorded) {
  std::vector<std::string> names;
  if (recorded) office.db->Begin();
  for (int i = 0; i < leftovers; ++i) {
    const std::string kennung = qv::test::NewKennung();
    const std::string name = std::string(kComputer) + "." + kEndedHost + ".1." + kennung + ".abcdef";
    fs::create_directory(office.Aside() / name);
    qv::test::WriteBytes(office.Aside() / name / "rechnung", qv::test::ExchangeLine({"Rechnung", kennung}));
    if (recorded) office.db->Execute("INSERT INTO QVUebergabe (Kennung, Archiv) VALUES (?, ?)", {kennung, name});
    names.push_back(name);
  }
  if (recorded) office.db->Commit();
  return names;
}

// Removes the document folders above `keep` of the order's archive.
void ClearArchive(const Office& office, int order, int keep) {
  for (const auto& entry : fs::directory_iterator(office.data + "/dokumente/" + std::to_string(order)))
    if (std::stoi(entry.path().filename().string()) > keep) fs::remove_all(entry.path());
}

size_t Count(const fs::path& folder) {
  return static_cast<size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

// Leftovers filed by a host's start (FinishArchivesOfEndedHosts) into order id 1's
// archive, after its documents; they are removed from it afterwards.
void LeftoversOurs(benchmark::State& state) {
  Office& office = TheOffice();
  if (!office.made) return qv::bench::Fail(state, "the office was not made");
  long renames = 0;
  for (auto _ : state) {
    MakeLeftovers(office, true);
    std::ostringstream logText;
    qv::HostLog log(logText);
    const RenameCount count;
    const auto start = Clock::now();
    qv::FinishArchivesOfEndedHosts(office.data, kComputer, *office.db, log);
    state.SetIterationTime(SecondsSince(start));
    renames += count.calls;
    if (Count(office.data + "/dokumente/1") != static_cast<size_t>(documents + leftovers) || !fs::is_empty(office.Aside()))
      return qv::bench::Fail(state, "not every leftover was filed: " + logText.str());
    ClearArchive(office, 1, documents);
    office.db->Execute("DELETE FROM QVUebergabe");
  }
  state.counters["rename_calls"] = benchmark::Counter(static_cast<double>(renames), benchmark::Counter::kAvgIterations);
}

// The least any filing does: one rename of each folder to a number of its own.
void LeftoversBaseline(benchmark::State& state) {
  Office& office = TheOffice();
  if (!office.made) return qv::bench::Fail(state, "the office was not made");
  const fs::path order = office.data + "/dokumente/3";
  fs::create_directories(order);
  for (auto _ : state) {
    const std::vector<std::string> names = MakeLeftovers(office, false);
    const auto start = Clock::now();
    for (size_t n = 0; n < names.size(); ++n)
      if (renameat2(AT_FDCWD, (office.Aside() / names[n]).c_str(), AT_FDCWD, (order / std::to_string(n + 1)).c_str(),
                    RENAME_NOREPLACE) != 0)
        return qv::bench::Fail(state, "a rename failed");
    state.SetIterationTime(SecondsSince(start));
    ClearArchive(office, 3, 0);
  }
  state.counters["rename_calls"] = static_cast<double>(leftovers);
}

// One final invoice booked (BookHandedOverDocument: read, checked, written aside, recorded,
// filed) into the order's archive; its document folder is removed afterwards.
void BookInto(benchmark::State& state, int order, int documentsThere) {
  Office& office = TheOffice();
  if (!office.made) return qv::bench::Fail(state, "the office was not made");
  long renames = 0;
  for (auto _ : state) {
    qv::test::Document invoice;
    invoice.order = order;
    invoice.bookings = {{-1, 19.00}, {1, 100.00}};
    qv::test::WriteBytes(office.program + "/rechnung.PC01", qv::test::ExchangeLine({"Rechnung", invoice.kennung}));
    qv::test::WriteBytes(office.program + "/buchung.PC01", qv::test::BookingFileText(invoice));
    std::ostringstream logText;
    qv::HostLog log(logText);
    qv::HandedOverDocument document{office.program, kComputer, office.data};
    std::string refusal;
    const RenameCount count;
    const auto start = Clock::now();
    const bool booked = qv::BookHandedOverDocument(document, *office.db, log, refusal);
    state.SetIterationTime(SecondsSince(start));
    renames += count.calls;
    const fs::path filed = office.data + "/dokumente/" + std::to_string(order) + "/" + std::to_string(documentsThere + 1);
    if (!booked || !fs::is_directory(filed)) return qv::bench::Fail(state, "not booked and filed: " + logText.str());
    fs::remove_all(filed);
  }
  state.counters["rename_calls"] = benchmark::Counter(static_cast<double>(renames), benchmark::Counter::kAvgIterations);
}

void BookingOurs(benchmark::State& state) { BookInto(state, 1, documents); }
void BookingBaseline(benchmark::State& state) { BookInto(state, 2, 0); }

}  // namespace

int main(int argc, char** argv) {
  const bool smoke = qv::bench::TakeSmokeFlag(argc, argv);
  if (smoke) {
    leftovers = 10;
    documents = 50;
  }
  qv::bench::RegisterPair("filing, 1,000 leftovers", LeftoversOurs, LeftoversBaseline, smoke,
                          qv::bench::Timing::kManual);
  qv::bench::RegisterPair("booking into an order of 5,000 documents", BookingOurs, BookingBaseline, smoke,
                          qv::bench::Timing::kManual);
  return qv::bench::RunRegistered(argc, argv);
}
