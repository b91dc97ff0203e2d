// The template engine: the preview of a calculation against the same fees computed by
// hand, loading the template, fee tables and installation file against reading their
// bytes and against parsing the fee tables' cells with std::from_chars, and fee-table
// lookups against the shortest lookup of the same table. The preview and the loading run
// on the benchmarks' own template and table and on a template and fee-table file at the
// format's limits; the loading also on the newest edition's demo files.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string_view>
#include <system_error>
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

// A template and fee tables, with the shape of the calculation the template adds up.
struct TemplateFiles {
  std::string rtx;
  std::string tables;
  int positions;
  int tableCount;
  int columns;
};

TemplateFiles OwnFiles(BenchOffice& office) {
  return {office.TemplatePath(), office.FeeTablePath(), positions, 1, qv::bench::kFeeColumns};
}

// The largest template and fee-table file the format allows: as many positions as a
// template of this shape may hold (575, in three groups: 580 blocks), 40 tables of 100
// rows × 60 columns (6,000 cells each).
TemplateFiles LargestFiles(BenchOffice& office) {
  const TemplateFiles files{office.FilePath("LARGEST.RTX"), office.FilePath("LARGEST.TAB"),
                            qv::bench::LargestTemplatePositions(),
                            qv::bench::kMaxFeeTables, qv::bench::kMaxFeeColumns};
  if (!std::filesystem::exists(files.rtx)) {
    qv::test::WriteBytes(files.rtx, qv::bench::MakeTemplate(files.positions, files.tableCount, files.columns));
    qv::test::WriteBytes(files.tables, qv::bench::MakeFeeTables(files.tableCount, files.columns));
  }
  return files;
}

// A fee table as plain arrays, looked up the shortest way: a binary search on each axis
// (every bound "<=") and linear interpolation between the rows around the value.
struct MinimalTable {
  std::vector<double> columns;
  std::vector<double> rows;
  std::vector<double> cells;  // row by row

  explicit MinimalTable(int number) {
    const FeeTable& table = FindFeeTable(number);
    for (const FeeEntry& x : table.x.entries) columns.push_back(x.number);
    for (const FeeEntry& y : table.y.entries) rows.push_back(y.number);
    for (const FeeEntry& cell : table.cells) cells.push_back(cell.number);
  }

  double Lookup(double x, double y) const {
    const size_t column = std::lower_bound(columns.begin(), columns.end(), x) - columns.begin();
    const size_t row = std::lower_bound(rows.begin(), rows.end(), y) - rows.begin();
    const double high = cells[row * columns.size() + column];
    if (row == 0) return high;
    const double low = cells[(row - 1) * columns.size() + column];
    return (y - rows[row - 1]) * (high - low) / (rows[row] - rows[row - 1]) + low;
  }
};

std::vector<MinimalTable> MinimalTables(int count) {
  std::vector<MinimalTable> tables;
  for (int t = 1; t <= count; ++t) tables.emplace_back(t);
  return tables;
}

void TemplateRunOurs(benchmark::State& state, const TemplateFiles& files) {
  BenchOffice& office = TheOffice();
  if (LoadRtxFileFrom(files.rtx) != 0) return qv::bench::Fail(state, "the template does not load");
  LoadFeeTables(files.tables);
  CString text;
  for (auto _ : state) {
    RenderAnsatzAnzeige(text);
    if (text.IsEmpty()) return qv::bench::Fail(state, "the preview is empty");
    benchmark::DoNotOptimize(text);
  }
  office.ReloadOwnFiles();
}

// The same fees by hand, each position's line and the total formatted into a string.
void TemplateRunBaseline(benchmark::State& state, const TemplateFiles& files) {
  BenchOffice& office = TheOffice();
  LoadFeeTables(files.tables);
  const std::vector<MinimalTable> tables = MinimalTables(files.tableCount);
  for (auto _ : state) {
    std::string text = "Vorschau\n";
    int64_t total = 0;
    for (int p = 1; p <= files.positions; ++p) {
      const MinimalTable& table = tables[qv::bench::PositionTable(p, files.tableCount) - 1];
      const int64_t cents =
          ToCents(table.Lookup(qv::bench::PositionColumn(p, files.columns), qv::bench::PositionValue(p)));
      total += cents;
      text += qv::Format("%-40s%12.2f\n", qv::Format("Position %d: Vermessung mit Grenzfeststellung", p),
                         static_cast<double>(cents) / 100);
    }
    text += qv::Format("%52.2f\n", static_cast<double>(total) / 100);
    benchmark::DoNotOptimize(text);
  }
  office.ReloadOwnFiles();
}

// The newest edition's demo template, fee tables and installation file when the build made
// them, else the office's own; the installation file is read from the office's program folder.
struct LoadedFiles {
  std::string rtx;
  std::string tables;
  std::string installation;
};

LoadedFiles DemoFiles(BenchOffice& office) {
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

LoadedFiles LargestLoadedFiles(BenchOffice& office) {
  const TemplateFiles largest = LargestFiles(office);
  return {largest.rtx, largest.tables, office.InstallationPath()};
}

void TemplateLoadOurs(benchmark::State& state, const LoadedFiles& files) {
  BenchOffice& office = TheOffice();
  for (auto _ : state) {
    if (LoadRtxFileFrom(files.rtx) != 0) return qv::bench::Fail(state, "the template does not load");
    LoadFeeTables(files.tables);
    if (LoadInstallationSection("GLOBAL") != 0) return qv::bench::Fail(state, "the installation file does not load");
  }
  // The other benchmarks run the office's own files.
  office.ReloadOwnFiles();
}

void TemplateLoadBaseline(benchmark::State& state, const LoadedFiles& files) {
  BenchOffice& office = TheOffice();
  std::string bytes;
  for (auto _ : state) {
    for (const std::string& path : {files.rtx, files.tables, files.installation}) {
      if (!qv::ReadFileBytes(path, bytes)) return qv::bench::Fail(state, "cannot read " + path);
      benchmark::DoNotOptimize(bytes);
    }
  }
  office.ReloadOwnFiles();
}

// The cells of a fee-table file as the shortest parser takes them: comment, head and rule
// lines skipped, every other line split at blanks and bars, each cell a number (an open
// step's "+" dropped) read by std::from_chars, else kept as text.
struct ParsedCells {
  std::vector<double> numbers;
  std::vector<std::string_view> texts;
};

void ParseCells(std::string_view bytes, ParsedCells& cells) {
  cells.numbers.clear();
  cells.texts.clear();
  while (!bytes.empty()) {
    const size_t end = std::min(bytes.find('\n'), bytes.size());
    std::string_view line = bytes.substr(0, end);
    bytes.remove_prefix(std::min(end + 1, bytes.size()));
    if (line.starts_with("//") || line.starts_with('*') || line.starts_with('-')) continue;
    while (!line.empty()) {
      const size_t start = line.find_first_not_of(" \t\r|");
      if (start == std::string_view::npos) break;
      line.remove_prefix(start);
      const std::string_view cell = line.substr(0, std::min(line.find_first_of(" \t\r|"), line.size()));
      line.remove_prefix(cell.size());
      const std::string_view digits = cell.starts_with('+') ? cell.substr(1) : cell;
      double number = 0;
      const auto [stop, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
      if (error == std::errc() && stop == digits.data() + digits.size()) cells.numbers.push_back(number);
      else cells.texts.push_back(cell);
    }
  }
}

// Reading the three files' bytes and parsing the fee tables' cells: the template and the
// installation file are only read.
void TemplateLoadParsing(benchmark::State& state, const LoadedFiles& files) {
  BenchOffice& office = TheOffice();
  std::string bytes;
  ParsedCells cells;
  for (auto _ : state) {
    for (const std::string& path : {files.rtx, files.installation}) {
      if (!qv::ReadFileBytes(path, bytes)) return qv::bench::Fail(state, "cannot read " + path);
      benchmark::DoNotOptimize(bytes);
    }
    if (!qv::ReadFileBytes(files.tables, bytes)) return qv::bench::Fail(state, "cannot read " + files.tables);
    ParseCells(bytes, cells);
    if (cells.numbers.empty()) return qv::bench::Fail(state, "no cell of " + files.tables + " is a number");
    benchmark::DoNotOptimize(cells);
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
  const MinimalTable table(1);
  // The same table and the same answers, or the comparison means nothing.
  for (const Lookup& lookup : asked)
    if (table.Lookup(lookup.column, lookup.value) != R_TAB(1, lookup.column, lookup.value).number)
      return qv::bench::Fail(state, qv::Format("the minimal lookup differs at %d, %.2f", lookup.column, lookup.value));
  for (auto _ : state) {
    double sum = 0;
    for (const Lookup& lookup : asked) sum += table.Lookup(lookup.column, lookup.value);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * asked.size()));
}

}  // namespace

int main(int argc, char** argv) {
  const bool smoke = qv::bench::TakeSmokeFlag(argc, argv);
  if (smoke) {
    // The largest files keep their size: the smoke run proves the reader takes them.
    positions = 5;
    lookups = 100;
  }
  using benchmark::State;
  qv::bench::RegisterPair(
      "template run, 200 positions", [](State& state) { TemplateRunOurs(state, OwnFiles(TheOffice())); },
      [](State& state) { TemplateRunBaseline(state, OwnFiles(TheOffice())); }, smoke);
  qv::bench::RegisterPair(
      "template run, largest files", [](State& state) { TemplateRunOurs(state, LargestFiles(TheOffice())); },
      [](State& state) { TemplateRunBaseline(state, LargestFiles(TheOffice())); }, smoke);
  qv::bench::RegisterPair(
      "template load, demo files", [](State& state) { TemplateLoadOurs(state, DemoFiles(TheOffice())); },
      [](State& state) { TemplateLoadBaseline(state, DemoFiles(TheOffice())); }, smoke);
  qv::bench::Register(
      "template load, demo files/cells parsed", [](State& state) { TemplateLoadParsing(state, DemoFiles(TheOffice())); },
      smoke);
  qv::bench::RegisterPair(
      "template load, largest files", [](State& state) { TemplateLoadOurs(state, LargestLoadedFiles(TheOffice())); },
      [](State& state) { TemplateLoadBaseline(state, LargestLoadedFiles(TheOffice())); }, smoke);
  qv::bench::Register(
      "template load, largest files/cells parsed",
      [](State& state) { TemplateLoadParsing(state, LargestLoadedFiles(TheOffice())); }, smoke);
  qv::bench::RegisterPair("fee-table lookup", FeeLookupOurs, FeeLookupBaseline, smoke);
  const int result = qv::bench::RunRegistered(argc, argv);
  Office().reset();
  return result;
}
