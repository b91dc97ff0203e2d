#pragma once
// Which keywords a loaded template has no position for.

#include <span>
#include <string>
#include <vector>

#include "engine/FeeOrdinanceDescriptor.h"
#include "engine/GeneralKeywords.h"
#include "engine/RunError.h"
#include "engine/TemplateFile.h"

namespace qv::test {

// The names of the edition's and the general keywords without a position in the loaded
// template.
inline std::vector<std::string> KeywordsWithoutPosition(const FeeOrdinanceDescriptor& descriptor) {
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
  return missing;
}

}  // namespace qv::test
