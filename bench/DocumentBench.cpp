// The document run: one "DRUCKEN" document per cost bearer of a calculation, with its
// booking file, handed to a host that books at once; against a plain loop writing the
// same bytes to the same number of files. Also reports the run's peak resident size.

#include <fcntl.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "bench/BenchOffice.h"
#include "bench/BenchSupport.h"
#include "engine/DocumentWriter.h"

namespace {

using qv::bench::BenchOffice;

constexpr int kPositions = 20;
int bearers = 1300;

std::unique_ptr<BenchOffice>& Office() {
  static std::unique_ptr<BenchOffice> office;
  return office;
}

// Made once; the first run keeps every document's bytes for the baseline.
BenchOffice* TheOffice(benchmark::State& state) {
  if (Office()) return Office().get();
  Office() = std::make_unique<BenchOffice>(kPositions, bearers);
  qv::bench::BookingHost& host = Office()->host;
  host.keepBytes = true;
  for (int b = 1; b <= bearers; ++b) {
    if (WriteInvoiceForBearer(b, Office()->ShareSum(), false, 0, false) != b) {
      const std::vector<std::string> errors = Office()->ErrorTexts();
      qv::bench::Fail(state, "document not written: " + (errors.empty() ? std::string() : errors.back()));
      return nullptr;
    }
  }
  host.keepBytes = false;
  return Office().get();
}

bool WriteDocuments(BenchOffice& office) {
  for (int b = 1; b <= bearers; ++b)
    if (WriteInvoiceForBearer(b, office.ShareSum(), false, 0, false) != b) return false;
  return true;
}

// The system calls of one more run, outside the measurement, per document; counted once.
struct SystemCallCount {
  bool counted = false;
  std::optional<double> perDocument;

  void Report(benchmark::State& state, const std::function<void()>& run) {
    if (!counted) {
      counted = true;
      if (const std::optional<long> calls = qv::bench::CountSystemCalls(run))
        perDocument = static_cast<double>(*calls) / bearers;
    }
    if (perDocument) state.counters["system_calls_per_document"] = *perDocument;
  }
};

void DocumentRunOurs(benchmark::State& state) {
  BenchOffice* office = TheOffice(state);
  if (!office) return;
  for (auto _ : state)
    if (!WriteDocuments(*office)) return qv::bench::Fail(state, "a document was not written");
  state.counters["peak_rss_MiB"] = qv::bench::PeakRssMiB();
  static SystemCallCount calls;
  calls.Report(state, [&] { WriteDocuments(*office); });
}

// Made new like the program's files: truncating a file that holds data would make the
// file system flush it at its close.
bool WriteFile(const std::string& path, const std::string& bytes) {
  ::unlink(path.c_str());
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const bool written = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  return ::close(fd) == 0 && written;
}

bool WritePlainFiles(const qv::bench::BookingHost& host) {
  for (int b = 0; b < bearers; ++b) {
    if (!WriteFile(host.rechnung, host.documents[b]) || !WriteFile(host.buchung, host.bookings[b])) return false;
    ::unlink(host.buchung.c_str());
  }
  return true;
}

void DocumentRunBaseline(benchmark::State& state) {
  BenchOffice* office = TheOffice(state);
  if (!office) return;
  for (auto _ : state)
    if (!WritePlainFiles(office->host)) return qv::bench::Fail(state, "cannot write the baseline's files");
  static SystemCallCount calls;
  calls.Report(state, [&] { WritePlainFiles(office->host); });
}

}  // namespace

int main(int argc, char** argv) {
  const bool smoke = qv::bench::TakeSmokeFlag(argc, argv);
  if (smoke) bearers = 3;
  qv::bench::RegisterPair("document run, 1300 bearers", DocumentRunOurs, DocumentRunBaseline, smoke);
  const int result = qv::bench::RunRegistered(argc, argv);
  Office().reset();
  return result;
}
