#pragma once
// The running edition's descriptor: which ordinance the program computes, and the
// callbacks through which the engine reaches the edition module. The edition installs its
// descriptor at start-up; the engine reads the fields below.

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

class CRechAnsatz;

struct FeeOrdinanceDescriptor {
  // Identity: the data files are named after the code and the date, and every calculation
  // records kind and date in its header.
  const char* stateCode = "";     // "HB"
  const char* stateName = "";     // "Bremen"
  int16_t ordinanceKind = 0;      // 9 in every edition
  uint16_t ordinanceDate = 0;     // packed date, 0xED92 for 18.12.2018
  int16_t maxPositions = 0;       // template positions, 580 in the newest edition

  struct Parameters {
    // Rounding of the hours read from the day sheets: flags (1 per day, 2 per period, 8
    // outside and inside together), outside unit, inside unit (hundredths of an hour),
    // reserved.
    std::array<uint16_t, 4> timeRounding{};
    // Set: the incidental-cost kinds 3 and 5 are kept out of the incidental-cost lines.
    int16_t incidentalCostSwitch = 0;
    // Called by the cost-bearer load for a calculation without bearer blocks, with
    // (-1, 0, null): the edition fills a new table.
    std::function<int(int code, int kind, char* text)> splitCallback;
    // Called by the calculation copy after the target took the source's blocks, before
    // it is saved, so the copy owns its own texts.
    std::function<void(CRechAnsatz& source, CRechAnsatz& target)> copyTextsCallback;
    // The edition's keyword table: the provider of a position name, or none. Asked before
    // the general table.
    std::function<std::function<bool(int index)>(std::string_view name)> keywordLookup;
  } parameters;
};

// The running edition's descriptor; null until the edition installs it.
const FeeOrdinanceDescriptor* GetFeeOrdinance();
void SetFeeOrdinance(const FeeOrdinanceDescriptor* descriptor);
