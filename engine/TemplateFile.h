#pragma once
// The template file: named positions made of output blocks, statements and an account
// expression, and the column layout ("EINTEILUNG"). Read once at start-up into a table
// sorted by name; only the positions' totals change afterwards.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/OutputSink.h"
#include "engine/ScriptServices.h"

// A position's flags (RtxPosition::flags), each set by its line in the template.
// "KONTO <account> CLEAR": the booking sets the account to the amount instead of adding it.
inline constexpr uint8_t kRtxKontoClear = 0x01;
inline constexpr uint8_t kRtxPrintAlways = 0x20;  // "PRINTALWAYS"
inline constexpr uint8_t kRtxSpezial = 0x40;      // "SPEZIAL"
inline constexpr uint8_t kRtxPrintNever = 0x80;   // "PRINTNEVER"
inline constexpr size_t kRtxNameMax = 19;

struct RtxPosition {
  std::string name;  // at most 19 characters, a keyword's in full
  std::array<std::optional<std::string>, kMaskCount> blocks;  // by output column (0 POS, 1 KOPF, ...)
  std::optional<std::string> vars;
  std::optional<std::string> konto;
  KeywordProvider provider;
  double total = 0;
  uint8_t flags = 0;
};

// Reads the template file of the environment (fatal "OPEN ERROR %d: %s" when it cannot be
// opened). Answers 0, or -1 after reporting a duplicate name or a POSITION line without one.
int LoadRtxFile();
// The same for a given file (local path).
int LoadRtxFileFrom(const std::string& path);
void FreeRtxFile();

size_t RtxPositionCount();
// The run error "Position %s nicht definiert" (not framed) when it is absent.
RtxPosition& FindRtxPosition(std::string_view name);
double GetPositionTotal(std::string_view name);
void SetPositionTotal(std::string_view name, double value);
void ResetPositionTotals();
