#pragma once
// The running edition's descriptor: which ordinance the program computes, and the
// callbacks through which the shell and the engine reach the edition module. Each edition
// keeps one as constant data and installs it at start-up. It is never stored, so pointers
// are native; the 16-bit fields stay 16-bit.

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "engine/KeywordTable.h"
#include "platform/win32/WindowTypes.h"

class CRechAnsatz;

// One item of the position menu: command 40100 + index runs the factory, which runs its
// dialog modally and answers 0. The menu ends at the first null caption; a null factory
// is skipped.
struct PositionMenuEntry {
  const char* caption = nullptr;
  std::function<int()> factory;
};

inline constexpr int kFirstPositionCommand = 40100;
inline constexpr std::size_t kPositionMenuSize = 14;

struct FeeOrdinanceDescriptor {
  // Identity: the data files are named after the code and the date, and every calculation
  // records kind and date in its header.
  const char* stateCode = "";  // "HB"
  const char* stateName = "";  // "Bremen"
  int16_t ordinanceKind = 0;   // index into the table of ordinance kinds, 9 in every edition
  uint16_t ordinanceDate = 0;  // packed date, 0xED92 for 18.12.2018

  struct Parameters;
  // Copies the parameter block to the destination and answers 0. Null: no ordinance is
  // present, and the program cannot start.
  std::function<int(Parameters& destination)> initCallback;

  int16_t maxPositions = 0;  // template positions, 580 in the newest edition
  uint8_t tz126Warning = 0;  // read by the parcel-division dialog

  struct Parameters {
    // Rounding of the hours read from the day sheets: flags (1 per day, 2 per period, 8
    // outside and inside together), outside unit, inside unit (hundredths of an hour),
    // reserved.
    std::array<uint16_t, 4> timeRounding{};
    std::array<PositionMenuEntry, kPositionMenuSize> positionMenu{};
    // Split kinds of the edition: code -3 copies the name of kind `kind` (3..6) into text;
    // code -1 sets up the default split of a new cost-bearer table; code i >= 1 answers the
    // share of bearer i under the kind (-1 invalid kind, -2 ends the walk).
    std::function<int(int code, int kind, char* text)> splitCallback;
    // Around every run of a template procedure (the preview and each document).
    std::function<void()> beforeScriptRun;
    // The edition's keyword entry of a position name, or null. Asked before the general
    // table.
    std::function<const KeywordEntry*(std::string_view name)> findKeyword;
    std::function<void()> afterScriptRun;
    // Null: the main frame has no command 40207.
    std::function<void(uint8_t document)> calcPrintHook;
    // Called after a position marked SPEZIAL has run, with its name and result in cents.
    std::function<void(std::string_view position, int result)> positionResultHook;
    int16_t lumpSumSwitch = 0;  // read by the lump-sum dialog
    // Set: the main form keeps the header's incidental-cost sums current, and the
    // incidental-cost kinds 3 and 5 are kept out of the incidental-cost lines.
    int16_t incidentalCostSwitch = 0;
    // Null: command 40123 runs the time-billing dialog.
    std::function<void()> timeBillingHook;
    // Called at the end of the main frame's creation.
    std::function<void()> menuHook;
    std::function<void(int command)> editionCommandHook;
    // The bitmap of a command's tool-bar button; 0 for a command without one.
    std::function<int(int command)> commandIdCallback;
    // Called after a document has been written.
    std::function<void()> afterDocumentHook;
    // Called by the calculation copy after the target took the source's blocks, before
    // it is saved, so the copy owns its own texts.
    std::function<void(CRechAnsatz& source, CRechAnsatz& target)> copyTextsCallback;
    // Called by the calculation loader after it has read a calculation's blocks.
    std::function<void(CRechAnsatz& ansatz)> loadedAnsatzHook;
    // The drop button of the special currency field; null opens no calculator.
    std::function<int(HWND field)> calculatorHook;
  } parameters;

  // Names of the edition's split kinds 3 to 6; an empty name is a kind not offered.
  std::array<const char*, 4> splitKindTexts{"", "", "", ""};
  // The edition's template keywords, strictly ascending by their bytes.
  std::span<const KeywordEntry> printProviders;
};

// The running edition's descriptor; null until the edition installs it.
const FeeOrdinanceDescriptor* GetFeeOrdinance();
void SetFeeOrdinance(const FeeOrdinanceDescriptor* descriptor);
