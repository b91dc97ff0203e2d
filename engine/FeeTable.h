#pragma once
// The fee tables of an edition: up to 40 numbered tables of one or two dimensions, read
// from the fee-table file, with open-ended steps ("+50") expanded, and the lookup of a
// cell by one or two values, with interpolation, extrapolation past the last value, and
// the bounds of the band a value lies in.

#include <cstdint>
#include <string>
#include <vector>

class CStdioFile;

inline constexpr uint16_t kFeeNumber = 0x01;    // the entry is a number, else a text
inline constexpr uint16_t kFeeRelative = 0x02;  // written with a leading "+": a step
inline constexpr uint16_t kFeeStepCell = 0x04;  // where a relative row meets a relative column

inline constexpr uint16_t kAxisModeMask = 0x07;  // 1 "<", 2 "<=", 3 "i1" (x), 4 "i2" (y)
inline constexpr uint16_t kAxisMerge = 0x08;     // "ZX"/"ZY": bounds over equal cells
inline constexpr uint16_t kAxisU = 0x10;         // "UX"/"UY"

struct FeeEntry {
  double number = 0;
  std::string text;
  uint16_t flags = kFeeNumber;

  bool IsNumber() const { return flags & kFeeNumber; }
};

struct FeeAxis {
  uint16_t flags = 0;
  std::vector<FeeEntry> entries;
  // Set when read: the bounds in whole hundredths when none falls below the one before it
  // (an open-ended step left out), for a halving search; empty otherwise.
  std::vector<int64_t> ascendingBounds;
  // Set when read: the band each entry's own value lies in (before an open-ended step), as
  // an interpolation looks up the cells at the bounds of a band for every value.
  std::vector<int> entryBands;
};

struct FeeTable {
  int16_t number = 0;
  int16_t dimension = 0;
  FeeAxis x;
  FeeAxis y;
  std::vector<FeeEntry> cells;  // y count × x count, row by row
};

// Opens and reads the file; fatal "Fehler %d beim Öffnen von %s" (30187) when it cannot be
// opened, "Fehler %d beim Lesen von %s" (30189) after reading when errors were counted.
void LoadFeeTables(const std::string& path);
// Reads the tables of an open file, printing diagnostics to standard output; answers the
// number of errors. The tables are kept only when there was none.
int ReadFeeTables(CStdioFile& file, const std::string& name);
void FreeFeeTables();

// The run error "Tabelle %d nicht gefunden" (30188) for an unknown table.
const FeeTable& FindFeeTable(int number);
int GetTableDimension(int number);

struct FeeBounds {
  int xIndex = 0, yIndex = 0;
  double xLower = 0, xUpper = 0, yLower = 0, yUpper = 0;
};

// The cell for x and y (y = 0 for a one-dimensional table); interpolated results are
// numbers. While the script variables exist, x and y are stored into them first. Lookup
// errors are run errors (30369).
FeeEntry R_TAB(int number, double x, double y, FeeBounds* bounds = nullptr);
