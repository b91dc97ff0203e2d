#include "engine/FeeTable.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string_view>

#include "base/ConfigLine.h"
#include "base/Fatal.h"
#include "engine/RunError.h"
#include "engine/ScriptVariable.h"
#include "platform/mfc/StdioFile.h"
#include "platform/runtime/CodePage.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Scan.h"

namespace {

constexpr DWORD kHelpFeeOpen = 30187;
constexpr DWORD kHelpFeeRead = 30189;
constexpr size_t kMaxTables = 40;
constexpr size_t kMaxColumns = 60;
constexpr size_t kMaxRows = 100;
constexpr size_t kMaxCells = 6000;
constexpr int kMaxMergeSteps = 1000;  // an open-ended axis whose cells stay equal ends somewhere
// Numbers of the file and lookup values are at most this large: their whole hundredths,
// the differences of two and the steps past an open end stay well inside 64 bits.
constexpr double kMaxTableValue = 1e15;

std::vector<FeeTable>& Tables() {
  static std::vector<FeeTable> tables;
  return tables;
}

// Comparisons on an axis use whole hundredths. Values are checked where they enter; an axis
// value computed far past an open end counts as the largest one.
int64_t Hundredths(double value) {
  return static_cast<int64_t>(std::clamp(value, -kMaxTableValue, kMaxTableValue) * 100 + 0.005);
}

bool InRange(double value) { return std::fabs(value) <= kMaxTableValue; }

bool IsRelative(const FeeEntry& entry) { return entry.flags & (kFeeRelative | kFeeStepCell); }

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && qv::EqualNoCase1252(text.substr(0, prefix.size()), prefix);
}

// The blank-separated tokens, as views into the text.
std::vector<std::string_view> SplitBlanks(std::string_view text) {
  std::vector<std::string_view> tokens;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    const size_t start = i;
    while (i < text.size() && text[i] != ' ') ++i;
    if (i > start) tokens.emplace_back(text.substr(start, i - start));
  }
  return tokens;
}

// A number with an optional sign, read as a prefix ("12a" is 12); "+" makes it relative.
// Anything else is a text, "_" standing for a blank.
FeeEntry ParseValueToken(std::string_view token) {
  FeeEntry entry;
  const size_t digit = token.empty() || (token[0] != '+' && token[0] != '-') ? 0 : 1;
  double value = 0;
  if (digit < token.size() && token[digit] >= '0' && token[digit] <= '9' &&
      qv::ScanNumber(token.substr(digit), value).ok) {
    entry.number = token[0] == '-' ? -value : value;
    entry.flags = kFeeNumber | (token[0] == '+' ? kFeeRelative : 0);
    return entry;
  }
  entry.flags = 0;
  entry.text = token;
  for (char& c : entry.text)
    if (c == '_') c = ' ';
  return entry;
}

enum class LineKind { Header, Separator, Row1D, Row2D, Column };

LineKind KindOf(std::string_view line) {
  if (StartsWithNoCase(line, "*tabelle")) return LineKind::Header;
  if (line.find_first_not_of("- ") == std::string_view::npos) return LineKind::Separator;
  if (line[0] == '|') return LineKind::Row1D;
  if (line[0] == ' ' && line.find('|') == std::string_view::npos) return LineKind::Column;
  return LineKind::Row2D;
}

class FeeReader {
 public:
  FeeReader(CStdioFile& file, std::string name) : file_(file), name_(std::move(name)) {}

  int Read() {
    std::optional<std::string> line = NextLine();
    while (line) {
      const LineKind kind = KindOf(*line);
      if (kind == LineKind::Header) {
        line = ReadTable(*line);
        continue;
      }
      if (kind == LineKind::Separator) Warning("\x9A" "berfl\x81ssige Trennzeile");
      else Error("Keine Tabelle Definiert");
      line = NextLine();
    }
    return errors_;
  }

  std::vector<FeeTable> TakeTables() { return std::move(tables_); }

 private:
  std::optional<std::string> NextLine() {
    CString& read = read_;  // its buffer is reused from line to line
    while (file_.ReadString(read)) {
      ++lineNumber_;
      TrimRightComment(read, true);
      const std::string_view text = read;
      if (text.find('\t') == std::string_view::npos) {
        if (!text.empty()) return std::string(text);
        continue;
      }
      std::string line;
      for (const char c : text) {
        if (c == '\t') line.append(8 - line.size() % 8, ' ');
        else line += c;
      }
      if (!line.empty()) return line;
    }
    return std::nullopt;
  }

  void Report(std::string_view kind, std::string_view message850) {
    const std::string message = qv::ConvertCodePage(message850, qv::CodePage::Cp850, qv::CodePage::Cp1252);
    const std::string text = qv::Format("%s (%u): %s: %s\n", name_, lineNumber_, kind, message);
    std::fputs(qv::Cp1252ToUtf8(text).c_str(), stdout);
    std::fflush(stdout);
  }
  void Error(std::string_view message850) {
    ++errors_;
    Report("Fehler", message850);
  }
  void Warning(std::string_view message850) { Report("Warnung", message850); }

  // A value token; a number beyond the tables' range is an error.
  FeeEntry Value(std::string_view token) {
    FeeEntry entry = ParseValueToken(token);
    if (entry.IsNumber() && !InRange(entry.number)) Error("Zahl zu gro\xE1");
    return entry;
  }

  // Skips the rest of an abandoned table: the next header line, or none.
  std::optional<std::string> Abandon() {
    std::optional<std::string> line;
    while ((line = NextLine()) && KindOf(*line) != LineKind::Header) {
    }
    return line;
  }

  // Reads one table from its header; answers the next line for the top level.
  std::optional<std::string> ReadTable(std::string_view header) {
    const std::vector<std::string_view> tokens = SplitBlanks(header.substr(8));
    if (tokens.empty()) {
      Error("Weitere Angaben fehlen");
      return Abandon();
    }
    FeeTable table;
    int64_t number = 0;
    const qv::ScanResult scanned = qv::ScanInteger(tokens[0], number);
    if (!scanned.ok || scanned.end != tokens[0].size() || number < INT16_MIN || number > INT16_MAX) {
      Error("Ung\x81ltige Tabellen-ID");
      return Abandon();
    }
    table.number = static_cast<int16_t>(number);
    int dimensions = 0;
    for (size_t i = 1; i < tokens.size(); ++i) {
      const std::string_view token = tokens[i];
      if (token == "<" || token == "<=") {
        const uint16_t mode = token == "<" ? 1 : 2;
        ++dimensions;
        if (dimensions == 1) table.x.flags = (table.x.flags & ~kAxisModeMask) | mode;
        else if (dimensions == 2) table.y.flags = (table.y.flags & ~kAxisModeMask) | mode;
      } else if (qv::EqualNoCase1252(token, "i1")) {
        table.x.flags = (table.x.flags & ~kAxisModeMask) | 3;
      } else if (qv::EqualNoCase1252(token, "i2")) {
        table.y.flags = (table.y.flags & ~kAxisModeMask) | 4;
      } else if (qv::EqualNoCase1252(token, "ZX")) {
        table.x.flags |= kAxisMerge;
      } else if (qv::EqualNoCase1252(token, "ZY")) {
        table.y.flags |= kAxisMerge;
      } else if (qv::EqualNoCase1252(token, "UX")) {
        table.x.flags |= kAxisU;
      } else if (qv::EqualNoCase1252(token, "UY")) {
        table.y.flags |= kAxisU;
      } else {
        Error("Syntaxfehler in Tabellendefinition");
        return Abandon();
      }
    }
    for (const FeeTable& other : tables_)
      if (other.number == table.number) Error("Tabellennummer doppelt definiert");
    if (dimensions != 1 && dimensions != 2) {
      Error("Falsche Tabellendimension");
      return Abandon();
    }
    table.dimension = static_cast<int16_t>(dimensions);
    if (dimensions == 1 && (table.y.flags & kAxisModeMask) == 4) {
      Warning("Keine y-Dimension, y-Interpolation ignoriert");
      table.y.flags &= ~kAxisModeMask;
    }
    if (tables_.size() >= kMaxTables) {
      Error("Zu viele Tabellen");
      return Abandon();
    }

    std::optional<std::string> line = NextLine();
    if (!line) {
      Error("vorzeitiges Dateiende");
      return line;
    }
    if (KindOf(*line) != LineKind::Column) {
      Error("Falsche Zeilenart");
      return Abandon();
    }
    if (!ReadAxis(*line, table.x.entries)) return Abandon();
    line = NextLine();
    if (!line) {
      Error("Vorzeitiges Dateiende");
      return line;
    }
    if (KindOf(*line) != LineKind::Separator) {
      Error("Falsche Zeilenart");
      return Abandon();
    }
    std::vector<std::vector<FeeEntry>> rows;
    if (dimensions == 1) {
      line = NextLine();
      if (!line) {
        Error("vorzeitiges Dateiende");
        return line;
      }
      if (KindOf(*line) != LineKind::Row1D) {
        Error("Keine eindimensionale Zeile");
        return Abandon();
      }
      table.y.entries.push_back(FeeEntry{});
      rows.push_back(ReadCells(std::string_view(*line).substr(1), table.x.entries, false, nullptr));
      line = NextLine();
    } else {
      while ((line = NextLine()) && (KindOf(*line) == LineKind::Row2D || KindOf(*line) == LineKind::Row1D)) {
        if (KindOf(*line) == LineKind::Row1D) {
          Error("Eindimensionale Zeile in zweidimensionaler Tabelle");
          return Abandon();
        }
        const size_t bar = line->find('|');
        if (bar == std::string::npos) {
          Error("| fehlt");
          continue;
        }
        if (rows.size() >= kMaxRows) {
          Error("Zu viele Zeilen");
          continue;
        }
        const std::vector<std::string_view> yTokens = SplitBlanks(std::string_view(*line).substr(0, bar));
        FeeEntry y = Value(yTokens.empty() ? std::string_view() : yTokens[0]);
        if (!y.IsNumber()) Error("konstante Zahl erwartet");
        const bool relative = y.flags & kFeeRelative;
        if (relative && rows.empty()) Error("Relative erste Zeile");
        if (relative && !table.y.entries.empty() && (table.y.entries.back().flags & kFeeRelative))
          Error("Aufeinanderfolgende relative Zeilen");
        table.y.entries.push_back(y);
        rows.push_back(ReadCells(std::string_view(*line).substr(bar + 1), table.x.entries, relative,
                                 rows.empty() ? nullptr : &rows.back()));
      }
    }
    if (rows.empty()) {
      Error("Keine zweidimensionale Zeile");
      return line;
    }
    if (rows.size() * table.x.entries.size() > kMaxCells) Error("Zu viele Eintr\x84ge");
    if (errors_ > 0) return line;
    // The open steps in the middle are expanded into the same store of 6000 cells.
    const std::vector<int64_t> xCounts = StepCounts(table.x.entries);
    const std::vector<int64_t> yCounts = StepCounts(table.y.entries);
    if (ExpandedSize(table.x.entries, xCounts) * ExpandedSize(table.y.entries, yCounts) > int64_t{kMaxCells}) {
      Error("Zu viele Eintr\x84ge");
      return line;
    }
    Expand(table, rows, xCounts, yCounts);
    tables_.push_back(std::move(table));
    return line;
  }

  bool ReadAxis(std::string_view line, std::vector<FeeEntry>& axis) {
    for (const std::string_view token : SplitBlanks(line)) {
      const FeeEntry entry = Value(token);
      if (!entry.IsNumber()) Error("konstante Zahl erwartet");
      const bool relative = entry.flags & kFeeRelative;
      if (relative && axis.empty()) Error("Relativer Wert in erster Spalte");
      if (relative && !axis.empty() && (axis.back().flags & kFeeRelative)) Error("Aufeinanderfolgende relative Werte");
      if (axis.size() >= kMaxColumns) {
        Error("Zu viele Eintr\x84ge");
        return false;
      }
      axis.push_back(entry);
    }
    return true;
  }

  std::vector<FeeEntry> ReadCells(std::string_view text, const std::vector<FeeEntry>& x, bool rowRelative,
                                  const std::vector<FeeEntry>* above) {
    // The first item is what stands directly after the bar; the cells follow.
    size_t i = 0;
    while (i < text.size() && text[i] != ' ') ++i;
    const std::vector<std::string_view> items = SplitBlanks(text.substr(i));
    std::vector<FeeEntry> cells(x.size());
    for (size_t c = 0; c < x.size(); ++c) {
      const bool columnRelative = x[c].flags & kFeeRelative;
      if (c >= items.size()) {
        if (above) cells[c] = (*above)[c];
        else Error("Leere Spalte in erster Tabellenzeile");
        continue;
      }
      const std::string_view item = items[c];
      if (item == "*") {
        if (c == 0) {
          Error("'*' nicht in erster Spalte erlaubt");
        } else if (c >= 2 && (x[c - 1].flags & kFeeRelative) && x[c - 1].number != 0) {
          const double steps = std::trunc((x[c].number - x[c - 2].number) / x[c - 1].number);
          cells[c].number = steps * cells[c - 1].number + cells[c - 2].number;
        } else {
          cells[c] = cells[c - 1];
        }
      } else if (columnRelative && rowRelative) {
        cells[c] = item == "!" ? FeeEntry{} : Value(item);
        cells[c].flags = kFeeNumber | kFeeStepCell;
      } else {
        cells[c] = Value(item);
        const bool relative = cells[c].flags & kFeeRelative;
        if ((columnRelative || rowRelative) && !relative) Error("Tabellenwert mu\xE1 relativ sein");
        if (!columnRelative && !rowRelative && relative) Error("Tabellenwert darf nicht relativ sein");
      }
    }
    return cells;
  }

  static bool IsMiddleStep(const std::vector<FeeEntry>& axis, size_t k) {
    return k > 0 && k + 1 < axis.size() && (axis[k].flags & kFeeRelative);
  }

  // How many entries a relative axis entry in the middle stands for: the steps from the
  // value before it that stay below the value after it.
  static std::vector<int64_t> StepCounts(const std::vector<FeeEntry>& axis) {
    std::vector<int64_t> counts(axis.size(), 0);
    for (size_t k = 1; k + 1 < axis.size(); ++k) {
      if (!(axis[k].flags & kFeeRelative)) continue;
      const int64_t step = Hundredths(axis[k].number);
      const int64_t from = Hundredths(axis[k - 1].number);
      const int64_t below = Hundredths(axis[k + 1].number);
      if (step > 0 && below > from) counts[k] = (below - from - 1) / step;
    }
    return counts;
  }

  // The entries of the axis once expanded, counted up to just past the cell limit.
  static int64_t ExpandedSize(const std::vector<FeeEntry>& axis, const std::vector<int64_t>& counts) {
    constexpr int64_t kPastLimit = kMaxCells + 1;
    int64_t size = 0;
    for (size_t k = 0; k < axis.size() && size < kPastLimit; ++k)
      size += IsMiddleStep(axis, k) ? std::min(counts[k], kPastLimit) : 1;
    return std::min(size, kPastLimit);
  }

  static std::vector<FeeEntry> ExpandAxis(const std::vector<FeeEntry>& axis, const std::vector<int64_t>& counts) {
    std::vector<FeeEntry> expanded;
    for (size_t k = 0; k < axis.size(); ++k) {
      if (!IsMiddleStep(axis, k)) {
        expanded.push_back(axis[k]);
        continue;
      }
      for (int64_t j = 1; j <= counts[k]; ++j) {
        FeeEntry entry = axis[k - 1];
        entry.number = axis[k - 1].number + j * axis[k].number;
        expanded.push_back(entry);
      }
    }
    return expanded;
  }

  // Appends the row with its open-ended steps expanded to the cells.
  static void AppendExpandedRow(std::vector<FeeEntry>& row, const std::vector<FeeEntry>& x,
                                const std::vector<int64_t>& counts, std::vector<FeeEntry>& cells) {
    for (size_t c = 0; c < row.size(); ++c) {
      if (!IsMiddleStep(x, c)) {
        cells.push_back(std::move(row[c]));
        continue;
      }
      for (int64_t j = 0; j < counts[c]; ++j) {
        FeeEntry next = cells.back();
        if (next.IsNumber() && row[c].IsNumber()) next.number += row[c].number;
        cells.push_back(std::move(next));
      }
    }
  }

  static void Expand(FeeTable& table, std::vector<std::vector<FeeEntry>>& rows, const std::vector<int64_t>& xCounts,
                     const std::vector<int64_t>& yCounts) {
    std::vector<std::vector<FeeEntry>> emitted;
    emitted.reserve(rows.size());
    for (size_t r = 0; r < rows.size(); ++r) {
      if (!IsMiddleStep(table.y.entries, r)) {
        emitted.push_back(std::move(rows[r]));
        continue;
      }
      for (int64_t j = 0; j < yCounts[r]; ++j) {
        std::vector<FeeEntry> next = emitted.back();
        for (size_t c = 0; c < next.size(); ++c)
          if (IsRelative(rows[r][c]) && next[c].IsNumber()) next[c].number += rows[r][c].number;
        emitted.push_back(std::move(next));
      }
    }
    table.cells.clear();
    for (std::vector<FeeEntry>& row : emitted) AppendExpandedRow(row, table.x.entries, xCounts, table.cells);
    table.x.entries = ExpandAxis(table.x.entries, xCounts);
    table.y.entries = ExpandAxis(table.y.entries, yCounts);
  }

  CStdioFile& file_;
  CString read_;
  std::string name_;
  unsigned lineNumber_ = 0;
  int errors_ = 0;
  std::vector<FeeTable> tables_;
};

[[noreturn]] void LookupError(std::string_view text) { ThrowRunError(kHelpTableLookup, text); }

bool LastIsRelative(const FeeAxis& axis) {
  return axis.entries.size() >= 2 && (axis.entries.back().flags & kFeeRelative);
}

// The index of the band X lies in; beyond the last entry of an open-ended axis it counts
// the steps past the entry before it.
int IndexOf(const FeeAxis& axis, double value) {
  const int n = static_cast<int>(axis.entries.size());
  const int mode = axis.flags & kAxisModeMask;
  const int64_t x = Hundredths(value);
  if (LastIsRelative(axis)) {
    const int64_t base = Hundredths(axis.entries[n - 2].number);
    const int64_t step = Hundredths(axis.entries[n - 1].number);
    if (mode == 1 ? x >= base : x > base) {
      const int64_t diff = x - base;
      int64_t k = step > 0 ? (diff + step - 1) / step : 0;
      if (mode == 1 && step > 0 && diff % step == 0) ++k;  // under "<" the band's own end belongs to the next
      return n - 1 + static_cast<int>(std::min<int64_t>(k, INT32_MAX - n));
    }
  }
  const int limit = LastIsRelative(axis) ? n - 1 : n;
  // Bounds that never fall let a halving search find the band the walk would find first;
  // it moves without branches, as random values defeat branch prediction.
  const std::vector<int64_t>& bounds = axis.ascendingBounds;
  if (!bounds.empty()) {
    // Under "<" a bound equal to X lies below it too: bound <= x is bound < x + 1.
    const int64_t key = mode == 1 ? x + 1 : x;
    const int64_t* base = bounds.data();
    size_t count = bounds.size();
    while (count > 1) {
      const size_t half = count / 2;
      base += static_cast<size_t>(base[half - 1] < key) * half;
      count -= half;
    }
    const int index = static_cast<int>(base - bounds.data()) + (*base < key ? 1 : 0);
    return index == limit ? n - 1 : index;
  }
  for (int i = 0; i < limit; ++i) {
    const int64_t entry = Hundredths(axis.entries[i].number);
    if (mode == 1 ? entry > x : entry >= x) return i;
  }
  return n - 1;
}

double AxisValue(const FeeAxis& axis, int index) {
  const int n = static_cast<int>(axis.entries.size());
  if (index < 0) return 0;
  if (LastIsRelative(axis) && index >= n - 1) return axis.entries[n - 2].number + (index - n + 1) * axis.entries[n - 1].number;
  return axis.entries[std::min(index, n - 1)].number;
}

// The band of the axis value at the index (a bound of a band), as IndexOf finds it.
int BandOfAxisValue(const FeeAxis& axis, int index) {
  if (index >= 0 && static_cast<size_t>(index) < axis.entryBands.size()) return axis.entryBands[index];
  return IndexOf(axis, AxisValue(axis, index));
}

void MarkAscending(FeeAxis& axis) {
  const size_t limit = LastIsRelative(axis) ? axis.entries.size() - 1 : axis.entries.size();
  axis.ascendingBounds.clear();
  for (size_t i = 0; i < limit; ++i) {
    const int64_t bound = Hundredths(axis.entries[i].number);
    if (i > 0 && bound < axis.ascendingBounds.back()) {
      axis.ascendingBounds.clear();
      return;
    }
    axis.ascendingBounds.push_back(bound);
  }
}

// The cell of the bands d and e: beyond the last entry of an open-ended axis its steps are
// added to the cell before; `entry` is the cell whose kind the result takes.
struct BandCell {
  const FeeEntry* entry;
  double number;
};

BandCell CellOfBands(const FeeTable& table, int d, int e) {
  const int nx = static_cast<int>(table.x.entries.size());
  const int ny = static_cast<int>(table.y.entries.size());
  const bool beyondX = LastIsRelative(table.x) && d >= nx - 1;
  const bool beyondY = LastIsRelative(table.y) && e >= ny - 1;
  auto cell = [&](int c, int r) -> const FeeEntry& { return table.cells.at(static_cast<size_t>(r) * nx + c); };
  if (!beyondX && !beyondY) {
    const FeeEntry& entry = cell(std::min(d, nx - 1), std::min(e, ny - 1));
    return {&entry, entry.number};
  }
  auto number = [&](int c, int r) {
    if (!cell(c, r).IsNumber()) LookupError("R_TAB: nur Zahlen erlaubt");
    return cell(c, r).number;
  };
  const double kx = d - (nx - 1);
  const double ky = e - (ny - 1);
  if (beyondX && !beyondY) {
    const int r = std::min(e, ny - 1);
    return {&cell(nx - 2, r), number(nx - 2, r) + kx * number(nx - 1, r)};
  }
  if (beyondY && !beyondX) {
    const int c = std::min(d, nx - 1);
    return {&cell(c, ny - 2), number(c, ny - 2) + ky * number(c, ny - 1)};
  }
  const double base = number(nx - 2, ny - 2);
  const double dx = number(nx - 1, ny - 2);
  const double dy = number(nx - 2, ny - 1);
  const double dxy = number(nx - 1, ny - 1);
  double result;
  if (table.x.flags & kAxisU) result = base + ky * dy + kx * dxy;
  else if (table.y.flags & kAxisU) result = base + kx * dx + ky * dxy;
  else result = base + kx * dx + ky * dy + kx * ky * dxy;
  return {&cell(nx - 2, ny - 2), result};
}

FeeEntry CellAt(const FeeTable& table, double x, double y) {
  const BandCell found = CellOfBands(table, IndexOf(table.x, x), IndexOf(table.y, y));
  FeeEntry result = *found.entry;
  result.number = found.number;
  return result;
}

double NumberOfBands(const FeeTable& table, int d, int e) {
  const BandCell found = CellOfBands(table, d, e);
  if (!found.entry->IsNumber()) LookupError("R_TAB: nur Zahlen erlaubt");
  return found.number;
}

// The value at a on the line through (b, d) and (c, e): a band's ends and the values of
// the cells found at them. Equal ends are found in one cell, so d is e: such a band of zero
// width (a value at or below a first axis value of 0, past two equal last values, or past
// an open end in steps of 0) answers that cell, and equal ends with two values, refused
// below, cannot arise from a table. Ends fall only where the axis does: below a negative
// first value (the first band starts at 0) or past values that fall.
double Interpolate(double a, double b, double d, double c, double e) {
  if (b == c && d == e) return d;
  if (b >= c) LookupError("R_TAB, Lin. Interpol.: Minimum gr\xF6\xDF" "er als Maximum");
  return (a - b) * (e - d) / (c - b) + d;
}

// The bounds of the band of the value on one axis; with the merge flag the neighbouring
// bands whose cells equal this one's are taken in.
void AxisBounds(const FeeTable& table, bool alongX, double x, double y, int index, double& lower, double& upper) {
  const FeeAxis& axis = alongX ? table.x : table.y;
  if (!(axis.flags & kAxisMerge)) {
    lower = AxisValue(axis, index - 1);
    upper = AxisValue(axis, index);
    return;
  }
  const bool strict = axis.flags & 1;  // "<" and "i1": a band's upper end belongs to the next band
  auto bandCell = [&](int band) {
    const double at = AxisValue(axis, strict ? band - 1 : band);
    const FeeEntry entry = alongX ? CellAt(table, at, y) : CellAt(table, x, at);
    if (!entry.IsNumber()) LookupError("Tabellengrenzen zusammenfassen:\nungeeignete Tabelle");
    return entry.number;
  };
  const double own = bandCell(index);
  const int last = LastIsRelative(axis) ? INT32_MAX - 1 : static_cast<int>(axis.entries.size()) - 1;
  int low = index;
  while (low > 0 && index - low < kMaxMergeSteps && bandCell(low - 1) == own) --low;
  int high = index;
  while (high < last && high - index < kMaxMergeSteps && bandCell(high + 1) == own) ++high;
  lower = AxisValue(axis, low - 1);
  upper = AxisValue(axis, high);
}

}  // namespace

int ReadFeeTables(CStdioFile& file, const std::string& name) {
  FeeReader reader(file, name);
  const int errors = reader.Read();
  if (errors > 0) return errors;
  Tables() = reader.TakeTables();
  for (FeeTable& table : Tables()) {
    for (FeeAxis* axis : {&table.x, &table.y}) {
      MarkAscending(*axis);
      const size_t bounds = LastIsRelative(*axis) ? axis->entries.size() - 1 : axis->entries.size();
      for (size_t i = 0; i < bounds; ++i) axis->entryBands.push_back(IndexOf(*axis, axis->entries[i].number));
    }
  }
  return 0;
}

void LoadFeeTables(const std::string& path) {
  FreeFeeTables();
  CStdioFile file;
  if (!file.Open(path.c_str(), CFile::modeRead)) FatalError(kHelpFeeOpen, "Fehler %d beim \xD6" "ffnen von %s", errno, path);
  const int errors = ReadFeeTables(file, path);
  if (errors > 0) FatalError(kHelpFeeRead, "Fehler %d beim Lesen von %s", errors, path);
}

void FreeFeeTables() { Tables() = {}; }

const FeeTable& FindFeeTable(int number) {
  for (const FeeTable& table : Tables())
    if (table.number == number) return table;
  ThrowRunError(kHelpTableMissing, qv::Format("Tabelle %d nicht gefunden", number));
}

int GetTableDimension(int number) { return FindFeeTable(number).dimension; }

FeeEntry R_TAB(int number, double x, double y, FeeBounds* bounds) {
  if (!InRange(x) || !InRange(y)) LookupError("R_TAB: Wert au\xDF" "erhalb des Zahlenbereichs");
  if (ScriptVariablesExist()) {
    SetScriptNumber('x', x);
    SetScriptNumber('y', y);
  }
  const FeeTable& table = FindFeeTable(number);
  const bool alongX = (table.x.flags & kAxisModeMask) == 3;
  const bool alongY = (table.y.flags & kAxisModeMask) == 4;
  // Each distinct value is searched once: a lookup with interpolation reads up to four cells.
  const int d = IndexOf(table.x, x);
  const int e = IndexOf(table.y, y);
  FeeEntry result;
  if (!alongX && !alongY) {
    const BandCell found = CellOfBands(table, d, e);
    result = *found.entry;
    result.number = found.number;
  } else {
    const double x1 = AxisValue(table.x, d - 1), x2 = AxisValue(table.x, d);
    const double y1 = AxisValue(table.y, e - 1), y2 = AxisValue(table.y, e);
    const int d1 = alongX ? BandOfAxisValue(table.x, d - 1) : d, d2 = alongX ? BandOfAxisValue(table.x, d) : d;
    const int e1 = alongY ? BandOfAxisValue(table.y, e - 1) : e, e2 = alongY ? BandOfAxisValue(table.y, e) : e;
    if (alongX && !alongY) {
      result.number = Interpolate(x, x1, NumberOfBands(table, d1, e), x2, NumberOfBands(table, d2, e));
    } else if (alongY && !alongX) {
      result.number = Interpolate(y, y1, NumberOfBands(table, d, e1), y2, NumberOfBands(table, d, e2));
    } else {
      const double p = Interpolate(x, x1, NumberOfBands(table, d1, e1), x2, NumberOfBands(table, d2, e1));
      const double q = Interpolate(x, x1, NumberOfBands(table, d1, e2), x2, NumberOfBands(table, d2, e2));
      result.number = Interpolate(y, y1, p, y2, q);
    }
  }
  if (bounds) {
    bounds->xIndex = d;
    bounds->yIndex = e;
    AxisBounds(table, true, x, y, bounds->xIndex, bounds->xLower, bounds->xUpper);
    AxisBounds(table, false, x, y, bounds->yIndex, bounds->yLower, bounds->yUpper);
  }
  return result;
}
