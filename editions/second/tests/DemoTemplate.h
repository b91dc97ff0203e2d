#pragma once
// The installed demo template of an edition: it loads, and it has a position for every
// keyword of the edition and of the general table.

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "engine/FeeOrdinanceDescriptor.h"
#include "engine/GeneralKeywords.h"
#include "engine/OutputSink.h"
#include "engine/RunError.h"
#include "engine/TemplateFile.h"

namespace demo {

inline void ExpectEveryKeywordHasAPosition(const FeeOrdinanceDescriptor& descriptor, const std::string& file) {
  const FeeOrdinanceDescriptor* before = GetFeeOrdinance();
  SetFeeOrdinance(&descriptor);
  InitAusgabeMasken();
  ASSERT_EQ(LoadRtxFileFrom(std::string(QV_SHARE_FOLDER) + "/demo/rechnung/" + file), 0);
  std::vector<std::string> missing;
  for (const std::span<const KeywordEntry> table : {descriptor.printProviders, GeneralKeywordTable()}) {
    for (const KeywordEntry& entry : table) {
      try {
        if (!FindRtxPosition(entry.name).provider) missing.emplace_back(entry.name);
      } catch (const CScriptRunError&) {
        missing.emplace_back(entry.name);
      }
    }
  }
  EXPECT_EQ(missing, std::vector<std::string>{});
  FreeRtxFile();
  FreeAusgabeMasken();
  SetFeeOrdinance(before);
}

}  // namespace demo
