#pragma once
// The third edition (Bremen, 18.12.2014): its descriptor and the callbacks it names.

#include <string_view>

#include "engine/FeeOrdinanceDescriptor.h"

namespace edition3 {

const FeeOrdinanceDescriptor& Descriptor();

// The bitmap of a position command's tool-bar button (40100..40108); 0 for any other.
int PositionCommandId(int command);
// The edition's entry of a template position name, or null.
const KeywordEntry* FindKeyword(std::string_view name);
// The descriptor's copyTextsCallback: the copy owns its own texts of types 2, 6, 7 and 8.
void DuplicatePositionTexts(CRechAnsatz& quelle, CRechAnsatz& kopie);

}  // namespace edition3
