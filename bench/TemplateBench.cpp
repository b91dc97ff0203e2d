// The template engine: the preview of a calculation against the same fees computed by
// hand, loading the template, fee table and installation file against reading their
// bytes, and fee-table lookups against reading precomputed results.

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <vector>

#include "base/NumberFunctions.h"
#include "bench/BenchOffice.h"
#include "bench/BenchSupport.h"
#include "engine/DocumentWriter.h"
#include "engine/FeeTable.h"
#include "engine/InstallationFile.h"
#include "engine/TemplateFile.h"
#include "platform/runtime/Format.h"
#include "platform/system/FileBytes.h"

namespace {

using qv::bench::BenchOffice;

std::unique_ptr<BenchOffice>& Office() {
  static std::unique_ptr<BenchOffice> office;
  return office;
}

int positions = 200;
size_t lookups = 1 << 16;

BenchOffice& TheOffice() {
  if (!Office()) Office() = std::make_unique<BenchOffice>(positions, 1);
  return *Office();
}

// The fee table as plain arrays, for the hand-written computation.
struct PlainTable {
  std::vector<double> rows;
  std::vector<double> cells;  // row by row

  PlainTable() {
    const FeeTable& table = FindFeeTable(1);
    for (const FeeEntry& y : table.y.entries) rows.push_back(y.number);
    for (const FeeEntry& cell : table.cells) cells.push_back(cell.number);
  }
  double Cell(int column, int row) const {
    return row < 0 ? cells[column] : cells[static_cast<size_t>(row) * qv::bench::kFeeColumns + column];
  }
  // Linear interpolation between the rows around the value.
  double Lookup(int column, double value) const {
    size_t row = 0;
    while (row + 1 < rows.size() && rows[row] < value) ++row;
    const double lower = row == 0 ? 0 : rows[row - 1];
    const double low = Cell(column, static_cast<int>(row) - 1), high = Cell(column, static_cast<int>(row));
    return (value - lower) * (high - low) / (rows[row] - lower) + low;
  }
};

void TemplateRunOurs(benchmark::State& state) {
  TheOffice();
  CString text;
  for (auto _ : state) {
    RenderAnsatzAnzeige(text);
    if (text.IsEmpty()) return qv::bench::Fail(state, "the preview is empty");
    benchmark::DoNotOptimize(text);
  }
}

void TemplateRunBaseline(benchmark::State& state) {
  TheOffice();
  const PlainTable table;
  for (auto _ : state) {
    std::string text = "Vorschau\n";
    int64_t total = 0;
    for (int p = 1; p <= positions; ++p) {
      const int64_t cents = ToCents(table.Lookup(p % qv::bench::kFeeColumns, qv::bench::PositionValue(p)));
      total += cents;
      text += qv::Format("%-40s%12.2f\n", qv::Format("Position %d: Vermessung mit Grenzfeststellung", p),
                         static_cast<double>(cents) / 100);
    }
    text += qv::Format("%52.2f\n", static_cast<double>(total) / 100);
    benchmark::DoNotOptimize(text);
  }
}

// The newest edition's demo template, fee tables and installation file when the build made
// them, else the office's own; the installation file is read from the office's program folder.
struct LoadedFiles {
  std::string rtx;
  std::string tables;
  std::string installation;
};

LoadedFiles FilesToLoad(BenchOffice& office) {
  LoadedFiles files{office.TemplatePath(), office.FeeTablePath(), office.InstallationPath()};
#ifdef QV_DEMO_FOLDER
  const std::string demo = QV_DEMO_FOLDER;
  if (std::filesystem::exists(demo + "/rechnung/QVHB1218.RTX")) {
    files.rtx = demo + "/rechnung/QVHB1218.RTX";
    files.tables = demo + "/rechnung/QVHB1218.TSF";
    std::filesystem::copy_file(demo + "/install/QVHB1218.INI", files.installation,
                               std::filesystem::copy_options::overwrite_existing);
  }
#endif
  return files;
}

void TemplateLoadOurs(benchmark::State& state) {
  BenchOffice& office = TheOffice();
  const LoadedFiles files = FilesToLoad(office);
  for (auto _ : state) {
    if (LoadRtxFileFrom(files.rtx) != 0) return qv::bench::Fail(state, "the template does not load");
    LoadFeeTables(files.tables);
    if (LoadInstallationSection("GLOBAL") != 0) return qv::bench::Fail(state, "the installation file does not load");
  }
  // The other benchmarks run the office's own files.
  office.ReloadOwnFiles();
}

void TemplateLoadBaseline(benchmark::State& state) {
  BenchOffice& office = TheOffice();
  const LoadedFiles files = FilesToLoad(office);
  std::string bytes;
  for (auto _ : state) {
    for (const std::string& path : {files.rtx, files.tables, files.installation}) {
      if (!qv::ReadFileBytes(path, bytes)) return qv::bench::Fail(state, "cannot read " + path);
      benchmark::DoNotOptimize(bytes);
    }
  }
  office.ReloadOwnFiles();
}

struct Lookup {
  int column;
  double value;
};

std::vector<Lookup> RandomLookups() {
  std::mt19937 random(37);
  std::uniform_int_distribution<int> column(1, qv::bench::kFeeColumns);
  std::uniform_real_distribution<double> value(1000, qv::bench::kFeeRows * 1000);
  std::vector<Lookup> found(lookups);
  for (Lookup& lookup : found) lookup = {column(random), std::round(value(random) * 100) / 100};
  return found;
}

void FeeLookupOurs(benchmark::State& state) {
  TheOffice();
  const std::vector<Lookup> asked = RandomLookups();
  for (auto _ : state) {
    double sum = 0;
    for (const Lookup& lookup : asked) sum += R_TAB(1, lookup.column, lookup.value).number;
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * asked.size()));
}

void FeeLookupBaseline(benchmark::State& state) {
  TheOffice();
  const std::vector<Lookup> asked = RandomLookups();
  std::vector<double> results;
  for (const Lookup& lookup : asked) results.push_back(R_TAB(1, lookup.column, lookup.value).number);
  std::vector<uint32_t> order(asked.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<uint32_t>(i);
  for (auto _ : state) {
    double sum = 0;
    for (const uint32_t i : order) sum += results[i];
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * asked.size()));
}

}  // namespace

int main(int argc, char** argv) {
  const bool smoke = qv::bench::TakeSmokeFlag(argc, argv);
  if (smoke) {
    positions = 5;
    lookups = 100;
  }
  qv::bench::RegisterPair("template run", TemplateRunOurs, TemplateRunBaseline, smoke);
  qv::bench::RegisterPair("template load", TemplateLoadOurs, TemplateLoadBaseline, smoke);
  qv::bench::RegisterPair("fee-table lookup", FeeLookupOurs, FeeLookupBaseline, smoke);
  const int result = qv::bench::RunRegistered(argc, argv);
  Office().reset();
  return result;
}
