#pragma once
// The first edition (Bremen, 17.09.2008): its descriptor and the callbacks it names.

#include <string_view>

#include "engine/FeeOrdinanceDescriptor.h"

class CRechAnsatz;

namespace edition1 {

const FeeOrdinanceDescriptor& Descriptor();

// The bitmap of a position command's tool-bar button (40100..40106); 0 for any other.
int PositionCommandId(int command);
// The edition's entry of a template position name, or null.
const KeywordEntry* FindKeyword(std::string_view name);
// The copy owns its own texts: those of the building and setting-out rows and of type 6.
void DuplicatePositionTexts(CRechAnsatz& quelle, CRechAnsatz& kopie);

}  // namespace edition1
