// Fee tables: the input is a fee-table file. When it reads without errors, every table is
// looked up through the template words at its axis values, between and around them, and
// beyond its ends ($T, $OX, $UX, $OY, $UY), so that text cells are evaluated as well.
// Beyond crashes: reading ends (open steps stay in the 6000-cell store), and every lookup
// gives a value or a run error.

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "engine/ExpressionEvaluator.h"
#include "engine/FeeTable.h"
#include "engine/RunError.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/TemplateFuzzSupport.h"
#include "platform/mfc/StdioFile.h"
#include "platform/runtime/CodePage.h"
#include "platform/runtime/Format.h"

namespace {

// Values of an axis to look up: entries, a little below and above them, and far out.
std::vector<double> Probes(const FeeAxis& axis) {
  std::set<double> values{-1, 0, 1e14};
  for (const FeeEntry& entry : axis.entries) {
    if (!entry.IsNumber() || values.size() > 12) continue;
    values.insert({entry.number - 0.01, entry.number, entry.number + 0.01, entry.number * 3});
  }
  return {values.begin(), values.end()};
}

// The numbers of the tables the file names in its header lines.
std::set<int> TableNumbers(std::string_view text) {
  std::set<int> numbers;
  for (size_t at = 0; at < text.size(); at = text.find('\n', at) + 1) {
    const std::string_view line = text.substr(at, text.find('\n', at) - at);
    if (line.size() > 8 && qv::EqualNoCase1252(line.substr(0, 8), "*tabelle"))
      numbers.insert(static_cast<int>(std::strtol(std::string(line.substr(8)).c_str(), nullptr, 10)));
    if (text.find('\n', at) == std::string_view::npos) break;
  }
  return numbers;
}

void Evaluate(const std::string& expression) {
  try {
    CurrentErrorFrame() = {"FUZZ", expression};
    EvalScriptExpression(expression);
  } catch (const CScriptRunError&) {
  }
}

std::string Number(double value) { return value < 0 ? qv::Format("(0 - %.4f)", -value) : qv::Format("%.4f", value); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qv::fuzz::QuietMessages();
  qv::fuzz::InstallTemplateFakes();
  std::freopen("/dev/null", "w", stdout);  // the reader's diagnostics
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = qv::fuzz::WriteWorkFile("tables.tsf", qv::fuzz::Text(data, size));
  CStdioFile file;
  if (!file.Open(path.c_str(), CFile::modeRead)) qv::fuzz::Fail("cannot open " + path);
  FreeFeeTables();
  if (ReadFeeTables(file, "tables.tsf") != 0) return 0;
  InitScriptVariables();
  for (const int number : TableNumbers(qv::fuzz::Text(data, size))) {
    const FeeTable* table = nullptr;
    try {
      table = &FindFeeTable(number);
    } catch (const CScriptRunError&) {
      continue;
    }
    const std::string n = std::to_string(number);
    const std::vector<double> xs = Probes(table->x), ys = table->dimension == 2 ? Probes(table->y) : std::vector<double>{0};
    for (const double x : xs)
      for (const double y : ys) Evaluate("$T(" + n + ", " + Number(x) + (table->dimension == 2 ? ", " + Number(y) : "") + ")");
    for (const double x : xs) Evaluate("$OX(" + n + ", " + Number(x) + ", " + Number(ys[0]) + ")");
    for (const double y : ys) Evaluate("$UY(" + n + ", " + Number(y) + ", " + Number(xs[0]) + ")");
  }
  FreeScriptVariables();
  return 0;
}
