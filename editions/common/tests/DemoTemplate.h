#pragma once
// The installed demo template of an edition: it loads, and it has a position for every
// keyword of the edition and of the general table.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editions/common/tests/KeywordCoverage.h"
#include "engine/FeeOrdinanceDescriptor.h"
#include "engine/OutputSink.h"
#include "engine/TemplateFile.h"

namespace qv::test::demo {

inline void ExpectEveryKeywordHasAPosition(const FeeOrdinanceDescriptor& descriptor, const std::string& file) {
  const FeeOrdinanceDescriptor* before = GetFeeOrdinance();
  SetFeeOrdinance(&descriptor);
  InitAusgabeMasken();
  ASSERT_EQ(LoadRtxFileFrom(std::string(QV_SHARE_FOLDER) + "/demo/rechnung/" + file), 0);
  EXPECT_EQ(KeywordsWithoutPosition(descriptor), std::vector<std::string>{});
  FreeRtxFile();
  FreeAusgabeMasken();
  SetFeeOrdinance(before);
}

}  // namespace qv::test::demo
